#pragma once

#include <cstdint>

namespace kavrel {

// The engine's single random source: a 32-bit linear congruential generator,
// x := x * 134775813 + 1 (mod 2^32). Every stochastic block and SNA draws from
// the same sequence, so the seed alone fixes a run.
class TGeneradorRandom {
 public:
  explicit TGeneradorRandom(uint32_t semilla = 1) : x_(semilla) {}

  // SetSemilla and Saltar restart the count of draws.
  void SetSemilla(uint32_t semilla) {
    x_ = semilla;
    sorteos_ = 0;
  }
  uint32_t GetEstado() const { return x_; }
  // Draws made since the last SetSemilla or Saltar.
  uint64_t Sorteos() const { return sorteos_; }

  // Moves the generator k draws ahead, as k draws would but without making
  // them: the state after k steps of x := a x + c is A x + C with
  // (A, C) = (a, c)^k, raised by squaring in O(log k) steps. The sequence has
  // period 2^32, so only k mod 2^32 matters.
  void Saltar(uint64_t k) {
    x_ = Saltado(x_, k);
    sorteos_ = 0;
  }
  static uint32_t Saltado(uint32_t x, uint64_t k) {
    uint32_t a = kMultiplicador, c = kIncremento;  // (a, c)^(2^i)
    uint32_t A = 1, C = 0;                          // the product so far
    for (; k != 0; k >>= 1) {
      if (k & 1u) {
        A *= a;
        C = C * a + c;
      }
      c *= a + 1u;
      a *= a;
    }
    return A * x + C;
  }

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
  static constexpr uint32_t kMultiplicador = 134775813u, kIncremento = 1u;
  void Avanzar() {
    x_ = x_ * kMultiplicador + kIncremento;
    ++sorteos_;
  }
  uint32_t x_;
  uint64_t sorteos_ = 0;
};

}  // namespace kavrel
