#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "simulator/engine/kernel/tiempo.h"
#include "simulator/engine/kernel/indice_numero.h"

namespace kavrel {

// One parameter of a transaction, with the retry links of blocks whose
// condition reads it.
struct TParametroTransaccion {
  int32_t identificador = 0;
  int32_t valor = 0;
  std::vector<int32_t> retry_chain;
};

struct TEntidadQueue;

// A transaction's entry in a queue it is in: absolute entry time (read by
// DEPART for queue tables), relative entry time (for the zero-entry test and
// the queue's member listing) and its place among the queue's members.
struct TTiempoCola {
  TEntidadQueue* cola = nullptr;
  uint32_t lugar = 0;
  TTiempo tiempo = 0;
  TTiempo relativo = 0;
};

// A GPSS transaction. Identified everywhere by its number; chains hold numbers.
struct TTransaccion {
  int32_t id_transaccion = 0;
  int32_t id_assembleset = 0;
  int32_t assemblecount = 0;
  int32_t prioridad = 0;
  int32_t bloque_a_ejecutar = 0;
  int32_t bloque_actual = 0;
  TTiempo nacimiento = 0;
  TTiempo mark_time = 0;
  bool bit_delay = false;
  bool viva = false;
  std::string TipoTransaccion;
  std::vector<TParametroTransaccion> parametros;  // ascending parameter number
  // The queues it is in now, in no order: a QUEUE adds the entry and a
  // DEPART from that queue removes it, so the list holds what the
  // transaction is in, never what it passed through.
  std::vector<TTiempoCola> TiempoQueueChain;
  std::vector<int32_t> retry_chain;

  // Where the transaction waits, so that destruction and transfers find it
  // without scanning every chain: the retry chain (block number, 0 none) and
  // how many facility interrupt chains hold it.
  int32_t retry_bloque = 0;
  int32_t en_interrupt = 0;
  // The record's place among the engine's records, fixed for the record's
  // life whatever transaction it holds; it names the transaction in the
  // future events chain.
  uint32_t registro = 0;
  // Live list, in ascending number.
  TTransaccion* anterior = nullptr;
  TTransaccion* siguiente = nullptr;

  int32_t GetValorParametro(int32_t p) const;
  TParametroTransaccion& Parametro(int32_t p);  // creates the node holding 0
  const TParametroTransaccion* BuscarParametro(int32_t p) const;
  // Its entry in queue q; nullptr when it is not in q. A transaction is in
  // few queues at a time: the list is searched in place.
  const TTiempoCola* TiempoCola(const TEntidadQueue* q) const {
    for (const TTiempoCola& e : TiempoQueueChain)
      if (e.cola == q) return &e;
    return nullptr;
  }
  TTiempoCola* TiempoCola(const TEntidadQueue* q) {
    return const_cast<TTiempoCola*>(std::as_const(*this).TiempoCola(q));
  }
};

using TIndiceTransacciones = TIndicePorNumero<TTransaccion*>;

// The engine's transaction records, pooled: a destroyed transaction's record
// is reused by a later one, so that their count follows the live
// transactions, not every transaction ever made. A record never moves and
// keeps its number (`registro`) for its whole life.
class TRegistrosTransaccion {
 public:
  // A free record, or a new one; its fields still hold the last holder's.
  TTransaccion& Tomar() {
    if (libres_.empty()) return Nuevo();
    TTransaccion& t = *libres_.back();
    libres_.pop_back();
    return t;
  }
  void Liberar(TTransaccion& t) { libres_.push_back(&t); }
  // Whether Tomar reuses a record rather than making one.
  bool HayLibres() const { return !libres_.empty(); }
  TTransaccion& operator[](uint32_t registro) { return *por_numero_[registro]; }
  void Limpiar();

 private:
  TTransaccion& Nuevo();
  std::deque<TTransaccion> registros_;
  std::vector<TTransaccion*> por_numero_;  // a pointer per record: one load away
  std::vector<TTransaccion*> libres_;
};

// What remains of a destroyed transaction for the monitors and listings that
// still ask for it by number. Only the most recent kRetenidas are kept, in a
// ring, so that memory does not grow with the run; older ones read as no
// transaction at all.
class TTransaccionesEliminadas {
 public:
  static constexpr size_t kRetenidas = 10000;
  struct TResumen {
    int32_t id_transaccion, id_assembleset, prioridad, bloque_actual, bloque_a_ejecutar;
    TTiempo nacimiento, mark_time;
  };
  // Inline: every destroyed transaction passes here.
  void Agregar(const TTransaccion& t) {
    if (!lleno_) [[unlikely]] return Llenar(t);
    Resumir(anillo_[proxima_], t);
    if (++proxima_ == kRetenidas) proxima_ = 0;
    ++descartadas_;
  }
  const TResumen* Buscar(int32_t n) const;  // newest first; null when dropped or never destroyed
  // How many destroyed transactions were dropped to keep the last kRetenidas.
  int64_t Descartadas() const { return descartadas_; }
  void Limpiar();

 private:
  static void Resumir(TResumen& r, const TTransaccion& t) {
    r.id_transaccion = t.id_transaccion;
    r.id_assembleset = t.id_assembleset;
    r.prioridad = t.prioridad;
    r.bloque_actual = t.bloque_actual;
    r.bloque_a_ejecutar = t.bloque_a_ejecutar;
    r.nacimiento = t.nacimiento;
    r.mark_time = t.mark_time;
  }
  void Llenar(const TTransaccion& t);  // while the ring is not full yet

  std::vector<TResumen> anillo_;
  bool lleno_ = false;  // holds kRetenidas
  size_t proxima_ = 0;  // slot of the next entry once the ring is full
  int64_t descartadas_ = 0;
};

}  // namespace kavrel
