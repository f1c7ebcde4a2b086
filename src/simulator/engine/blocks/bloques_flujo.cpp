// Block dispatch and the blocks that move transactions through the program.
#include "simulator/engine/simulacion.h"

#include <algorithm>
#include <cmath>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "simulator/engine/kernel/aritmetica.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

// The routine of each block code, kept in the block at load so that a step
// calls it directly. Each is a single jump to the member that runs the block.
TBloque::TEjecutor TSimulacion::Ejecutor(int32_t tipo) {
  // Each case returns a capture-less lambda, so the stored routine holds no state and only
  // forwards to the member. Block codes that share a member pass a flag or mode to tell them
  // apart. Note that the ASSIGN family passes modes -1, 0 and 1, while SAVEVALUE and MSAVEVALUE
  // use 0, 1 and 2 for their plain, plus and minus forms.
  switch (tipo) {
    case B_ADVANCE: return [](TSimulacion& s, TBloque& b) { s.EjecutarAdvance(b); };
    case B_ALTER: return [](TSimulacion& s, TBloque& b) { s.EjecutarAlter(b); };
    case B_ASSEMBLE: return [](TSimulacion& s, TBloque& b) { s.EjecutarAssemble(b); };
    case B_ASSERT: return [](TSimulacion& s, TBloque& b) { s.EjecutarAssert(b); };
    // Plain ASSIGN uses mode -1; ASSIGN_MAS uses 0 and ASSIGN_MENOS uses 1. SPLIT and LOOP reuse
    // modes 0 and 1 when they call SetParametro themselves.
    case B_ASSIGN: return [](TSimulacion& s, TBloque& b) { s.EjecutarAssign(b, -1); };
    case B_ASSIGN_MAS: return [](TSimulacion& s, TBloque& b) { s.EjecutarAssign(b, 0); };
    case B_ASSIGN_MENOS: return [](TSimulacion& s, TBloque& b) { s.EjecutarAssign(b, 1); };
    // BUFFER only moves on to the next block, with the third argument of Pasa set; DDECLOSE and
    // DDEOPEN move on with it cleared.
    case B_BUFFER: return [](TSimulacion& s, TBloque& b) { s.EjecutarPasar(b, true); };
    case B_CLOSE: return [](TSimulacion& s, TBloque& b) { s.EjecutarClose(b); };
    case B_COUNT: return [](TSimulacion& s, TBloque& b) { s.EjecutarCountSelect(b, false); };
    case B_DDECLOSE: case B_DDEOPEN: return [](TSimulacion& s, TBloque& b) { s.EjecutarPasar(b, false); };
    case B_DDESEND: return [](TSimulacion& s, TBloque& b) { s.EjecutarDdeSend(b); };
    case B_DEPART: return [](TSimulacion& s, TBloque& b) { s.EjecutarDepart(b); };
    case B_ENTER: return [](TSimulacion& s, TBloque& b) { s.EjecutarEnter(b); };
    case B_EXAMINE: return [](TSimulacion& s, TBloque& b) { s.EjecutarExamine(b); };
    case B_FAVAIL: return [](TSimulacion& s, TBloque& b) { s.EjecutarFavail(b); };
    case B_FUNAVAIL: return [](TSimulacion& s, TBloque& b) { s.EjecutarFunavail(b); };
    case B_GATE: return [](TSimulacion& s, TBloque& b) { s.EjecutarGate(b); };
    case B_GATHER: return [](TSimulacion& s, TBloque& b) { s.EjecutarGather(b); };
    case B_GENERATE:
      // A transaction never executes its GENERATE from the current events
      // chain (the scheduler advanced it past it); reaching one by a transfer
      // just moves on.
      return [](TSimulacion& s, TBloque& b) { s.EjecutarPasar(b, false); };
    case B_INDEX: return [](TSimulacion& s, TBloque& b) { s.EjecutarIndex(b); };
    case B_JOIN: return [](TSimulacion& s, TBloque& b) { s.EjecutarJoin(b); };
    case B_LEAVE: return [](TSimulacion& s, TBloque& b) { s.EjecutarLeave(b); };
    case B_LINK: return [](TSimulacion& s, TBloque& b) { s.EjecutarLink(b); };
    case B_LOGIC: return [](TSimulacion& s, TBloque& b) { s.EjecutarLogic(b); };
    case B_LOOP: return [](TSimulacion& s, TBloque& b) { s.EjecutarLoop(b); };
    case B_MARK: return [](TSimulacion& s, TBloque& b) { s.EjecutarMark(b); };
    case B_MATCH: return [](TSimulacion& s, TBloque& b) { s.EjecutarMatch(b); };
    case B_MSAVEVALUE: return [](TSimulacion& s, TBloque& b) { s.EjecutarMSavevalue(b, 0); };
    case B_MSAVEVALUE_MAS: return [](TSimulacion& s, TBloque& b) { s.EjecutarMSavevalue(b, 1); };
    case B_MSAVEVALUE_MENOS: return [](TSimulacion& s, TBloque& b) { s.EjecutarMSavevalue(b, 2); };
    case B_MSGBOX: return [](TSimulacion& s, TBloque& b) { s.EjecutarMsgBox(b); };
    case B_OPEN: return [](TSimulacion& s, TBloque& b) { s.EjecutarOpen(b); };
    case B_PREEMPT: return [](TSimulacion& s, TBloque& b) { s.EjecutarPreempt(b); };
    case B_PRIORITY: return [](TSimulacion& s, TBloque& b) { s.EjecutarPriority(b); };
    case B_QUEUE: return [](TSimulacion& s, TBloque& b) { s.EjecutarQueue(b); };
    case B_READ: return [](TSimulacion& s, TBloque& b) { s.EjecutarRead(b); };
    // RELEASE and RETURN share one member, told apart by the flag: false here, true for RETURN.
    case B_RELEASE: return [](TSimulacion& s, TBloque& b) { s.EjecutarRelease(b, false); };
    case B_REMOVE: return [](TSimulacion& s, TBloque& b) { s.EjecutarRemove(b); };
    case B_RETURN: return [](TSimulacion& s, TBloque& b) { s.EjecutarRelease(b, true); };
    case B_SAVAIL: return [](TSimulacion& s, TBloque& b) { s.EjecutarSavail(b); };
    case B_SAVEVALUE: return [](TSimulacion& s, TBloque& b) { s.EjecutarSavevalue(b, 0); };
    case B_SAVEVALUE_MAS: return [](TSimulacion& s, TBloque& b) { s.EjecutarSavevalue(b, 1); };
    case B_SAVEVALUE_MENOS: return [](TSimulacion& s, TBloque& b) { s.EjecutarSavevalue(b, 2); };
    case B_SCAN: return [](TSimulacion& s, TBloque& b) { s.EjecutarScan(b); };
    case B_SEIZE: return [](TSimulacion& s, TBloque& b) { s.EjecutarSeize(b); };
    // COUNT and SELECT share one member; the flag makes it store a matching entity number instead
    // of a count.
    case B_SELECT: return [](TSimulacion& s, TBloque& b) { s.EjecutarCountSelect(b, true); };
    case B_SPLIT: return [](TSimulacion& s, TBloque& b) { s.EjecutarSplit(b); };
    case B_SUNAVAIL: return [](TSimulacion& s, TBloque& b) { s.EjecutarSunavail(b); };
    case B_TABULATE: return [](TSimulacion& s, TBloque& b) { s.EjecutarTabulate(b); };
    case B_TERMINATE: return [](TSimulacion& s, TBloque& b) { s.EjecutarTerminate(b); };
    case B_TEST: return [](TSimulacion& s, TBloque& b) { s.EjecutarTest(b); };
    case B_TRANSFER: return [](TSimulacion& s, TBloque& b) { s.EjecutarTransfer(b); };
    case B_TYPE: return [](TSimulacion& s, TBloque& b) { s.EjecutarType(b); };
    case B_UNLINK: return [](TSimulacion& s, TBloque& b) { s.EjecutarUnlink(b); };
    case B_WRITE: return [](TSimulacion& s, TBloque& b) { s.EjecutarWrite(b); };
    // An unknown block code still gets a routine, which reports an error naming the block when it
    // runs rather than at load.
    default: return [](TSimulacion& s, TBloque& b) { s.ErrorBloqueAEjecutar(b.numero_bloque); };
  }
}

