#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>
#include <deque>

#include "common/message_dialog.h"
#include "simulator/compiler/compiled_program_reader.h"
#include "simulator/engine/kernel/aritmetica.h"
#include "simulator/engine/kernel/cec.h"
#include "simulator/engine/entities/entidades.h"
#include "simulator/engine/entities/estadisticas.h"
#include "simulator/engine/kernel/fec.h"
#include "simulator/engine/kernel/node_pool.h"
#include "simulator/engine/kernel/generador_random.h"
#include "simulator/engine/read/formato_reporte.h"
#include "simulator/engine/read/vista_entidades.h"
#include "simulator/compiler/vocabulario.h"
#include "simulator/engine/kernel/tiempo.h"
#include "simulator/engine/kernel/transaccion.h"

namespace kavrel {

// The GPSS engine: loads a compiled program (Initialize) and runs it one block
// per Step. The standard report and the records are TLecturaSimulacion's
// (read/lectura.h), which reads the engine through the const accessors of the
// read side below.
//
// Error convention: any operation that meets an impossible situation calls
// Error(), which stores the text in `tipoerror` and sets `ErrorEnEjecucion`;
// every caller tests the flag after a call that may fail and returns at once.
// The next Step answers false; Finalize then reports the three context lines.
class TSimulacion {
 public:
  TSimulacion();
  ~TSimulacion();
  TSimulacion(const TSimulacion&) = delete;
  TSimulacion& operator=(const TSimulacion&) = delete;

  // --- settings -----------------------------------------------------------
  // Seed applied at load; a program's RMULT statement before its first START
  // overrides it (a later one is applied by whoever carries the program's run
  // control out).
  void SetSemilla(uint32_t semilla) { semilla_ = semilla; }
  // The generator to load with, as it stands: the seed, RMULT and the skip do
  // not apply. A CLEAR clears everything but the random numbers, so the
  // program reloaded after one draws on from where the cleared run was.
  void SetGenerador(const TGeneradorRandom& g) { generador_dado_ = g; }
  // Draws skipped at load after the seed (or RMULT) is applied: independent
  // replications of one program start their streams this far apart.
  void SetSalto(uint64_t sorteos) { salto_ = sorteos; }
  // Dialog through which MSGBOX and failed assertions are shown (not owned);
  // without one the texts go to standard error.
  void SetDialogo(IMessageDialog* d) { dialogo_ = d; }
  // Ceiling on the memory a run holds, in bytes: its transactions with their
  // parameters, queue entries and places in the chains, the entities and
  // group members made while it runs, its matrices. Reaching it is the
  // run-time error of lack of memory, or a load error for a program whose
  // matrices alone pass it. The same ceiling gives the same result whatever
  // else the process holds.
  void SetLimiteMemoria(int64_t bytes) { limite_memoria_ = bytes; }
  // Half the machine's physical memory.
  static int64_t LimiteMemoriaPorDefecto();
  // What the run holds now by that account.
  int64_t GetMemoria() const { return memoria_; }

  // --- loading (the engine's life cycle: create, load, run, clear) -------
  bool Initialize(const std::vector<std::string>& fuente, const std::vector<std::string>& compilado,
                  bool cargar = true);
  void Inicializar_Generates();
  void Clear();
  void Reset();

  // --- scheduler ------------------------------------------------------------
  bool Play(int32_t n);
  // One step: false, doing nothing, once the run cannot go on (an error, the
  // termination count reached, no transaction left).
  bool Step();
  // Up to `pasos` steps in one loop, as that many calls of Step would run
  // them; answers how many ran (fewer once the run cannot go on). With
  // `pedido`, the loop also ends before any step that finds it non-zero, so
  // that a request (a stop from a signal handler) is seen at the next step
  // however much a step does.
  int64_t Correr(int64_t pasos, const std::atomic<int>* pedido = nullptr);
  bool Finalize();

