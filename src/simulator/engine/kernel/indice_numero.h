#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kavrel {

// A value per transaction number for the numbers present now, not for every
// number ever given out, so that memory follows what a run holds at once
// rather than how long it has run. Open addressing with linear probing and
// backward-shift removal (no tombstones); numbers are above 0 (0 marks a free
// cell). Only growing or shrinking the table allocates.
template <typename V>
class TIndicePorNumero {
 public:
  V* Buscar(int32_t n) {
    const size_t i = Celda(n);
    return i == kNinguna ? nullptr : &celdas_[i].v;
  }
  const V* Buscar(int32_t n) const {
    const size_t i = Celda(n);
    return i == kNinguna ? nullptr : &celdas_[i].v;
  }

  // n must be absent and above 0.
  void Insertar(int32_t n, V v) {
    if ((cantidad_ + 1) * 2 > celdas_.size()) Redimensionar(celdas_.empty() ? 64 : celdas_.size() * 2);
    const size_t mascara = celdas_.size() - 1;
    size_t i = Casa(n);
    while (celdas_[i].n != 0) i = (i + 1) & mascara;
    celdas_[i] = {n, v};
    ++cantidad_;
  }

  void Quitar(int32_t n) {
    size_t i = Celda(n);
    if (i == kNinguna) return;
    const size_t mascara = celdas_.size() - 1;
    // Move up every later entry of the probe run that may live at the freed
    // cell, so that no lookup stops early at a hole.
    for (size_t j = (i + 1) & mascara; celdas_[j].n != 0; j = (j + 1) & mascara) {
      const size_t k = Casa(celdas_[j].n);
      const bool enSuLugar = i <= j ? (i < k && k <= j) : (i < k || k <= j);
      if (enSuLugar) continue;
      celdas_[i] = celdas_[j];
      i = j;
    }
    celdas_[i] = {};
    --cantidad_;
    // Give memory back once a pile of transactions has drained.
    if (celdas_.size() > 1024 && cantidad_ * 8 < celdas_.size()) Redimensionar(celdas_.size() / 2);
  }

  void Limpiar() {
    celdas_ = {};
    cantidad_ = 0;
  }
  size_t Cantidad() const { return cantidad_; }

 private:
  static constexpr size_t kNinguna = static_cast<size_t>(-1);
  struct TCelda {
    int32_t n = 0;
    V v{};
  };

  size_t Casa(int32_t n) const {
    // Fibonacci hashing spreads consecutive numbers over the whole table.
    return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(n)) * 0x9E3779B97F4A7C15ull) >> 32) &
           (celdas_.size() - 1);
  }
  size_t Celda(int32_t n) const {
    if (n <= 0 || celdas_.empty()) return kNinguna;
    const size_t mascara = celdas_.size() - 1;
    for (size_t i = Casa(n);; i = (i + 1) & mascara) {
      if (celdas_[i].n == n) return i;
      if (celdas_[i].n == 0) return kNinguna;
    }
  }
  // Out of line, so that inserting and removing stay small enough to inline.
  [[gnu::noinline]] void Redimensionar(size_t celdas) {
    std::vector<TCelda> viejas(celdas);
    viejas.swap(celdas_);
    cantidad_ = 0;
    for (const TCelda& c : viejas)
      if (c.n != 0) Insertar(c.n, c.v);
  }

  std::vector<TCelda> celdas_;  // size a power of two, at most half full
  size_t cantidad_ = 0;
};

// Entities by number for the small numbers a compiled program gives them (a
// named entity is -1, -2, ... in its kind, a numbered one its number), so
// that a block reaches its facility, queue or function in one step instead of
// a search. Only a cache: the engine's maps own the entities and hold every
// number; 0 and numbers of kLimite or more in size are not kept here and are
// looked up in their map. The entities never move once made (they live in
// map nodes), so a pointer stays good until Limpiar.
template <typename T>
class TAccesoDirecto {
 public:
  static constexpr int32_t kLimite = 1 << 16;
  T* Buscar(int32_t n) const {
    const size_t i = Indice(n);
    return i < v_.size() ? v_[i] : nullptr;
  }
  void Poner(int32_t n, T* p) {
    const size_t i = Indice(n);
    if (i >= 2 * static_cast<size_t>(kLimite)) return;
    if (v_.size() <= i) v_.resize(i + 1, nullptr);
    v_[i] = p;
  }
  void Limpiar() { v_ = {}; }

 private:
  // Positive numbers at even places, negative ones at odd; anything out of
  // range (0 included) maps past every table.
  static size_t Indice(int32_t n) {
    if (n > 0 && n < kLimite) return 2 * static_cast<size_t>(n);
    if (n < 0 && n > -kLimite) return 2 * static_cast<size_t>(-n) + 1;
    return static_cast<size_t>(-1);
  }
  std::vector<T*> v_;
};

}  // namespace kavrel
