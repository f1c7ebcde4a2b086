#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_dialog.h"
#include "common/model_for_simulations.h"
#include "simulator/frontend/one_shot_timer.h"
#include "simulator/frontend/report_manager.h"
#include "simulator/frontend/sim_monitor.h"
#include "simulator/frontend/sim_sampler.h"
#include "simulator/frontend/simulator.h"
#include "simulator/frontend/time_converter_hhmmss.h"
#include "simulator/frontend/time_converter_ut.h"

namespace kavrel {

// Commands of the simulation controller. ORDER SIM COMMANDS: the enumerator
// indexes kSimCommands and the bits of the enabled set.
enum class TSimCommand : int {
  Play = 0,
  Step,
  Pause,
  Stop,
  Clear,
  Reset,
  Refresh,
  Report,
  Clock,
  ClockBack,
  ClockFoward,
  SaveReport
};
inline constexpr int kSimCommandCount = 12;

struct TSimCommandInfo {
  const char* action;
  const char* hint;
};
// ORDER SIM COMMANDS
inline constexpr TSimCommandInfo kSimCommands[kSimCommandCount] = {
    {"acPlay", "Play"},
    {"acStep", "Paso"},
    {"acPause", "Pausa"},
    {"acStop", "Stop"},
    {"acClear", "Clear"},
    {"acReset", "Reset"},
    {"acRefresh", "Actualizar"},
    {"acReport", "Etiquetas del reporte"},
    {"acClock", "Configurar unidad de tiempo"},
    {"acClock_back", "Retroceder el tiempo"},
    {"acClock_foward", "Volver al futuro"},
    {"acSaveReport", "Guardar Reporte"}};

// Pages of the controller. ORDER SIM PAGES: the enumerator indexes
// kSimPageCaptions and the controller's page texts.
enum class TSimPage : int {
  CodigoGPSS = 0,
  Reporte,
  ReporteBase,
  Log,
  Facilities,
  Queues,
  Storages,
  Tables,
  QTables,
  UserChains,
  TGroups,
  NGroups,
  LogicSwitshes,
  Savevalues,
  Matrix,
  CEC,
  FEC,
  Transacciones,
  Monitor
};
inline constexpr int kSimPageCount = 19;
// ORDER SIM PAGES
inline constexpr const char* kSimPageCaptions[kSimPageCount] = {
    "Codigo GPSS", "Reporte", "Reporte Base", "Log",           "Facilities", "Queues",     "Storages",
    "Tables",      "QTables", "User Chains",  "TGroups",       "NGroups",    "LogicSwitshes", "Savevalues",
    "Matrix",      "CEC",     "FEC",          "Transacciones", "Monitor"};

// How a saved report is written, chosen by the file's extension.
enum class TReportFormat { Text, Json, Csv };
TReportFormat ReportFormatOf(std::string_view path);

// How far a run has come, told between slices of a continuous run.
struct TSimProgress {
  int64_t clock = 0;        // absolute clock
  int32_t terminations = 0; // termination count still to go
  int64_t steps = 0;        // engine steps since the run was started
  int64_t live = 0;         // live transactions
};

// Where a continuous run pauses by itself besides its termination count:
// after so many engine steps, or once the clock reaches a time (in time
// units). A value below 0 (steps: 0 or below) sets no limit.
struct TRunLimit {
  int64_t steps = -1;
  int64_t clock = -1;
  bool limited() const { return steps > 0 || clock >= 0; }
};

// What a window shows of the controller. Every call comes on the thread that
// drives the controller, between engine steps.
class ISimControllerListener {
 public:
  virtual ~ISimControllerListener() = default;
  // The set of enabled commands changed.
  virtual void commandsChanged() {}
  // A slice of a continuous run ended and the run goes on.
  virtual void progress(const TSimProgress&) {}
  // Pages, clock, Start box or status were rewritten.
  virtual void shown() {}
};

// The console that runs one model's program on the system's own engine,
// without any window: it drives the simulator facade continuously, step by
// step or on a timer, takes report snapshots, keeps the pages' texts, the
// clock and the Start box, walks the snapshot history and paints the run
// onto the model (error lines, transactions and their chains, block
// counters). A window shows what it keeps and forwards the gestures.
//
// Protocol: every call comes from one thread; the owner of the timer calls
// onTimer when it expires. The one exception to "everything on one thread"
// in the simulation window is its experiment (TEjecucionDeExperimento in
// simulator/experiment/experiment_run.h): those replications run on worker
// threads, each with its own facade and engine, never this controller's, and
// their results reach the window on its own thread. A continuous run (Play without delay) advances in
// slices of at most the step budget, one per timer expiry, so that Pause,
// Stop and any other command reach it between two slices.
class TSimController final : public ISimulatorControler {
 public:
  TSimController(IOneShotTimer& timer, IMessageDialog& dialog);
  ~TSimController() override;
  TSimController(const TSimController&) = delete;
  TSimController& operator=(const TSimController&) = delete;