  // --- read side: what TLecturaSimulacion reads, none of it mutable --------
  const std::vector<std::string>& Nombres(TSeccion s) const;  // entity -k of kind s is the k-th name
  TVistaEntidades<TFacility> Facilities() const { return TVistaEntidades<TFacility>(facilitys); }
  TVistaEntidades<TStorage> Storages() const { return TVistaEntidades<TStorage>(storages); }
  const std::map<int32_t, TEntidadQueue>& Colas() const { return colas; }
  const std::map<int32_t, TTabla>& Tablas(bool qtabla) const { return qtabla ? qtablas : tablas; }
  const std::map<int32_t, TUserChain>& UserChains() const { return userchains; }
  const std::map<int32_t, TGrupo>& Grupos(bool transacciones) const {
    return transacciones ? grupos_transacciones : grupos_numericos;
  }
  const std::map<int32_t, TLogicswitch>& Logicswitches() const { return logicswitchs; }
  const std::map<int32_t, TEntidadSavevalue>& Savevalues() const { return savevalues; }
  const std::map<int32_t, TMatriz>& Matrices() const { return matrices; }
  const std::vector<std::string>& LineasFuente() const { return archivo_fuente; }
  const std::vector<int32_t>& MapaLineas() const { return linesMap; }  // block -> source line
  TTiempo getStartTime() const { return start_time; }
  // The live transactions in ascending number, linked through `siguiente`.
  const TTransaccion* PrimeraViva() const { return cabeza_; }
  int32_t getUltActiva() const { return real_ult_Activa; }
  int64_t GetDescartadas() const { return eliminadas_.Descartadas(); }
  // The transactions waiting in retry chain r, the most recently blocked first.
  std::vector<int32_t> EnRetry(int32_t r) const;
  int32_t CurrentCount(int32_t bloque) const;  // the transactions at a block (W)
  // The live transactions whose current block is `bloque`, by a walk over them.
  int32_t RecuentoPresentes(int32_t bloque) const;
  // A table's mean and standard deviation from its sums (0 without values).
  static double Media(double suma, int64_t n);
  static double Desviacion(double suma, double suma2, int64_t n);

  // --- state queries --------------------------------------------------------
  bool HayError() const { return ErrorEnEjecucion; }
  const std::string& GetTipoError() const { return tipoerror; }
  const std::vector<std::string>& GetMensajeError() const { return mensajeerror; }
  TTiempo getAC1() const { return tiempo_simulacion_absoluto; }
  TTiempo getC1() const { return tiempo_simulacion_relativo; }
  int32_t GetCantidadTerminacion() const { return cantidad_terminacion; }
  int32_t getLineaFuente(int32_t bloque) const;
  int32_t getActualLine() const;
  int32_t GetCantidadBloques() const { return static_cast<int32_t>(bloques.size()); }
  const TTransaccion* buscarTransaccion(int32_t n) const;
  const TTransaccion* TransaccionActiva() const { return transaccion_activa; }
  const TFEC& GetFEC() const { return FEC; }
  const TCEC& GetCEC() const { return CEC; }
  TGeneradorRandom& Random() { return random_; }
  // The transactions waiting in a block's retry chain, or linked to an entity.
  int32_t GetCantidadEnRetry(int32_t bloque) const;
  int32_t GetCantidadEnRetry(const TRetryLinks& links) const;
  const TBloque* GetBloque(int32_t n) const;
  // Statistics at the current clock: the one computation behind the SNAs,
  // the report and the records.
  TEstadisticaFacility Estadistica(const TFacility& f) const;
  TEstadisticaStorage Estadistica(const TStorage& s) const;
  TEstadisticaCola Estadistica(const TEntidadQueue& q) const;
  TEstadisticaUserChain Estadistica(const TUserChain& c) const;

 private:
  // Tests only: tests/simulator/engine/simulacion_test_peer.h reaches the
  // private pieces below that a focused test drives or reads.
  friend class TSimulacionTestPeer;

  // A draw in [a - b, a + b]; 64-bit because it may leave the 32-bit range.
  int64_t GenerarNumeroRandom(int32_t a, int32_t b);
  // The value of any SNA (kind, number, row, column) for transaction t.
  double GetValorSNA(int32_t kind, double numero, int32_t fila, int32_t columna, int32_t t);
  // Entity views (tests reach them through TSimulacionTestPeer).
  const TFacility* GetFacility(int32_t n) const;
  const TStorage* GetStorage(int32_t n) const;
  const TEntidadQueue* GetQueue(int32_t n) const;
  const TTabla* GetTabla(int32_t n) const;
  int32_t GetSavevalue(int32_t n) const {
    auto it = savevalues.find(n);
    return it == savevalues.end() ? 0 : it->second.valor;
  }

  // Errors, transactions and the retry mechanism, for the blocks.
  void Error(const std::string& texto);
  // A fixed text: the block that raises it builds no string of its own.
  [[gnu::cold, gnu::noinline]] void Error(const char* texto);
  // Run-time errors of arithmetic that would leave its range, naming the block.
  void ErrorDesborde(int32_t bloque);
  void ErrorTiempoExcedido(int32_t bloque);
  bool EliminarTransaccion(int32_t n);
  // Whether n more transactions can still be numbered; otherwise the run-time
  // error of the named block.
  bool QuedanNumerosDeTransaccion(int64_t n, const char* bloque);
  TTransaccion* Tx(int32_t n) {
    TTransaccion** t = vivas_.Buscar(n);
    return t ? *t : nullptr;
  }
  void SetTransaccionActiva(int32_t n);

