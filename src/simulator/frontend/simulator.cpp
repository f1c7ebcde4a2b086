/*
 * Drives one engine object through a state machine: inicialize compiles the program and loads the
 * engine, play, step and run advance it, and pause, stop, reset, clear and refresh move it between
 * states, each setting state and the status text and gathering messages in ErrorMsg. Exceptions
 * from the compiler or engine are caught at each entry point and turned into S_ERR or S_ERR_EXE,
 * mostly through FalloDeEjecucion. A pause or stop request posted in peticion_ is checked by step
 * and run before they advance. Listings and record vectors are read through a TLecturaSimulacion
 * built over the engine, and a failed read turns the state into a run-time error and answers an
 * empty result.
 */
#include "simulator/frontend/simulator.h"

#include <algorithm>
#include <exception>
#include <new>

#include "common/message_catalogue.h"
#include "simulator/compiler/compiled_program.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/read/lectura.h"
#include "simulator/engine/simulacion.h"
#include "simulator/frontend/time_converter.h"

namespace kavrel {

namespace {

// getSimTime answers a fraction of a day: 43200000 ms of run time gives 0.5.
constexpr double kMsPorDia = 86400000.0;

}  // namespace

TResultadoCompilacion CompilarPrograma(std::string_view fuente) {
  TResultadoCompilacion c;
  try {
    c = std::make_unique<TEditor>()->Compilar(fuente);
  } catch (...) {
    c = TResultadoCompilacion();
    c.falloInesperado = true;
    c.mensajeFallo = c.errores = "Error en linea 1 -> ERROR inesperado en compilación.";
  }
  return c;
}

TSimulator::TSimulator() {
  // If this throws, Simulacion stays null and sim() builds the engine later through
  // NuevaSimulacion.
  try {
    Simulacion = std::make_unique<TSimulacion>();
  } catch (...) {
    // sim() creates it on first use.
  }
}

TSimulator::~TSimulator() {
  try {
    if (Simulacion) Simulacion->Clear();
  } catch (...) {
  }
}

bool TSimulator::canPlay() const {
  // S_PSA is included because play on a paused run advances it by one step instead of starting
  // again.
  return state == S_CLE || state == S_FIN || state == S_STO || state == S_RES || state == S_PSA;
}

TSimulacion& TSimulator::clearSim() {
  // The old engine is cleared before it is released, and the new one comes back already
  // configured.
  if (Simulacion) {
    Simulacion->Clear();
    Simulacion.reset();
  }
  return NuevaSimulacion();
}

TSimulacion& TSimulator::NuevaSimulacion() {
  Simulacion = std::make_unique<TSimulacion>();
  Simulacion->SetSemilla(semilla_);
  Simulacion->SetSalto(salto_);
  // A memory limit is passed only when positive, and the load generator only while clearRun has
  // set it.
  if (limite_memoria_ > 0) Simulacion->SetLimiteMemoria(limite_memoria_);
  Simulacion->SetDialogo(dialogo_);
  if (generadorDeCarga_) Simulacion->SetGenerador(*generadorDeCarga_);
  return *Simulacion;
}

TSimulacion& TSimulator::sim() { return Simulacion ? *Simulacion : NuevaSimulacion(); }

// Compile errors return before clearSim, so a program that fails to compile leaves the existing
// engine object in place, with S_ERR and errorCompilacion_ set.
bool TSimulator::inicialize(const std::vector<std::string>& lineas) {
  if (!canInicialize()) return false;
  int32_t lineaActual = 0;
  try {
    GPSSCode = lineas;
    ErrorMsg.clear();
    WarningsMsg.clear();
    startPrograma_ = 0;
    controlPrograma_.clear();
    errorCompilacion_ = false;

    std::string fuente;
    for (const std::string& l : lineas) {
      fuente += l;
      fuente += "\r\n";
    }
    const TResultadoCompilacion c = CompilarPrograma(fuente);
    // Taken from the result before any later step can throw, so the catch below can name the line.
    lineaActual = c.lineaActual;
    startPrograma_ = c.start;
    controlPrograma_ = c.control;
    if (!c.warnings.empty()) WarningsMsg.push_back(c.warnings);
    if (!c.errores.empty()) ErrorMsg.push_back(c.errores);
    if (!ErrorMsg.empty()) {
      state = S_ERR;
      errorCompilacion_ = true;
      status = "Error en tiempo de compilación.";
      return false;
    }

    TSimulacion& s = clearSim();
    // The engine loads both the source lines and the compiled program, split into lines.
    if (s.Initialize(lineas, DividirLineas(c.programa), true)) {
      state = S_CLE;
      status = "Simulación inicializada";
      return true;
    }
    state = S_ERR;
    status = "Error en Inicialización.";
    ErrorMsg.push_back("Error al intentar iniciar la simulación.");
    // The loader's own reason, so that the user learns what failed.
    for (const std::string& l : s.GetMensajeError()) ErrorMsg.push_back(l);
    if (s.HayError() && !s.GetTipoError().empty()) ErrorMsg.push_back(s.GetTipoError());
    return false;
  } catch (...) {
    state = S_ERR;
    status = "Error en Inicialización.";
    try {
      ErrorMsg.push_back("Error en linea " + std::to_string(lineaActual) + " - > Error en inesperado del Simulador.");
    } catch (...) {
    }
    return false;
  }
}

void TSimulator::play(int32_t n) {
  if (!canPlay()) return;
  if (state == S_PSA) {
    step();
    return;
  }
  try {
    // pasos_ counts the steps of this run only; step and run add to it.
    pasos_ = 0;
    if (sim().Play(n)) {
      // Both clocks start together; HoraFin moves on only when Finalizar or stop ends the run.
      HoraIni = HoraFin = ahora_();
      state = S_SIM;
      status = "Simulando...";
      return;
    }
    // Play answers false without an error when there is nothing to run (a
    // termination count of 0, no transaction left): the run has simply ended.
    HoraIni = HoraFin = ahora_();
    // A request still pending is dropped, since there is no run left for it to act on.
    peticion_.store(kSinPedido, std::memory_order_relaxed);
    if (sim().Finalize()) {
      state = S_FIN;
      status = "Simulación finalizada. Duración: " + getStrSimTime();
      return;
    }
    state = S_ERR_EXE;
    ErrorMsg.push_back("Error de ejecución al iniciar la simulación.");
    for (const std::string& l : sim().GetMensajeError()) ErrorMsg.push_back(l);
    status = "Error de ejecución al iniciar.";
  } catch (...) {
    FalloDeEjecucion("Error de ejecución al iniciar la simulación.", false);
    status = "Error de ejecución al iniciar.";
  }
}

bool TSimulator::Finalizar() {
  // Always answers false, so step and run can return it directly to mean that no more steps
  // follow.
  peticion_.store(kSinPedido, std::memory_order_relaxed);
  if (sim().Finalize()) {
    HoraFin = ahora_();
    state = S_FIN;
    status = "Simulación finalizada. Duración: " + getStrSimTime();
    return false;
  }
  FalloDeEjecucion("", true);
  return false;
}

void TSimulator::FalloDeEjecucion(const std::string& texto, bool conLineasDelMotor) {
  state = S_ERR_EXE;
  status = "Error de ejecución.";
  try {
    if (!texto.empty()) ErrorMsg.push_back(texto);
    if (conLineasDelMotor && Simulacion)
      for (const std::string& l : Simulacion->GetMensajeError()) ErrorMsg.push_back(l);
  } catch (...) {
  }
}

bool TSimulator::AtenderPedido() {
  // exchange reads and clears the request in one operation, so each request is acted on once.
  const int pedido = peticion_.exchange(kSinPedido, std::memory_order_relaxed);
  if (pedido == kPedidoParar) {
    stop();
    return true;
  }
  // A pause asked of a run already paused is spent: this step goes on.
  return pedido == kPedidoPausa && pause();
}

bool TSimulator::step() {
  if (!canStep()) return false;
  // A plain load first, so the common case without a request does no exchange.
  if (peticion_.load(std::memory_order_relaxed) != kSinPedido && AtenderPedido()) return false;
  try {
    ++pasos_;
    if (sim().Step()) {
      // Most steps continue a run already in S_SIM: leave the texts alone.
      if (state != S_SIM) {
        state = S_SIM;
        status = "Simulando...";
      }
      return true;
    }
    // Step answering false means the engine has nothing left to run: the run is finalized.
    return Finalizar();
  } catch (...) {
    FalloDeEjecucion("Error inesperado del simulador.", false);
    return false;
  }
}

bool TSimulator::run(int64_t pasos) {
  // Work is split into slices so requests are checked between them; run(10000) does 4096, 4096 and
  // 1808 steps unless a slice ends early.
  constexpr int64_t kPasosPorTramo = 4096;
  while (pasos > 0) {
    if (!canStep()) return false;
    if (peticion_.load(std::memory_order_relaxed) != kSinPedido && AtenderPedido()) return false;
    const int64_t tramo = std::min(pasos, kPasosPorTramo);
    int64_t hechos = 0;
    try {
      // Correr receives the request flag and answers how many steps it actually did, which can be
      // fewer than asked.
      hechos = sim().Correr(tramo, &peticion_);
    } catch (...) {
      FalloDeEjecucion("Error inesperado del simulador.", false);
      return false;
    }
    pasos_ += hechos;
    if (hechos > 0 && state != S_SIM) {
      state = S_SIM;
      status = "Simulando...";
    }
    pasos -= hechos;
    if (hechos < tramo) {
      // A request ended the slice: it is carried out, or (a pause of a run
      // already paused) spent, and the run goes on.
      if (peticion_.load(std::memory_order_relaxed) == kSinPedido) return Finalizar();
      if (AtenderPedido()) return false;
    }
  }
  return true;
}

bool TSimulator::pause() {
  if (!canPause()) return false;
  state = S_PSA;
  status = "Simulación en pausa.";
  return true;
}

bool TSimulator::stop() {
  if (!canStop()) return false;
  // Cleared before finalizing, so no later step acts on a stale request.
  peticion_.store(kSinPedido, std::memory_order_relaxed);
  try {
    if (sim().Finalize()) {
      // The run time of a stopped run ends here too.
      HoraFin = ahora_();
      state = S_STO;
      status = "Simulación detenida.";
      return true;
    }
    FalloDeEjecucion("Error al detener al simulación", true);
  } catch (...) {
    FalloDeEjecucion("Error al detener al simulación", false);
  }
  status = "Error al detener al simulación";
  return false;
}

bool TSimulator::reset() {
  if (!canReset()) return false;
  try {
    TSimulacion& s = sim();
    s.Reset();
    // The engine reports a failed RESET through its error state rather than by throwing.
    if (s.HayError()) {
      // RESET found no transaction to take the time from.
      FalloDeEjecucion(s.GetTipoError(), false);
      return false;
    }
    state = S_RES;
    status = "Simulación reseteada.";
    return true;
  } catch (...) {
    FalloDeEjecucion("Error inesperado del simulador.", false);
    return false;
  }
}

bool TSimulator::clear() {
  if (!canClear()) return false;
  // The program text is kept, refresh drops the engine and messages and goes back to S_NEW, and
  // inicialize then reloads the same lines.
  const std::vector<std::string> lineas = GPSSCode;
  refresh();
  // A program that compiled before can still fail to load (a file the loader
  // needs): the failure then stays in S_ERR with its messages.
  if (!inicialize(lineas)) return false;
  state = S_CLE;
  status = "Simulación limpia.";
  return true;
}

TGeneradorRandom TSimulator::Sembrado(uint32_t semilla) const {
  // The generator starts from the seed and is advanced by salto_ before use.
  TGeneradorRandom g(semilla);
  g.Saltar(salto_);
  return g;
}

bool TSimulator::clearRun(std::optional<uint32_t> semilla) {
  if (!canClear()) return false;
  bool ok = false;
  try {
    // The load generator is either freshly seeded or taken from the current engine's Random, and
    // NuevaSimulacion hands it to the engine that clear creates.
    generadorDeCarga_ = semilla ? Sembrado(*semilla) : sim().Random();
    ok = clear();
  } catch (...) {
    FalloDeEjecucion("Error inesperado del simulador.", false);
  }
  // Reset on every path, so later clears or refreshes start without it.
  generadorDeCarga_.reset();
  return ok;
}

bool TSimulator::rmult(uint32_t semilla) {
  // The seed changes only on an existing engine in a playable state that is not paused.
  if (!Simulacion || !canPlay() || state == S_PSA) return false;
  Simulacion->Random() = Sembrado(semilla);
  return true;
}

bool TSimulator::refresh() {
  try {
    // If building the new engine throws, Simulacion is left null and sim() creates one on next
    // use.
    clearSim();
  } catch (...) {
    Simulacion.reset();
  }
  ErrorMsg.clear();
  WarningsMsg.clear();
  state = S_NEW;
  peticion_.store(kSinPedido, std::memory_order_relaxed);
  return true;
}

double TSimulator::getSimTime() const {
  // Only finished, stopped or failed runs have a measured time; other states answer 0.
  if (state != S_FIN && state != S_STO && state != S_ERR) return 0;
  return std::chrono::duration<double, std::milli>(HoraFin - HoraIni).count() / kMsPorDia;
}

std::string TSimulator::getStrSimTime() const {
  if (state != S_FIN && state != S_STO && state != S_ERR) return {};
  try {
    return FormatoHHNNSSZZZ(std::chrono::duration_cast<std::chrono::milliseconds>(HoraFin - HoraIni).count());
  } catch (...) {
    return {};
  }
}

// Without an engine these answer 0, 0 and -1.
int32_t TSimulator::getSTART() const { return Simulacion ? Simulacion->GetCantidadTerminacion() : 0; }
int64_t TSimulator::getAC1() const { return Simulacion ? Simulacion->getAC1() : 0; }
int32_t TSimulator::getlineaActual() const { return Simulacion ? Simulacion->getActualLine() : -1; }

std::string TSimulator::getTipoErrorExec() const {
  try {
    return Simulacion ? Simulacion->GetTipoError() : std::string();
  } catch (...) {
    return {};
  }
}

void TSimulator::FalloDeLectura(bool sinMemoria) {
  // A run whose listings or records could not be built completely is not a
  // success: the first such failure turns the state into a run-time error.
  if (state == S_ERR_EXE) return;
  std::string texto = "Error inesperado del simulador.";
  try {
    // The out-of-memory text comes from the message catalogue; if that lookup throws, the generic
    // text remains.
    if (sinMemoria) texto = getMSG("SIM_OUT_OF_MEMORY");
  } catch (...) {
  }
  FalloDeEjecucion(texto, false);
}

void TSimulator::Listado(void (TLecturaSimulacion::*listado)(std::vector<std::string>&) const,
                         std::vector<std::string>& out) {
  try {
    (TLecturaSimulacion(sim()).*listado)(out);
  } catch (const std::bad_alloc&) {
    // A listing that cannot be written leaves what it had appended.
    FalloDeLectura(true);
  } catch (...) {
    FalloDeLectura(false);
  }
}

void TSimulator::getReporteBase(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getReporteBase, out); }
void TSimulator::getStrReport(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::GenerarReporte2, out); }
void TSimulator::getFacilities(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getFacilities, out); }
void TSimulator::getQueues(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getQueues, out); }
void TSimulator::getStorages(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getStorages, out); }
void TSimulator::getTables(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getTables, out); }
void TSimulator::getQTables(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getQTables, out); }
void TSimulator::getuserChains(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getUserChains, out); }
void TSimulator::getTGroups(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getTGroups, out); }
void TSimulator::getNGroups(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getNGroups, out); }
void TSimulator::getLogicSwitshes(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getLogicSwitshes, out); }
void TSimulator::getSavevalues(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getSavevalues, out); }
void TSimulator::getMatrix(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getMatrix, out); }
void TSimulator::getCEC(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getCEC, out); }
void TSimulator::getFEC(std::vector<std::string>& out) { Listado(&TLecturaSimulacion::getFEC, out); }

