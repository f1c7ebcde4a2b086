#include "simulator/engine/kernel/fec.h"

#include <algorithm>

namespace kavrel {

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

void TFEC::InsertarElemento(uint32_t registro, int32_t tx, TTiempo tiempo) {
  if (registro >= lugares_.size()) lugares_.resize(static_cast<size_t>(registro) + 1);
  else if (lugares_[registro].indice != kFuera) Quitar(lugares_[registro].indice);
  lugares_[registro].tx = tx;
  heap_.push_back(Nodo{tiempo, ++contador_, registro});
  Subir(heap_.size() - 1);
}

void TFEC::Quitar(size_t i) {
  lugares_[heap_[i].registro].indice = kFuera;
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

bool TFEC::SacarProximoElemento(uint32_t& registro, bool& mismoTiempo) {
  mismoTiempo = false;
  if (heap_.empty()) {
    registro = 0;
    return false;
  }
  registro = heap_[0].registro;
  const TTiempo t = heap_[0].tiempo;
  Quitar(0);
  mismoTiempo = !heap_.empty() && heap_[0].tiempo == t;
  return true;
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