  // --- retry mechanism ------------------------------------------------------
  void VincularRetry(TRetryLinks& links, int32_t retry);
  // Most links are empty at most blocks: the test stays inline, and a run
  // that never linked a retry (no refusal has waited on an entity) skips it.
  void VaciarRetrysVinculadas(TRetryLinks& links) {
    if (hubo_vinculos_ && !links.empty()) VaciarLinks(links);
  }
  void VaciarLinks(TRetryLinks& links);
  void InsertarEnRetry(int32_t bloque, TTransaccion& t);
  void VaciarRetry(int32_t bloque);
  // Most transactions wait in no retry chain: the test stays inline.
  void SacarDeRetry(TTransaccion& t) {
    if (t.retry_bloque > 0) SacarDeRetryBuscando(t);
  }
  void SacarDeRetryBuscando(TTransaccion& t);
  // Links retry number r to the entity an operand of kind/number depends on.
  void VincularPorKind(int32_t kind, int32_t numero, int32_t r, TTransaccion* t);
  void EjecutarTransaccionActiva();

  struct TUnidadFile {
    int32_t id_File = 0;
    std::string ruta;
    std::FILE* handle = nullptr;
  };

  // Scheduler pieces. MoverDesdeFEC advances the clock to the future events
  // chain's first time and moves every transaction due then to the current
  // events chain (running their GENERATE); false, with the error raised, when
  // it cannot. EjecutarProxima runs the block of the current chain's first
  // transaction; `programa` is `bloques`, which only loading changes, so that
  // the step loop reads it once.
  bool MoverDesdeFEC();
  using TPrograma = std::span<const std::unique_ptr<TBloque>>;
  void EjecutarProxima(TPrograma programa) {
    int32_t tx = 0;
    if (!CEC.SacarProximoElemento(tx)) return ErrorCadenaActual(false);
    // Usually the transaction that moved last goes on: its record is at hand.
    TTransaccion* t = transaccion_activa;
    if (!EsRegistroDe(t, tx)) {
      t = ActivarOtra(tx);
      if (!t) return;
    }
    previa_ = t;
    const int32_t b = t->bloque_a_ejecutar;
    // One unsigned comparison: 0 and the negatives wrap far above the size.
    const size_t i = static_cast<size_t>(static_cast<uint32_t>(b) - 1u);
    if (i >= programa.size()) return ErrorBloqueAEjecutar(b);
    ultimo_ejecutado = b;
    EjecutarBloque(*programa[i]);
  }
  // Whether a record kept from earlier (possibly nullptr) is still live
  // transaction tx's: records are pooled and never leave memory during a run,
  // and one that was freed, or reused by another number, fails the test.
  static bool EsRegistroDe(const TTransaccion* t, int32_t tx) {
    return t && t->id_transaccion == tx && t->viva;
  }
  // The popped tx is not the active transaction: finds its record (`previa_`
  // when that is it, as for a transaction going on after a RELEASE made the
  // admitted waiter active) and makes it active, emptying the retry chains it
  // is linked to; nullptr, with the error raised, when it is gone.
  [[gnu::noinline]] TTransaccion* ActivarOtra(int32_t tx);
  // The record of the transaction the previous step of the current Correr
  // ran; nullptr at its start, so that it never outlives a load.
  TTransaccion* previa_ = nullptr;
  [[gnu::cold, gnu::noinline]] void ErrorBloqueAEjecutar(int32_t b);
  // The current chain was empty, or (inexistente) named a transaction that is gone.
  [[gnu::cold, gnu::noinline]] void ErrorCadenaActual(bool inexistente);

  // Loader pieces. A statement record goes to the loader of its kind, chosen
  // by statement number from one table (Cargador); kinds that build nothing
  // at load (START, RESET, ...) have none and are skipped.
  struct TSentenciaCargada;  // a record with its checked field access
  using TCargador = void (TSimulacion::*)(const TSentenciaCargada&);
  static TCargador Cargador(int sentencia);
  void LeerSentencia(const TRegistroSentencia& r);
  void CargarVariable(const TSentenciaCargada& s);  // BVARIABLE, VARIABLE, FVARIABLE, EQU
  void CargarFunction(const TSentenciaCargada& s);
  void CargarMatrix(const TSentenciaCargada& s);
  void CargarTabla(const TSentenciaCargada& s);  // TABLE, QTABLE
  void CargarStorage(const TSentenciaCargada& s);
  void CargarInitial(const TSentenciaCargada& s);
  // An entity number field: an integer, or an EQU reference resolved now.
  int32_t EntidadDeCampo(const std::string& texto);
  bool carga_detenida_ = false;  // set by a loader where the load stops at that statement
  void LeerBloque(const TRegistroBloque& r);
  void AplicarRMULT();