template <typename R>
R TSimulator::Registros(R (TLecturaSimulacion::*builder)() const) {
  try {
    return (TLecturaSimulacion(sim()).*builder)();
  } catch (const std::bad_alloc&) {
    FalloDeLectura(true);
  } catch (...) {
    FalloDeLectura(false);
  }
  // Reached only after a failure: an empty vector, or a null pointer for getUltTransActiva.
  return R{};
}

TrTransactions TSimulator::getRecCEC() { return Registros(&TLecturaSimulacion::getRegCEC); }
TrTransactions TSimulator::getRecFEC() { return Registros(&TLecturaSimulacion::getRegFEC); }
std::unique_ptr<TrTransaction> TSimulator::getUltTransActiva() { return Registros(&TLecturaSimulacion::getUltTransActiva); }
std::vector<TrFacility> TSimulator::getRegFacilities() { return Registros(&TLecturaSimulacion::getRegFacilities); }
std::vector<TrBlock> TSimulator::getRegBlocks() { return Registros(&TLecturaSimulacion::getBlocks); }
std::vector<TrQueue> TSimulator::getRegQueues() { return Registros(&TLecturaSimulacion::getRegQueue); }
std::vector<TrStorage> TSimulator::getRegStorages() { return Registros(&TLecturaSimulacion::getRegStorages); }
std::vector<TrTable> TSimulator::getRegTables() { return Registros(&TLecturaSimulacion::getRegTables); }
std::vector<TrTable> TSimulator::getRegQTables() { return Registros(&TLecturaSimulacion::getRegQTables); }
std::vector<TrUserChain> TSimulator::getRegUserChains() { return Registros(&TLecturaSimulacion::getRegUserChains); }
std::vector<TrSaveValue> TSimulator::getRegSaveValues() { return Registros(&TLecturaSimulacion::getRegsavevalues); }

int64_t TSimulator::getTransaccionesVivas() const {
  int64_t n = 0;
  if (Simulacion)
    for (const TTransaccion* t = Simulacion->PrimeraViva(); t; t = t->siguiente) ++n;
  return n;
}

uint64_t TSimulator::getSorteos() const { return Simulacion ? Simulacion->Random().Sorteos() : 0; }

}  // namespace kavrel
