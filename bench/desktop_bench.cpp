// The desktop offscreen.
// The diagram scene: building the scene of a diagram of n modules, and one
// edit (a move of one module, then its undo) on it, so that the figures for
// 100 and 1,000 modules show how each grows with the diagram.
// A run in the simulation panel against the same run of `kavrel-cli run
// --quiet`, in CPU time of the whole process; the program ends by printing
// the ratio of the two for each count.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QAction>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cli/commands.h"
#include "common/headless_message_dialog.h"
#include "desktop/diagram_scene.h"
#include "desktop/main_window.h"
#include "desktop/sim_monitor_panel.h"
#include "desktop/sim_panel.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

namespace {

using namespace kavrel;

TWorkspace& Workspace() {
  static TWorkspace ws(TDataFiles({std::filesystem::path(KAVREL_SOURCE_DIR) / "data"}));
  if (!ws.started() && !ws.startUp()) throw std::runtime_error(ws.errorText());
  return ws;
}

// A main diagram of n servers in rows of 20, each linked to the next; made once per size.
TgpssModel& ModelOf(int n) {
  static std::map<int, std::unique_ptr<TgpssModel>> made;
  auto& m = made[n];
  if (m) return *m;
  m = std::make_unique<TgpssModel>(Workspace().env(), Workspace().scFactory());
  m->loadBlankModel();
  TGraphModel& view = m->getActiveView();
  TGraphID previous = 0;
  for (int i = 0; i < n; ++i) {
    const TEditResult r = m->CreateModule("Servidor", 40 + (i % 20) * 120, 40 + (i / 20) * 100);
    if (!r.ok()) throw std::runtime_error(r.message);
    const TGraphFigure& f = view.figureByLogicID(r.id);
    if (previous != 0) {
      const TGraphFigure& p = *view.figure(previous);
      (void)m->linkCreated(p.graphic_id, p.outputs.front().graphic_id, f.graphic_id, f.inputs.front().graphic_id);
    }
    previous = f.graphic_id;
  }
  return *m;
}

void BM_SceneBuild(benchmark::State& state) {
  TgpssModel& m = ModelOf(static_cast<int>(state.range(0)));
  TDiagramScene scene;
  scene.setModel(&m);
  for (auto _ : state) scene.rebuild();
  state.counters["items"] = static_cast<double>(scene.items().size());
}
BENCHMARK(BM_SceneBuild)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One module moved and the move undone: two steps the scene follows item by
// item. Without a scene (range(1) == 0) the same edit gives the core's share.
void BM_SceneEdit(benchmark::State& state) {
  TgpssModel& m = ModelOf(static_cast<int>(state.range(0)));
  TDiagramScene scene;
  if (state.range(1) != 0) scene.setModel(&m);
  TGraphModel& view = m.getActiveView();
  const TGraphID moved = view.figures()[view.figures().size() / 2].graphic_id;
  for (auto _ : state) {
    view.unselectAll();
    view.selectModule(moved);
    m.BeginMoveResize();
    const TDiagramState before = view.state();
    view.moveSelection(8, 8);
    m.getCommandProcessor().reportDiagramChanges(view, before);
    if (!m.endMoveResize().ok() || !m.undo().ok()) state.SkipWithError("la edición falló");
  }
}
BENCHMARK(BM_SceneEdit)->ArgsProduct({{100, 1000}, {1, 0}})->ArgNames({"modules", "scene"})->Unit(benchmark::kMicrosecond);

// --- a run in the window against the command line's ---------------------------

// The sample model the project's run shows, and the counts of its runs: a
// short one, where the fixed costs (start-up, compilation, the report of the
// end) weigh, and one of about half a second, where the run does.
const std::string kSampleModel = std::string(KAVREL_SOURCE_DIR) + "/examples/models/two_servers.gmdl";
constexpr int64_t kRunCounts[] = {1000, 3000000};

// kavrel-cli run MODEL --start N --quiet, through the tool's own run command:
// start-up, the model read and generated, compiled and run, no report.
void BM_RunCommandLine(benchmark::State& state) {
  const std::string count = std::to_string(state.range(0));
  for (auto _ : state) {
    CLI::App app;
    const auto [run, action] = cli::addRunCommand(app);
    std::vector<std::string> args = {"kavrel-cli", "run", kSampleModel, "--start", count, "--quiet"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    app.parse(static_cast<int>(argv.size()), argv.data());
    if (action() != 0) state.SkipWithError("kavrel-cli run falló");
  }
}
BENCHMARK(BM_RunCommandLine)->ArgName("start")->Arg(kRunCounts[0])->Arg(kRunCounts[1])
    ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The main window with the sample model open, its simulation panel shown and
// what a modeller watching a run has on: the counters on the diagram (the
// report labels, on by default), the transactions' marks, and the "Monitor"
// page in front with a facility, a queue and the active transaction followed
// and the chart over time. Made once, after a first run that makes the
// entities known.
struct TWindowRig {
  THeadlessMessageDialog dialog;
  TfPrincipal window{TDataFiles({std::filesystem::path(KAVREL_SOURCE_DIR) / "data"}), &dialog};
  TgpssModel* model = nullptr;
  TSimPanel* panel = nullptr;

  TWindowRig() {
    window.resize(1280, 800);
    window.show();
    if (!window.startUp()) throw std::runtime_error("no arrancó el escritorio");
    model = window.desk().openModel(kSampleModel);
    if (model == nullptr) throw std::runtime_error("no se pudo abrir " + kSampleModel);
    window.toggleSimulation();
    panel = window.simulationOf(*model);
    run(10);
    TSimMonitorPage* page = panel->monitorPage();
    panel->pages()->setCurrentIndex(panel->pageIndex(TSimPage::Monitor));
    for (const auto& [entity, name] : {std::pair{TSimEntity::Facility, "SERVIDOR"}, std::pair{TSimEntity::Queue, "COLA"}}) {
      page->entityClass()->setCurrentIndex(static_cast<int>(entity));
      page->entityBox()->setEditText(QString::fromLatin1(name));
      page->addButton()->click();
    }
    page->command(TMonitorCommand::AddActiveTrans)->trigger();
    QCoreApplication::processEvents();
  }

  // Play with a count, through the event loop until the run ended, then the
  // monitors' repaint the end schedules and the painting.
  void run(int64_t count) {
    panel->startBox()->setText(QString::number(count));
    emit panel->startBox()->textEdited(panel->startBox()->text());
    panel->command(TSimCommand::Play)->trigger();
    while (panel->controller().isRunning()) QCoreApplication::processEvents();
    panel->monitorPage()->refreshNow();
    QCoreApplication::processEvents();
  }
};

// Made at its first use and let go before the application goes.
std::unique_ptr<TWindowRig> gWindow;
TWindowRig& Window() {
  if (!gWindow) gWindow = std::make_unique<TWindowRig>();
  return *gWindow;
}

// Each run starts from the program as loaded: Clear (not timed) empties the
// history and reloads the program, as a fresh compile does, and leaves the
// pages, so the "Monitor" page stays in front during the run.
void BM_RunWindow(benchmark::State& state) {
  TWindowRig& w = Window();
  for (auto _ : state) {
    state.PauseTiming();
    w.panel->command(TSimCommand::Clear)->trigger();
    state.ResumeTiming();
    w.run(state.range(0));
    if (w.panel->controller().getEndState() != S_FIN) state.SkipWithError("la corrida en la ventana no terminó");
  }
  const TSimMonitorPage& page = *w.panel->monitorPage();
  state.counters["monitores"] = static_cast<double>(page.frames().size());
}
BENCHMARK(BM_RunWindow)->ArgName("start")->Arg(kRunCounts[0])->Arg(kRunCounts[1])
    ->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The display reporter of the command line's choice, which also keeps the CPU
// time of the two runs for each count (the median when there are
// repetitions) and ends with their ratio on standard error.
class TRatioReporter : public benchmark::BenchmarkReporter {
 public:
  explicit TRatioReporter(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

  bool ReportContext(const Context& c) override { return shown_->ReportContext(c); }
  void ReportRuns(const std::vector<Run>& runs) override {
    shown_->ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string& f = r.run_name.function_name;
      if (f != "BM_RunCommandLine" && f != "BM_RunWindow") continue;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      auto& kept = times_[r.run_name.args][f];
      if (r.run_type == Run::RT_Aggregate || !kept.median) kept = {r.GetAdjustedCPUTime(), r.run_type == Run::RT_Aggregate};
    }
  }
  void Finalize() override {
    shown_->Finalize();
    for (const auto& [args, byName] : times_) {
      const auto cli = byName.find("BM_RunCommandLine");
      const auto window = byName.find("BM_RunWindow");
      if (cli == byName.end() || window == byName.end() || cli->second.cpu <= 0) continue;
      std::cerr << fmt::format("window / command line, {}: {:.3f} x (CPU {:.1f} / {:.1f} ms{})\n", args,
                               window->second.cpu / cli->second.cpu, window->second.cpu, cli->second.cpu,
                               window->second.median && cli->second.median ? ", medians" : "");
    }
  }

 private:
  struct Kept {
    double cpu = 0;
    bool median = false;
  };
  benchmark::BenchmarkReporter* shown_;
  std::map<std::string, std::map<std::string, Kept>> times_;
};

// The offscreen platform's complaint of every window shown is noise here.
void QuietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QStringLiteral("propagateSizeHints"))) return;
  std::cerr << qPrintable(qFormatLogMessage(type, context, text)) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietOffscreen);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter(benchmark::CreateDefaultDisplayReporter());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  gWindow.reset();
  benchmark::Shutdown();
  return 0;
}