  // Operand evaluation. Plain numbers (most operands and every constant
  // function point) need no SNA dispatch and are answered inline.
  double ValorFloat(const TParametro& p) {
    if (p.tipo1 == SNA_NUMERICO && p.tipo2 == 0) return ErrorEnEjecucion ? 0 : p.numero;
    return ValorSNA(p);
  }
  double ValorSNA(const TParametro& p);
  int32_t Valor(const TParametro& p) {
    if (p.tipo1 == SNA_NUMERICO && p.tipo2 == 0) return ErrorEnEjecucion ? 0 : p.entero;
    return Truncar32(ValorSNA(p));
  }
  // The entity number an operand names (FN$X, Q*5): the direct number
  // inline, the indirect one through the SNAs.
  int32_t ValorTipo1(const TParametro& p) { return p.tipo2 ? ValorTipo1Indirecto(p) : p.entero; }
  int32_t ValorTipo1Indirecto(const TParametro& p);
  int32_t Op(const TBloque& b, int i) { return Valor(b.Op(i)); }

  // Entities. The usual small numbers are found in their direct index
  // inline; the rest, and those not made yet, go through the maps.
  TFacility& Facility(int32_t n) {
    if (TFacility* f = facilities_directas_.Buscar(n)) return *f;
    return FacilityEnMapa(n);
  }
  TFacility& FacilityEnMapa(int32_t n);
  TStorage* StorageOError(int32_t n);
  TEntidadQueue& Queue(int32_t n) {
    if (TEntidadQueue* q = colas_directas_.Buscar(n)) return *q;
    return QueueEnMapa(n);
  }
  TEntidadQueue& QueueEnMapa(int32_t n);
  TFuncion* BuscarFuncion(int32_t n) {
    if (TFuncion* f = funciones_directas_.Buscar(n)) return f;
    return BuscarFuncionEnMapa(n);
  }
  TFuncion* BuscarFuncionEnMapa(int32_t n);
  // Variables (tipo 0), Boolean variables (1) and EQU values (2).
  TVariable* BuscarVariable(int32_t n, int32_t tipo);
  TLogicswitch& Logicswitch(int32_t n, bool estadoInicial = false);
  TEntidadSavevalue& Savevalue(int32_t n);
  TGrupo& Grupo(int32_t n, bool transacciones);
  TUserChain& UserChain(int32_t n);
  TMatriz* MatrizOError(int32_t n, const char* mensaje);

