/*
 * Keeps transaction numbers in a singly linked chain ordered by descending priority, with nodes
 * taken from and returned to a shared node pool. cadena_ is the head, ultimo_ the tail and
 * cantidad_ the count, and each insertion or removal keeps all three in step. Insertion ahead puts
 * a transaction before others of equal priority, insertion behind puts it after them, so each
 * priority class is served first in, first out.
 */
#include "simulator/engine/cec.h"

namespace kavrel {

void TCEC::InsertarAdelante(int32_t tx, int32_t prioridad) {
  TUnidadAlmacenamiento* n = pool_->Nuevo(tx, prioridad);
  ++cantidad_;
  // Before the first node whose priority is <= the new one's.
  TUnidadAlmacenamiento* prev = nullptr;
  TUnidadAlmacenamiento* cur = cadena_;
  // With priorities 5, 3, 3, 1, a new 3 inserted ahead goes before the first 3.
  while (cur && cur->valor > prioridad) {
    prev = cur;
    cur = cur->siguiente;
  }
  n->siguiente = cur;
  if (prev) prev->siguiente = n; else cadena_ = n;
  if (!cur) ultimo_ = n;
}

void TCEC::InsertarAtras(int32_t tx, int32_t prioridad) {
  TUnidadAlmacenamiento* n = pool_->Nuevo(tx, prioridad);
  ++cantidad_;
  if (!cadena_) {
    cadena_ = ultimo_ = n;
    return;
  }
  // When the tail's priority is not below the new one, the node belongs at the end and no walk is
  // needed.
  if (ultimo_->valor >= prioridad) {
    ultimo_->siguiente = n;
    ultimo_ = n;
    return;
  }
  // After the last node whose priority is >= the new one's.
  TUnidadAlmacenamiento* prev = nullptr;
  TUnidadAlmacenamiento* cur = cadena_;
  // On this path the tail has a lower priority, so the walk stops at a node and ultimo_ stays
  // unchanged.
  while (cur && cur->valor >= prioridad) {
    prev = cur;
    cur = cur->siguiente;
  }
  n->siguiente = cur;
  if (prev) prev->siguiente = n; else cadena_ = n;
}

bool TCEC::SacarProximoElemento(int32_t& tx) {
  if (!cadena_) {
    tx = 0;
    return false;
  }
  TUnidadAlmacenamiento* n = cadena_;
  tx = n->identificador;
  cadena_ = n->siguiente;
  if (!cadena_) ultimo_ = nullptr;
  pool_->Liberar(n);
  --cantidad_;
  return true;
}

bool TCEC::SacarElemento(int32_t tx) {
  TUnidadAlmacenamiento* prev = nullptr;
  for (TUnidadAlmacenamiento* cur = cadena_; cur; prev = cur, cur = cur->siguiente) {
    if (cur->identificador != tx) continue;
    if (prev) prev->siguiente = cur->siguiente; else cadena_ = cur->siguiente;
    // Removing the tail moves ultimo_ to its predecessor, or to null when the chain empties.
    if (ultimo_ == cur) ultimo_ = prev;
    pool_->Liberar(cur);
    --cantidad_;
    return true;
  }
  return false;
}

bool TCEC::EstaTransaccion(int32_t tx) const {
  for (const TUnidadAlmacenamiento* cur = cadena_; cur; cur = cur->siguiente)
    if (cur->identificador == tx) return true;
  return false;
}

// Returns every node to the pool; the destructor relies on this too.
void TCEC::ResetCadena() {
  while (cadena_) {
    TUnidadAlmacenamiento* n = cadena_;
    cadena_ = n->siguiente;
    pool_->Liberar(n);
  }
  ultimo_ = nullptr;
  cantidad_ = 0;
}

std::vector<int32_t> TCEC::Transacciones() const {
  std::vector<int32_t> out;
  for (const TUnidadAlmacenamiento* cur = cadena_; cur; cur = cur->siguiente) out.push_back(cur->identificador);
  return out;
}

}  // namespace kavrel