  // Keeps the model and loads its program (Refresh).
  void mostrar(IModelForSimulations& model);
  // Stops a run and lets go of the model: the model may go before the
  // controller does.
  void release();
  void setListener(ISimControllerListener* l) { listener_ = l; }
  // Engine steps per slice of a continuous run.
  void setStepBudget(int64_t steps) { stepBudget_ = steps > 0 ? steps : 1; }
  // Delay of the timed mode, 0 to 50 ms; 0 stops the timer and pauses.
  void setDelay(int milliseconds);
  int getDelay() const { return delay_; }
  // Whether transactions are painted on the model (the command line paints
  // only errors and counters).
  void setPaintTransactions(bool on) { paintTransactions_ = on; }
  // Whether the end of each run takes the snapshot of the state reached (the
  // report, the pages, the marks and counters of the model). A caller that
  // shows none of them (the command line's run without any output) turns it
  // off: a run's end then costs nothing that grows with its transactions.
  void setSnapshots(bool on) { snapshots_ = on; }

  // --- commands --------------------------------------------------------------
  // Compiles and loads the program page when the facade can initialise;
  // errors end it as they end a run command. Answers whether it is loaded.
  // Play and Step compile by themselves: this is for a caller that needs the
  // program's own START count before it runs.
  bool compile();
  void acPlay();
  // Play without delay that also pauses at the limit; Play goes on from there.
  void acPlayLimited(TRunLimit limit);
  void acStep();
  void acPause();
  void acStop();
  void acClear();
  void acReset();
  void acRefresh();
  void acReport();
  void acClock_back();
  void acClock_foward();
  // The snapshot in view into `path`, in the format its extension names (the
  // full report as text unless .json or .csv); false (with the reason in
  // `error`) without a snapshot or when it cannot be written.
  bool acSaveReport(const std::string& path, std::string& error);
  // Time units (false) or seconds as hh:mm:ss (true, the initial choice).
  void setHHMMSS(bool on);
  bool isHHMMSS() const { return hhmmss_; }
  void onTimer();
  // The seed of the random generator of every later compile (a program's own
  // RMULT still wins); false, and the seed kept, unless a whole number > 0.
  bool setSeedText(const std::string& text);
  uint32_t getSeed() const { return sim_.getSemilla(); }

  bool isEnabled(TSimCommand c) const { return (enabled_ >> static_cast<int>(c)) & 1u; }
  bool isRunning() const { return running_; }
  bool simResultVisible() const { return SimResultVisible_; }

  // --- the Start box and the clock -------------------------------------------
  void setStartText(const std::string& text) { startText_ = text; }
  const std::string& getStartText() const { return startText_; }
  // Whether the value shown differs from the one it replaced (a yellow box).
  bool startChanged() const { return startChanged_; }
  const std::string& getClockText() const { return clockText_; }
  bool clockChanged() const { return clockChanged_; }

  // --- pages and status ------------------------------------------------------
  const std::vector<std::string>& page(TSimPage p) const { return pages_[static_cast<size_t>(p)]; }
  bool pageVisible(TSimPage p) const;
  TSimPage activePage() const { return activePage_; }
  void setActivePage(TSimPage p) { activePage_ = p; }
  const std::string& getStatus() const { return status_; }
  // "Memoria utilizada: " and the process's resident memory.
  const std::string& getMemoryText() const { return memoryText_; }