  // Facility operations.
  void OcuparFacility(TFacility& f, int32_t tx, bool contar) {
    if (f.libre) {
      f.pos_ocupada = facilities_ocupadas_.size();
      facilities_ocupadas_.push_back(&f);
    }
    f.id_owner = tx;
    f.libre = false;
    if (contar) ++f.cantidad_entradas;
    f.inicio = tiempo_simulacion_relativo;
  }
  void LiberarFacility(TFacility& f) {
    // Busy periods are disjoint and within the clock: `util` stays below it.
    QuitarDeOcupadas(f);
    f.id_owner = 0;
    f.libre = true;
    f.util += tiempo_simulacion_relativo - f.inicio;
    if (!f.disponible) f.tiempo_rotura = tiempo_simulacion_relativo;
  }
  void DesocuparFacility(TFacility& f);
  void QuitarDeOcupadas(TFacility& f) {
    if (f.libre) return;
    TFacility* ultima = facilities_ocupadas_.back();
    facilities_ocupadas_[f.pos_ocupada] = ultima;
    ultima->pos_ocupada = f.pos_ocupada;
    facilities_ocupadas_.pop_back();
  }
  // Leaves every transaction group it belongs to; while no transaction is in
  // any group (most runs) the inline test answers.
  void SacarDeGruposTx(int32_t tx) {
    if (miembros_grupos_tx_ > 0) SacarDeGruposTxRecorriendo(tx);
  }
  void SacarDeGruposTxRecorriendo(int32_t tx);
  void DescomponerFacility(TFacility& f, bool continuar);
  void ComponerFacility(TFacility& f);
  void ElegirProximoOwner(TFacility& f);
  void AdmitirDesdeEspera(TFacility& f, int32_t tx);
  void InsertarEnInterrupt(TFacility& f, int32_t tx, TTiempo r);
  bool SacarDeInterrupt(TFacility& f, int32_t tx);
  bool EstaEnAlgunaInterruptChain(const TTransaccion& t) const { return t.en_interrupt > 0; }
  bool EsPropietarioDeAlgunaFacility(int32_t tx) const {
    for (const TFacility* f : facilities_ocupadas_)
      if (f->id_owner == tx) return true;
    return false;
  }
  void SacarDeTodasLasEsperas(TTransaccion& t);
  void EnviarADestino(TTransaccion& t, int32_t destino);
  TTiempo SacarDeEventos(TTransaccion& t, bool& encontrado);
  // Checked arithmetic for the block being executed: false, with the overflow
  // error raised, when the result leaves its range (the target is then unchanged).
  bool Sumar(int32_t& destino, int64_t delta) {
    if (Sumar32(destino, delta, destino)) return true;
    ErrorDesborde(ultimo_ejecutado);
    return false;
  }
  bool Acumular(int64_t& integral, int64_t k, TTiempo dt) {
    if (AcumularIntegral(integral, k, dt)) return true;
    ErrorDesborde(ultimo_ejecutado);
    return false;
  }
  // Schedules x in the future events chain `demora` after the absolute clock;
  // false, with the error raised, beyond kTiempoMaximo.
  bool Programar(TTransaccion& x, int64_t demora) {
    // The clock is at most kTiempoMaximo and a delay is a 32-bit operand value
    // or a remaining time, so the sum cannot overflow 64 bits.
    const TTiempo t = tiempo_simulacion_absoluto + demora;
    if (t > kTiempoMaximo) {
      ErrorTiempoExcedido(ultimo_ejecutado);
      return false;
    }
    FEC.InsertarElemento(x.registro, x.id_transaccion, t);
    return true;
  }
  // Storage operations.
  void OcuparStorage(TStorage& s, int32_t u);
  void AdmitirEnStorage(TStorage& s);
  // Queues and user chains.
  // The transaction's entry in its list of queues is found once per QUEUE and
  // once per DEPART: OcuparCola stamps both entry times, LiberarCola hands
  // back the absolute one and takes the entry out.
  void OcuparCola(TEntidadQueue& q, int32_t n);
  // Transaction t's entry in queue q, made (with t among q's members) if it
  // is not in q yet.
  TTiempoCola& EntradaEnCola(TTransaccion& t, TEntidadQueue& q) {
    if (TTiempoCola* e = t.TiempoCola(&q)) return *e;
    return NuevaEntradaEnCola(t, q);
  }
  TTiempoCola& NuevaEntradaEnCola(TTransaccion& t, TEntidadQueue& q);
  // Takes entry e (one of t's) out of t's list and t out of e's queue's
  // members; e then holds another entry or none.
  static void QuitarDeCola(TTransaccion& t, TTiempoCola& e);
  [[gnu::cold, gnu::noinline]] void ErrorColaNegativa(int32_t n);
  // DEPART's entry in the queue tables of queue n: the time the transaction spent in it.
  [[gnu::noinline]] void TabularQtablas(int32_t n, TTiempo espera, int32_t u);
  void LiberarCola(TEntidadQueue& q, int32_t n, TTiempo& entrada);
  void InsertarEnUserChain(TUserChain& c, int32_t tx, int32_t modo, const TParametro* b);
  void UserChainSalida(TUserChain& c);
  // Functions, variables, tables.
  // The usual case, a continuous function of a random number over constant
  // points, is interpolated inline: such a function reads nothing that could
  // lead back to a definition.
  double ValorFuncion(int32_t n, bool entero) {
    TFuncion* f = BuscarFuncion(n);
    if (f && f->continua_de_rn && !entero && !ErrorEnEjecucion && !f->en_evaluacion &&
        definiciones_anidadas_ < kMaxDefinicionesAnidadas)
      return f->Interpolar(random_.Real());
    return ValorFuncionGeneral(f, n, entero);
  }
  // The other functions of constant points and a random argument at once;
  // the rest (and a function that does not exist) through ValorFuncionGuardada.
  double ValorFuncionGeneral(TFuncion* f, int32_t n, bool entero);
  // Every case but a function of constant points and a random argument:
  // guarded against recursive and too deeply nested definitions.
  double ValorFuncionGuardada(TFuncion* f, int32_t n, bool entero);
  // The function's value at argument v; with kConstante its points are read
  // from the arrays made at load.
  template <bool kConstante>
  double ValorEnPuntos(const TFuncion& f, double v, int32_t n, bool entero);
  double ErrorArgumentoDeLista(double v, int32_t n);  // an L or M list's argument outside it
  double ValorVariable(int32_t n, int32_t tipo);
  // False, with the run-time error, when a variable or function may not be
  // evaluated now: it is already being evaluated (a recursive definition) or
  // too many definitions are nested.
  bool DefinicionEvaluable(bool enEvaluacion, const std::vector<std::string>& nombres, int32_t n);
  int32_t definiciones_anidadas_ = 0;
  // Definitions nested deeper than this (each a different variable or
  // function) would exhaust the stack before they end.
  static constexpr int32_t kMaxDefinicionesAnidadas = 256;
  bool hubo_vinculos_ = false;  // set by the first VincularRetry, for the rest of the run
  void VincularExpresion(const std::string& expresion, int32_t r, TTransaccion* t, int profundidad);
  void Tabular(TTabla& tb, double x, int32_t w);

