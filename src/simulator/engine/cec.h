#pragma once

#include <cstdint>
#include <vector>

#include "simulator/engine/node_pool.h"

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

  void InsertarAdelante(int32_t tx, int32_t prioridad);
  void InsertarAtras(int32_t tx, int32_t prioridad);
  // Pops the head; false on an empty chain.
  bool SacarProximoElemento(int32_t& tx);
  // Unlinks tx; false when absent.
  bool SacarElemento(int32_t tx);
  bool EstaTransaccion(int32_t tx) const;
  bool CadenaVacia() const { return cadena_ == nullptr; }
  int32_t Cantidad() const { return cantidad_; }
  void ResetCadena();

  const TUnidadAlmacenamiento* Primero() const { return cadena_; }
  std::vector<int32_t> Transacciones() const;

 private:
  TNodePool* pool_;
  TUnidadAlmacenamiento* cadena_ = nullptr;
  TUnidadAlmacenamiento* ultimo_ = nullptr;
  int32_t cantidad_ = 0;
};

}  // namespace kavrel
