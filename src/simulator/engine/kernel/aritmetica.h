#pragma once

#include <cstdint>

namespace kavrel {

// Integer helpers for values that must never wrap. The 32-bit ones serve the
// values GPSS keeps in 32 bits (parameters, savevalues, matrix elements, the
// termination count); the 64-bit ones the time integrals.

// Narrowing into 32 bits that saturates, as operand values do.
inline int32_t Saturar32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// r := a + b when the sum fits in 32 bits; false (r unchanged) otherwise.
inline bool Sumar32(int32_t a, int64_t b, int32_t& r) {
  const int64_t s = static_cast<int64_t>(a) + b;  // |b| < 2^62 for every caller
  if (s > INT32_MAX || s < INT32_MIN) return false;
  r = static_cast<int32_t>(s);
  return true;
}

// r := a + b when the sum fits in 64 bits; false (r unchanged) otherwise.
inline bool Sumar64(int64_t a, int64_t b, int64_t& r) {
  int64_t s = 0;
  if (__builtin_add_overflow(a, b, &s)) return false;
  r = s;
  return true;
}

// integral := integral + k * dt when it fits in 64 bits; false (integral
// unchanged) otherwise.
inline bool AcumularIntegral(int64_t& integral, int64_t k, int64_t dt) {
  int64_t area = 0;
  if (__builtin_mul_overflow(k, dt, &area)) return false;
  return Sumar64(integral, area, integral);
}

}  // namespace kavrel