  // Common block protocol: bloque_actual := bloque_a_ejecutar, next := destino,
  // into the CEC (ahead or behind), entry counted, block links released.
  [[gnu::always_inline]] void Pasa(TBloque& b, int32_t destino, bool atras = false) {
    TTransaccion& t = *transaccion_activa;
    Avanzar(t, destino);
    if (atras) CEC.InsertarAtras(t.id_transaccion, t.prioridad);
    else CEC.InsertarAdelante(t.id_transaccion, t.prioridad);
    ++b.cantidad_entradas;
    VaciarRetrysVinculadas(b.retry_chain);
  }
  void Pasa(TBloque& b) { Pasa(b, b.numero_bloque + 1); }
  void Rechaza(TBloque& b);  // into this block's retry chain
  void Avanzar(TTransaccion& t, int32_t destino) {
    PonerBloqueActual(t, t.bloque_a_ejecutar);
    t.bloque_a_ejecutar = destino;
  }
  // The one place a live transaction's current block changes, so that each
  // block's count of present transactions follows without a walk.
  void PonerBloqueActual(TTransaccion& t, int32_t bloque) {
    ContarPresente(t.bloque_actual, -1);
    t.bloque_actual = bloque;
    ContarPresente(bloque, 1);
  }
  void ContarPresente(int32_t bloque, int32_t delta) {
    // One unsigned comparison: block 0 and the negatives wrap past the size.
    const size_t i = static_cast<size_t>(static_cast<uint32_t>(bloque) - 1u);
    if (i < bloques.size()) bloques[i]->presentes += delta;
  }
  void CambiarCantidadEntradas(int32_t bloque) {
    if (bloque < 1 || static_cast<size_t>(bloque) > bloques.size()) return ErrorBloqueInexistente(bloque);
    TBloque& b = *bloques[static_cast<size_t>(bloque - 1)];
    ++b.cantidad_entradas;
    VaciarRetrysVinculadas(b.retry_chain);
  }
  void ErrorBloqueInexistente(int32_t bloque);
  bool Condicion(TBloque& b, bool& puede);  // PuedeEntrar
  void VincularRetryTransfer(int32_t bloque, int32_t r);
  bool ComparaOperador(TOperador op, double a, double b, bool& valido) const;
  void EjecutarBloque(TBloque& b) { b.ejecutar(*this, b); }
  // The routine for a block code (TBloque::ejecutar); unknown codes raise the
  // error of a missing block.
  static TBloque::TEjecutor Ejecutor(int32_t tipo);

