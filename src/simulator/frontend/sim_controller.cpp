/*
 * Drives a simulator facade for a front end. Commands go to the facade, and a one-shot timer paces
 * continuous runs slice by slice and delayed steps. Each run command ends in Conclude, which
 * snapshots the reached state into the report manager and fills the listing pages. What is shown
 * is kept in fields: pages, clock and start text, status, memory and the enabled command bits. The
 * listener rereads them on shown, progress and commandsChanged. Marks on the model come from the
 * snapshot in view (transactions and block counts) or from the last run's compile or run errors.
 */
#include "simulator/frontend/sim_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include <unistd.h>

#include "common/atomic_file.h"
#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "simulator/frontend/error_line.h"
#include "simulator/frontend/report_csv.h"
#include "simulator/frontend/report_fields.h"
#include "simulator/frontend/report_json.h"

namespace kavrel {

namespace {

// The listing pages a snapshot fills, with the copy that fills each.
// ORDER SIM PAGES (a subset, in page order).
struct TListing {
  TSimPage page;
  // The TReport method that copies that page's lines into a vector.
  void (TReport::*copy)(std::vector<std::string>&) const;
};
// ShowReport walks this table in order; a page not listed here is not filled from the snapshot by
// it.
constexpr TListing kListings[] = {
    {TSimPage::Reporte, &TReport::getStrReport},
    {TSimPage::ReporteBase, &TReport::getReporteBase},
    {TSimPage::Facilities, &TReport::getStrFacilities},
    {TSimPage::Queues, &TReport::getStrQueues},
    {TSimPage::Storages, &TReport::getStrStorages},
    {TSimPage::Tables, &TReport::getStrTables},
    {TSimPage::QTables, &TReport::getStrQTables},
    {TSimPage::UserChains, &TReport::getStrUserChains},
    {TSimPage::TGroups, &TReport::getStrTGroups},
    {TSimPage::NGroups, &TReport::getStrNGroups},
    {TSimPage::LogicSwitshes, &TReport::getStrLogicSwitshes},
    {TSimPage::Savevalues, &TReport::getStrSavevalues},
    {TSimPage::Matrix, &TReport::getStrMatrix},
    {TSimPage::CEC, &TReport::getStrCEC},
    {TSimPage::FEC, &TReport::getStrFEC}};

// Snapshot states of the flat list that the marks read.
constexpr int32_t kEnCadena = 4;
// A transaction in this state is marked at its NEXT_line as not yet entered, not at its
// CURRENT_line.
constexpr int32_t kLlegadaFutura = 6;

constexpr const char* kStartCero = "El Start debe ser mayor a cero.";

// The facade's states by value, as an exported report names them.
constexpr const char* kStateNames[] = {"S_NEW", "S_CLE", "S_SIM", "S_FIN", "S_STO",
                                       "S_RES", "S_ERR", "S_ERR_EXE", "S_PSA"};
// acSaveReport indexes this table with endState_, so it must name every state up to S_PSA; the
// assert stops the build when the counts differ.
static_assert(std::size(kStateNames) == S_PSA + 1);

// Resident memory of this process in bytes; 0 when it cannot be read.
double ResidentMemory() {
  // statm gives sizes in pages: the total first, then the resident count.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long total = 0, resident = 0;
  const int leidos = std::fscanf(f, "%lu %lu", &total, &resident);
  std::fclose(f);
  const long pagina = sysconf(_SC_PAGESIZE);
  // Resident pages times the page size, so 2000 pages of 4096 bytes give 8192000. A short read or
  // a bad page size gives 0.
  return leidos == 2 && pagina > 0 ? static_cast<double>(resident) * static_cast<double>(pagina) : 0;
}

// The names of the snapshot's records of one class, in the snapshot's order.
std::vector<std::string> Nombres(const TReport& r, std::string_view tipo) {
  std::vector<std::string> nombres;
  ParaCadaClaseDeRegistro([&](const auto& clase) {
    // tipo is matched against the class prefix, such as "FACILITY"; an unknown tipo leaves the
    // list empty.
    if (tipo != clase.tipo) return;
    for (const auto& x : (r.*clase.registros)()) nombres.push_back(ComoTexto(clase.nombre(x)));
  });
  return nombres;
}

}  // namespace

std::string MemoryText(double bytes) {
  static const char* const kUnidades[] = {" bytes", " Kb", " Mb", " Gb"};
  size_t u = 0;
  // Divides by 1024 while the value is above 1024 and a larger unit remains: 3000000 bytes become
  // 2929.69 Kb and then 2.86 Mb. Exactly 1024 stays "1024.00 bytes", and Gb is the last unit
  // however large the value.
  while (bytes > 1024 && u + 1 < std::size(kUnidades)) {
    bytes /= 1024;
    ++u;
  }
  return fmt::format("Memoria utilizada: {:.2f}{}", bytes, kUnidades[u]);
}

// Wires the dialog into the facade, gives the manager the converter for the current clock mode and
// computes the first command bits.
TSimController::TSimController(IOneShotTimer& timer, IMessageDialog& dialog) : timer_(timer), dialog_(dialog) {
  sim_.setDialogo(&dialog_);
  reports_.setConversor(&converter());
  ActivateButons();
}

TSimController::~TSimController() { timer_.stop(); }

const TTimeConverter& TSimController::converter() const {
  // hhmmss_ chooses between the hours-minutes-seconds converter and plain units.
  if (hhmmss_) return hms_;
  return ut_;
}

void TSimController::Message(const std::string& text, DialogKind kind) {
  const char* caption = kind == DialogKind::Error ? "DLG_ERROR" : "DLG_WARNING";
  // Only the OK button is offered; the caption is the catalogue message for DLG_ERROR or
  // DLG_WARNING.
  dialog_.showGDlg(getMSG(caption), text, kind, buttonBit(DialogButton::OK), DialogButton::OK);
}

void TSimController::Shown() {
  if (listener_) listener_->shown();
}

// Attaching a model reloads its code lines through acRefresh before the memory text and the view
// are updated.
void TSimController::mostrar(IModelForSimulations& model) {
  model_ = &model;
  acRefresh();
  ShowMemory();
  Shown();
}

// --- commands ----------------------------------------------------------------

// Empty, unreadable and non-positive counts get the same answer: the box
// asks for a count greater than zero.
bool TSimController::ReadStart(int32_t& value) {
  const std::optional<int32_t> n = parseWholeInt(trim(startText_));
  if (!n || *n <= 0) {
    Message(kStartCero, DialogKind::Warning);
    return false;
  }
  // value is written only on success; a rejected box leaves it unchanged.
  value = *n;
  return true;
}

bool TSimController::compile() {
  if (running_) return false;
  // A failed Load still goes through Conclude, so its errors reach the pages and the model. On
  // success the answer says whether the facade left S_NEW.
  if (!Load()) {
    Conclude();
    Status();
    ActivateButons();
    Shown();
    return false;
  }
  Status();
  ActivateButons();
  return sim_.getState() != S_NEW;
}

void TSimController::acPlay() {
  if (!isEnabled(TSimCommand::Play) || running_) return;
  byStep_ = false;
  // With a delay the run becomes a chain of timed single steps through doStep, which byStep_ false
  // lets re-arm the timer. Without a delay it is a continuous run in slices.
  if (delay_ != 0) {
    doStep();
    return;
  }
  StartRun({});
}

void TSimController::acPlayLimited(TRunLimit limit) {
  if (!isEnabled(TSimCommand::Play) || running_) return;
  // A limit needs positive steps or a non-negative clock; steps 0 with clock -1 does nothing.
  if (limit.steps <= 0 && limit.clock < 0) return;
  byStep_ = false;
  StartRun(limit);
}

bool TSimController::setSeedText(const std::string& text) {
  const std::optional<int32_t> n = parseWholeInt(trim(text));
  // Only positive whole numbers become seeds; anything else leaves the facade's seed as it was.
  if (!n || *n <= 0) return false;
  sim_.setSemilla(static_cast<uint32_t>(*n));
  return true;
}

void TSimController::StartRun(TRunLimit limit) {
  // The Start box is read before anything is compiled, so a bad count stops the command at once.
  if (!ReadStart(start_)) return;
  Load();
  if (!sim_.hasErrors()) sim_.play(start_);
  // A run with errors or with nothing to step ends at once through EndRun, without arming the
  // timer.
  if (sim_.hasErrors() || !sim_.canStep()) {
    EndRun();
    return;
  }
  // The starting state is sampled before the first slice.
  Sample();
  FlagStop_ = false;
  running_ = true;
  limit_ = limit;
  Status();
  ActivateButons();
  // A zero interval asks for the first slice as soon as the timer fires; onTimer then calls Slice.
  timer_.start(0);
}

// Compiles and loads the program page when the facade can initialise; a new
// program starts the samples over.
bool TSimController::Load() {
  // When canInicialize is false nothing is compiled, the samples are kept and the answer is true.
  if (!sim_.canInicialize()) return true;
  sampler_.clear();
  return sim_.inicialize(page(TSimPage::CodigoGPSS));
}

void TSimController::Sample() {
  if (sampling_) sampler_.sample(sim_);
}

// A slice of a run with a limit: steps are counted exactly, and with a clock
// limit the clock is read after every step, so the run pauses on the first
// step that brings the clock to the limit or past it. Answers as run() does;
// false also when the limit paused the run.
bool TSimController::LimitedSlice() {
  int64_t budget = stepBudget_;
  // The slice is capped by stepBudget_ and by the steps left: with a budget of 1000 and 300 steps
  // left it runs 300, limit_.steps reaches 0 and the run pauses.
  if (limit_.steps > 0) budget = std::min(budget, limit_.steps);
  const int64_t antes = sim_.getPasos();
  bool sigue = true;
  // Without a clock limit the whole budget goes in one run call. With one, steps go one at a time
  // and the loop stops once getAC1 reaches the limit.
  if (limit_.clock < 0) {
    sigue = sim_.run(budget);
  } else {
    for (int64_t i = 0; i < budget && sigue && sim_.getAC1() < limit_.clock; ++i) sigue = sim_.run(1);
  }
  // Steps are counted from getPasos, so a run that stops early subtracts only the steps it took.
  if (limit_.steps > 0) limit_.steps -= sim_.getPasos() - antes;
  const bool alcanzado = limit_.steps == 0 || (limit_.clock >= 0 && sim_.getAC1() >= limit_.clock);
  // Only a run that is still going gets paused; a false answer from the engine is returned
  // unchanged.
  if (sigue && alcanzado) {
    sim_.pause();
    return false;
  }
  return sigue;
}

void TSimController::onTimer() {
  // Stopping first means the timer fires again only when Slice or doStep re-arm it.
  timer_.stop();
  if (running_) Slice();
  else doStep();
}

// One slice of a continuous run: the listener hears of it only between
// slices, and may pause or stop the run from there. The slice runs the
// engine in the sampler's steps and samples between them.
void TSimController::Slice() {
  bool sigue = true;
  if (limit_.limited()) {
    sigue = LimitedSlice();
    if (sigue) Sample();
  } else {
    for (int64_t resto = stepBudget_; sigue && resto > 0;) {
      // Each chunk ends at the next sample point: a budget of 1000 with stepsToNext 250 runs 250
      // steps, samples, then asks again.
      const int64_t tramo = sampling_ ? std::min(resto, sampler_.stepsToNext()) : resto;
      sigue = sim_.run(tramo);
      resto -= tramo;
      if (sigue) Sample();
    }
  }
  // The listener hears of progress only while the run goes on. The second check catches a pause or
  // stop issued from inside progress.
  if (sigue && !FlagStop_) {
    if (listener_)
      listener_->progress({sim_.getAC1(), sim_.getSTART(), sim_.getPasos(), sim_.getTransaccionesVivas()});
    if (running_ && !FlagStop_) {
      timer_.start(0);
      return;
    }
  }
  // If acPause or acStop already ended the run, running_ is false and EndRun is not repeated.
  if (running_) EndRun();
}

void TSimController::EndRun() {
  running_ = false;
  timer_.stop();
  Conclude();
  // A view still on the code page moves to the report once the run ends.
  if (activePage_ == TSimPage::CodigoGPSS) activePage_ = TSimPage::Reporte;
  ShowMemory();
  Status();
  ActivateButons();
  Shown();
}

void TSimController::doStep() {
  // A run about to start needs its count before anything is compiled.
  if ((sim_.canInicialize() || sim_.canPlay()) && !ReadStart(start_)) {
    timer_.stop();
    return;
  }
  Load();
  if (!sim_.hasErrors()) {
    // The first step plays the program with the Start count; later ones step the engine once.
    if (sim_.canPlay()) {
      sim_.play(start_);
    } else if (sim_.canStep()) {
      sim_.step();
    }
  }
  Conclude();
  // Errors end a delayed chain. Otherwise a delayed play re-arms the timer for the next step,
  // while acStep, through byStep_, takes only one.
  if (!errors_.empty()) timer_.stop();
  else if (delay_ != 0 && sim_.canStep() && !byStep_) timer_.start(delay_);
  ShowMemory();
  Status();
  ActivateButons();
  Shown();
}

// What every run command ends with: the pages emptied, then either the
// errors (marked on the model, the facade refreshed so that the next command
// compiles again) or the snapshot of the state reached. A run that failed
// still leaves the snapshot of the state it reached (unless snapshots are
// off), and warnings do not discard the run: they are shown before the
// report.
void TSimController::Conclude() {
  ClearListings();
  endState_ = sim_.getState();
  // Compile errors count only when the facade ended in S_ERR.
  endCompileError_ = sim_.hasCompileErrors() && endState_ == S_ERR;
  errors_ = sim_.getErrorMsgs();
  warnings_ = sim_.getWarings();
  runErrorText_.clear();
  runErrorLine_ = -1;
  // An S_ERR state takes no sample and no snapshot.
  if (endState_ != S_ERR) Sample();
  if (endState_ != S_ERR && snapshots_) {
    reports_.saveReport();
    ShowReport();
  }
  const bool fallo = sim_.hasErrors() || endState_ == S_ERR || endState_ == S_ERR_EXE;
  // A run without failure clears the model's earlier error lists.
  if (!fallo && model_) model_->simulationErrors({}, {});
  // With neither failure nor warning, the report page stays as ShowReport filled it.
  if (!fallo && !sim_.hasWarnings()) return;
  std::string entrada;
  if (fallo) entrada = ReportErrorsToModel();
  // The warnings go before the report, the errors after it.
  std::vector<std::string>& reporte = pages_[static_cast<size_t>(TSimPage::Reporte)];
  std::vector<std::string> avisos;
  const auto agregar = [](std::vector<std::string>& a, const std::string& texto) {
    for (std::string& l : DividirLineas(texto)) a.push_back(std::move(l));
  };
  for (const std::string& w : warnings_) agregar(avisos, w);
  // The warning lines are inserted at the top in one call, so they keep their order.
  reporte.insert(reporte.begin(), avisos.begin(), avisos.end());
  for (const std::string& e : errors_) agregar(reporte, e);
  // entrada is empty for compile errors, so only a run error adds the ERROR!! entry and its
  // transaction.
  agregar(reporte, entrada);
  if (fallo) sim_.refresh();
}

std::string TSimController::ReportErrorsToModel() {
  if (endState_ == S_ERR) {
    if (!model_) return {};
    std::vector<TCodeLineMessage> compile;
    // Each compile error entry is split into lines, and every non-blank line becomes one entry for
    // the model.
    for (const std::string& entry : errors_)
      for (const std::string& l : DividirLineas(entry)) {
        if (trim(l).empty()) continue;
        if (l.find("Error en linea") == std::string::npos) {
          compile.push_back({-1, trim(l)});  // a failure that names no line
          continue;
        }
        // Only a line that names its number marks a module.
        const std::optional<TCompileErrorLine> e = CompileErrorLine(l);
        // A line that CompileErrorLine cannot read keeps line -1 and its trimmed text, and marks
        // no module.
        compile.push_back({e ? e->line : -1, e ? e->message : trim(l)});
        if (e) model_->markOnCodeLine(compile.back().line, compile.back().text, markValue(TMarkKind::CompileError));
      }
    model_->highlightModel();
    model_->simulationErrors(compile, {});
    // Compile errors add nothing to the report page.
    return {};
  }
  runErrorText_ = sim_.getTipoErrorExec();
  runErrorLine_ = sim_.getlineaActual();
  // The active transaction is held only for this call; TranToStr gives empty text when there is
  // none.
  const std::unique_ptr<TrTransaction> activa = sim_.getUltTransActiva();
  if (model_) {
    // The module keeps the engine's own words; the report page carries the
    // transaction that met the error.
    model_->markOnCodeLine(runErrorLine_, runErrorText_, markValue(TMarkKind::RunError));
    model_->highlightModel();
    model_->simulationErrors({}, {{runErrorLine_, runErrorText_}});
  }
  // The entry is "ERROR!!" with the engine's message, a CR LF, and the transaction's line.
  return "ERROR!!" + runErrorText_ + "\r\n" + TranToStr(activa.get());
}

void TSimController::acStep() {
  if (!isEnabled(TSimCommand::Step) || running_) return;
  timer_.stop();
  // byStep_ keeps doStep from re-arming the delay timer, so one command takes one step.
  byStep_ = true;
  doStep();
}

void TSimController::acPause() {
  // FlagStop_ takes pause's answer, and Slice checks it before re-arming the timer.
  FlagStop_ = sim_.pause();
  timer_.stop();
  if (running_) EndRun();
  ActivateButons();
}

void TSimController::acStop() {
  // FlagStop_ is read from canStop before stop changes the facade's state.
  FlagStop_ = sim_.canStop();
  timer_.stop();
  sim_.stop();
  if (running_) EndRun();
  Status();
  ActivateButons();
}

void TSimController::acClear() {
  if (running_) return;
  // The snapshot history and the samples are dropped together with the engine's state.
  sim_.clear();
  reports_.clear();
  sampler_.clear();
  // The monitors then show that nothing is in view.
  reports_.notifyMonitors();
  Status();
  ActivateButons();
}

void TSimController::acReset() {
  if (running_) return;
  sim_.reset();
  Status();
  ActivateButons();
}

void TSimController::release() {
  // A running run is stopped before the model is dropped. updated_ false turns off every command
  // gated on it.
  if (running_) acStop();
  timer_.stop();
  model_ = nullptr;
  updated_ = false;
  ActivateButons();
}

void TSimController::acRefresh() {
  if (running_) acStop();
  // Every page is emptied and the code page reloaded; an Error from the model leaves the code page
  // empty and is shown as a message.
  for (auto& p : pages_) p.clear();
  std::vector<std::string>& codigo = pages_[static_cast<size_t>(TSimPage::CodigoGPSS)];
  if (model_) {
    try {
      codigo = model_->getCodeLines();
    } catch (const Error& e) {
      codigo.clear();
      Message(e.what(), DialogKind::Error);
    }
  }
  // updated_ is set even when the model gave no lines, and refresh lets the next command compile
  // the page again.
  updated_ = true;
  sim_.refresh();
  Status();
  ActivateButons();
  Shown();
}

void TSimController::acReport() {
  // The flag flips even with no model. With a snapshot in view, MarkTransactions redraws the
  // counters and shows or hides them; otherwise only show or hide reaches the model.
  SimResultVisible_ = !SimResultVisible_;
  if (!model_) return;
  if (reports_.getLast()) {
    MarkTransactions();  // the counters come back with the snapshot in view
    return;
  }
  model_->showSimResult(SimResultVisible_);
  model_->highlightModel();
}

void TSimController::acClock_back() {
  // Past either end getBack returns null and moves nothing, and ShowReport redraws the same
  // snapshot.
  reports_.getBack();
  ShowReport();
  ActivateButons();
  Shown();
}

void TSimController::acClock_foward() {
  reports_.getFoward();
  ShowReport();
  ActivateButons();
  Shown();
}

TReportFormat ReportFormatOf(std::string_view path) {
  const auto termina = [path](std::string_view fin) {
    // Only the path's tail is compared through strLike: "a.json" gives Json and "a.csv" gives Csv;
    // any other ending, or none, gives Text.
    return path.size() >= fin.size() && strLike(path.substr(path.size() - fin.size()), fin);
  };
  if (termina(".json")) return TReportFormat::Json;
  if (termina(".csv")) return TReportFormat::Csv;
  return TReportFormat::Text;
}

bool TSimController::acSaveReport(const std::string& path, std::string& error) {
  const TReport* r = reports_.getLast();
  if (!r) {
    error = "No hay un reporte para guardar.";
    return false;
  }
  std::string texto;
  switch (ReportFormatOf(path)) {
    // The state is endState_ from the last Conclude, named through kStateNames, with that run's
    // errors.
    case TReportFormat::Json: texto = ReportToJson(*r, kStateNames[static_cast<size_t>(endState_)], errors_); break;
    case TReportFormat::Csv: texto = ReportToCsv(*r); break;
    case TReportFormat::Text: {
      std::vector<std::string> lineas;
      r->getStrReport(lineas);
      // Text reports end each line with CR LF.
      for (const std::string& l : lineas) texto += l + "\r\n";
      break;
    }
  }
  // The writer's answer and error text are passed back to the caller.
  return EscribirArchivoAtomico(path, texto, error);
}

void TSimController::setHHMMSS(bool on) {
  hhmmss_ = on;
  // With a snapshot in view, the clock text and the transactions page are redrawn in the new
  // format before the manager's monitors are told.
  if (const TReport* r = reports_.getLast()) {
    clockText_ = converter().uTimeToStr(AC1_);
    r->getStrTransactions(pages_[static_cast<size_t>(TSimPage::Transacciones)], converter());
  }
  reports_.setConversor(&converter());
  Shown();
}

void TSimController::setDelay(int milliseconds) {
  const int antes = delay_;
  // The delay is clamped to 0..50 ms: 120 becomes 50 and -5 becomes 0.
  delay_ = std::clamp(milliseconds, 0, 50);
  // Going from a delay to zero stops the timed step chain and pauses the engine.
  if (delay_ == 0 && antes != 0) {
    timer_.stop();
    acPause();
  }
}

// --- what is shown --------------------------------------------------------------

void TSimController::ClearListings() {
  // Every page except the code and the log is emptied.
  for (int p = 0; p < kSimPageCount; ++p)
    if (p != static_cast<int>(TSimPage::CodigoGPSS) && p != static_cast<int>(TSimPage::Log)) pages_[p].clear();
}

void TSimController::ShowReport() {
  const TReport* r = reports_.getLast();
  if (!r) return;
  // Each listed page is overwritten by its TReport copy; transactions also need the converter for
  // their times.
  for (const TListing& l : kListings) (r->*l.copy)(pages_[static_cast<size_t>(l.page)]);
  r->getStrTransactions(pages_[static_cast<size_t>(TSimPage::Transacciones)], converter());
  pages_[static_cast<size_t>(TSimPage::Log)] = log_;
  MarkTransactions();
  ShowClock();
  // The Start box shows the snapshot's START, so walking the history changes it.
  SetStart(r->getSTART());
}

void TSimController::SetStart(int32_t value) {
  start_ = value;
  const std::string texto = std::to_string(value);
  // startChanged_ and clockChanged_ tell the view whether the text it shows has changed.
  startChanged_ = texto != startText_;
  startText_ = texto;
}

void TSimController::ShowClock() {
  const TReport* r = reports_.getLast();
  if (!r) return;
  const int64_t ac1 = r->getEND_TIME();
  clockChanged_ = ac1 != AC1_;
  AC1_ = ac1;
  clockText_ = converter().uTimeToStr(AC1_);
}

void TSimController::ShowMemory() { memoryText_ = MemoryText(ResidentMemory()); }

void TSimController::Status() { status_ = sim_.getStatus(); }

bool TSimController::pageVisible(TSimPage p) const {
  const auto lineas = [this](TSimPage q) { return pages_[static_cast<size_t>(q)].size(); };
  switch (p) {
    case TSimPage::CodigoGPSS:
    case TSimPage::Reporte: return true;
    case TSimPage::ReporteBase:
    case TSimPage::Log: return false;
    case TSimPage::CEC:
    // A page shows only with more than two lines, while CEC and Monitor follow the base report's
    // length instead of their own.
    case TSimPage::Monitor: return lineas(TSimPage::ReporteBase) > 2;
    default: return lineas(p) > 2;
  }
}

void TSimController::ActivateButons() {
  uint32_t e = 0;
  const auto poner = [&e](TSimCommand c, bool on) {
    // Each command is one bit at its enum position.
    if (on) e |= 1u << static_cast<int>(c);
  };
  // A continuous run takes every command that would start, rewrite or walk
  // away from it; only Pause and Stop reach it.
  const bool play = updated_ && !running_ && (sim_.canInicialize() || sim_.canPlay() || sim_.canStep());
  poner(TSimCommand::Play, play);
  poner(TSimCommand::Step, play);
  poner(TSimCommand::Pause, updated_ && sim_.canPause());
  poner(TSimCommand::Stop, updated_ && sim_.canStop());
  poner(TSimCommand::Clear, updated_ && !running_ && sim_.canClear());
  poner(TSimCommand::Reset, updated_ && !running_ && sim_.canReset());
  poner(TSimCommand::Refresh, !running_);
  poner(TSimCommand::Report, true);
  poner(TSimCommand::Clock, true);
  poner(TSimCommand::ClockBack, !running_ && reports_.hasBack());
  poner(TSimCommand::ClockFoward, !running_ && reports_.hasFoward());
  poner(TSimCommand::SaveReport, reports_.getLast() != nullptr);
  // The listener hears only when the set of enabled bits changed.
  const bool cambio = e != enabled_;
  enabled_ = e;
  if (cambio && listener_) listener_->commandsChanged();
}

// --- marks ----------------------------------------------------------------------

std::string TSimController::TranToStr(const TrTransaction* t) const {
  if (!t) return {};
  // A fixed-width line: the number padded to 15, the priority in brackets padded to 6, and the
  // wake-up time in parentheses padded to 10. The priority is shown only when non-zero, and so is
  // the wake-up time.
  return fmt::format("{:<15} {:<6} {:<10}", "T. Nº " + std::to_string(t->ID),
                     t->PR != 0 ? "[" + std::to_string(t->PR) + "]" : std::string(),
                     t->WAKEUP != 0 ? "(" + converter().uTimeToStr(t->WAKEUP) + ")" : std::string());
}

bool TSimController::isLocated(int32_t n) const {
  // A negative n, or one past the flags, answers false.
  return n >= 0 && static_cast<size_t>(n) < LocateTransactions.size() && LocateTransactions[static_cast<size_t>(n)];
}

void TSimController::MarkTransactions() {
  const TReport* r = reports_.getLast();
  if (!model_ || !r) return;
  IModelForSimulations& m = *model_;
  // Earlier marks are cleared before redrawing from the snapshot in view.
  m.resetMarks();
  if (paintTransactions_) {
    const TrTransaction* activa = r->getActiveTransac();
    const auto marcar = [&](const TrTransaction& t, int line, TMarkKind kind) {
      // A located transaction is marked Located whatever its state.
      m.markOnCodeLine(line, TranToStr(&t), markValue(isLocated(t.ID) ? TMarkKind::Located : kind));
    };
    for (int32_t i = 0; i < r->getTransacionCount(); ++i) {
      const TrTransaction* t = r->getTransactionAt(i);
      // Waiting transactions are marked at NEXT_line; the active one is skipped here and marked
      // last as Active.
      if (t->STATE == kEnCadena && !(activa && activa->ID == t->ID)) marcar(*t, t->NEXT_line, TMarkKind::Waiting);
    }
    const auto cadena = [&](const TrTransactions& lista, TMarkKind kind) {
      for (const auto& t : lista) {
        if (t->STATE == kLlegadaFutura) marcar(*t, t->NEXT_line, TMarkKind::NotYetEntered);
        else marcar(*t, t->CURRENT_line, kind);
      }
    };
    // Marks go in this order: waiting, FEC, CEC, then the active transaction.
    cadena(r->getFEC(), TMarkKind::FutureEvents);
    cadena(r->getCEC(), TMarkKind::CurrentEvents);
    if (activa) marcar(*activa, activa->CURRENT_line, TMarkKind::Active);
  }
  if (SimResultVisible_) {
    m.resetSimResult();
    // Each block's current and entry counts go on its line; ENTRY_COUNT is narrowed to int.
    for (const TrBlock& b : r->getBlocks()) m.setSimResult(b.CURRENT_COUNT, static_cast<int>(b.ENTRY_COUNT), b.LINE);
    // The newest snapshot of a run that ended shows the modules never entered.
    const int32_t estado = sim_.getState();
    if (reports_.getIndex() == reports_.getCount() - 1 && (estado == S_FIN || estado == S_STO)) m.markCeroEntries();
  }
  m.showSimResult(SimResultVisible_);
  m.highlightModel();
}

void TSimController::addLocateTransaction(int32_t n) {
  if (n < 0) return;
  // The flags grow to cover n: adding 10 to an empty vector sizes it to 11.
  if (LocateTransactions.size() < static_cast<size_t>(n) + 1) LocateTransactions.resize(static_cast<size_t>(n) + 1);
  LocateTransactions[static_cast<size_t>(n)] = true;
  MarkTransactions();
}

void TSimController::rmvLocateTransaction(int32_t n) {
  // Only an n above zero and inside the flags is cleared; the marks are redrawn whatever n is.
  if (n > 0 && static_cast<size_t>(n) < LocateTransactions.size()) LocateTransactions[static_cast<size_t>(n)] = false;
  MarkTransactions();
}

std::string TSimController::getLocationByLine(int32_t line) const {
  return model_ ? model_->getLocationByLine(line) : std::string();
}

std::vector<int32_t> TSimController::getSelectedlines(const std::vector<int>& modules) const {
  if (!model_) return {};
  const std::vector<int> lineas = model_->getLinesfromSelectedModules(modules);
  // The model's ints are copied into int32_t.
  return {lineas.begin(), lineas.end()};
}

void TSimController::locateInModel(int32_t line) {
  if (!model_) return;
  model_->resetMarks();
  // A search clears the other marks and marks only that line, with empty text.
  model_->markOnCodeLine(line, "", markValue(TMarkKind::Search));
  model_->highlightModel();
}

// --- monitors --------------------------------------------------------------------

std::vector<std::string> TSimController::entityNames(TSimEntity entity) const {
  const TReport* r = reports_.getLast();
  // Transactions have no record class, and with no snapshot in view there are no names.
  if (!r || entity == TSimEntity::Transaccion) return {};
  // kSimEntities gives the record prefix that Nombres matches against.
  return Nombres(*r, kSimEntities[static_cast<size_t>(entity)].tipo);
}

}  // namespace kavrel
