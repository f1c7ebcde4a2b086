#pragma once

#include <cstdint>
#include <vector>

#include "simulator/engine/kernel/node_pool.h"

namespace kavrel {

// A chain of transaction numbers in descending priority (node value). Used for
// the current events chain and for facility and storage delay chains.
// Ahead puts a transaction first of its priority class, behind last.
class TCEC {
 public:
  explicit TCEC(TNodePool& pool) : pool_(&pool) {}
  ~TCEC() { ResetCadena(); }
  TCEC(const TCEC&) = delete;
  TCEC& operator=(const TCEC&) = delete;

  // The usual cases (an empty chain, a new head, a new tail) are taken
  // inline: a transaction passing through a block goes back to the head.
  // A new head takes the embedded node `cabeza_` when it is free, so that
  // the usual round trip of the current chain (one transaction put back and
  // popped at the next step) never touches the pool.
  void InsertarAdelante(int32_t tx, int32_t prioridad) {
    if (!cadena_ || cadena_->valor <= prioridad) return InsertarPrimero(tx, prioridad);
    InsertarAdelanteEnMedio(pool_->Nuevo(tx, prioridad));
  }
  void InsertarAtras(int32_t tx, int32_t prioridad) {
    if (!cadena_ || cadena_->valor < prioridad) return InsertarPrimero(tx, prioridad);
    TUnidadAlmacenamiento* n = pool_->Nuevo(tx, prioridad);
    if (ultimo_->valor >= prioridad) {
      ultimo_->siguiente = n;
      ultimo_ = n;
      return;
    }
    InsertarAtrasEnMedio(n);
  }
  // Pops the head; false on an empty chain.
  bool SacarProximoElemento(int32_t& tx) {
    TUnidadAlmacenamiento* n = cadena_;
    if (!n) {
      tx = 0;
      return false;
    }
    tx = n->identificador;
    cadena_ = n->siguiente;
    Soltar(n);
    return true;
  }
  // Unlinks tx; false when absent.
  bool SacarElemento(int32_t tx);
  bool EstaTransaccion(int32_t tx) const;
  bool CadenaVacia() const { return cadena_ == nullptr; }
  // Counted by walking: only the report and tests ask, so no count is kept
  // up to date at every insert and pop.
  int32_t Cantidad() const;
  void ResetCadena();

  // For walking the chain; the nodes are valid until it next changes.
  const TUnidadAlmacenamiento* Primero() const { return cadena_; }
  std::vector<int32_t> Transacciones() const;

 private:
  // Puts tx first. `cabeza_` is only ever the first node: when it holds the
  // present head, that one moves to a pool node behind the new.
  void InsertarPrimero(int32_t tx, int32_t prioridad) {
    if (cadena_ == &cabeza_) MoverCabezaAlPool();
    cabeza_.identificador = tx;
    cabeza_.valor = prioridad;
    cabeza_.siguiente = cadena_;
    if (!cadena_) ultimo_ = &cabeza_;
    cadena_ = &cabeza_;
  }
  void MoverCabezaAlPool();
  // An unlinked node back to where it came from.
  void Soltar(TUnidadAlmacenamiento* n) {
    if (n != &cabeza_) pool_->Liberar(n);
  }
  void InsertarAdelanteEnMedio(TUnidadAlmacenamiento* n);
  void InsertarAtrasEnMedio(TUnidadAlmacenamiento* n);

  TNodePool* pool_;
  TUnidadAlmacenamiento cabeza_;
  TUnidadAlmacenamiento* cadena_ = nullptr;
  TUnidadAlmacenamiento* ultimo_ = nullptr;  // the tail; stale while the chain is empty
};

}  // namespace kavrel