  // Blocks. Each block's routine is a jump to one of these; the small ones are
  // kept out of line so that the routine stays a jump.
  [[gnu::noinline]] void EjecutarPasar(TBloque& b, bool atras);  // blocks that only let the transaction through
  [[gnu::noinline]] void EjecutarDdeSend(TBloque& b);
  void EjecutarAdvance(TBloque& b);
  void EjecutarAlter(TBloque& b);
  void EjecutarAssemble(TBloque& b);
  void EjecutarAssert(TBloque& b);
  void EjecutarAssign(TBloque& b, int modo);
  void EjecutarClose(TBloque& b);
  void EjecutarCountSelect(TBloque& b, bool select);
  void EjecutarDepart(TBloque& b);
  void EjecutarEnter(TBloque& b);
  void EjecutarExamine(TBloque& b);
  void EjecutarFavail(TBloque& b);
  void EjecutarFunavail(TBloque& b);
  void EjecutarGate(TBloque& b);
  bool CondicionGate(TBloque& b, bool& cumple);
  bool CondicionLogica(TOperador op, int32_t n, bool& cumple);
  void EjecutarGather(TBloque& b);
  void EjecutarGenerate(TBloque& b);
  void EjecutarIndex(TBloque& b);
  void EjecutarJoin(TBloque& b);
  void EjecutarLeave(TBloque& b);
  void EjecutarLink(TBloque& b);
  void EjecutarLogic(TBloque& b);
  void EjecutarLoop(TBloque& b);
  void EjecutarMark(TBloque& b);
  void EjecutarMatch(TBloque& b);
  void EjecutarMSavevalue(TBloque& b, int modo);
  void EjecutarMsgBox(TBloque& b);
  void EjecutarOpen(TBloque& b);
  void EjecutarPreempt(TBloque& b);
  void EjecutarPriority(TBloque& b);
  void EjecutarQueue(TBloque& b);
  void EjecutarRead(TBloque& b);
  void EjecutarRelease(TBloque& b, bool esReturn);
  void EjecutarRemove(TBloque& b);
  void EjecutarSavail(TBloque& b);
  void EjecutarSavevalue(TBloque& b, int modo);
  void EjecutarScan(TBloque& b);
  void EjecutarSeize(TBloque& b);
  void EjecutarSplit(TBloque& b);
  void EjecutarSunavail(TBloque& b);
  void EjecutarTabulate(TBloque& b);
  void EjecutarTerminate(TBloque& b);
  void EjecutarTest(TBloque& b);
  void EjecutarTransfer(TBloque& b);
  void EjecutarType(TBloque& b);
  void EjecutarUnlink(TBloque& b);
  void EjecutarWrite(TBloque& b);
  int32_t AtributoTx(const TTransaccion& t, const TBloque& b, int op);
  void SetAtributoTx(TTransaccion& t, const TBloque& b, int op, int32_t v);

  void SetParametro(TTransaccion& t, int32_t p, int32_t v, int op = -1);  // op 0 add, 1 subtract
  void SetPrioridad(TTransaccion& t, int32_t p);

  // The memory account (SetLimiteMemoria). Records, nodes and list capacity
  // are kept for reuse until the run is cleared, so what is counted is what
  // was made, never given back: the account follows the real memory.
  // Reservar adds bytes; false, with the run-time error raised, past the
  // ceiling. The block that made the thing finishes and the run ends at the
  // next step.
  bool Reservar(int64_t bytes) {
    memoria_ += bytes;
    return memoria_ <= limite_memoria_ || SinMemoria();
  }
  [[gnu::cold, gnu::noinline]] bool SinMemoria();
  // A list that may just have grown from capacity `antes`.
  template <typename V>
  bool ReservarCrecimiento(const V& v, size_t antes) {
    if (v.capacity() == antes) [[likely]] return true;
    return Reservar(static_cast<int64_t>((v.capacity() - antes) * sizeof(typename V::value_type)));
  }
  // An entity just made in map m, beside `extra` bytes of its own.
  template <typename M>
  void ReservarEntidad(const M&, size_t extra = 0) {
    Reservar(static_cast<int64_t>(sizeof(typename M::value_type) + kBytesNodoMapa + extra));
  }
  // Before a transaction is made: only a new record adds to the account, out
  // of line so that the blocks that make transactions stay as they were.
  bool HayLugarParaTransaccion() { return registros_tx_.HayLibres() || ReservarTransaccion(); }
  [[gnu::noinline]] bool ReservarTransaccion();
  // A transaction's parameter p, made if missing.
  TParametroTransaccion& ParametroContado(TTransaccion& t, int32_t p) {
    const size_t antes = t.parametros.capacity();
    TParametroTransaccion& par = t.Parametro(p);
    ReservarCrecimiento(t.parametros, antes);
    return par;
  }
  // A map node: the value, three links and a colour, and the allocator's header.
  static constexpr size_t kBytesNodoMapa = 4 * sizeof(void*) + 16;
  // What the report of the state reached takes to show one transaction (its
  // record, its line in the chain listings and their lists), measured on a
  // run stopped with millions of transactions waiting: counted with the
  // transaction, so that the ceiling leaves room for that report.
  static constexpr int64_t kBytesListadoTransaccion = 704;
  // A transaction record with what indexes it: its place among the records
  // (two lists of pointers), about three cells of the live index (kept
  // between a quarter and half full), its place in the future events chain
  // (a place and a heap node) and one chain node; and its share of the report.
  static constexpr int64_t kBytesTransaccion = sizeof(TTransaccion) + 2 * sizeof(TTransaccion*) +
                                               3 * sizeof(std::pair<int32_t, TTransaccion*>) + 8 + 16 +
                                               sizeof(TUnidadAlmacenamiento) + kBytesListadoTransaccion;
  int64_t memoria_ = 0;
  int64_t limite_memoria_ = LimiteMemoriaPorDefecto();

