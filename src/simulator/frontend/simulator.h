#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_dialog.h"
#include "simulator/compiler/editor.h"
#include "simulator/engine/kernel/generador_random.h"
#include "simulator/engine/read/registros.h"

namespace kavrel {

class TSimulacion;  // the engine, reached only through this facade
class TLecturaSimulacion;

// The compiler that TSimulator runs, for a user interface that only
// compiles; never throws (a failure of the compiler itself comes back as
// falloInesperado with one error line).
TResultadoCompilacion CompilarPrograma(std::string_view fuente);

// States of TSimulator.
inline constexpr int32_t S_NEW = 0;      // nothing compiled yet, or the program changed
inline constexpr int32_t S_CLE = 1;      // compiled and loaded, ready to run
inline constexpr int32_t S_SIM = 2;      // running
inline constexpr int32_t S_FIN = 3;      // run finished by the engine
inline constexpr int32_t S_STO = 4;      // run stopped by the user
inline constexpr int32_t S_RES = 5;      // statistics reset after a finished or stopped run
inline constexpr int32_t S_ERR = 6;      // compilation or loading failed
inline constexpr int32_t S_ERR_EXE = 7;  // run failed
inline constexpr int32_t S_PSA = 8;      // run paused

// The one object through which a user interface runs a GPSS program on the
// engine: it compiles, loads and drives the run through a small state machine
// and keeps the compile and run messages, a status text and the run's
// wall-clock times.
//
// Calling protocol: inicialize (only in S_NEW), then play(n) when no error was
// recorded, then step while it answers true; pause/stop between steps. Every
// command first tests its predicate and does nothing when it is false. No
// exception ever leaves this class: every failure becomes a state, a status
// text and entries in the error list.
class TSimulator {
 public:
  using Reloj = std::chrono::system_clock;

  TSimulator();
  ~TSimulator();
  TSimulator(const TSimulator&) = delete;
  TSimulator& operator=(const TSimulator&) = delete;

  // Settings applied to every engine this facade creates: the seed of the
  // random generator (a program's RMULT before its first START overrides it)
  // and the dialog of MSGBOX and failed assertions (not owned; may be null).
  void setSemilla(uint32_t semilla) { semilla_ = semilla; }
  uint32_t getSemilla() const { return semilla_; }
  // Starts the generator that many draws after the seed (or RMULT), so that
  // replications of one program get disjoint streams; 0 by default.
  void setSalto(uint64_t sorteos) { salto_ = sorteos; }
  // Ceiling on each run's memory, in bytes (TSimulacion::SetLimiteMemoria);
  // 0, the default, leaves the engine's own.
  void setLimiteMemoria(int64_t bytes) { limite_memoria_ = bytes; }
  void setDialogo(IMessageDialog* dialogo) { dialogo_ = dialogo; }

  // --- predicates ----------------------------------------------------------
  bool canInicialize() const { return state == S_NEW; }
  bool canPlay() const;
  bool canStep() const { return state == S_SIM || state == S_PSA; }
  bool canPause() const { return state == S_SIM; }
  bool canStop() const { return state == S_SIM || state == S_PSA; }
  bool canReset() const { return state == S_STO || state == S_FIN; }
  bool canClear() const { return state == S_RES || state == S_STO || state == S_FIN; }

  // --- commands ------------------------------------------------------------
  bool inicialize(const std::vector<std::string>& lineas);
  void play(int32_t n);
  bool step();
  // Up to `pasos` steps as step() would take them, in the engine's own loop:
  // answers what the last of those step() calls would have. Stop and pause
  // requests are honoured at the next step.
  bool run(int64_t pasos);
  bool pause();
  bool stop();
  bool reset();
  bool clear();
  bool refresh();
  // CLEAR and RMULT as a program's run control writes them, refused where
  // clear is (CLEAR) or while a run goes on (RMULT). CLEAR clears everything
  // but the random generator: the program reloads drawing on from where this
  // run was, or from `semilla` (an RMULT between the CLEAR and the next
  // START, which the first arrivals of the reload then draw from). RMULT
  // seeds the generator of the engine now. A seed is followed by this
  // facade's skip (setSalto), as the seed of a load is.
  bool clearRun(std::optional<uint32_t> semilla);
  bool rmult(uint32_t semilla);

  // Requests that reach a run from outside the loop that steps it (a Stop or
  // Pause button, a signal handler). Each only stores into a lock-free atomic,
  // so it may be called from a signal handler or another thread. The next
  // step honours it before running the engine and answers false: a stop ends
  // the run as stop() does (S_STO), a pause as pause() does (S_PSA). A pending
  // request is dropped when the run ends by itself, by stop() or by refresh().
  void requestStop() noexcept { peticion_.store(kPedidoParar, std::memory_order_relaxed); }
  void requestPause() noexcept {
    int nada = kSinPedido;
    peticion_.compare_exchange_strong(nada, kPedidoPausa, std::memory_order_relaxed);
  }