// Moves to the block numbered one past this one and forwards the flag to Pasa unchanged.
void TSimulacion::EjecutarPasar(TBloque& b, bool atras) { Pasa(b, b.numero_bloque + 1, atras); }

void TSimulacion::EjecutarDdeSend(TBloque& b) {
  // Operand A is evaluated and its value discarded; only an error raised while evaluating it keeps
  // the transaction from passing.
  if (b.Tiene(0)) ValorFloat(b.Op(0));
  if (ErrorEnEjecucion) return;
  Pasa(b);
}

// ---------------------------------------------------------------------------
// Time

void TSimulacion::EjecutarAdvance(TBloque& b) {
  if (!b.Tiene(0)) return Error("Advance sin operando A.");
  // A is the mean time. When B is a function reference, the delay is the function's value scaled
  // by A; otherwise B is a spread handed with A to GenerarNumeroRandom.
  const int32_t a = Op(b, 0);
  int64_t t = 0;
  if (b.Tiene(1) && b.Op(1).tipo1 == SNA_FN) {
    // For example, A = 10 and a function value of 1.5 give 15.0 before Truncar32.
    t = Truncar32(ValorFuncion(ValorTipo1(b.Op(1)), false) * a);
  } else {
    const int32_t spread = b.Tiene(1) ? Op(b, 1) : 0;
    // The error is checked here because the spread operand is evaluated before any random draw
    // uses it.
    if (ErrorEnEjecucion) return;
    t = GenerarNumeroRandom(a, spread);
  }
  if (ErrorEnEjecucion) return;
  if (t < 0) return Error("Advance con incremento de tiempo negativo.");
  // A zero delay needs no scheduling, so the transaction passes on like any plain block and stays
  // on the current events chain.
  if (t == 0) return Pasa(b);
  TTransaccion& x = *transaccion_activa;
  // A preempted transaction is not scheduled and not moved, so it stays at this ADVANCE. The flag
  // set here is the one TRANSFER SIM reads and clears to choose its C exit.
  if (EstaEnAlgunaInterruptChain(x)) {
    // Preempted: parked until the facility resumes it.
    x.bit_delay = true;
    return;
  }
  // If Programar fails, the transaction is left where it is and the entry is not counted.
  if (!Programar(x, t)) return;
  // The transaction is moved past the ADVANCE while it waits on the future chain. When it comes
  // back, it resumes at the next block.
  Avanzar(x, b.numero_bloque + 1);
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
}

// ---------------------------------------------------------------------------
// Transactions are made by GENERATE and SPLIT and destroyed by TERMINATE and
// ASSEMBLE, here, where those blocks take them inline.

TTransaccion& TSimulacion::InsertarTransaccion(int32_t prioridad, int32_t assembleset, int32_t bloque,
                                               TTiempo nacimiento) {
  // Records come from a pool and may have been used before, so every field that a previous
  // transaction set is reset below.
  TTransaccion& t = registros_tx_.Tomar();
  // A reused record keeps the capacity of its lists, so no allocation.
  t.parametros.clear();
  t.TiempoQueueChain.clear();
  t.retry_chain.clear();
  t.TipoTransaccion.clear();
  // Numbers only grow. EjecutarGenerate refuses to create a transaction once this counter reaches
  // INT32_MAX, so it cannot wrap.
  t.id_transaccion = ++numero_ultima_transaccion;
  t.id_assembleset = assembleset;
  t.assemblecount = 0;
  t.prioridad = prioridad;
  t.bloque_actual = t.bloque_a_ejecutar = bloque;
  // Counts the new transaction as present at its starting block. EliminarTransaccion undoes this
  // with -1 at whatever block it is on at that time.
  ContarPresente(bloque, 1);
  t.nacimiento = t.mark_time = nacimiento;
  t.bit_delay = false;
  t.viva = true;
  t.retry_bloque = 0;
  t.en_interrupt = 0;
  t.siguiente = nullptr;
  // The record is appended at the tail of the doubly linked list headed by cabeza_ and ending at
  // cola_. It is also indexed by number in vivas_ so that Tx can find it.
  t.anterior = cola_;
  if (cola_) cola_->siguiente = &t; else cabeza_ = &t;
  cola_ = &t;
  vivas_.Insertar(t.id_transaccion, &t);
  return t;
}

// Returns false, and changes nothing, when no live transaction has number n.
bool TSimulacion::EliminarTransaccion(int32_t n) {
  TTransaccion* t = Tx(n);
  if (!t) return false;
  EliminarTransaccion(*t);
  return true;
}

void TSimulacion::EliminarTransaccion(TTransaccion& tr) {
  TTransaccion* t = &tr;
  const int32_t n = t->id_transaccion;
  // If the deleted transaction is the active one, the active pointer moves to a neighbour, the
  // previous one first, so that it never points at a dead record.
  if (transaccion_activa == t) transaccion_activa = t->anterior ? t->anterior : t->siguiente;
  // Unlinks the record; when it is the head or the tail, cabeza_ or cola_ is moved past it.
  if (t->anterior) t->anterior->siguiente = t->siguiente; else cabeza_ = t->siguiente;
  if (t->siguiente) t->siguiente->anterior = t->anterior; else cola_ = t->anterior;
  t->anterior = t->siguiente = nullptr;
  t->viva = false;
  ContarPresente(t->bloque_actual, -1);
  // Still counted in the queues it is in, it stays listed there.
  while (!t->TiempoQueueChain.empty()) {
    TTiempoCola& tc = t->TiempoQueueChain.back();
    auto& m = tc.cola->miembros_eliminados;
    const size_t antes = m.capacity();
    m.emplace_back(n, tc.relativo);
    ReservarCrecimiento(m, antes);
    QuitarDeCola(*t, tc);
  }
  eliminadas_.Agregar(*t);
  vivas_.Quitar(n);
  // A record still in the future events chain is freed when it leaves it.
  if (!FEC.EstaRegistro(t->registro)) registros_tx_.Liberar(*t);
}

