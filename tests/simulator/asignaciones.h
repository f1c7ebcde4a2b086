#pragma once

// Test helper: replaces the global allocation functions of the one test
// program that includes it (from a single file), so that its tests can count
// allocations and make one of them fail. Every unaligned form is replaced, so
// that each allocation is freed by its own kind.

#include <atomic>
#include <cstdlib>
#include <new>

namespace kavrel::test {
// Allocations made so far.
inline std::atomic<long> gAsignaciones{0};
// While armed with n > 0, the n-th allocation from then on throws
// std::bad_alloc, once.
inline std::atomic<long> gFallarEnAsignacion{0};
}  // namespace kavrel::test

void* operator new(std::size_t n) {
  kavrel::test::gAsignaciones.fetch_add(1, std::memory_order_relaxed);
  auto& fallar = kavrel::test::gFallarEnAsignacion;
  if (fallar.load() > 0 && fallar.fetch_sub(1) == 1) throw std::bad_alloc();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
// These free what the forms above took with malloc; the compiler, seeing free()
// after inlining a `new`, cannot know that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
