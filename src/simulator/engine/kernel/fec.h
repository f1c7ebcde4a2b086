#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "simulator/engine/kernel/tiempo.h"
#include "simulator/engine/kernel/indice_numero.h"

namespace kavrel {

// The future events chain: transactions by ascending move time; among equal
// move times the one scheduled last leaves first. Held as an indexed binary
// heap (move time, insertion order) so that scheduling and removal of a given
// transaction cost O(log n) however many transactions wait in the future.
class TFEC {
 public:
  // A transaction already in the chain is moved to its new time.
  void InsertarElemento(int32_t tx, TTiempo tiempo) {
    if (slot_de_.Buscar(tx)) SacarElemento(tx);
    InsertarNuevo(tx, tiempo);
  }
  // For a transaction known not to be in the chain (one just made).
  void InsertarNuevo(int32_t tx, TTiempo tiempo);
  // Removes the head into tx; `mismoTiempo` tells whether the new head has the
  // same move time. False on an empty chain.
  bool SacarProximoElemento(int32_t& tx, bool& mismoTiempo);
  // Head's move time; false on an empty chain.
  bool GetTiempoPrimerTransaccion(TTiempo& tiempo) const;
  // Unlinks tx and returns its move time, or -1 when absent.
  TTiempo SacarElemento(int32_t tx);
  bool EstaTransaccion(int32_t tx) const;
  bool CadenaVacia() const { return heap_.empty(); }
  int32_t Cantidad() const { return static_cast<int32_t>(heap_.size()); }
  void ResetCadena();
  // (transaction, move time) in chain order.
  std::vector<std::pair<int32_t, TTiempo>> EnOrden() const;

 private:
  // A heap entry names a slot; the slot holds the transaction and where its
  // entry stands in the heap, so sifting touches only these dense arrays and
  // the index by number is used once per insertion and removal.
  struct Nodo {
    TTiempo tiempo;
    uint64_t orden;
    uint32_t slot;
  };
  struct TSlot {
    int32_t tx = 0;
    size_t indice = 0;
  };
  static bool Antes(const Nodo& a, const Nodo& b) {
    return a.tiempo != b.tiempo ? a.tiempo < b.tiempo : a.orden > b.orden;
  }
  void Subir(size_t i);
  void Bajar(size_t i);
  void Poner(size_t i, const Nodo& n);
  void Quitar(size_t i);

  std::vector<Nodo> heap_;
  std::vector<TSlot> slots_;
  std::vector<uint32_t> slots_libres_;
  TIndicePorNumero<uint32_t> slot_de_;  // transaction number -> slot
  uint64_t contador_ = 0;
};

}  // namespace kavrel