void TSimulacion::EjecutarGenerate(TBloque& b) {
  // The limit operand D is read once. Without D the limit is -1, which the decrement at the end
  // never touches, so generation never stops. With D = 3 the count goes 3, 2, 1, 0, and the next
  // run stops here.
  if (b.primera_ejecucion) {
    b.total_a_generar = b.Tiene(3) ? Op(b, 3) : -1;
    if (ErrorEnEjecucion) return;
  }
  // Once the limit is used up, no more transactions are created, and each later call returns here.
  if (b.total_a_generar == 0) {
    b.primera_ejecucion = false;
    return;
  }
  int64_t a = 0;
  // On the first run, the offset C replaces the interarrival time, so the first arrival comes at C
  // and later ones use A and B.
  if (b.primera_ejecucion && b.Tiene(2)) {
    a = Op(b, 2);
  } else {
    const int32_t media = b.Tiene(0) ? Op(b, 0) : 0;
    // Same scaling as in ADVANCE: a function in B multiplies the mean A; otherwise B is the
    // spread.
    if (b.Tiene(1) && b.Op(1).tipo1 == SNA_FN) {
      a = Truncar32(ValorFuncion(ValorTipo1(b.Op(1)), false) * media);
    } else {
      const int32_t spread = b.Tiene(1) ? Op(b, 1) : 0;
      if (ErrorEnEjecucion) return;
      a = GenerarNumeroRandom(media, spread);
    }
  }
  b.primera_ejecucion = false;
  if (ErrorEnEjecucion) return;
  if (a < 0) return Error("Generate con tiempo de generación negativo.");
  const int32_t prioridad = b.Tiene(4) ? Op(b, 4) : 0;
  if (ErrorEnEjecucion) return;
  // Arrival is absolute: the current clock plus the drawn interval, kept in 64 bits so that the
  // limit test below can catch it before it overflows.
  const TTiempo llegada = tiempo_simulacion_absoluto + a;
  // GENERATE also runs while arrivals move to the current events chain, when
  // it is not the block last executed: its errors name it.
  if (llegada > kTiempoMaximo) return ErrorTiempoExcedido(b.numero_bloque);
  // Transaction numbers are 32-bit and never reused (a set never outnumbers them).
  if (numero_ultima_transaccion == INT32_MAX) return ErrorDesborde(b.numero_bloque);
  // When HayLugarParaTransaccion refuses, nothing is created and the limit D is not decremented.
  if (!HayLugarParaTransaccion()) return;
  // Each generated transaction opens a new assembly set of its own. SPLIT copies join their
  // parent's set instead.
  TTransaccion& t = InsertarTransaccion(prioridad, ++numero_ultimo_assembleset, b.numero_bloque, llegada);
  // The transaction waits on the future events chain until its arrival time. Its starting block is
  // the GENERATE itself.
  FEC.InsertarElemento(t.registro, t.id_transaccion, llegada);
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
  // Only a positive limit is counted down; -1 stays unlimited.
  if (b.total_a_generar > 0) --b.total_a_generar;
}

void TSimulacion::EjecutarTerminate(TBloque& b) {
  TTransaccion& t = *transaccion_activa;
  int32_t v = 0;
  // A is evaluated before the ownership check, so a bad A is reported even for an owner of a
  // facility.
  if (b.Tiene(0)) {
    v = Op(b, 0);
    if (ErrorEnEjecucion) return;
  }
  // A transaction that owns any facility cannot terminate; the error leaves it in place.
  if (EsPropietarioDeAlgunaFacility(t.id_transaccion))
    return Error("Una transacción propietaria de una facility está intentando terminar.");
  if (b.Tiene(0)) {
    // Only a TERMINATE with A lowers the termination count, by A, and wakes the transactions
    // waiting on it. A false from Sumar stops the step before the transaction is removed.
    if (!Sumar(cantidad_terminacion, -static_cast<int64_t>(v))) return;
    VaciarRetrysVinculadas(retry_chain_TG1);
  }
  const int32_t tx = t.id_transaccion;
  // Before the record is freed, the transaction's number is removed from every structure that may
  // hold it: groups, retry chains, interrupt chains and pending chains.
  SacarDeGruposTx(tx);
  SacarDeRetry(t);
  // Interrupt chains are scanned only when the transaction's own counter says it is in one.
  if (t.en_interrupt > 0) {
    for (auto& [n, f] : facilitys) SacarDeInterrupt(*f, tx);
  }
  // The facilities' pending chains are searched only while the global count is positive, and each
  // removal keeps that count exact.
  if (en_pending_chains_ > 0) {
    for (auto& [n, f] : facilitys) {
      if (f->pending_chain.empty()) continue;
      auto it = std::find(f->pending_chain.begin(), f->pending_chain.end(), tx);
      if (it != f->pending_chain.end()) {
        f->pending_chain.erase(it);
        --en_pending_chains_;
      }
    }
  }
  // The transaction is advanced past TERMINATE before EliminarTransaccion reads its current block
  // to lower the presence count.
  Avanzar(t, b.numero_bloque + 1);
  EliminarTransaccion(t);
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
}

// ---------------------------------------------------------------------------
// Conditions: TEST, GATE, TRANSFER

void TSimulacion::EjecutarTest(TBloque& b) {
  bool puede = false;
  // Condicion does all the operand checks and the comparison; a false return means it has already
  // reported an error.
  if (!Condicion(b, puede)) return;
  if (puede) return Pasa(b);
  // With C given, a failed test takes the alternate exit instead of blocking.
  if (b.Tiene(2)) {
    const int32_t destino = Op(b, 2);
    if (ErrorEnEjecucion) return;
    return Pasa(b, destino);
  }
  // When both operands are of kind SNA_NUMERICO or SNA_RN, a blocked transaction is reported as an
  // error instead of being left waiting.
  auto constante = [](int32_t k) { return k == SNA_NUMERICO || k == SNA_RN; };
  if (constante(b.Op(0).tipo1) && constante(b.Op(1).tipo1))
    return Error("Una transacción esta bloqueada en una condición imposible.");
  // Blocked: the transaction is refused and linked, with this block as its retry point, to the
  // retry chains of what its operands refer to.
  Rechaza(b);
  VincularRetryTransfer(b.numero_bloque, b.numero_bloque);
}

// Evaluates the facility, logic switch and storage operators on entity n. It returns false for any
// other operator without reporting an error, so callers must report one. It also returns false
// when StorageOError finds no storage.
bool TSimulacion::CondicionLogica(TOperador op, int32_t n, bool& cumple) {
  using enum TOperador;
  switch (op) {
    case kFNV: case kFV: case kI: case kNI: case kNU: case kU: {
      const TFacility& f = Facility(n);
      if (op == kFNV) cumple = !f.disponible;
      else if (op == kFV) cumple = f.disponible;
      else if (op == kI) cumple = !f.interrupt_chain.empty();
      else if (op == kNI) cumple = f.interrupt_chain.empty();
      else if (op == kNU) cumple = f.libre;
      else cumple = !f.libre;
      return true;
    }
    case kLR: case kLS:
      // LS holds when the switch is set and LR when it is reset: the state is compared with
      // whether the operator is LS.
      cumple = Logicswitch(n).estado == (op == kLS);
      return true;
    case kSE: case kSNE: case kSF: case kSNF: case kSV: case kSNV: {
      TStorage* s = StorageOError(n);
      if (!s) return false;
      // Occupied units are capacity minus free units. For example, capacity 5 with 5 free gives 0,
      // so SE holds and SNE does not.
      const int32_t ocup = s->capacidad_maxima - s->capacidad_libre;
      if (op == kSE) cumple = ocup == 0;
      else if (op == kSNE) cumple = ocup != 0;
      else if (op == kSF) cumple = s->capacidad_libre == 0;
      else if (op == kSNF) cumple = s->capacidad_libre >= 1;
      else if (op == kSV) cumple = s->disponible;
      else cumple = !s->disponible;
      return true;
    }
    default: return false;
  }
}

