/*
 * Out-of-line heap work: rescheduling a record, removal from any place, renumbering the insertion
 * order, and listing in chain order.
 */
#include "simulator/engine/kernel/fec.h"

#include <algorithm>

namespace kavrel {

void TFEC::Reprogramar(uint32_t registro, int32_t tx, TTiempo tiempo) {
  // A new record grows the place table; a record still in the heap is taken out first, so it keeps
  // one entry.
  if (registro >= lugares_.size()) lugares_.resize(static_cast<size_t>(registro) + 1);
  else Quitar(lugares_[registro].indice);
  InsertarElemento(registro, tx, tiempo);
}

void TFEC::Renumerar() {
  // Chain order is (time, number descending): the k-th entry of the chain
  // gets n - k, which keeps every comparison, hence the heap, as it was.
  std::vector<uint32_t> orden(heap_.size());
  for (uint32_t k = 0; k < orden.size(); ++k) orden[k] = k;
  std::sort(orden.begin(), orden.end(), [this](uint32_t a, uint32_t b) { return Antes(heap_[a], heap_[b]); });
  const auto n = static_cast<uint32_t>(orden.size());
  // Three entries in chain order get 3, 2, 1; the next insertion takes 4 and leaves before them
  // among equal times.
  for (uint32_t k = 0; k < n; ++k) heap_[orden[k]].orden = n - k;
  contador_ = n;
}

void TFEC::Quitar(size_t i) {
  lugares_[heap_[i].registro].indice = kFuera;
  const Nodo ultimo = heap_.back();
  heap_.pop_back();
  if (i == heap_.size()) return;
  // The moved last entry may belong above or below the hole, so it sifts up when it goes before
  // the parent, else down.
  if (i > 0 && Antes(ultimo, heap_[(i - 1) / 2])) Subir(i, ultimo);
  else Bajar(i, ultimo);
}

TTiempo TFEC::SacarElemento(uint32_t registro) {
  if (!EstaRegistro(registro)) return -1;
  const size_t i = lugares_[registro].indice;
  const TTiempo t = heap_[i].tiempo;
  Quitar(i);
  return t;
}

void TFEC::ResetCadena() {
  heap_.clear();
  lugares_.clear();
}

std::vector<std::pair<int32_t, TTiempo>> TFEC::EnOrden() const {
  std::vector<Nodo> copia = heap_;
  std::sort(copia.begin(), copia.end(), Antes);
  std::vector<std::pair<int32_t, TTiempo>> out;
  out.reserve(copia.size());
  for (const Nodo& n : copia) out.emplace_back(lugares_[n.registro].tx, n.tiempo);
  return out;
}

}  // namespace kavrel
