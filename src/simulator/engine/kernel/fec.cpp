#include "simulator/engine/kernel/fec.h"

#include <algorithm>

namespace kavrel {

void TFEC::Poner(size_t i, const Nodo& n) {
  heap_[i] = n;
  slots_[n.slot].indice = i;
}

void TFEC::Subir(size_t i) {
  Nodo n = heap_[i];
  while (i > 0) {
    size_t p = (i - 1) / 2;
    if (!Antes(n, heap_[p])) break;
    Poner(i, heap_[p]);
    i = p;
  }
  Poner(i, n);
}

void TFEC::Bajar(size_t i) {
  Nodo n = heap_[i];
  const size_t sz = heap_.size();
  for (;;) {
    size_t c = 2 * i + 1;
    if (c >= sz) break;
    if (c + 1 < sz && Antes(heap_[c + 1], heap_[c])) ++c;
    if (!Antes(heap_[c], n)) break;
    Poner(i, heap_[c]);
    i = c;
  }
  Poner(i, n);
}

void TFEC::InsertarNuevo(int32_t tx, TTiempo tiempo) {
  if (tx <= 0) return;
  uint32_t slot = 0;
  if (!slots_libres_.empty()) {
    slot = slots_libres_.back();
    slots_libres_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[slot] = {tx, heap_.size()};
  slot_de_.Insertar(tx, slot);
  heap_.push_back(Nodo{tiempo, ++contador_, slot});
  Subir(heap_.size() - 1);
}

void TFEC::Quitar(size_t i) {
  const uint32_t slot = heap_[i].slot;
  slot_de_.Quitar(slots_[slot].tx);
  slots_libres_.push_back(slot);
  const size_t last = heap_.size() - 1;
  if (i != last) {
    Nodo n = heap_[last];
    heap_.pop_back();
    Poner(i, n);
    if (i > 0 && Antes(heap_[i], heap_[(i - 1) / 2])) Subir(i); else Bajar(i);
  } else {
    heap_.pop_back();
  }
}

bool TFEC::SacarProximoElemento(int32_t& tx, bool& mismoTiempo) {
  mismoTiempo = false;
  if (heap_.empty()) {
    tx = 0;
    return false;
  }
  tx = slots_[heap_[0].slot].tx;
  const TTiempo t = heap_[0].tiempo;
  Quitar(0);
  mismoTiempo = !heap_.empty() && heap_[0].tiempo == t;
  return true;
}

bool TFEC::GetTiempoPrimerTransaccion(TTiempo& tiempo) const {
  if (heap_.empty()) {
    tiempo = 0;
    return false;
  }
  tiempo = heap_[0].tiempo;
  return true;
}

TTiempo TFEC::SacarElemento(int32_t tx) {
  const uint32_t* slot = slot_de_.Buscar(tx);
  if (!slot) return -1;
  const size_t i = slots_[*slot].indice;
  const TTiempo t = heap_[i].tiempo;
  Quitar(i);
  return t;
}

bool TFEC::EstaTransaccion(int32_t tx) const {
  return slot_de_.Buscar(tx) != nullptr;
}

void TFEC::ResetCadena() {
  heap_.clear();
  slots_.clear();
  slots_libres_.clear();
  slot_de_.Limpiar();
}

std::vector<std::pair<int32_t, TTiempo>> TFEC::EnOrden() const {
  std::vector<Nodo> copia = heap_;
  std::sort(copia.begin(), copia.end(), Antes);
  std::vector<std::pair<int32_t, TTiempo>> out;
  out.reserve(copia.size());
  for (const Nodo& n : copia) out.emplace_back(slots_[n.slot].tx, n.tiempo);
  return out;
}

}  // namespace kavrel