bool TSimulacion::CondicionGate(TBloque& b, bool& cumple) {
  const TOperador op = b.operador;
  if (op == TOperador::kNinguno) {
    Error("Gate sin operador condicional.");
    return false;
  }
  if (!b.Tiene(0)) {
    Error("Gate sin operando A.");
    return false;
  }
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return false;
  // M and NM look at block n's match chain for a member of the active transaction's assembly set
  // other than the active transaction itself. M holds when one is found, and NM when none is.
  if (op == TOperador::kM || op == TOperador::kNM) {
    const TBloque* m = GetBloque(n);
    if (!m) {
      Error("Se intentó matchear con un bloque inexistente. (Bloque: " + std::to_string(n) + ").");
      return false;
    }
    bool hay = false;
    for (const auto& [tx, set] : m->match_chain)
      if (set == transaccion_activa->id_assembleset && tx != transaccion_activa->id_transaccion) hay = true;
    cumple = (op == TOperador::kM) == hay;
    return true;
  }
  // The error for an unknown operator is reported here only if CondicionLogica has not already
  // reported one, for example a missing storage.
  if (CondicionLogica(op, n, cumple)) return true;
  if (!ErrorEnEjecucion) Error("Gate con operador condicional inválido.");
  return false;
}

void TSimulacion::EjecutarGate(TBloque& b) {
  bool cumple = false;
  if (!CondicionGate(b, cumple)) return;
  if (cumple) return Pasa(b);
  // With B given, a failed condition sends the transaction there; otherwise it blocks and is
  // linked for retry.
  if (b.Tiene(1)) {
    const int32_t destino = Op(b, 1);
    if (ErrorEnEjecucion) return;
    return Pasa(b, destino);
  }
  Rechaza(b);
  VincularRetryTransfer(b.numero_bloque, b.numero_bloque);
}

// Whether the active transaction could enter block b now (TRANSFER BOTH/ALL,
// and the conditional blocks themselves). False return: a run-time error.
bool TSimulacion::Condicion(TBloque& b, bool& puede) {
  puede = true;
  TTransaccion& t = *transaccion_activa;
  switch (b.tipo_bloque) {
    // An ADVANCE can be entered unless the transaction sits in some facility's interrupt chain.
    case B_ADVANCE: puede = !EstaEnAlgunaInterruptChain(t); return true;
    case B_SEIZE: {
      if (!b.Tiene(0)) {
        Error("Seize sin operando A.");
        return false;
      }
      const int32_t n = Op(b, 0);
      if (ErrorEnEjecucion) return false;
      const TFacility& f = Facility(n);
      // SEIZE needs the facility to be both available and free.
      puede = f.disponible && f.libre;
      return true;
    }
    case B_PREEMPT: {
      if (!b.Tiene(0)) {
        Error("Preempt sin operando A.");
        return false;
      }
      const int32_t n = Op(b, 0);
      if (ErrorEnEjecucion) return false;
      const TFacility& f = Facility(n);
      // In priority mode, B of kind SNA_PR, a busy facility can be entered only when its owner's
      // priority is strictly below the active transaction's. Otherwise it can be entered only
      // while no one holds it by interrupt. For example, owner 3 and active 5 can enter; 5 against
      // 5 cannot.
      const bool prioridad = b.Tiene(1) && b.Op(1).tipo1 == SNA_PR;
      const TTransaccion* owner = Tx(f.id_owner);
      puede = f.disponible &&
              (f.libre || (prioridad && owner && owner->prioridad < t.prioridad) ||
               (!prioridad && f.interrupt_chain.empty()));
      return true;
    }
    case B_ENTER: {
      if (!b.Tiene(0)) {
        Error("Enter sin operando A.");
        return false;
      }
      const int32_t n = Op(b, 0);
      // Units default to 1. A storage that does not exist makes the block unenterable, with no
      // error.
      const int32_t u = b.Tiene(1) ? Op(b, 1) : 1;
      if (ErrorEnEjecucion) return false;
      const TStorage* s = GetStorage(n);
      puede = s && s->disponible && s->capacidad_libre >= u;
      return true;
    }
    case B_GATE: return CondicionGate(b, puede);
    case B_TEST: {
      const TOperador op = b.operador;
      if (op == TOperador::kNinguno) {
        Error("Test sin operador condicional.");
        return false;
      }
      if (!b.Tiene(0)) {
        Error("Test sin operando A.");
        return false;
      }
      if (!b.Tiene(1)) {
        Error("Test sin operando B.");
        return false;
      }
      const int32_t a = Op(b, 0);
      const int32_t v = Op(b, 1);
      if (ErrorEnEjecucion) return false;
      bool valido = false;
      // ComparaOperador returns the comparison and reports through valido whether the operator is
      // a comparison at all.
      puede = ComparaOperador(op, a, v, valido);
      if (!valido) {
        Error("Test con operador condicional inválido.");
        return false;
      }
      return true;
    }
    // Block types not listed here can always be entered.
    default: return true;
  }
}

// Links the active transaction, with retry block r, to the retry chains of whatever block `bloque`
// waits on. TEST and GATE pass their own number for both; TRANSFER passes each candidate with
// itself as r. A block number out of range links nothing.
void TSimulacion::VincularRetryTransfer(int32_t bloque, int32_t r) {
  TBloque* b = bloque >= 1 && static_cast<size_t>(bloque) <= bloques.size()
                   ? bloques[static_cast<size_t>(bloque - 1)].get()
                   : nullptr;
  if (!b) return;
  TTransaccion* t = transaccion_activa;
  switch (b->tipo_bloque) {
    // A preempted transaction waits on the retry chain of the first facility whose interrupt chain
    // holds it; if none holds it, nothing is linked.
    case B_ADVANCE:
      for (auto& [n, f] : facilitys) {
        for (const auto& [tx, rr] : f->interrupt_chain) {
          if (tx == t->id_transaccion) {
            VincularRetry(f->retry_chain, r);
            return;
          }
        }
      }
      return;
    case B_SEIZE: case B_PREEMPT:
      if (b->Tiene(0)) VincularRetry(Facility(Op(*b, 0)).retry_chain, r);
      return;
    case B_ENTER:
      if (b->Tiene(0)) VincularPorKind(SNA_S, Op(*b, 0), r, t);
      return;
    case B_GATE: {
      if (!b->Tiene(0)) return;
      const int32_t n = Op(*b, 0);
      const TOperador op = b->operador;
      // The operator picks the kind of entity watched: match operators watch block n, LR and LS
      // watch logic switch n, operator text starting with 'S' watches storage n, and any other
      // operator watches facility n.
      if (op == TOperador::kM || op == TOperador::kNM) VincularPorKind(SNA_N, n, r, t);
      else if (op == TOperador::kLR || op == TOperador::kLS) VincularPorKind(SNA_LS, n, r, t);
      else if (b->operador_condicional.starts_with('S')) VincularPorKind(SNA_S, n, r, t);
      else VincularPorKind(SNA_F, n, r, t);
      return;
    }
    case B_TEST:
      // Each present operand of TEST is linked by its own kind. A matrix reference uses its stored
      // number, and a second kind on the operand is linked as well.
      for (int i = 0; i < 2; ++i) {
        if (!b->Tiene(i)) continue;
        const TParametro& p = b->Op(i);
        if (p.tipo1 == SNA_MX) VincularPorKind(SNA_MX, static_cast<int32_t>(p.numero), r, t);
        else VincularPorKind(p.tipo1, ValorTipo1(p), r, t);
        if (p.tipo2) VincularPorKind(p.tipo2, static_cast<int32_t>(p.numero), r, t);
        if (ErrorEnEjecucion) return;
      }
      return;
    default: return;
  }
}

