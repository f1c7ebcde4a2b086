/*
 * Gives each transaction binary-searched, sorted lookups of its parameters and queue times,
 * indexes transactions by number in an open-addressing hash table, and keeps a bounded ring of
 * summaries of removed transactions. The index probes linearly from Casa's home cell and uses 0 to
 * mark an empty cell, so only positive numbers can be found or removed. Its size stays a power of
 * two and at most half full, so every probe run ends at an empty cell.
 */
#include "simulator/engine/transaccion.h"

#include <algorithm>

namespace kavrel {

int32_t TTransaccion::GetValorParametro(int32_t p) const {
  const TParametroTransaccion* n = BuscarParametro(p);
  // An absent parameter reads as 0, the same as one stored with value 0.
  return n ? n->valor : 0;
}

const TParametroTransaccion* TTransaccion::BuscarParametro(int32_t p) const {
  auto it = std::lower_bound(parametros.begin(), parametros.end(), p,
                             [](const TParametroTransaccion& a, int32_t b) { return a.identificador < b; });
  return it != parametros.end() && it->identificador == p ? &*it : nullptr;
}

// Finds or creates: a missing identifier is inserted at its lower_bound position, which keeps
// parametros sorted for BuscarParametro's binary search.
TParametroTransaccion& TTransaccion::Parametro(int32_t p) {
  auto it = std::lower_bound(parametros.begin(), parametros.end(), p,
                             [](const TParametroTransaccion& a, int32_t b) { return a.identificador < b; });
  if (it != parametros.end() && it->identificador == p) return *it;
  TParametroTransaccion n;
  n.identificador = p;
  return *parametros.insert(it, std::move(n));
}

// Same find-or-create as Parametro, keyed by cola, which keeps TiempoQueueChain sorted.
TTiempoCola& TTransaccion::TiempoCola(int32_t cola) {
  auto it = std::lower_bound(TiempoQueueChain.begin(), TiempoQueueChain.end(), cola,
                             [](const TTiempoCola& a, int32_t b) { return a.cola < b; });
  if (it != TiempoQueueChain.end() && it->cola == cola) return *it;
  TTiempoCola n;
  n.cola = cola;
  return *TiempoQueueChain.insert(it, n);
}

// ---------------------------------------------------------------------------

size_t TIndiceTransacciones::Casa(int32_t n) const {
  // Fibonacci hashing spreads consecutive numbers over the whole table.
  return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(n)) * 0x9E3779B97F4A7C15ull) >> 32) &
         (celdas_.size() - 1);
}

TTransaccion* TIndiceTransacciones::Buscar(int32_t n) const {
  // A lookup ends at the matching cell or at the first empty one; at most half the cells are full,
  // so an empty one is always reached.
  if (n <= 0 || celdas_.empty()) return nullptr;
  const size_t mascara = celdas_.size() - 1;
  for (size_t i = Casa(n);; i = (i + 1) & mascara) {
    if (celdas_[i].n == n) return celdas_[i].t;
    if (celdas_[i].n == 0) return nullptr;
  }
}

void TIndiceTransacciones::Insertar(int32_t n, TTransaccion* t) {
  // Grows before an entry would make the table more than half full: 64 cells hold 32 entries, and
  // the 33rd doubles them to 128.
  if ((cantidad_ + 1) * 2 > celdas_.size()) Redimensionar(celdas_.empty() ? 64 : celdas_.size() * 2);
  const size_t mascara = celdas_.size() - 1;
  size_t i = Casa(n);
  while (celdas_[i].n != 0) i = (i + 1) & mascara;
  celdas_[i] = {n, t};
  ++cantidad_;
}

void TIndiceTransacciones::Quitar(int32_t n) {
  if (n <= 0 || celdas_.empty()) return;
  const size_t mascara = celdas_.size() - 1;
  size_t i = Casa(n);
  while (celdas_[i].n != n) {
    if (celdas_[i].n == 0) return;
    i = (i + 1) & mascara;
  }
  // Backward-shift deletion: move up every later entry of the probe run that
  // may live at the freed cell, so that lookups never need tombstones.
  for (size_t j = (i + 1) & mascara; celdas_[j].n != 0; j = (j + 1) & mascara) {
    const size_t k = Casa(celdas_[j].n);
    // True when the entry's home k lies cyclically in (i, j], so it cannot move back to i; with 8
    // cells, hole i=6 and j=1, this means k>6 or k<=1.
    const bool quedaEntre = i <= j ? (i < k && k <= j) : (i < k || k <= j);
    if (quedaEntre) continue;
    celdas_[i] = celdas_[j];
    i = j;
  }
  celdas_[i] = {};
  --cantidad_;
  // Give memory back once a pile of transactions has drained.
  if (celdas_.size() > 1024 && cantidad_ * 8 < celdas_.size()) Redimensionar(celdas_.size() / 2);
}

void TIndiceTransacciones::Redimensionar(size_t celdas) {
  std::vector<TCelda> viejas(celdas);
  viejas.swap(celdas_);
  // Reset because Insertar counts each entry again as it is reinserted.
  cantidad_ = 0;
  for (const TCelda& c : viejas)
    if (c.n != 0) Insertar(c.n, c.t);
}

void TIndiceTransacciones::Limpiar() {
  celdas_ = {};
  cantidad_ = 0;
}

void TTransaccionesEliminadas::Agregar(const TTransaccion& t) {
  const TResumen r{t.id_transaccion, t.id_assembleset, t.prioridad, t.bloque_actual,
                   t.bloque_a_ejecutar, t.nacimiento, t.mark_time};
  if (anillo_.size() < kRetenidas) {
    anillo_.push_back(r);
    return;
  }
  anillo_[proxima_] = r;
  proxima_ = (proxima_ + 1) % kRetenidas;
  ++descartadas_;
}

const TTransaccionesEliminadas::TResumen* TTransaccionesEliminadas::Buscar(int32_t n) const {
  // Newest first: the slots before proxima_, then those from the end down.
  for (size_t k = 0; k < anillo_.size(); ++k) {
    // k=0 gives the slot before proxima_, which is the newest; with 4 full slots and proxima_=1
    // the order is 0, 3, 2, 1.
    const size_t i = (proxima_ + anillo_.size() - 1 - k) % anillo_.size();
    if (anillo_[i].id_transaccion == n) return &anillo_[i];
  }
  return nullptr;
}

void TTransaccionesEliminadas::Limpiar() {
  anillo_ = {};
  proxima_ = 0;
  descartadas_ = 0;
}

}  // namespace kavrel
