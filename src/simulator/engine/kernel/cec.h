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
  void InsertarAdelante(int32_t tx, int32_t prioridad) {
    TUnidadAlmacenamiento* n = pool_->Nuevo(tx, prioridad);
    ++cantidad_;
    if (!cadena_ || cadena_->valor <= prioridad) {
      n->siguiente = cadena_;
      if (!cadena_) ultimo_ = n;
      cadena_ = n;
      return;
    }
    InsertarAdelanteEnMedio(n);
  }
  void InsertarAtras(int32_t tx, int32_t prioridad) {
    TUnidadAlmacenamiento* n = pool_->Nuevo(tx, prioridad);
    ++cantidad_;
    if (!cadena_) {
      cadena_ = ultimo_ = n;
      return;
    }
    if (ultimo_->valor >= prioridad) {
      ultimo_->siguiente = n;
      ultimo_ = n;
      return;
    }
    InsertarAtrasEnMedio(n);
  }
  // Pops the head; false on an empty chain.
  bool SacarProximoElemento(int32_t& tx) {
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
  // Unlinks tx; false when absent.
  bool SacarElemento(int32_t tx);
  bool EstaTransaccion(int32_t tx) const;
  bool CadenaVacia() const { return cadena_ == nullptr; }
  int32_t Cantidad() const { return cantidad_; }
  void ResetCadena();

  const TUnidadAlmacenamiento* Primero() const { return cadena_; }
  std::vector<int32_t> Transacciones() const;

 private:
  void InsertarAdelanteEnMedio(TUnidadAlmacenamiento* n);
  void InsertarAtrasEnMedio(TUnidadAlmacenamiento* n);

  TNodePool* pool_;
  TUnidadAlmacenamiento* cadena_ = nullptr;
  TUnidadAlmacenamiento* ultimo_ = nullptr;
  int32_t cantidad_ = 0;
};

}  // namespace kavrel
