// Blocks acting on facilities, storages, queues, switches, savevalues and matrices.
#include "simulator/engine/simulacion.h"

#include "common/message_catalogue.h"
#include "simulator/engine/kernel/aritmetica.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

// ---------------------------------------------------------------------------
// Facilities

// The facility's next owner when its owner lets it go; beside RELEASE and the
// other blocks that free a facility, which take it inline.
[[gnu::always_inline]] inline void TSimulacion::AdmitirDesdeEspera(TFacility& f, int32_t tx) {
  // A transaction that no longer exists is dropped and nothing is taken.
  TTransaccion* t = Tx(tx);
  if (!t) return;
  OcuparFacility(f, tx, true);
  // The admitted transaction becomes the active one; EjecutarFavail and RETURN set their own
  // transaction back afterwards.
  transaccion_activa = t;
  CEC.InsertarAtras(tx, t->prioridad);
  // The entry is counted on the block it was held at, which it never passed, and it then moves one
  // block beyond it.
  CambiarCantidadEntradas(t->bloque_a_ejecutar);
  if (ErrorEnEjecucion) return;
  Avanzar(*t, t->bloque_a_ejecutar + 1);
}

// The next owner comes from the pending chain first (preempters that found interrupted owners),
// then from the interrupt chain (a displaced owner resumes), and only then from the delay chain.
[[gnu::always_inline]] inline void TSimulacion::ElegirProximoOwner(TFacility& f) {
  if (!f.pending_chain.empty()) {
    int32_t tx = f.pending_chain.front();
    f.pending_chain.pop_front();
    --en_pending_chains_;
    AdmitirDesdeEspera(f, tx);
    return;
  }
  if (!f.interrupt_chain.empty()) {
    // r is the time the interrupted owner still had to run when it was displaced.
    auto [tx, r] = f.interrupt_chain.front();
    SacarDeInterrupt(f, tx);
    TTransaccion* t = Tx(tx);
    if (!t) return;
    OcuparFacility(f, tx, false);
    // An owner already in the CEC stays where it is, so it is never inserted twice; otherwise it
    // is rescheduled for r, or put in the CEC when no time was left.
    if (!CEC.EstaTransaccion(tx)) {
      if (r != 0) Programar(*t, r);
      else CEC.InsertarAtras(tx, t->prioridad);
    }
    return;
  }
  int32_t tx = 0;
  // When the delay chain is empty too, the facility is left free.
  if (f.delay_chain.SacarProximoElemento(tx)) AdmitirDesdeEspera(f, tx);
}

