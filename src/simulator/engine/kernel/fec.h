#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "simulator/engine/kernel/tiempo.h"

namespace kavrel {

// The future events chain: transactions by ascending move time; among equal
// move times the one scheduled last leaves first. Held as an indexed binary
// heap (move time, insertion order) so that scheduling and removal of a given
// transaction cost O(log n) however many transactions wait in the future.
//
// Each transaction is named by its record: a small number the caller gives it
// for as long as it lives (records are reused by later transactions, so their
// count follows the live transactions). The record finds the transaction's
// place in the heap directly; its number only rides along for the listings.
class TFEC {
 public:
  // A record already in the chain is moved to its new time.
  void InsertarElemento(uint32_t registro, int32_t tx, TTiempo tiempo);
  // Removes the head into registro; `mismoTiempo` tells whether the new head
  // has the same move time. False on an empty chain.
  bool SacarProximoElemento(uint32_t& registro, bool& mismoTiempo);
  // Head's move time; false on an empty chain.
  bool GetTiempoPrimerTransaccion(TTiempo& tiempo) const {
    if (heap_.empty()) {
      tiempo = 0;
      return false;
    }
    tiempo = heap_[0].tiempo;
    return true;
  }
  // Unlinks the record and returns its move time, or -1 when absent.
  TTiempo SacarElemento(uint32_t registro);
  bool EstaRegistro(uint32_t registro) const {
    return registro < lugares_.size() && lugares_[registro].indice != kFuera;
  }
  bool CadenaVacia() const { return heap_.empty(); }
  int32_t Cantidad() const { return static_cast<int32_t>(heap_.size()); }
  void ResetCadena();
  // (transaction, move time) in chain order.
  std::vector<std::pair<int32_t, TTiempo>> EnOrden() const;

 private:
  struct Nodo {
    TTiempo tiempo;
    uint64_t orden;
    uint32_t registro;
  };
  // Per record: its transaction and where its entry stands in the heap.
  struct TLugar {
    int32_t tx = 0;
    size_t indice = kFuera;
  };
  static constexpr size_t kFuera = static_cast<size_t>(-1);
  static bool Antes(const Nodo& a, const Nodo& b) {
    return a.tiempo != b.tiempo ? a.tiempo < b.tiempo : a.orden > b.orden;
  }
  void Subir(size_t i);
  void Bajar(size_t i);
  void Poner(size_t i, const Nodo& n) {
    heap_[i] = n;
    lugares_[n.registro].indice = i;
  }
  void Quitar(size_t i);

  std::vector<Nodo> heap_;
  std::vector<TLugar> lugares_;  // by record
  uint64_t contador_ = 0;
};

}  // namespace kavrel