void TSimulacion::EjecutarTransfer(TBloque& b) {
  TTransaccion& t = *transaccion_activa;
  const int32_t siguiente = b.numero_bloque + 1;
  // Without A, the transfer is unconditional and must have B.
  if (!b.Tiene(0)) {
    if (!b.Tiene(1)) return Error("Transfer Modo Incondicional sin operando B.");
    const int32_t d = Op(b, 1);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  // Checks whether block n could be entered now, through Condicion. A number outside the program
  // is a run-time error, not a refusal.
  auto puedeEntrar = [&](int32_t n, bool& puede) -> bool {
    TBloque* d = n >= 1 && static_cast<size_t>(n) <= bloques.size() ? bloques[static_cast<size_t>(n - 1)].get()
                                                                      : nullptr;
    if (!d) {
      Error("Se intentó verificar la posibilidad de entrar a un bloque inexistente. (Bloque: " + std::to_string(n) +
            ").");
      return false;
    }
    return Condicion(*d, puede);
  };
  switch (b.Op(0).tipo1) {
    // BOTH tries B, or the next block when B is missing, and then C. When neither can be entered,
    // the transaction is refused and linked for retry to each block tried.
    case SNA_BOTH: {
      const int32_t bb = b.Tiene(1) ? Op(b, 1) : siguiente;
      bool puede = false;
      if (!puedeEntrar(bb, puede)) return;
      if (puede) return Pasa(b, bb);
      if (b.Tiene(2)) {
        const int32_t cc = Op(b, 2);
        if (!puedeEntrar(cc, puede)) return;
        if (puede) return Pasa(b, cc);
        Rechaza(b);
        VincularRetryTransfer(bb, b.numero_bloque);
        VincularRetryTransfer(cc, b.numero_bloque);
        return;
      }
      Rechaza(b);
      VincularRetryTransfer(bb, b.numero_bloque);
      return;
    }
    case SNA_ALL: {
      const int32_t bb = b.Tiene(1) ? Op(b, 1) : siguiente;
      // The step D defaults to 1. Without C, cc equals bb and only bb is tried.
      const int32_t d = b.Tiene(3) ? Op(b, 3) : 1;
      if (ErrorEnEjecucion) return;
      const bool conC = b.Tiene(2);
      const int32_t cc = conC ? Op(b, 2) : bb;
      if (ErrorEnEjecucion) return;
      // Candidates bb, bb + d, ... below cc, then cc. Walked twice (test, then
      // link) rather than listed: the range may be as wide as the operands.
      auto recorrer = [&](auto&& visitar) {
        if (!visitar(bb)) return false;
        if (d > 0)
          for (int64_t k = static_cast<int64_t>(bb) + d; k < cc; k += d)
            if (!visitar(static_cast<int32_t>(k))) return false;
        return !(conC && cc != bb) || visitar(cc);
      };
      int32_t destino = 0;
      recorrer([&](int32_t k) {
        bool puede = false;
        if (!puedeEntrar(k, puede)) return false;
        if (puede) destino = k;
        // Returning false stops the walk at the first candidate that can be entered, and that
        // candidate becomes the destination.
        return !puede;
      });
      if (ErrorEnEjecucion) return;
      if (destino != 0) return Pasa(b, destino);
      Rechaza(b);
      // When no candidate can be entered, the transaction waits on the retry chains of every
      // candidate, in the same order as the test.
      recorrer([&](int32_t k) {
        VincularRetryTransfer(k, b.numero_bloque);
        return true;
      });
      return;
    }
    case SNA_PICK: {
      const int32_t bb = Op(b, 1), cc = Op(b, 2);
      if (ErrorEnEjecucion) return;
      // A range wider than 2^32 - 1 blocks names no program anyway.
      const int64_t rango = std::min<int64_t>(static_cast<int64_t>(cc) - bb + 1, UINT32_MAX);
      const int64_t d = rango > 0 ? bb + random_.EnteroMenorQue(static_cast<uint32_t>(rango)) : bb;
      return Pasa(b, Saturar32(d));
    }
    case SNA_SBR: {
      if (!b.Tiene(2)) return Error("Transfer Modo SBR sin operando C.");
      const int32_t p = Op(b, 2), d = Op(b, 1);
      if (ErrorEnEjecucion) return;
      // SBR stores this TRANSFER's block number in parameter C before jumping to B.
      SetParametro(t, p, b.numero_bloque);
      return Pasa(b, d);
    }
    case SNA_SIM: {
      int32_t d = 0;
      // bit_delay is set by ADVANCE when the transaction was preempted. It is cleared here, and C,
      // or the next block, is chosen instead of B.
      if (t.bit_delay) {
        t.bit_delay = false;
        d = b.Tiene(2) ? Op(b, 2) : siguiente;
      } else {
        d = b.Tiene(1) ? Op(b, 1) : siguiente;
      }
      if (ErrorEnEjecucion) return;
      return Pasa(b, d);
    }
    case SNA_FNT: {
      const int32_t f = Op(b, 1);
      // In FN mode, the destination is function B's value truncated to 32 bits plus C. A false
      // from Sumar stops the step without moving.
      const double v = GetValorSNA(SNA_FN, f, 0, 0, t.id_transaccion);
      const int32_t inc = b.Tiene(2) ? Op(b, 2) : 0;
      if (ErrorEnEjecucion) return;
      int32_t d = Truncar32(v);
      if (!Sumar(d, inc)) return;
      return Pasa(b, d);
    }
    case SNA_PT: {
      const int32_t p = Op(b, 1);
      const int32_t inc = b.Tiene(2) ? Op(b, 2) : 0;
      if (ErrorEnEjecucion) return;
      // In P mode, the destination is the value of parameter B plus C, added through Sumar.
      int32_t d = t.GetValorParametro(p);
      if (!Sumar(d, inc)) return;
      return Pasa(b, d);
    }
    default: {
      if (!b.Tiene(1) && !b.Tiene(2)) return Error("Transfer sin operando B o C.");
      const int32_t a = Op(b, 0);
      if (ErrorEnEjecucion) return;
      // A is the share sent to C in thousandths: exactly A of the 1000
      // equally likely draws 0 … 999 fall below it.
      const int32_t r = static_cast<int32_t>(random_.EnteroMenorQue(1000));
      int32_t d = siguiente;
      if (r < a) d = b.Tiene(2) ? Op(b, 2) : siguiente;
      else d = b.Tiene(1) ? Op(b, 1) : siguiente;
      if (ErrorEnEjecucion) return;
      return Pasa(b, d);
    }
  }
}

// ---------------------------------------------------------------------------
// Copies and assembly sets

void TSimulacion::EjecutarSplit(TBloque& b) {
  if (!b.Tiene(0)) return Error("Split sin operando A.");
  const int32_t n = Op(b, 0);
  const int32_t destino = b.Tiene(1) ? Op(b, 1) : b.numero_bloque + 1;
  const int32_t pc = b.Tiene(2) ? Op(b, 2) : 0;
  // QuedanNumerosDeTransaccion checks whether n more transaction numbers are left before any copy
  // is made.
  if (ErrorEnEjecucion || !QuedanNumerosDeTransaccion(n, "Split")) return;
  TTransaccion& padre = *transaccion_activa;
  int32_t p = 0;
  if (b.Tiene(2)) {
    // Parameter C of the parent is changed using mode 0, the mode ASSIGN_MAS uses, with value 1,
    // and the result is read back as p. The copies then get p + 1 up to p + n.
    SetParametro(padre, pc, 1, 0);
    if (ErrorEnEjecucion) return;
    p = padre.GetValorParametro(pc);
    // The copies' serial numbers p + 1 .. p + n must fit too.
    if (n > 0 && static_cast<int64_t>(p) + n > INT32_MAX) return ErrorDesborde(b.numero_bloque);
  }
  for (int32_t i = 1; i <= n; ++i) {
    // If room runs out partway, the copies already made stay, and the parent does not move on.
    if (!HayLugarParaTransaccion()) return;
    // Copies share the parent's priority, assembly set and birth time and start at the destination
    // block. The parent's parameters are copied into each one.
    TTransaccion& c = InsertarTransaccion(padre.prioridad, padre.id_assembleset, destino, padre.nacimiento);
    for (const TParametroTransaccion& par : padre.parametros) ParametroContado(c, par.identificador).valor = par.valor;
    if (b.Tiene(2)) SetParametro(c, pc, p + i);
    // Copies go to the back of the current events chain by priority, and the parent continues to
    // the next block.
    CEC.InsertarAtras(c.id_transaccion, c.prioridad);
  }
  Pasa(b);
}

void TSimulacion::EjecutarAssemble(TBloque& b) {
  if (!b.Tiene(0)) return Error("Assemble sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TTransaccion& t = *transaccion_activa;
  // An assembly count of 1 lets every transaction through at once. A preempted one is only moved
  // forward, without Pasa.
  if (n == 1) {
    if (EstaEnAlgunaInterruptChain(t)) {
      Avanzar(t, b.numero_bloque + 1);
      ++b.cantidad_entradas;
      VaciarRetrysVinculadas(b.retry_chain);
      return;
    }
    return Pasa(b);
  }
  auto it = std::find_if(b.match_chain.begin(), b.match_chain.end(),
                         [&](const auto& m) { return m.second == t.id_assembleset; });
  // The first member of its set to arrive becomes the waiting one, holding n - 1 as the number
  // still to come. It is inserted so that the match chain stays ordered by set number.
  if (it == b.match_chain.end()) {
    t.assemblecount = n;
    if (!Sumar(t.assemblecount, -1)) return;
    auto pos = std::find_if(b.match_chain.begin(), b.match_chain.end(),
                            [&](const auto& m) { return m.second > t.id_assembleset; });
    b.match_chain.insert(pos, {t.id_transaccion, t.id_assembleset});
    return;
  }
  // Every later member is destroyed, and the waiting one's count drops by one. With A = 3, the
  // first arrival waits with 2; the second and third arrivals are destroyed, and the count reaches
  // 0.
  const int32_t espera = it->first;
  const int32_t tx = t.id_transaccion;
  SacarDeGruposTx(tx);
  SacarDeRetry(t);
  if (t.en_interrupt > 0)
    for (auto& [fn, f] : facilitys) SacarDeInterrupt(*f, tx);
  EliminarTransaccion(tx);
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
  // The waiting transaction may be gone, in which case nothing more is done.
  TTransaccion* w = Tx(espera);
  if (!w) return;
  if (!Sumar(w->assemblecount, -1) || w->assemblecount > 0) return;
  b.match_chain.erase(std::find_if(b.match_chain.begin(), b.match_chain.end(),
                                   [&](const auto& m) { return m.first == espera; }));
  // The destroyed transaction was the active one, so the freed waiter becomes active. It leaves
  // the match chain, moves past ASSEMBLE and goes to the back of the current events chain unless
  // it is preempted.
  transaccion_activa = w;
  Avanzar(*w, b.numero_bloque + 1);
  if (!EstaEnAlgunaInterruptChain(*w)) CEC.InsertarAtras(w->id_transaccion, w->prioridad);
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
}

void TSimulacion::EjecutarGather(TBloque& b) {
  if (!b.Tiene(0)) return Error("Gather sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TTransaccion& t = *transaccion_activa;
  // Unlike ASSEMBLE, each arrival counts as an entry at once, and no member is destroyed.
  ++b.cantidad_entradas;
  VaciarRetrysVinculadas(b.retry_chain);
  if (n == 1) {
    Avanzar(t, b.numero_bloque + 1);
    // With a count of 1, the transaction moves on at once and goes to the front of the current
    // events chain, so it runs again next.
    if (!EstaEnAlgunaInterruptChain(t)) CEC.InsertarAdelante(t.id_transaccion, t.prioridad);
    return;
  }
  const int32_t set = t.id_assembleset;
  auto pos = std::find_if(b.match_chain.begin(), b.match_chain.end(), [&](const auto& m) { return m.second > set; });
  auto it = std::find_if(b.match_chain.begin(), b.match_chain.end(), [&](const auto& m) { return m.second == set; });
  if (it == b.match_chain.end()) {
    // The first member of the set holds the count still needed, n - 1; later members only join the
    // chain.
    t.assemblecount = n;
    if (!Sumar(t.assemblecount, -1)) return;
    b.match_chain.insert(pos, {t.id_transaccion, set});
    return;
  }
  // The first member found holds the count. If it is gone, the remaining count is taken as zero,
  // and the set is released now.
  TTransaccion* w = Tx(it->first);
  if (w && !Sumar(w->assemblecount, -1)) return;
  const int32_t quedan = w ? w->assemblecount : 0;
  b.match_chain.insert(pos, {t.id_transaccion, set});
  if (quedan > 0) return;
  // When the count reaches zero, every member of the set is taken out of the chain in chain order.
  // Each becomes active in turn, moves past GATHER and goes to the back of the current events
  // chain unless preempted.
  std::vector<int32_t> miembros;
  for (auto jt = b.match_chain.begin(); jt != b.match_chain.end();) {
    if (jt->second == set) {
      miembros.push_back(jt->first);
      jt = b.match_chain.erase(jt);
    } else {
      ++jt;
    }
  }
  for (int32_t m : miembros) {
    TTransaccion* x = Tx(m);
    if (!x) continue;
    transaccion_activa = x;
    Avanzar(*x, b.numero_bloque + 1);
    if (!EstaEnAlgunaInterruptChain(*x)) CEC.InsertarAtras(m, x->prioridad);
  }
}

void TSimulacion::EjecutarMatch(TBloque& b) {
  if (!b.Tiene(0)) return Error("Match sin operando A.");
  const int32_t n = Op(b, 0);
  if (ErrorEnEjecucion) return;
  TBloque* c = n >= 1 && static_cast<size_t>(n) <= bloques.size() ? bloques[static_cast<size_t>(n - 1)].get() : nullptr;
  if (!c) return Error("Se intento matchear con un bloque inexistente. (Bloque: " + std::to_string(n) + ").");
  TTransaccion& t = *transaccion_activa;
  // Looks in block A's match chain for another transaction of the active one's assembly set.
  auto it = std::find_if(c->match_chain.begin(), c->match_chain.end(),
                         [&](const auto& m) { return m.second == t.id_assembleset && m.first != t.id_transaccion; });
  if (it != c->match_chain.end()) {
    const int32_t otro = it->first;
    c->match_chain.erase(it);
    // The partner, if it is still alive, goes to the back of the current events chain, is counted
    // as an entry at block A, and is moved past it.
    if (TTransaccion* x = Tx(otro)) {
      CEC.InsertarAtras(otro, x->prioridad);
      CambiarCantidadEntradas(n);
      Avanzar(*x, n + 1);
    }
    Avanzar(t, b.numero_bloque + 1);
    // The active transaction moves past this MATCH and goes to the front of the current events
    // chain.
    if (!EstaEnAlgunaInterruptChain(t)) CEC.InsertarAdelante(t.id_transaccion, t.prioridad);
    ++b.cantidad_entradas;
    VaciarRetrysVinculadas(b.retry_chain);
  } else {
    // With no partner yet, the transaction waits in this block's own chain, ordered by set number,
    // where another MATCH can find it.
    auto pos = std::find_if(b.match_chain.begin(), b.match_chain.end(),
                            [&](const auto& m) { return m.second > t.id_assembleset; });
    b.match_chain.insert(pos, {t.id_transaccion, t.id_assembleset});
  }
  // This runs in both branches, so a successful match flushes this block's retry chain a second
  // time.
  VaciarRetrysVinculadas(b.retry_chain);
}

// ---------------------------------------------------------------------------
// Parameters, priority, marks, tables, types, messages

void TSimulacion::EjecutarAssign(TBloque& b, int modo) {
  if (!b.Tiene(0)) return Error("Assign sin operando A.");
  if (!b.Tiene(1)) return Error("Assign sin operando B.");
  const int32_t p = Op(b, 0);
  int32_t v = 0;
  if (b.Tiene(2)) {
    // With C, the value is function C's value times operand B, truncated to 32 bits; otherwise it
    // is B itself. Errors from any of these are checked once, below.
    const double f = ValorFuncion(Op(b, 2), false);
    v = Truncar32(f * ValorFloat(b.Op(1)));
  } else {
    v = Op(b, 1);
  }
  if (ErrorEnEjecucion) return;
  SetParametro(*transaccion_activa, p, v, modo);
  if (ErrorEnEjecucion) return;
  Pasa(b);
}

void TSimulacion::EjecutarIndex(TBloque& b) {
  if (!b.Tiene(0)) return Error("Index sin operando A.");
  if (!b.Tiene(1)) return Error("Index sin operando B.");
  TTransaccion& t = *transaccion_activa;
  const int32_t p = Op(b, 0), v = Op(b, 1);
  if (ErrorEnEjecucion) return;
  // INDEX writes to parameter 1, not parameter A. For example, parameter 3 = 7 and B = 5 set
  // parameter 1 to 12, and parameter 3 is left as it was.
  int32_t suma = t.GetValorParametro(p);
  if (!Sumar(suma, v)) return;
  SetParametro(t, 1, suma);
  Pasa(b);
}

void TSimulacion::EjecutarLoop(TBloque& b) {
  if (!b.Tiene(0)) return Error("Loop sin operando A.");
  TTransaccion& t = *transaccion_activa;
  const int32_t p = Op(b, 0);
  if (ErrorEnEjecucion) return;
  // Parameter A is changed using mode 1, the mode ASSIGN_MENOS uses, with value 1. When the result
  // is not zero and B is given, the transaction goes back to B. Starting at 3, it goes back twice
  // and then falls through.
  SetParametro(t, p, 1, 1);
  if (ErrorEnEjecucion) return;
  if (b.Tiene(1) && t.GetValorParametro(p) != 0) {
    const int32_t d = Op(b, 1);
    if (ErrorEnEjecucion) return;
    return Pasa(b, d);
  }
  Pasa(b);
}

void TSimulacion::EjecutarMark(TBloque& b) {
  TTransaccion& t = *transaccion_activa;
  if (b.Tiene(0)) {
    const int32_t p = Op(b, 0);
    if (ErrorEnEjecucion) return;
    // With A, the current time, saturated to 32 bits, is stored in that parameter. Without A, the
    // transaction's mark time is reset, and whatever waits on its own retry chain is released.
    SetParametro(t, p, Saturar32(tiempo_simulacion_absoluto));
  } else {
    t.mark_time = tiempo_simulacion_absoluto;
    VaciarRetrysVinculadas(t.retry_chain);
  }
  Pasa(b);
}

void TSimulacion::EjecutarPriority(TBloque& b) {
  if (!b.Tiene(0)) return Error("Priority sin operando A.");
  const int32_t p = Op(b, 0);
  if (ErrorEnEjecucion) return;
  SetPrioridad(*transaccion_activa, p);
  // The presence of B sets the same Pasa flag that BUFFER sets.
  Pasa(b, b.numero_bloque + 1, b.Tiene(1));
}

void TSimulacion::EjecutarTabulate(TBloque& b) {
  if (!b.Tiene(0)) return Error("Tabulate sin operando A.");
  const int32_t n = Op(b, 0);
  // The weight defaults to 1. The value tabulated comes from the table's own argument, not from a
  // block operand.
  const int32_t w = b.Tiene(1) ? Op(b, 1) : 1;
  if (ErrorEnEjecucion) return;
  auto it = tablas.find(n);
  if (it == tablas.end())
    return Error("Se intentó actualizar el valor de una tabla inexistente. (Tabla: " + std::to_string(n) + ").");
  const double x = ValorFloat(it->second.argumento);
  if (ErrorEnEjecucion) return;
  Tabular(it->second, x, w);
  if (ErrorEnEjecucion) return;
  // After a successful update, transactions waiting on the table's retry chain are released.
  VaciarRetrysVinculadas(it->second.retry_chain);
  Pasa(b);
}

void TSimulacion::EjecutarType(TBloque& b) {
  // The operand text is trimmed and upper-cased; the type form of ASSERT compares its own text
  // after the same treatment.
  transaccion_activa->TipoTransaccion = upperCase(trim(b.operador_condicional));
  Pasa(b);
}

void TSimulacion::EjecutarAssert(TBloque& b) {
  // A block listed in asserts_ignorados only passes, and nothing is evaluated.
  if (std::find(asserts_ignorados.begin(), asserts_ignorados.end(), b.numero_bloque) != asserts_ignorados.end())
    return Pasa(b);
  const std::string& op = b.operador_condicional;
  TTransaccion& t = *transaccion_activa;
  bool cumple = true;
  bool formaTipo = false;
  // With neither A nor B, the operator text is taken as a type name. If it is really a comparison
  // or extremum operator, operand A is reported missing.
  if (!b.Tiene(0) && !b.Tiene(1)) {
    if (op.empty()) return Error("Assert sin operador condicional.");
    bool valido = false;
    ComparaOperador(b.operador, 0, 0, valido);
    if (valido || EsExtremo(b.operador)) return Error("Assert sin operando A.");
    formaTipo = true;
    cumple = upperCase(trim(op)) == t.TipoTransaccion;
  } else {
    if (!b.Tiene(0)) return Error("Assert sin operando A.");
    if (!b.Tiene(1)) return Error("Assert sin operando B.");
    if (op.empty()) return Error("Assert sin operador condicional.");
    const int32_t a = Op(b, 0), v = Op(b, 1);
    if (ErrorEnEjecucion) return;
    bool valido = false;
    cumple = ComparaOperador(b.operador, a, v, valido);
    if (!valido) return Error("ASSERT con operador condicional inválido.");
  }
  // A failed assertion shows a warning with the block's source line, when that line exists, and
  // the transaction still passes.
  if (!cumple) {
    std::string linea;
    if (b.nro_linea_fuente >= 1 && static_cast<size_t>(b.nro_linea_fuente) <= archivo_fuente.size())
      linea = archivo_fuente[static_cast<size_t>(b.nro_linea_fuente - 1)];
    std::string m = "Aserción no cumplida : \r\nBloque " + std::to_string(b.numero_bloque) + " : " + linea + "\r\n" +
                    "Transacción activa : " + std::to_string(t.id_transaccion);
    if (formaTipo) m += "\r\nTipo de la transacción : " + t.TipoTransaccion;
    Mostrar(getMSG("DLG_WARNING"), m, DialogKind::Warning);
  }
  Pasa(b);
}

void TSimulacion::EjecutarMsgBox(TBloque& b) {
  std::string texto;
  if (b.Tiene(0)) {
    const int32_t v = Op(b, 0);
    if (ErrorEnEjecucion) return;
    texto = std::to_string(v);
  } else {
    const std::string& s = b.texto_slot;
    // The slot's first and last characters are dropped; a slot shorter than two characters gives
    // empty text.
    texto = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
  }
  Mostrar("Aceptar", texto, DialogKind::Information);
  Pasa(b);
}

// ---------------------------------------------------------------------------
// COUNT and SELECT

void TSimulacion::EjecutarCountSelect(TBloque& b, bool select) {
  const std::string nom = select ? "Select" : "Count";
  const std::string nomMin = select ? "select" : "count";
  const TOperador op = b.operador;
  if (op == TOperador::kNinguno) return Error(nom + " sin operador condicional.");
  if (!b.Tiene(0)) return Error(nom + " sin operando A.");
  if (!b.Tiene(1)) return Error(nom + " sin operando B.");
  if (!b.Tiene(2)) return Error(nom + " sin operando C.");
  // Three modes are possible. Logical mode uses the facility, storage and logic switch operators
  // and takes no E. Comparison mode needs D and E. Extremum mode needs E and no D.
  const bool logico = EsLogico(op);
  bool valido = false;
  ComparaOperador(op, 0, 0, valido);
  const bool extremo = EsExtremo(op);
  if (!logico && !valido && !extremo) return Error("Operador no válido en bloque " + nomMin + ".");
  if (logico && b.Tiene(4)) return Error(nom + " en modo lógico no puede tener operando E.");
  if (!logico && !b.Tiene(4)) return Error(nom + " en modo condicional sin operando E.");
  if (valido && !b.Tiene(3)) return Error(nom + " en modo condicional sin operando D.");
  const int32_t p = Op(b, 0), lo = Op(b, 1), hi = Op(b, 2);
  const double d = b.Tiene(3) ? ValorFloat(b.Op(3)) : 0;
  if (ErrorEnEjecucion) return;
  if (hi < lo) return Error("Bloque " + nom + ". El operando C debe ser mayor o igual al operando B.");
  // Each number of the range may create its entity: a range no model could
  // hold is refused before the first one.
  constexpr int64_t kMaxRango = 1000000;
  // With B = 1 and C = 1000000, the difference is 999999, and the million entities are allowed;
  // one more is refused.
  if (static_cast<int64_t>(hi) - lo >= kMaxRango)
    return Error("Bloque " + nom + ". El rango de los operandos B a C abarca más de " + std::to_string(kMaxRango) +
                 " entidades.");
  // In comparison and extremum modes, the kind of entity examined is taken from operand E.
  const int32_t clase = logico ? 0 : b.Op(4).tipo1;
  const int32_t t = transaccion_activa->id_transaccion;
  int32_t resultado = 0;
  // The extremum is found over values truncated to 32 bits. SELECT keeps the first entity holding
  // the extreme, and COUNT keeps how many share it. For MAX over 4, 7, 7, SELECT gets the second
  // entity and COUNT gets 2.
  if (extremo) {
    bool primero = true;
    int64_t mejor = 0;
    int32_t cuenta = 0, cual = 0;
    for (int64_t n = lo; n <= hi; ++n) {
      const int64_t v = Truncar32(GetValorSNA(clase, static_cast<double>(n), 0, 0, t));
      if (ErrorEnEjecucion) return;
      if (primero || (op == TOperador::kMax ? v > mejor : v < mejor)) {
        mejor = v;
        cuenta = 1;
        cual = static_cast<int32_t>(n);
        primero = false;
      } else if (v == mejor) {
        ++cuenta;
      }
    }
    resultado = select ? cual : cuenta;
  } else {
    for (int64_t n = lo; n <= hi; ++n) {
      bool cumple = false;
      if (logico) {
        if (!CondicionLogica(op, static_cast<int32_t>(n), cumple)) return;
      } else {
        const double v = GetValorSNA(clase, static_cast<double>(n), 0, 0, t);
        if (ErrorEnEjecucion) return;
        bool ok = false;
        // Each entity's value is compared with D. SELECT stops at the first entity that satisfies
        // it, and COUNT goes through the whole range.
        cumple = ComparaOperador(op, v, d, ok);
      }
      if (!cumple) continue;
      if (select) {
        resultado = static_cast<int32_t>(n);
        break;
      }
      ++resultado;
    }
  }
  // The count or the entity number is stored in parameter A even when it is zero.
  SetParametro(*transaccion_activa, p, resultado);
  // A SELECT that stored zero goes to exit F when F is given; otherwise it moves to the next
  // block.
  if (select && resultado == 0 && b.Tiene(5)) {
    const int32_t dest = Op(b, 5);
    if (ErrorEnEjecucion) return;
    return Pasa(b, dest);
  }
  Pasa(b);
}

}  // namespace kavrel