void TSimulacion::EjecutarSeize(TBloque& b) {
  if (!b.Tiene(0)) return Error("Seize sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TFacility& f = Facility(n);
  TTransaccion& t = *transaccion_activa;
  if (f.disponible && f.libre) {
    OcuparFacility(f, t.id_transaccion, true);
    // The facility's state changed, so the transactions in its retry chain are released to test
    // their conditions again.
    VaciarRetrysVinculadas(f.retry_chain);
    Pasa(b);
  } else {
    // A blocked transaction does not pass; it waits in the delay chain by priority until
    // ElegirProximoOwner admits it from there.
    f.delay_chain.InsertarAtras(t.id_transaccion, t.prioridad);
    t.bit_delay = true;
  }
}

void TSimulacion::EjecutarRelease(TBloque& b, bool esReturn) {
  if (!b.Tiene(0)) return Error(esReturn ? "Return sin operando A." : "Release sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TFacility& f = Facility(n);
  TTransaccion* t = transaccion_activa;
  // A non-owner may still act when it sits in the interrupt chain. For example, a displaced owner
  // may RELEASE while the preempter holds the facility, but RELEASE on a free facility is always
  // an error.
  const bool owner = !f.libre && f.id_owner == t->id_transaccion;
  bool enInterrupt = false;
  for (const auto& [tx, r] : f.interrupt_chain)
    if (tx == t->id_transaccion) enInterrupt = true;
  if (!(owner || enInterrupt) || (!esReturn && f.libre)) {
    return Error(esReturn ? "Una transaccion no en contienda por la facility intentó hacer un RETURN."
                          : "Una transaccion no en contienda por la facility intentó hacer un RELEASE.");
  }
  // The entry is counted here and the releaser is moved with Avanzar, rather than through Pasa.
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
  if (owner) {
    LiberarFacility(f);
    VaciarRetrysVinculadas(f.retry_chain);
    // The releaser goes to the front of the CEC and is advanced before the next owner is chosen,
    // so it moves on ahead of whoever ElegirProximoOwner admits at the back.
    CEC.InsertarAdelante(t->id_transaccion, t->prioridad);
    Avanzar(*t, b.numero_bloque + 1);
    ElegirProximoOwner(f);
  } else {
    // A displaced owner only leaves the interrupt chain; the current owner keeps the facility.
    SacarDeInterrupt(f, t->id_transaccion);
    CEC.InsertarAdelante(t->id_transaccion, t->prioridad);
    Avanzar(*t, b.numero_bloque + 1);
  }
  // ElegirProximoOwner may have made the admitted transaction active, so the RETURN transaction is
  // made active again.
  if (esReturn) transaccion_activa = t;
}

void TSimulacion::EjecutarPreempt(TBloque& b) {
  if (!b.Tiene(0)) return Error("Preempt sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TFacility& f = Facility(n);
  TTransaccion& t = *transaccion_activa;
  // B equal to PR selects priority mode, and E equal to RE removes the displaced owner from the
  // facility for good.
  const bool prioridad = b.Tiene(1) && b.Op(1).tipo1 == SNA_PR;
  const bool remover = b.Tiene(4) && b.Op(4).tipo1 == SNA_RE;
  auto aDelay = [&] {
    f.delay_chain.InsertarAtras(t.id_transaccion, t.prioridad);
    t.bit_delay = true;
  };
  if (!f.disponible) return aDelay();
  if (f.libre) {
    OcuparFacility(f, t.id_transaccion, true);
    VaciarRetrysVinculadas(f.retry_chain);
    return Pasa(b);
  }
  TTransaccion* owner = Tx(f.id_owner);
  if (prioridad) {
    // In priority mode only a strictly higher priority displaces the owner. For example, a
    // preempter of priority 5 against an owner of 5 waits in the delay chain.
    if (!owner || owner->prioridad >= t.prioridad) return aDelay();
  } else if (!f.interrupt_chain.empty()) {
    f.pending_chain.push_back(t.id_transaccion);
    ++en_pending_chains_;
    return;
  }
  LiberarFacility(f);
  TTiempo r = 0;
  if (owner) {
    bool encontrado = false;
    // SacarDeEventos takes the owner out of the event chains and gives back the time it still had
    // left, which becomes its remaining time r.
    r = SacarDeEventos(*owner, encontrado);
    // An owner waiting elsewhere leaves that chain: it now waits only for the facility.
    if (!encontrado) SacarDeTodasLasEsperas(*owner);
    if (b.Tiene(2)) {
      const int32_t destino = Op(b, 2);
      if (ErrorEnEjecucion) return;
      SacarDeTodasLasEsperas(*owner);
      CEC.InsertarAdelante(owner->id_transaccion, owner->prioridad);
      Avanzar(*owner, destino);
      // With C the owner resumes at once at that block. Unless RE is given, it also stays in the
      // interrupt chain with no time left, which lets it RELEASE or RETURN the facility later.
      if (!remover) InsertarEnInterrupt(f, owner->id_transaccion, 0);
    } else {
      if (r > 0) owner->bit_delay = true;
      // Without C the owner is frozen in the interrupt chain with r, and ElegirProximoOwner
      // reschedules it for r when the facility is freed.
      InsertarEnInterrupt(f, owner->id_transaccion, r);
    }
  }
  OcuparFacility(f, t.id_transaccion, true);
  VaciarRetrysVinculadas(f.retry_chain);
  Pasa(b);
  // Parameter D of the displaced owner receives its remaining time, saturated to 32 bits.
  if (owner && b.Tiene(3)) {
    const int32_t p = Op(b, 3);
    if (ErrorEnEjecucion) return;
    SetParametro(*owner, p, Saturar32(r));
  }
}

void TSimulacion::EjecutarFavail(TBloque& b) {
  if (!b.Tiene(0)) return Error("Favail sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TFacility& f = Facility(n);
  TTransaccion* t = transaccion_activa;
  // An available facility only lets the transaction pass.
  if (!f.disponible) {
    ComponerFacility(f);
    VaciarRetrysVinculadas(f.retry_chain);
    if (!f.libre) {
      // The owner kept the facility in continue mode; it resumes only when it
      // was sent away (it is then in neither event chain).
      TTransaccion* owner = Tx(f.id_owner);
      if (owner && !CEC.EstaTransaccion(owner->id_transaccion) && !FEC.EstaRegistro(owner->registro)) {
        const TTiempo r = f.tiempo_remanente_owner;
        if (r != 0) {
          // A failing Programar stops the block without passing.
          if (!Programar(*owner, r)) return;
        } else {
          CEC.InsertarAtras(owner->id_transaccion, owner->prioridad);
        }
      }
    } else {
      // A free facility takes its next owner in the usual order: pending, interrupt, then delay.
      ElegirProximoOwner(f);
    }
  }
  // The admitted owner may have been made active, so the FAVAIL transaction is restored before it
  // passes.
  transaccion_activa = t;
  Pasa(b);
}

void TSimulacion::EjecutarFunavail(TBloque& b) {
  if (!b.Tiene(0)) return Error("Funavail sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TFacility& f = Facility(n);
  // A facility that is already unavailable only lets the transaction pass; none of the other
  // operands is evaluated.
  if (!f.disponible) return Pasa(b);
  // modo gives the SNA kind of operand i, or 0 when that operand is absent.
  auto modo = [&](int i) { return b.Tiene(i) ? b.Op(i).tipo1 : 0; };
  if (!f.libre) {
    VaciarRetrysVinculadas(f.retry_chain);
    TTransaccion* owner = Tx(f.id_owner);
    const int32_t mb = modo(1);
    // In CO mode the owner keeps the facility and its parameter D is set to 0. With C, its
    // remaining time is kept in tiempo_remanente_owner, so that FAVAIL can resume it later, and it
    // is sent to C.
    if (mb == SNA_CO) {
      DescomponerFacility(f, true);
      if (owner && b.Tiene(3)) SetParametro(*owner, Op(b, 3), 0);
      if (owner && b.Tiene(2)) {
        const int32_t destino = Op(b, 2);
        bool enc = false;
        f.tiempo_remanente_owner = SacarDeEventos(*owner, enc);
        EnviarADestino(*owner, destino);
      }
    } else {
      // RE mode requires C, because the owner loses the facility and must be sent somewhere.
      if (mb == SNA_RE && !b.Tiene(2)) return Error("Funavail con opción RE sin operando C.");
      TTiempo r = 0;
      if (owner) {
        bool enc = false;
        r = SacarDeEventos(*owner, enc);
        if (!enc) SacarDeTodasLasEsperas(*owner);
      }
      DescomponerFacility(f, false);
      DesocuparFacility(f);
      if (mb == SNA_RE) {
        if (owner) EnviarADestino(*owner, Op(b, 2));
      } else if (owner) {
        f.tiempo_remanente_owner = r;
        if (b.Tiene(3)) SetParametro(*owner, Op(b, 3), Saturar32(r));
        InsertarEnInterrupt(f, owner->id_transaccion, r);
        if (b.Tiene(2)) EnviarADestino(*owner, Op(b, 2));
      }
    }
    // The operands evaluated inside the owner branches may have raised an error; the block then
    // stops before it passes.
    if (ErrorEnEjecucion) return;
  }
  // With both E and F given, every interrupted transaction leaves all its chains, including the
  // event chains, and is sent to F.
  if (b.Tiene(4) && b.Tiene(5) && !f.interrupt_chain.empty()) {
    const int32_t destino = Op(b, 5);
    while (!f.interrupt_chain.empty()) {
      const int32_t tx = f.interrupt_chain.front().first;
      SacarDeInterrupt(f, tx);
      TTransaccion* x = Tx(tx);
      if (!x) continue;
      SacarDeTodasLasEsperas(*x);
      CEC.SacarElemento(tx);
      FEC.SacarElemento(x->registro);
      Avanzar(*x, destino);
      CEC.InsertarAtras(tx, x->prioridad);
    }
  }
  // With both G and H given, every transaction in the pending chain is likewise sent to H.
  if (b.Tiene(6) && b.Tiene(7) && !f.pending_chain.empty()) {
    const int32_t destino = Op(b, 7);
    while (!f.pending_chain.empty()) {
      const int32_t tx = f.pending_chain.front();
      f.pending_chain.pop_front();
      --en_pending_chains_;
      TTransaccion* x = Tx(tx);
      if (!x) continue;
      SacarDeTodasLasEsperas(*x);
      Avanzar(*x, destino);
      CEC.InsertarAtras(tx, x->prioridad);
    }
  }
  // A free facility was not taken down by the owner branches, so it is taken down here.
  if (f.disponible) DescomponerFacility(f, false);
  Pasa(b);
}

// ---------------------------------------------------------------------------
// Storages

void TSimulacion::EjecutarEnter(TBloque& b) {
  if (!b.Tiene(0)) return Error("Enter sin operando A.");
  const int32_t n = Op(b, 0);
  // Units default to 1. For example, with 3 units free, a request of 5 waits in the delay chain.
  const int32_t u = b.Tiene(1) ? Op(b, 1) : 1;
  if (ErrorEnEjecucion) return;
  TStorage* s = StorageOError(n);
  if (!s) return;
  if (u < 0) return Error("Storage: " + Nombre(ListaStorages, n) + getMSG("SIM_UNIDADES_NEGATIVAS"));
  TTransaccion& t = *transaccion_activa;
  if (s->disponible && s->capacidad_libre >= u) {
    OcuparStorage(*s, u);
    if (ErrorEnEjecucion) return;
    VaciarRetrysVinculadas(s->retry_chain);
    Pasa(b);
  } else {
    s->delay_chain.InsertarAtras(t.id_transaccion, t.prioridad);
    t.bit_delay = true;
  }
}

void TSimulacion::AdmitirEnStorage(TStorage& s) {
  int32_t u = s.capacidad_libre;
  // The admission is first-fit: each round scans the delay chain from its head and admits the
  // first request that fits. For example, with 2 units free and requests 3, 1 and 2, only the 1 is
  // admitted; the 2 no longer fits in the 1 unit left, and the loop stops.
  while (u > 0) {
    int32_t elegido = 0, pedido = 0;
    for (const TUnidadAlmacenamiento* nd = s.delay_chain.Primero(); nd; nd = nd->siguiente) {
      TTransaccion* x = Tx(nd->identificador);
      if (!x) continue;
      // Each waiter's operand B is evaluated again with that waiter active, since the request may
      // depend on its own values.
      transaccion_activa = x;
      const TBloque* eb = GetBloque(x->bloque_a_ejecutar);
      int32_t req = 1;
      if (eb && eb->Tiene(1)) req = Valor(eb->Op(1));
      if (ErrorEnEjecucion) return;
      if (req < 0) return Error("Storage: " + Nombre(ListaStorages, s.id_storage) + getMSG("SIM_UNIDADES_NEGATIVAS"));
      if (req <= u) {
        elegido = x->id_transaccion;
        pedido = req;
        break;
      }
    }
    // The loop ends when no waiter fits, or when no units are left.
    if (!elegido) return;
    s.delay_chain.SacarElemento(elegido);
    TTransaccion* x = Tx(elegido);
    transaccion_activa = x;
    OcuparStorage(s, pedido);
    if (ErrorEnEjecucion) return;
    CEC.InsertarAtras(elegido, x->prioridad);
    CambiarCantidadEntradas(x->bloque_a_ejecutar);
    if (ErrorEnEjecucion) return;
    Avanzar(*x, x->bloque_a_ejecutar + 1);
    u = s.capacidad_libre;
  }
}

void TSimulacion::EjecutarLeave(TBloque& b) {
  if (!b.Tiene(0)) return Error("Leave sin operando A.");
  const int32_t n = Op(b, 0);
  const int32_t u = b.Tiene(1) ? Op(b, 1) : 1;
  if (ErrorEnEjecucion) return;
  TStorage* s = StorageOError(n);
  if (!s) return;
  if (u < 0) return Error("Storage: " + Nombre(ListaStorages, n) + getMSG("SIM_UNIDADES_NEGATIVAS"));
  // The sum is taken in 64 bits so that a large u cannot overflow before it is compared with the
  // maximum capacity.
  if (static_cast<int64_t>(s->capacidad_libre) + u > s->capacidad_maxima) {
    return Error("Storage: " + Nombre(ListaStorages, n) +
                 ". Se liberaron más unidades de storage que la capacidad máxima.");
  }
  const TTiempo dt = tiempo_simulacion_relativo - s->inicio;
  // The statistics are accumulated over the time since s->inicio, before capacity_libre changes; a
  // failing Acumular stops the block.
  if (!Acumular(s->util, u, dt) || !Acumular(s->contenido_promedio, u, dt)) return;
  s->capacidad_libre += u;
  VaciarRetrysVinculadas(s->retry_chain);
  // Pasa runs before AdmitirEnStorage, because that call repoints transaccion_activa at each
  // transaction it admits.
  Pasa(b);
  if (s->disponible) AdmitirEnStorage(*s);
}

void TSimulacion::EjecutarSavail(TBloque& b) {
  if (!b.Tiene(0)) return Error("Savail sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TStorage* s = StorageOError(n);
  if (!s) return;
  // The SAVAIL transaction passes first, for the same reason as in LEAVE.
  Pasa(b);
  if (!s->disponible) {
    s->disponible = true;
    VaciarRetrysVinculadas(s->retry_chain);
    AdmitirEnStorage(*s);
  }
}

void TSimulacion::EjecutarSunavail(TBloque& b) {
  if (!b.Tiene(0)) return Error("Sunavail sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TStorage* s = StorageOError(n);
  if (!s) return;
  // Units already held stay held; only new ENTER requests wait while the storage is unavailable.
  s->disponible = false;
  VaciarRetrysVinculadas(s->retry_chain);
  Pasa(b);
}

// ---------------------------------------------------------------------------
// Queues

// Kept beside their only callers, QUEUE and DEPART, which take them inline.
[[gnu::always_inline]] inline void TSimulacion::OcuparCola(TEntidadQueue& q, int32_t n) {
  const TTiempo c1 = tiempo_simulacion_relativo;
  int32_t contenido = q.contenido_actual;
  // The new content is computed in a copy, so an overflow in Sumar leaves the queue untouched.
  if (!Sumar(contenido, n)) return;
  // The old content is accumulated over the time since the last change, and only when it is above
  // 0.
  if (q.contenido_actual > 0 && !Acumular(q.contenido_promedio, q.contenido_actual, c1 - q.inicio)) return;
  ++q.cantidad_entradas;
  q.contenido_actual = contenido;
  q.contenido_maximo = std::max(q.contenido_maximo, q.contenido_actual);
  q.inicio = c1;
  if (transaccion_activa) {
    // The active transaction records its absolute and relative entry times, which DEPART reads
    // back for QTABLE waits and zero entries.
    TTiempoCola& tc = EntradaEnCola(*transaccion_activa, q);
    tc.tiempo = tiempo_simulacion_absoluto;
    tc.relativo = c1;
    q.last_entry_id = transaccion_activa->id_transaccion;
  }
  q.last_entry_time = c1;
}

[[gnu::always_inline]] inline void TSimulacion::LiberarCola(TEntidadQueue& q, int32_t n, TTiempo& entrada) {
  const TTiempo c1 = tiempo_simulacion_relativo;
  // The content may go below 0 here; EjecutarDepart checks for that afterwards.
  if (!Sumar(q.contenido_actual, -static_cast<int64_t>(n))) return;
  TTiempo t = 0;
  // A transaction that is not in the queue entered it at 0.
  if (transaccion_activa) {
    if (TTiempoCola* tc = transaccion_activa->TiempoCola(&q)) {
      entrada = tc->tiempo;
      t = tc->relativo;
      QuitarDeCola(*transaccion_activa, *tc);
    }
  }
  // A transaction that leaves at the relative time it entered counts as a zero entry.
  if (t == c1) ++q.cantidad_entradas_cero;
  else Acumular(q.contenido_promedio, n, c1 - q.inicio);
}

TTiempoCola& TSimulacion::NuevaEntradaEnCola(TTransaccion& t, TEntidadQueue& q) {
  const size_t antes_t = t.TiempoQueueChain.capacity();
  const size_t antes_q = q.miembros.capacity();
  // The transaction's entry stores its index in q.miembros, so QuitarDeCola can find it without a
  // search. The returned reference is valid only until TiempoQueueChain grows again.
  TTiempoCola& e = t.TiempoQueueChain.emplace_back();
  e.cola = &q;
  e.lugar = static_cast<uint32_t>(q.miembros.size());
  q.miembros.push_back(&t);
  ReservarCrecimiento(t.TiempoQueueChain, antes_t);
  ReservarCrecimiento(q.miembros, antes_q);
  return e;
}

void TSimulacion::QuitarDeCola(TTransaccion& t, TTiempoCola& e) {
  // The queue's last member takes the leaver's place; t's last entry takes e's.
  TEntidadQueue& q = *e.cola;
  // Swap-remove on both sides. For example, with members [A, B, C], when B leaves from place 1, C
  // moves to place 1 and its entry is given place 1, leaving [A, C]. Member order is not kept.
  TTransaccion* ultima = q.miembros.back();
  q.miembros[e.lugar] = ultima;
  // When t is itself the last member, its slot is simply popped, so there is no place to fix.
  if (ultima != &t) ultima->TiempoCola(&q)->lugar = e.lugar;
  q.miembros.pop_back();
  // e is an element of t.TiempoQueueChain; the last entry overwrites it and the tail is popped, so
  // e must not be used afterwards.
  e = t.TiempoQueueChain.back();
  t.TiempoQueueChain.pop_back();
}

void TSimulacion::EjecutarQueue(TBloque& b) {
  if (!b.Tiene(0)) return Error("Queue sin operando A.");
  const int32_t n = Op(b, 0);
  const int32_t u = b.Tiene(1) ? Op(b, 1) : 1;
  if (ErrorEnEjecucion) return;
  TEntidadQueue& q = Queue(n);
  OcuparCola(q, u);
  if (ErrorEnEjecucion) return;
  VaciarRetrysVinculadas(q.retry_chain);
  Pasa(b);
}

void TSimulacion::EjecutarDepart(TBloque& b) {
  if (!b.Tiene(0)) return Error("Depart sin operando A.");
  const int32_t n = Op(b, 0);
  const int32_t u = b.Tiene(1) ? Op(b, 1) : 1;
  if (ErrorEnEjecucion) return;
  TEntidadQueue& q = Queue(n);
  TTiempo entrada = 0;
  LiberarCola(q, u, entrada);
  if (ErrorEnEjecucion) return;
  if (q.contenido_actual < 0) return ErrorColaNegativa(n);
  VaciarRetrysVinculadas(q.retry_chain);
  Pasa(b);
  // entrada stays 0 for a transaction that was not in the queue, so its wait is the whole absolute
  // time.
  if (!qtablas.empty()) TabularQtablas(n, tiempo_simulacion_absoluto - entrada, u);
}

void TSimulacion::ErrorColaNegativa(int32_t n) { Error("Contenido de la cola " + Nombre(ListaQueues, n) + " negativo."); }

void TSimulacion::TabularQtablas(int32_t n, TTiempo espera, int32_t u) {
  // The queue-to-QTABLE index is built on first use and reused while qtablas_indexadas_ stays set.
  if (!qtablas_indexadas_) {
    qtablas_por_cola_.clear();
    for (auto& [id, qt] : qtablas) qtablas_por_cola_[qt.cola].push_back(&qt);  // ascending number within a queue
    qtablas_indexadas_ = true;
  }
  auto it = qtablas_por_cola_.find(n);
  if (it == qtablas_por_cola_.end()) return;
  for (TTabla* qt : it->second) {
    // Each QTABLE of queue n tabulates the wait with weight u.
    Tabular(*qt, static_cast<double>(espera), u);
    VaciarRetrysVinculadas(qt->retry_chain);
  }
}

// ---------------------------------------------------------------------------
// Logic switches, savevalues, matrices

void TSimulacion::EjecutarLogic(TBloque& b) {
  if (b.operador == TOperador::kNinguno) return Error("Logic sin operador condicional.");
  if (!b.Tiene(0)) return Error("Logic sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  const TOperador op = b.operador;
  if (op != TOperador::kS && op != TOperador::kR && op != TOperador::kI)
    return Error("Operador condicional no válido en Logicswitch " + Nombre(ListaLogicSwitch, n) + ".");
  TLogicswitch& ls = Logicswitch(n);
  const bool antes = ls.estado;
  if (op == TOperador::kS) ls.estado = true;
  else if (op == TOperador::kR) ls.estado = false;
  else ls.estado = !ls.estado;
  // Retries are woken only when the state actually changes. For example, S on a switch that is
  // already set wakes nothing.
  if (ls.estado != antes) VaciarRetrysVinculadas(ls.retry_chain);
  Pasa(b);
}

void TSimulacion::EjecutarSavevalue(TBloque& b, int modo) {
  if (!b.Tiene(0)) return Error("Savevalue sin operando A.");
  if (!b.Tiene(1)) return Error("Savevalue sin operando B.");
  const int32_t n = Op(b, 0);
  const int32_t v = Op(b, 1);
  if (ErrorEnEjecucion) return;
  TEntidadSavevalue& sv = Savevalue(n);
  if (modo == 0) sv.valor = v;
  else if (!Sumar(sv.valor, modo == 1 ? static_cast<int64_t>(v) : -static_cast<int64_t>(v))) return;
  VaciarRetrysVinculadas(sv.retry_chain);
  Pasa(b);
}

void TSimulacion::EjecutarMSavevalue(TBloque& b, int modo) {
  static const char* kFalta[] = {"MSavevalue sin operando A.", "MSavevalue sin operando B.",
                                 "MSavevalue sin operando C.", "MSavevalue sin operando D."};
  for (int i = 0; i < 4; ++i)
    if (!b.Tiene(i)) return Error(kFalta[i]);
  const int32_t n = Op(b, 0), fila = Op(b, 1), col = Op(b, 2), v = Op(b, 3);
  if (ErrorEnEjecucion) return;
  TMatriz* m = MatrizOError(n, "Se intentó setear un valor de una matriz inexistente. (Matriz: ");
  if (!m) return;
  // Rows and columns count from 1 and are checked against the matrix bounds.
  if (fila < 1 || fila > m->cant_filas || col < 1 || col > m->cant_columnas) {
    return Error("Matriz " + Nombre(ListaMatrix, n) + ". Límite de la matriz fuera de rango. (Fila: " +
                 std::to_string(fila) + "; Columna: " + std::to_string(col) + ").");
  }
  // The elements are stored row by row. For example, with 3 columns, row 2 column 3 is element
  // (1*3 + 2) = 5.
  int32_t& e = m->elementos[static_cast<size_t>((fila - 1) * m->cant_columnas + (col - 1))];
  if (modo == 0) e = v;
  else if (!Sumar(e, modo == 1 ? static_cast<int64_t>(v) : -static_cast<int64_t>(v))) return;
  VaciarRetrysVinculadas(m->retry_chain);
  Pasa(b);
}

}  // namespace kavrel