  // --- queries -------------------------------------------------------------
  int32_t getState() const { return state; }
  const std::string& getStatus() const { return status; }
  bool isFinalized() const { return state == S_FIN; }
  const std::vector<std::string>& getErrorMsgs() const { return ErrorMsg; }
  const std::vector<std::string>& getWarings() const { return WarningsMsg; }
  bool hasErrors() const { return !ErrorMsg.empty(); }
  // Whether the last inicialize failed in the compiler (not in the loader).
  bool hasCompileErrors() const { return errorCompilacion_; }
  bool hasWarnings() const { return !WarningsMsg.empty(); }
  const std::vector<std::string>& getGPSSCode() const { return GPSSCode; }
  // The count of the program's last START statement (0 without one) as the
  // last compilation found it; play takes its count from the caller, and a
  // command line may default to this one.
  int32_t getStartPrograma() const { return startPrograma_; }
  // The program's run control (START, RESET, CLEAR, RMULT in source order) as
  // the last compilation found it; for a caller that runs the program as it
  // is written.
  const std::vector<TControl>& getControlPrograma() const { return controlPrograma_; }
  // Run time in days (0 outside S_FIN, S_STO and S_ERR) and as "hh:nn:ss.zzz".
  double getSimTime() const;
  std::string getStrSimTime() const;
  int32_t getSTART() const;
  int64_t getAC1() const;
  int32_t getlineaActual() const;
  // Engine steps taken since the run was started by play.
  int64_t getPasos() const { return pasos_; }
  // Transactions alive in the engine now.
  int64_t getTransaccionesVivas() const;
  // Random numbers drawn since the engine was loaded.
  uint64_t getSorteos() const;
  std::string getTipoErrorExec() const;

  // --- engine listings, each appended to `out` -------------------------------
  void getReporteBase(std::vector<std::string>& out);
  void getStrReport(std::vector<std::string>& out);
  void getFacilities(std::vector<std::string>& out);
  void getQueues(std::vector<std::string>& out);
  void getStorages(std::vector<std::string>& out);
  void getTables(std::vector<std::string>& out);
  void getQTables(std::vector<std::string>& out);
  void getuserChains(std::vector<std::string>& out);
  void getTGroups(std::vector<std::string>& out);
  void getNGroups(std::vector<std::string>& out);
  void getLogicSwitshes(std::vector<std::string>& out);
  void getSavevalues(std::vector<std::string>& out);
  void getMatrix(std::vector<std::string>& out);
  void getCEC(std::vector<std::string>& out);
  void getFEC(std::vector<std::string>& out);

  // --- engine records (new collections the caller owns) ---------------------
  // A listing or record set that cannot be built (memory ran out) comes back
  // partial or empty and the state becomes S_ERR_EXE with the reason in the
  // error list, so that no caller reports a success after losing records.
  TrTransactions getRecCEC();
  TrTransactions getRecFEC();
  std::unique_ptr<TrTransaction> getUltTransActiva();
  std::vector<TrFacility> getRegFacilities();
  std::vector<TrBlock> getRegBlocks();
  std::vector<TrQueue> getRegQueues();
  std::vector<TrStorage> getRegStorages();
  std::vector<TrTable> getRegTables();
  std::vector<TrTable> getRegQTables();
  std::vector<TrUserChain> getRegUserChains();
  std::vector<TrSaveValue> getRegSaveValues();

  // Overrides "now" (tests): the clock read for HoraIni and HoraFin.
  void setReloj(Reloj::time_point (*ahora)()) { ahora_ = ahora; }

 private:
  TSimulacion& clearSim();  // a fresh engine with this facade's settings
  TSimulacion& sim();
  // The read side over the current engine, with one exception boundary.
  void Listado(void (TLecturaSimulacion::*listado)(std::vector<std::string>&) const, std::vector<std::string>& out);
  template <typename R>
  R Registros(R (TLecturaSimulacion::*builder)() const);
  void FalloDeEjecucion(const std::string& texto, bool conLineasDelMotor);
  void FalloDeLectura(bool sinMemoria);  // a listing or record builder failed
  bool Finalizar();  // Finalize after the last step: S_FIN or S_ERR_EXE
  bool AtenderPedido();  // a pending request, taken by step

  // A stop outranks a pause; the run loop reads this once per step, which
  // costs one plain load.
  static constexpr int kSinPedido = 0, kPedidoPausa = 1, kPedidoParar = 2;
  static_assert(std::atomic<int>::is_always_lock_free);
  static_assert(kSinPedido == 0, "the engine's loop takes any non-zero request as one");
  std::atomic<int> peticion_{kSinPedido};

  std::unique_ptr<TSimulacion> Simulacion;
  int32_t state = S_NEW;
  std::string status;
  std::vector<std::string> GPSSCode;
  std::vector<std::string> ErrorMsg;
  std::vector<std::string> WarningsMsg;
  Reloj::time_point HoraIni{};
  Reloj::time_point HoraFin{};

  int32_t startPrograma_ = 0;
  std::vector<TControl> controlPrograma_;
  // Set by clearRun for the engines it makes: the generator they load with.
  std::optional<TGeneradorRandom> generadorDeCarga_;
  TGeneradorRandom Sembrado(uint32_t semilla) const;  // a seed, then the skip
  int64_t pasos_ = 0;
  bool errorCompilacion_ = false;
  uint32_t semilla_ = 1;
  uint64_t salto_ = 0;
  int64_t limite_memoria_ = 0;
  TSimulacion& NuevaSimulacion();  // a fresh engine with the settings above
  IMessageDialog* dialogo_ = nullptr;
  Reloj::time_point (*ahora_)() = &Reloj::now;
};

}  // namespace kavrel
