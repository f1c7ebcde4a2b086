/*
 * The chain's out-of-line parts: insertion in its middle, removal of a given transaction, the
 * walks that count or list it, and moving the embedded head node into the pool.
 */
#include "simulator/engine/kernel/cec.h"

namespace kavrel {

void TCEC::MoverCabezaAlPool() {
  TUnidadAlmacenamiento* n = pool_->Nuevo(cabeza_.identificador, cabeza_.valor);
  n->siguiente = cabeza_.siguiente;
  // If the head was also the tail, the pool node now is, so later tail insertions do not link onto
  // the reused cabeza_.
  if (ultimo_ == &cabeza_) ultimo_ = n;
  cadena_ = n;
}

void TCEC::InsertarAdelanteEnMedio(TUnidadAlmacenamiento* n) {
  // Before the first node whose priority is <= the new one's; the head's is
  // higher.
  TUnidadAlmacenamiento* prev = cadena_;
  TUnidadAlmacenamiento* cur = cadena_->siguiente;
  while (cur && cur->valor > n->valor) {
    prev = cur;
    cur = cur->siguiente;
  }
  n->siguiente = cur;
  prev->siguiente = n;
  // Ran off the end: every node outranks the new one, so it becomes the tail.
  if (!cur) ultimo_ = n;
}

void TCEC::InsertarAtrasEnMedio(TUnidadAlmacenamiento* n) {
  // After the last node whose priority is >= the new one's; the tail's is
  // lower and the head's is not.
  TUnidadAlmacenamiento* prev = cadena_;
  TUnidadAlmacenamiento* cur = cadena_->siguiente;
  // No null check: this is reached only when the head's priority is not below the new one and the
  // tail's is, so the walk stops before the end and the tail never changes; with priorities 5, 3,
  // 1, a new 3 stops at 1 and goes between.
  while (cur->valor >= n->valor) {
    prev = cur;
    cur = cur->siguiente;
  }
  n->siguiente = cur;
  prev->siguiente = n;
}

bool TCEC::SacarElemento(int32_t tx) {
  TUnidadAlmacenamiento* prev = nullptr;
  for (TUnidadAlmacenamiento* cur = cadena_; cur; prev = cur, cur = cur->siguiente) {
    if (cur->identificador != tx) continue;
    if (prev) prev->siguiente = cur->siguiente; else cadena_ = cur->siguiente;
    if (ultimo_ == cur) ultimo_ = prev;
    Soltar(cur);
    return true;
  }
  return false;
}

bool TCEC::EstaTransaccion(int32_t tx) const {
  for (const TUnidadAlmacenamiento* cur = cadena_; cur; cur = cur->siguiente)
    if (cur->identificador == tx) return true;
  return false;
}

void TCEC::ResetCadena() {
  while (cadena_) {
    TUnidadAlmacenamiento* n = cadena_;
    cadena_ = n->siguiente;
    Soltar(n);
  }
  ultimo_ = nullptr;
}

int32_t TCEC::Cantidad() const {
  int32_t n = 0;
  for (const TUnidadAlmacenamiento* cur = cadena_; cur; cur = cur->siguiente) ++n;
  return n;
}

std::vector<int32_t> TCEC::Transacciones() const {
  std::vector<int32_t> out;
  for (const TUnidadAlmacenamiento* cur = cadena_; cur; cur = cur->siguiente) out.push_back(cur->identificador);
  return out;
}

}  // namespace kavrel