  // Chains and transactions. A transaction is made and destroyed by the blocks
  // of bloques_flujo.cpp alone, which take these inline at every customer.
  [[gnu::always_inline]] inline TTransaccion& InsertarTransaccion(int32_t prioridad, int32_t assembleset,
                                                                  int32_t bloque, TTiempo nacimiento);
  [[gnu::always_inline]] inline void EliminarTransaccion(TTransaccion& t);
  TNodePool pool_;
  TFEC FEC;
  TCEC CEC;
  // Transaction records are pooled and only a summary of the most recent
  // destroyed ones is kept, so a run's memory follows the live transactions,
  // not every transaction ever made.
  TRegistrosTransaccion registros_tx_;
  TIndiceTransacciones vivas_;
  TTransaccionesEliminadas eliminadas_;
  mutable TTransaccion eliminada_vista_;  // what buscarTransaccion shows of a destroyed one
  TTransaccion* cabeza_ = nullptr;       // live list
  TTransaccion* cola_ = nullptr;
  TTransaccion* transaccion_activa = nullptr;
  int32_t real_ult_Activa = 0;
  int32_t numero_ultima_transaccion = 0;
  int32_t numero_ultimo_assembleset = 0;
  std::vector<std::vector<std::pair<int32_t, int32_t>>> retrys_chains;  // block -> (tx, priority), back = front

  // Clocks and counts.
  TTiempo start_time = 0;
  TTiempo tiempo_simulacion_absoluto = 0;
  TTiempo tiempo_simulacion_relativo = 0;
  TTiempo tiempo_ultimo_reset = 0;
  int32_t cantidad_terminacion = 0;
  TRetryLinks retry_chain_AC1, retry_chain_C1, retry_chain_TG1;

  bool ErrorEnEjecucion = false;
  std::string tipoerror;
  std::vector<std::string> mensajeerror;
  std::vector<int32_t> linesMap;

  // Program.
  std::vector<std::unique_ptr<TBloque>> bloques;  // block n at index n-1
  int32_t ultimo_ejecutado = 0;
  std::map<int32_t, std::unique_ptr<TFacility>> facilitys;
  std::map<int32_t, std::unique_ptr<TStorage>> storages;
  std::map<int32_t, TEntidadQueue> colas;
  std::map<int32_t, TLogicswitch> logicswitchs;
  std::map<int32_t, TEntidadSavevalue> savevalues;
  std::map<int32_t, TMatriz> matrices;
  std::map<int32_t, TGrupo> grupos_numericos, grupos_transacciones;
  std::map<int32_t, TUserChain> userchains;
  std::map<int32_t, TFuncion> funciones;
  std::map<int32_t, TVariable> variables, bvariables, equs;
  std::map<int32_t, TTabla> tablas, qtablas;
  TAccesoDirecto<TFacility> facilities_directas_;
  TAccesoDirecto<TStorage> storages_directos_;
  TAccesoDirecto<TEntidadQueue> colas_directas_;
  TAccesoDirecto<TFuncion> funciones_directas_;
  TAccesoDirecto<TVariable> variables_directas_[3];  // by tipo, as BuscarVariable
  // What a terminating or departing transaction must look at, kept as it
  // changes so that idle entities cost nothing: the facilities that have an
  // owner, how many transactions wait in pending chains and how many
  // memberships the transaction groups hold in all; the question tables of
  // each queue, rebuilt when the tables change.
  std::vector<TFacility*> facilities_ocupadas_;
  // A variable's operand values and, where it is read as text, its text, by
  // depth of nesting.
  struct TBufferExpresion {
    std::vector<double> valores;
    std::string texto;
  };
  std::deque<TBufferExpresion> buffers_expresion_;
  int64_t en_pending_chains_ = 0;
  int64_t miembros_grupos_tx_ = 0;
  std::unordered_map<int32_t, std::vector<TTabla*>> qtablas_por_cola_;
  bool qtablas_indexadas_ = false;
  std::vector<TUnidadFile> archivos;
  std::vector<int32_t> asserts_ignorados;

  std::vector<std::string> ListaBVariables, ListaEqus, ListaFacilitys, ListaFunciones, ListaGroups,
      ListaLogicSwitch, ListaMatrix, ListaParametros, ListaQtables, ListaQueues, ListaSavevalues, ListaStorages,
      ListaTables, ListaTransactionGroups, ListaUserChain, ListaVariables;
  std::vector<std::string> archivo_fuente;

  TGeneradorRandom random_;
  uint32_t semilla_ = 1;
  uint64_t salto_ = 0;
  std::optional<TGeneradorRandom> generador_dado_;
  IMessageDialog* dialogo_ = nullptr;
  void Mostrar(const std::string& caption, const std::string& texto, DialogKind kind);
};

}  // namespace kavrel
