/*
 * Runs a model: transactions move from the future events chain (FEC) into the current events chain
 * (CEC), and each step executes the next one through its blocks. Entities are kept in maps by
 * number. Most are created on first use, and several also have direct-access caches that lookups
 * try first. A transaction refused by a block waits in that block's retry chain. Entities and
 * transactions hold links to those chains, and changing them empties the linked chains back to the
 * front of the CEC. Run-time errors do not throw. Error stores the text and raises
 * ErrorEnEjecucion, which the loops test, and Finalize turns it into a three-line message.
 */
#include "simulator/engine/simulacion.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <new>
#include <stdexcept>

#include <unistd.h>

#include "common/message_catalogue.h"
#include "simulator/engine/kernel/aritmetica.h"
#include "simulator/compiler/vocabulario.h"

namespace kavrel {

// CEC is built from pool_, so pool_ must be declared before CEC in the class, or it would be used
// before it is constructed.
TSimulacion::TSimulacion() : CEC(pool_) {}

// Without a dialog set, the text goes to standard error and the caption is dropped.
void TSimulacion::Mostrar(const std::string& caption, const std::string& texto, DialogKind kind) {
  if (dialogo_) dialogo_->showGDlg(caption, texto, kind, buttonBit(DialogButton::OK), DialogButton::OK);
  else std::cerr << texto << '\n';
}

TSimulacion::~TSimulacion() { Clear(); }

// Only records the error; callers must check ErrorEnEjecucion and stop. A later call replaces the
// earlier text.
void TSimulacion::Error(const std::string& texto) {
  tipoerror = texto;
  ErrorEnEjecucion = true;
}

void TSimulacion::Error(const char* texto) { Error(std::string(texto)); }

// Keeps any earlier error text and always returns false, so a caller can return its result
// directly.
bool TSimulacion::SinMemoria() {
  if (!ErrorEnEjecucion) Error(getMSG("SIM_OUT_OF_MEMORY"));
  return false;
}

bool TSimulacion::ReservarTransaccion() { return Reservar(kBytesTransaccion); }

// Half of physical memory, computed once and cached in a static. When sysconf fails there is no
// limit. Example: 1,048,576 pages of 4096 bytes gives 2 GiB.
int64_t TSimulacion::LimiteMemoriaPorDefecto() {
  static const int64_t limite = [] {
    const long paginas = sysconf(_SC_PHYS_PAGES), tamano = sysconf(_SC_PAGE_SIZE);
    if (paginas <= 0 || tamano <= 0) return INT64_MAX;
    return static_cast<int64_t>(paginas) * tamano / 2;
  }();
  return limite;
}

void TSimulacion::ErrorDesborde(int32_t bloque) { Error(getMSG("SIM_DESBORDE") + std::to_string(bloque) + ")."); }

void TSimulacion::ErrorTiempoExcedido(int32_t bloque) {
  Error(getMSG("SIM_TIEMPO_EXCEDIDO") + std::to_string(bloque) + ").");
}

// ---------------------------------------------------------------------------
// Transactions

bool TSimulacion::QuedanNumerosDeTransaccion(int64_t n, const char* bloque) {
  // Computed in 64 bits so the sum cannot overflow. With the last number at INT32_MAX-5, n=5
  // passes and n=6 fails.
  if (n <= INT32_MAX - static_cast<int64_t>(numero_ultima_transaccion)) return true;
  Error(std::string("Bloque ") + bloque + ". No quedan números de transacción para crear " + std::to_string(n) +
        (n == 1 ? " transacción más." : " transacciones más."));
  return false;
}

// Live transactions come first. A destroyed one is rebuilt from its summary into the single shared
// record eliminada_vista_, so the returned pointer is only good until the next lookup of a
// destroyed transaction. Its lists are empty and viva is false.
const TTransaccion* TSimulacion::buscarTransaccion(int32_t n) const {
  if (TTransaccion* const* t = vivas_.Buscar(n)) return *t;
  const TTransaccionesEliminadas::TResumen* r = eliminadas_.Buscar(n);
  if (!r) return nullptr;
  const TTransaccionesEliminadas::TResumen& e = *r;
  TTransaccion& v = eliminada_vista_;
  v.parametros.clear();
  v.TiempoQueueChain.clear();
  v.retry_chain.clear();
  v.TipoTransaccion.clear();
  v.id_transaccion = n;
  v.id_assembleset = e.id_assembleset;
  v.prioridad = e.prioridad;
  v.bloque_actual = e.bloque_actual;
  v.bloque_a_ejecutar = e.bloque_a_ejecutar;
  v.nacimiento = e.nacimiento;
  v.mark_time = e.mark_time;
  v.viva = false;
  return &v;
}

void TSimulacion::SetTransaccionActiva(int32_t n) {
  // An unknown number leaves the active transaction as it was.
  TTransaccion* t = Tx(n);
  if (t) transaccion_activa = t;
}

void TSimulacion::SetParametro(TTransaccion& t, int32_t p, int32_t v, int op) {
  // op 0 adds v, op 1 subtracts it, and any other value assigns it (10 with op 1 and v=3 gives 7).
  // When ParametroContado or Sumar fails, the value is left alone and no linked retry chain is
  // emptied.
  TParametroTransaccion& par = ParametroContado(t, p);
  if (ErrorEnEjecucion) return;
  if (op == 0 || op == 1) {
    if (!Sumar(par.valor, op == 0 ? static_cast<int64_t>(v) : -static_cast<int64_t>(v))) return;
  } else {
    par.valor = v;
  }
  VaciarRetrysVinculadas(par.retry_chain);
}

void TSimulacion::SetPrioridad(TTransaccion& t, int32_t p) {
  // Transactions blocked on a condition over this priority are sent back to the CEC to test it
  // again.
  t.prioridad = p;
  VaciarRetrysVinculadas(t.retry_chain);
}

// ---------------------------------------------------------------------------
// Retry chains and links

void TSimulacion::VincularRetry(TRetryLinks& links, int32_t retry) {
  hubo_vinculos_ = true;
  // Links stay sorted and without duplicates: {2,7} plus 5 gives {2,5,7}, and adding 7 again
  // changes nothing. hubo_vinculos_ records that some link was ever made.
  auto it = std::lower_bound(links.begin(), links.end(), retry);
  if (it == links.end() || *it != retry) links.insert(it, retry);
}

// Empties the retry chain of each linked block, in ascending block number, then forgets the links.
void TSimulacion::VaciarLinks(TRetryLinks& links) {
  // Links are one-shot: a transaction refused again links anew.
  for (size_t i = 0; i < links.size(); ++i) VaciarRetry(links[i]);
  links.clear();
}

void TSimulacion::InsertarEnRetry(int32_t bloque, TTransaccion& t) {
  if (bloque < 0) return;
  // The vector grows to hold index `bloque`, so inserting at block 9 into 4 chains makes 10.
  // Negative blocks are ignored.
  if (static_cast<size_t>(bloque) >= retrys_chains.size()) retrys_chains.resize(static_cast<size_t>(bloque) + 1);
  retrys_chains[static_cast<size_t>(bloque)].emplace_back(t.id_transaccion, t.prioridad);
  // The back of the vector is the front of the chain. retry_bloque lets SacarDeRetryBuscando find
  // the chain without a search over all blocks.
  t.retry_bloque = bloque;
}

void TSimulacion::VaciarRetry(int32_t bloque) {
  if (bloque < 0 || static_cast<size_t>(bloque) >= retrys_chains.size()) return;
  auto& c = retrys_chains[static_cast<size_t>(bloque)];
  // Most recently blocked first, each ahead of its class: the net order in
  // the CEC is the blocking order.
  while (!c.empty()) {
    auto [tx, prio] = c.back();
    c.pop_back();
    // Only transactions that Tx still finds get retry_bloque cleared, but every entry is put back
    // in the CEC.
    if (TTransaccion* t = Tx(tx)) t->retry_bloque = 0;
    CEC.InsertarAdelante(tx, prio);
  }
}

void TSimulacion::SacarDeRetryBuscando(TTransaccion& t) {
  // A retry_bloque of 0 or less means the transaction is in no chain, so this is a no-op. Only its
  // first entry in the chain is removed.
  if (t.retry_bloque <= 0 || static_cast<size_t>(t.retry_bloque) >= retrys_chains.size()) return;
  auto& c = retrys_chains[static_cast<size_t>(t.retry_bloque)];
  for (auto it = c.begin(); it != c.end(); ++it) {
    if (it->first == t.id_transaccion) {
      c.erase(it);
      break;
    }
  }
  t.retry_bloque = 0;
}

int32_t TSimulacion::GetCantidadEnRetry(int32_t bloque) const {
  // Blocks outside the vector have never had a chain, so they count 0.
  if (bloque < 0 || static_cast<size_t>(bloque) >= retrys_chains.size()) return 0;
  return static_cast<int32_t>(retrys_chains[static_cast<size_t>(bloque)].size());
}

int32_t TSimulacion::GetCantidadEnRetry(const TRetryLinks& links) const {
  int32_t n = 0;
  // Sums the chains of every linked block.
  for (int32_t r : links) n += GetCantidadEnRetry(r);
  return n;
}

// ---------------------------------------------------------------------------
// Scheduler

bool TSimulacion::Play(int32_t n) {
  // Sets how many terminations are still allowed and runs a single step.
  cantidad_terminacion = n;
  return Step();
}

// True only when the step ran; false when the chains were empty, an error was raised or no
// terminations remain.
bool TSimulacion::Step() { return Correr(1) == 1; }

// Returns how many steps ran. A step that has to take transactions from the FEC counts that move
// as the step. A nonzero *pedido stops before the next step. The loop also stops on an error, on
// no terminations left, or with both chains empty.
int64_t TSimulacion::Correr(int64_t pasos, const std::atomic<int>* pedido) {
  int64_t quedan = pasos;
  try {
    // EjecutarTransaccionActiva spelled out, so that the current chain is
    // looked at once a step.
    const TPrograma programa(bloques);
    // Clears the record ActivarOtra may reuse, so nothing cached before this run is taken for a
    // current transaction.
    previa_ = nullptr;
    for (; quedan > 0 && !ErrorEnEjecucion && cantidad_terminacion > 0; ) {
      if (pedido && pedido->load(std::memory_order_relaxed) != 0) break;
      if (CEC.CadenaVacia()) {
        if (FEC.CadenaVacia()) break;
        --quedan;
        if (!MoverDesdeFEC()) break;
      } else {
        --quedan;
      }
      EjecutarProxima(programa);
    }
  } catch (const std::bad_alloc&) {
    // A model that piles up more than memory holds ends like any other
    // run-time error, with the state reached still readable for the report.
    Error(getMSG("SIM_OUT_OF_MEMORY"));
  } catch (const std::length_error&) {
    Error(getMSG("SIM_OUT_OF_MEMORY"));
  }
  return pasos - quedan;
}

void TSimulacion::EjecutarTransaccionActiva() {
  // Same as one step of Correr without the counters, and it builds no TPrograma.
  if (CEC.CadenaVacia() && !MoverDesdeFEC()) return;
  previa_ = nullptr;
  EjecutarProxima(bloques);
}

// Advances both clocks to the FEC's first time; the relative clock counts from the last reset. It
// then wakes the retries linked to AC1 and C1, and moves every transaction due at that time to the
// back of the CEC.
bool TSimulacion::MoverDesdeFEC() {
  TTiempo t = 0;
  if (!FEC.GetTiempoPrimerTransaccion(t)) {
    Error("Se intento obtener el tiempo de la primer transacción de la FEC y ésta estaba vacía.");
    return false;
  }
  tiempo_simulacion_absoluto = t;
  tiempo_simulacion_relativo = tiempo_simulacion_absoluto - tiempo_ultimo_reset;
  VaciarRetrysVinculadas(retry_chain_AC1);
  VaciarRetrysVinculadas(retry_chain_C1);
  // The chain holds the head just read, and `mismo` tells when another entry
  // follows it at that time (GENERATE below only adds entries).
  bool mismo = true;
  while (mismo) {
    TTransaccion* tr = &registros_tx_[FEC.SacarCabeza(mismo)];
    if (!tr->viva) {
      // Records marked not alive are freed here, on the way out of the FEC, and skipped.
      registros_tx_.Liberar(*tr);
      continue;
    }
    const int32_t tx = tr->id_transaccion;
    transaccion_activa = tr;
    real_ult_Activa = tx;
    CEC.InsertarAtras(tx, tr->prioridad);
    // One unsigned comparison: block 0 and the negatives wrap past the size.
    const size_t i = static_cast<size_t>(static_cast<uint32_t>(tr->bloque_a_ejecutar) - 1u);
    TBloque* g = i < bloques.size() ? bloques[i].get() : nullptr;
    // A transaction due at a GENERATE runs it as soon as it leaves the FEC. Its current block then
    // becomes the GENERATE and its next block the following one, so it does not run the GENERATE
    // again.
    if (g && g->tipo_bloque == B_GENERATE) {
      EjecutarGenerate(*g);
      if (ErrorEnEjecucion) return false;
      PonerBloqueActual(*tr, tr->bloque_a_ejecutar);
      tr->bloque_a_ejecutar += 1;
    }
  }
  return true;
}

TTransaccion* TSimulacion::ActivarOtra(int32_t tx) {
  // Reuses previa_ when it is this transaction's record, avoiding a lookup. A missing transaction
  // raises an error and returns null.
  const int32_t anterior = transaccion_activa ? transaccion_activa->id_transaccion : 0;
  TTransaccion* t = EsRegistroDe(previa_, tx) ? previa_ : Tx(tx);
  if (!t) {
    ErrorCadenaActual(true);
    return nullptr;
  }
  transaccion_activa = t;
  // Linked retries are emptied only when a different transaction becomes active.
  if (tx != anterior) VaciarRetrysVinculadas(t->retry_chain);
  return t;
}

void TSimulacion::ErrorCadenaActual(bool inexistente) {
  Error(inexistente ? "Se intento extraer una transacción inexistente de la CEC."
                    : "Se intento extraer una transacción de la cadena y ésta estaba vacía.");
}

void TSimulacion::ErrorBloqueAEjecutar(int32_t b) {
  Error("Se intentó ejecutar un bloque inexistente. (Bloque: " + std::to_string(b) + ").");
}

int64_t TSimulacion::GenerarNumeroRandom(int32_t a, int32_t b) {
  // The result is a draw plus a minus b. For a=10 and b=3 the bound passed is 7, so a draw of 0
  // gives 7 and a draw of 6 gives 13. A bound of 0 or less returns a but still draws once, so the
  // random stream advances the same way.
  const int64_t rango = 2 * static_cast<int64_t>(b) + 1;
  if (rango <= 0) {
    random_.EnteroMenorQue(1);
    return a;
  }
  return random_.EnteroMenorQue(static_cast<uint32_t>(rango)) + static_cast<int64_t>(a) - b;
}

int32_t TSimulacion::getLineaFuente(int32_t bloque) const {
  // linesMap is indexed by block number itself, not number minus one. Out of range gives 0.
  if (bloque < 0 || static_cast<size_t>(bloque) >= linesMap.size()) return 0;
  return linesMap[static_cast<size_t>(bloque)];
}

int32_t TSimulacion::getActualLine() const {
  // -1 when nothing has run yet or the block is outside the map.
  if (ultimo_ejecutado <= 0 || static_cast<size_t>(ultimo_ejecutado) >= linesMap.size()) return -1;
  return linesMap[static_cast<size_t>(ultimo_ejecutado)];
}

const std::vector<std::string>& TSimulacion::Nombres(TSeccion s) const {
  // Same order as TSeccion.
  static constexpr std::vector<std::string> TSimulacion::*kListas[] = {
      &TSimulacion::ListaBVariables, &TSimulacion::ListaEqus,          &TSimulacion::ListaFacilitys,
      &TSimulacion::ListaFunciones,  &TSimulacion::ListaGroups,        &TSimulacion::ListaLogicSwitch,
      &TSimulacion::ListaMatrix,     &TSimulacion::ListaParametros,    &TSimulacion::ListaQtables,
      &TSimulacion::ListaQueues,     &TSimulacion::ListaSavevalues,    &TSimulacion::ListaStorages,
      &TSimulacion::ListaTables,     &TSimulacion::ListaTransactionGroups, &TSimulacion::ListaUserChain,
      &TSimulacion::ListaVariables};
  // The assertion only checks how many entries there are. Their order must match TSeccion by hand,
  // or names come from the wrong list.
  static_assert(std::size(kListas) == kCantidadSecciones);
  return this->*kListas[static_cast<size_t>(s)];
}

std::vector<int32_t> TSimulacion::EnRetry(int32_t r) const {
  std::vector<int32_t> out;
  // An out-of-range chain gives an empty list. Otherwise the result is in chain order, front
  // first.
  if (r < 0 || static_cast<size_t>(r) >= retrys_chains.size()) return out;
  const auto& c = retrys_chains[static_cast<size_t>(r)];
  // The back of the vector is the front of the chain.
  for (auto it = c.rbegin(); it != c.rend(); ++it) out.push_back(it->first);
  return out;
}

bool TSimulacion::Finalize() {
  // Files are closed whether or not the run failed.
  for (TUnidadFile& f : archivos)
    if (f.handle) std::fclose(f.handle);
  archivos.clear();
  if (!ErrorEnEjecucion) return true;
  mensajeerror.clear();
  // Right-aligns to width w and never cuts: "7" with width 4 becomes "   7".
  auto rellenarad = [](const std::string& s, size_t w) { return s.size() >= w ? s : std::string(w - s.size(), ' ') + s; };
  // Source text of block b, or an empty string when the block or its line does not exist.
  auto linea = [this](int32_t b) -> std::string {
    const TBloque* bl = GetBloque(b);
    if (!bl) return "";
    const int32_t n = bl->nro_linea_fuente;
    if (n < 1 || static_cast<size_t>(n) > archivo_fuente.size()) return "";
    return archivo_fuente[static_cast<size_t>(n - 1)];
  };
  // With no active transaction, the number and both blocks show as 0.
  const TTransaccion* t = transaccion_activa;
  const int32_t num = t ? t->id_transaccion : 0;
  const int32_t act = t ? t->bloque_actual : 0;
  const int32_t sig = t ? t->bloque_a_ejecutar : 0;
  mensajeerror.push_back("Tiempo de simulación: " + std::to_string(tiempo_simulacion_absoluto) + ",  " +
                         "Transacción activa: " + std::to_string(num));
  mensajeerror.push_back("Bloque actual    : " + rellenarad(std::to_string(act), 4) + ",  " + linea(act));
  mensajeerror.push_back("Siguiente bloque : " + rellenarad(std::to_string(sig), 4) + ",  " + linea(sig));
  return false;
}

const TBloque* TSimulacion::GetBloque(int32_t n) const {
  // Blocks are numbered from 1; 0 and numbers past the end give null.
  if (n < 1 || static_cast<size_t>(n) > bloques.size()) return nullptr;
  return bloques[static_cast<size_t>(n - 1)].get();
}

// ---------------------------------------------------------------------------
// Entities

TFacility& TSimulacion::FacilityEnMapa(int32_t n) {
  // Created on first use and charged to the memory reservation. The direct cache is refreshed on
  // every call, not only on creation.
  auto it = facilitys.find(n);
  if (it == facilitys.end()) {
    it = facilitys.emplace(n, std::make_unique<TFacility>(n, pool_)).first;
    ReservarEntidad(facilitys, sizeof(TFacility));
  }
  facilities_directas_.Poner(n, it->second.get());
  return *it->second;
}

const TFacility* TSimulacion::GetFacility(int32_t n) const {
  // Tries the direct cache, then the map; it never creates a facility.
  if (const TFacility* f = facilities_directas_.Buscar(n)) return f;
  auto it = facilitys.find(n);
  return it == facilitys.end() ? nullptr : it->second.get();
}

TStorage* TSimulacion::StorageOError(int32_t n) {
  // Unlike facilities and queues, a missing storage is not created; it raises an error and returns
  // null.
  if (TStorage* s = storages_directos_.Buscar(n)) return s;
  auto it = storages.find(n);
  if (it == storages.end()) {
    Error("Referencia a una entidad storage inexistente. (Storage: " + std::to_string(n) + ").");
    return nullptr;
  }
  return it->second.get();
}

const TStorage* TSimulacion::GetStorage(int32_t n) const {
  if (const TStorage* s = storages_directos_.Buscar(n)) return s;
  auto it = storages.find(n);
  return it == storages.end() ? nullptr : it->second.get();
}

TEntidadQueue& TSimulacion::QueueEnMapa(int32_t n) {
  auto it = colas.find(n);
  // Created on first use, with its number stored in id_cola.
  if (it == colas.end()) {
    it = colas.emplace(n, TEntidadQueue{}).first;
    ReservarEntidad(colas);
    it->second.id_cola = n;
  }
  colas_directas_.Poner(n, &it->second);
  return it->second;
}

const TEntidadQueue* TSimulacion::GetQueue(int32_t n) const {
  if (const TEntidadQueue* q = colas_directas_.Buscar(n)) return q;
  auto it = colas.find(n);
  return it == colas.end() ? nullptr : &it->second;
}

const TTabla* TSimulacion::GetTabla(int32_t n) const {
  auto it = tablas.find(n);
  return it == tablas.end() ? nullptr : &it->second;
}

TFuncion* TSimulacion::BuscarFuncionEnMapa(int32_t n) {
  auto it = funciones.find(n);
  return it == funciones.end() ? nullptr : &it->second;
}

TVariable* TSimulacion::BuscarVariable(int32_t n, int32_t tipo) {
  // tipo 0 searches variables, 1 bvariables, and any other value equs. The direct cache is
  // searched first, under the same tipo.
  if (TVariable* v = variables_directas_[tipo].Buscar(n)) return v;
  auto& m = tipo == 0 ? variables : (tipo == 1 ? bvariables : equs);
  auto it = m.find(n);
  return it == m.end() ? nullptr : &it->second;
}

TLogicswitch& TSimulacion::Logicswitch(int32_t n, bool estadoInicial) {
  auto it = logicswitchs.find(n);
  // estadoInicial applies only when the switch is created; an existing switch keeps its state.
  if (it == logicswitchs.end()) {
    it = logicswitchs.emplace(n, TLogicswitch{}).first;
    ReservarEntidad(logicswitchs);
    it->second.id_logicswitch = n;
    it->second.estado = estadoInicial;
  }
  return it->second;
}

TEntidadSavevalue& TSimulacion::Savevalue(int32_t n) {
  auto it = savevalues.find(n);
  if (it == savevalues.end()) {
    it = savevalues.emplace(n, TEntidadSavevalue{}).first;
    ReservarEntidad(savevalues);
    it->second.id_savevalue = n;
  }
  return it->second;
}

TGrupo& TSimulacion::Grupo(int32_t n, bool transacciones) {
  // Transaction groups and numeric groups share numbers but live in separate maps.
  auto& m = transacciones ? grupos_transacciones : grupos_numericos;
  auto it = m.find(n);
  if (it == m.end()) {
    it = m.emplace(n, TGrupo{}).first;
    ReservarEntidad(m);
    it->second.id_grupo = n;
  }
  return it->second;
}

TUserChain& TSimulacion::UserChain(int32_t n) {
  auto it = userchains.find(n);
  if (it == userchains.end()) {
    it = userchains.emplace(n, TUserChain{}).first;
    ReservarEntidad(userchains);
    it->second.id_userchain = n;
  }
  return it->second;
}

TMatriz* TSimulacion::MatrizOError(int32_t n, const char* mensaje) {
  // `mensaje` is the start of the error text; the number and ")." are added to it.
  auto it = matrices.find(n);
  if (it == matrices.end()) {
    Error(std::string(mensaje) + std::to_string(n) + ").");
    return nullptr;
  }
  return &it->second;
}

// ---------------------------------------------------------------------------
// Facilities

void TSimulacion::DesocuparFacility(TFacility& f) {
  // Also removes the facility from the set of busy ones. id_owner is reset to 0 with libre.
  QuitarDeOcupadas(f);
  f.id_owner = 0;
  f.libre = true;
}

void TSimulacion::DescomponerFacility(TFacility& f, bool continuar) {
  // With continuar, the facility only becomes unavailable and no time is recorded. Otherwise the
  // break time is noted, and a busy facility adds its busy time since inicio to util.
  f.disponible = false;
  if (continuar) return;
  f.tiempo_rotura = tiempo_simulacion_relativo;
  if (!f.libre) f.util += tiempo_simulacion_relativo - f.inicio;
}

void TSimulacion::ComponerFacility(TFacility& f) {
  // Counts a new entry and restarts inicio. Down time is added, so a break at 40 mended at 55 adds
  // 15.
  f.disponible = true;
  ++f.cantidad_entradas;
  f.inicio = tiempo_simulacion_relativo;
  f.tiempo_acumulado_rotura += tiempo_simulacion_relativo - f.tiempo_rotura;
}

void TSimulacion::InsertarEnInterrupt(TFacility& f, int32_t tx, TTiempo r) {
  // New interrupts go to the front. en_interrupt counts how many interrupt chains hold the
  // transaction.
  f.interrupt_chain.emplace_front(tx, r);
  if (TTransaccion* t = Tx(tx)) ++t->en_interrupt;
}

bool TSimulacion::SacarDeInterrupt(TFacility& f, int32_t tx) {
  // Removes only the first matching entry and returns whether one was found.
  for (auto it = f.interrupt_chain.begin(); it != f.interrupt_chain.end(); ++it) {
    if (it->first != tx) continue;
    f.interrupt_chain.erase(it);
    if (TTransaccion* t = Tx(tx)) --t->en_interrupt;
    return true;
  }
  return false;
}

void TSimulacion::SacarDeTodasLasEsperas(TTransaccion& t) {
  const int32_t tx = t.id_transaccion;
  // Scans every facility, storage and user chain, so the cost grows with the number of entities.
  // Pending removals keep en_pending_chains_ in step, and user-chain exits update their
  // statistics.
  for (auto& [n, f] : facilitys) {
    auto it = std::find(f->pending_chain.begin(), f->pending_chain.end(), tx);
    if (it != f->pending_chain.end()) {
      f->pending_chain.erase(it);
      --en_pending_chains_;
    }
    f->delay_chain.SacarElemento(tx);
  }
  for (auto& [n, s] : storages) s->delay_chain.SacarElemento(tx);
  for (auto& [n, c] : userchains) {
    auto it = std::find(c.cadenauser.begin(), c.cadenauser.end(), tx);
    if (it != c.cadenauser.end()) {
      c.cadenauser.erase(it);
      UserChainSalida(c);
    }
  }
  SacarDeRetry(t);
}

void TSimulacion::EnviarADestino(TTransaccion& t, int32_t destino) {
  // The transaction leaves every wait, goes to the front of the CEC and moves to `destino`.
  SacarDeTodasLasEsperas(t);
  CEC.InsertarAdelante(t.id_transaccion, t.prioridad);
  Avanzar(t, destino);
}

TTiempo TSimulacion::SacarDeEventos(TTransaccion& t, bool& encontrado) {
  encontrado = true;
  // A time of 0 or more means it was in the FEC, and the result is how long it had left. Found in
  // the CEC gives 0. Found nowhere gives 0 with `encontrado` false.
  const TTiempo m = FEC.SacarElemento(t.registro);
  if (m >= 0) return m - tiempo_simulacion_absoluto;
  if (CEC.SacarElemento(t.id_transaccion)) return 0;
  encontrado = false;
  return 0;
}

// ---------------------------------------------------------------------------
// Storages, queues, user chains

void TSimulacion::OcuparStorage(TStorage& s, int32_t u) {
  // k units were in use before this entry. Utilisation and average content are first accumulated
  // at that level over dt, then u units are taken. Free 7 of 10 with u=2 leaves 5 free and max at
  // least 5. If either accumulation fails, nothing changes.
  const int32_t k = s.capacidad_maxima - s.capacidad_libre;
  const TTiempo dt = tiempo_simulacion_relativo - s.inicio;
  if (!Acumular(s.util, k, dt) || !Acumular(s.contenido_promedio, k, dt)) return;
  s.inicio = tiempo_simulacion_relativo;
  s.capacidad_libre -= u;
  s.max = std::max(s.max, k + u);
  ++s.cantidad_entradas;
}

void TSimulacion::UserChainSalida(TUserChain& c) {
  --c.contenido_actual;
  Acumular(c.contenido_promedio, 1, tiempo_simulacion_relativo - c.inicio);
}

void TSimulacion::InsertarEnUserChain(TUserChain& c, int32_t tx, int32_t modo, const TParametro* b) {
  auto& d = c.cadenauser;
  std::deque<int32_t>::iterator pos = d.end();
  // FIFO, or an empty chain, appends. LIFO puts at the front. PR goes before the first member of
  // lower priority, so equal priorities stay in arrival order; a missing member counts as -1. Any
  // other mode is an SNA.
  if (d.empty() || modo == SNA_FIFO) {
    pos = d.end();
  } else if (modo == SNA_LIFO) {
    pos = d.begin();
  } else if (modo == SNA_PR) {
    // The priority compared is the active transaction's, not that of `tx`.
    const int32_t p = transaccion_activa ? transaccion_activa->prioridad : 0;
    pos = std::find_if(d.begin(), d.end(), [&](int32_t x) {
      const TTransaccion* o = Tx(x);
      return (o ? o->prioridad : -1) < p;
    });
  } else {
    int32_t fila = 0, col = 0;
    const int32_t act = transaccion_activa ? transaccion_activa->id_transaccion : 1;
    double numero = b ? ValorTipo1(*b) : 0;
    if (b && b->tipo1 == SNA_MX) {
      fila = Truncar32(GetValorSNA(b->tipo_fila, b->numero_fila, 0, 0, act));
      col = Truncar32(GetValorSNA(b->tipo_columna, b->numero_columna, 0, 0, act));
    }
    // k is the SNA for the active transaction. The new member goes before the first member whose
    // value exceeds k. A matrix SNA first evaluates its row and column.
    const int32_t k = Truncar32(GetValorSNA(modo, numero, fila, col, act));
    if (ErrorEnEjecucion) return;
    pos = d.begin();
    while (pos != d.end()) {
      double v = GetValorSNA(modo, numero, fila, col, *pos);
      if (ErrorEnEjecucion) return;
      if (v > k) break;
      ++pos;
    }
  }
  // Statistics are updated before inserting. Any error on the way returns with the chain
  // unchanged.
  const TTiempo dt = tiempo_simulacion_relativo - c.inicio;
  if (c.contenido_actual > 0 && !Acumular(c.contenido_promedio, c.contenido_actual, dt)) return;
  ++c.contenido_actual;
  ++c.cantidad_entradas;
  c.contenido_maximo = std::max(c.contenido_maximo, c.contenido_actual);
  c.inicio = tiempo_simulacion_relativo;
  d.insert(pos, tx);
}

// ---------------------------------------------------------------------------
// Blocks: shared protocol

void TSimulacion::Rechaza(TBloque& b) { InsertarEnRetry(b.numero_bloque, *transaccion_activa); }

void TSimulacion::ErrorBloqueInexistente(int32_t bloque) {
  Error("Se intentó decrementar la cantidad de entradas de un bloque inexistente. (Bloque: " +
        std::to_string(bloque) + ").");
}

int32_t TSimulacion::CurrentCount(int32_t bloque) const {
  // Transactions present plus those waiting in the match chain. A number with no block counts the
  // live list instead.
  if (const TBloque* b = GetBloque(bloque)) return b->presentes + static_cast<int32_t>(b->match_chain.size());
  return RecuentoPresentes(bloque);
}

int32_t TSimulacion::RecuentoPresentes(int32_t bloque) const {
  int32_t n = 0;
  // Walks every live transaction, so the cost grows with their number.
  for (const TTransaccion* t = cabeza_; t; t = t->siguiente)
    if (t->bloque_actual == bloque) ++n;
  return n;
}

bool TSimulacion::ComparaOperador(TOperador op, double a, double b, bool& valido) const {
  valido = true;
  switch (op) {
    // No operator means equality. An unknown one sets `valido` false and compares false.
    case TOperador::kNinguno: case TOperador::kE: return a == b;
    case TOperador::kG: return a > b;
    case TOperador::kGE: return a >= b;
    case TOperador::kL: return a < b;
    case TOperador::kLE: return a <= b;
    case TOperador::kNE: return a != b;
    default: valido = false; return false;
  }
}

}  // namespace kavrel
