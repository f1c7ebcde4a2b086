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
//
// Scheduling and taking the head run at every customer of a model and the
// heap usually holds a handful of entries, so both are inline here with the
// sifts, which mostly move an entry by a level or none.
class TFEC {
 public:
  // `ultimoOrden` bounds the insertion numbers; tests lower it to exercise
  // their renumbering.
  explicit TFEC(uint32_t ultimoOrden = UINT32_MAX) : ultimo_orden_(ultimoOrden) {}
  // A record already in the chain is moved to its new time.
  void InsertarElemento(uint32_t registro, int32_t tx, TTiempo tiempo) {
    // The usual record is a known one out of the chain; the others (a new
    // record, a move) take the general path.
    if (registro >= lugares_.size() || lugares_[registro].indice != kFuera) [[unlikely]]
      return Reprogramar(registro, tx, tiempo);
    lugares_[registro].tx = tx;
    if (contador_ >= ultimo_orden_) [[unlikely]] Renumerar();
    const Nodo n{tiempo, ++contador_, registro};
    const size_t i = heap_.size();
    heap_.push_back(n);
    Subir(i, n);
  }
  // Removes the head into registro; `mismoTiempo` tells whether the new head
  // has the same move time. False on an empty chain.
  bool SacarProximoElemento(uint32_t& registro, bool& mismoTiempo) {
    if (heap_.empty()) [[unlikely]] {
      registro = 0;
      mismoTiempo = false;
      return false;
    }
    registro = SacarCabeza(mismoTiempo);
    return true;
  }
  // The same on a chain known not to be empty; answers the head's record.
  uint32_t SacarCabeza(bool& mismoTiempo) {
    const uint32_t registro = heap_[0].registro;
    const TTiempo t = heap_[0].tiempo;
    lugares_[registro].indice = kFuera;
    // The last entry fills the root's hole and sinks to its place.
    const Nodo ultimo = heap_.back();
    heap_.pop_back();
    if (heap_.empty()) {
      mismoTiempo = false;
      return registro;
    }
    Bajar(0, ultimo);
    mismoTiempo = heap_[0].tiempo == t;
    return registro;
  }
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
  // 16 bytes: the insertion number is 32-bit and renumbered when it runs out.
  struct Nodo {
    TTiempo tiempo;
    uint32_t orden;
    uint32_t registro;
  };
  // Per record: its transaction and where its entry stands in the heap
  // (records, hence entries, are 32-bit).
  struct TLugar {
    int32_t tx = 0;
    uint32_t indice = kFuera;
  };
  static constexpr uint32_t kFuera = static_cast<uint32_t>(-1);
  static bool Antes(const Nodo& a, const Nodo& b) {
    return a.tiempo != b.tiempo ? a.tiempo < b.tiempo : a.orden > b.orden;
  }
  // Both fill the hole at i with n, moving it up (down) past the entries it
  // goes before (after).
  void Subir(size_t i, const Nodo& n) {
    while (i > 0) {
      const size_t p = (i - 1) / 2;
      if (!Antes(n, heap_[p])) break;
      Poner(i, heap_[p]);
      i = p;
    }
    Poner(i, n);
  }
  void Bajar(size_t i, const Nodo& n) {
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
  void Poner(size_t i, const Nodo& n) {
    heap_[i] = n;
    lugares_[n.registro].indice = static_cast<uint32_t>(i);
  }
  void Quitar(size_t i);
  void Reprogramar(uint32_t registro, int32_t tx, TTiempo tiempo);
  // Numbers the entries 1..n again, keeping their order, so that insertion
  // numbers go on from n.
  void Renumerar();

  std::vector<Nodo> heap_;
  std::vector<TLugar> lugares_;  // by record
  uint32_t contador_ = 0;
  uint32_t ultimo_orden_;
};

}  // namespace kavrel
