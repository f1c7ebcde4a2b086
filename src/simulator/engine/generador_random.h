#pragma once

#include <cstdint>

namespace kavrel {

// The engine's single random source: a 32-bit linear congruential generator,
// x := x * 134775813 + 1 (mod 2^32). Every stochastic block and SNA draws from
// the same sequence, so the seed alone fixes a run.
class TGeneradorRandom {
 public:
  explicit TGeneradorRandom(uint32_t semilla = 1) : x_(semilla) {}

  void SetSemilla(uint32_t semilla) { x_ = semilla; }
  uint32_t GetEstado() const { return x_; }

  // Integer draw in [0, n) for n > 0: the high 32 bits of n * x. Up to
  // 2^32 - 2, so wider than int32.
  int64_t EnteroMenorQue(uint32_t n) {
    Avanzar();
    return static_cast<int64_t>((static_cast<uint64_t>(n) * x_) >> 32);
  }

  // Real draw in [0, 1).
  double Real() {
    Avanzar();
    return static_cast<double>(x_) / 4294967296.0;
  }

 private:
  void Avanzar() { x_ = x_ * 134775813u + 1u; }
  uint32_t x_;
};

}  // namespace kavrel