  // --- what the last command ended with --------------------------------------
  // The facade's state when the command's errors were taken, before the
  // facade was refreshed for the next command.
  int32_t getEndState() const { return endState_; }
  bool endedInCompileError() const { return endCompileError_; }
  // The facade's errors; after a run-time error the report page adds the
  // entry "ERROR!!" + the engine's text + the active transaction.
  const std::vector<std::string>& getErrors() const { return errors_; }
  const std::vector<std::string>& getWarnings() const { return warnings_; }
  // The engine's run-time error text and the line it stopped at.
  const std::string& getRunErrorText() const { return runErrorText_; }
  int32_t getRunErrorLine() const { return runErrorLine_; }

  // --- marks -----------------------------------------------------------------
  void MarkTransactions() override;
  void addLocateTransaction(int32_t n) override;
  void rmvLocateTransaction(int32_t n) override;
  void locateInModel(int32_t line) override;
  std::string getLocationByLine(int32_t line) const override;
  // The lines the model's modules `modules` (by id, those selected on the
  // diagram) wrote; none without a model.
  std::vector<int32_t> getSelectedlines(const std::vector<int>& modules) const;
  bool isLocated(int32_t n) const;
  // "T. Nº n [pr] (wakeup)" of a record; empty for none.
  std::string TranToStr(const TrTransaction* t) const;

  // --- monitors --------------------------------------------------------------
  // The monitor panel, following the snapshot in view.
  TSimMonitorPanel& monitor() { return monitor_; }
  // Names of the entities of a class in the snapshot in view (the entity box).
  std::vector<std::string> entityNames(TSimEntity entity) const;

  // Queue contents and utilisations over simulated time since the program
  // was loaded, sampled between the engine's runs while sampling is on (a
  // window's charts; off by default, as the command line needs none).
  void setSampling(bool on) { sampling_ = on; }
  const TSimSampler& sampler() const { return sampler_; }

  TSimulator& simulator() { return sim_; }
  TReportManager& reports() { return reports_; }
  const TTimeConverter& converter() const;

 private:
  bool Load();
  void Sample();
  void doStep();
  void StartRun(TRunLimit limit);
  void Slice();
  bool LimitedSlice();
  void EndRun();
  void Conclude();
  // Marks the errors on the model; answers the report page's run-time entry.
  std::string ReportErrorsToModel();
  void ShowReport();
  void ShowClock();
  void SetStart(int32_t value);
  bool ReadStart(int32_t& value);
  void ClearListings();
  void ShowMemory();
  void Status();
  void ActivateButons();
  void Shown();
  void Message(const std::string& text, DialogKind kind);

  IOneShotTimer& timer_;
  IMessageDialog& dialog_;
  ISimControllerListener* listener_ = nullptr;
  IModelForSimulations* model_ = nullptr;

  TSimulator sim_;
  std::vector<std::string> log_;
  TReportManager reports_{&sim_, &log_};
  TTimeConverterUT ut_;
  TTimeConverterHHMMSS hms_;
  bool hhmmss_ = true;

  std::array<std::vector<std::string>, kSimPageCount> pages_;
  TSimPage activePage_ = TSimPage::CodigoGPSS;
  std::string status_;
  std::string memoryText_;
  std::string startText_ = "1";
  bool startChanged_ = false;
  int32_t start_ = 0;
  int64_t AC1_ = 0;
  std::string clockText_;
  bool clockChanged_ = false;

  int delay_ = 0;
  TRunLimit limit_;
  int64_t stepBudget_ = 100000;
  bool FlagStop_ = false;
  bool byStep_ = false;
  bool running_ = false;
  bool updated_ = false;
  bool SimResultVisible_ = true;
  bool paintTransactions_ = true;
  bool snapshots_ = true;
  uint32_t enabled_ = 0;
  std::vector<bool> LocateTransactions;
  TSimSampler sampler_;
  bool sampling_ = false;

  int32_t endState_ = S_NEW;
  bool endCompileError_ = false;
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
  std::string runErrorText_;
  int32_t runErrorLine_ = -1;

  // Last: its monitors leave the report manager before the manager goes.
  TSimMonitorPanel monitor_{reports_, *this, dialog_};
};

// "Memoria utilizada: " followed by the bytes with two decimals and " bytes",
// or divided by 1024 while above 1024 with " Kb", " Mb" or " Gb".
std::string MemoryText(double bytes);

}  // namespace kavrel
