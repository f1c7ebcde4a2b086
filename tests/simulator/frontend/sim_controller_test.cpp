/*
 * Tests that drive a simulation controller (TSimController) with a hand-worked timer and a
 * headless dialog, and compare what it shows against a run made straight through the simulator
 * facade. Each test builds a program model, hands it to the controller with mostrar, sets the
 * Start count and issues Play, Step, Stop, Pause or a limited Play. The Fixture's Drive then
 * expires the timer until the controller stops arming it. The checks cover end states, report
 * snapshots and their history, marks and counters painted on the model, enabled commands, page
 * contents and the monitor panel fed by the same snapshots.
 */
#include "simulator/frontend/sim_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/headless_message_dialog.h"
#include "common/text_utils.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/model/model_fixture.h"
#include "simulator/frontend/program_model.h"

namespace kavrel {
namespace {

// Hears the controller's events; it may act on a progress event as a window
// would (a Stop pressed while the run goes on).
class TRecorder : public ISimControllerListener {
 public:
  // Counted so tests can check that the controller reports command-state changes at least once
  // during a run.
  void commandsChanged() override { ++commandChanges; }
  // Every progress event is kept in arrival order before the optional hook runs, so a hook that
  // reads seen.size() already sees the current event counted.
  void progress(const TSimProgress& p) override {
    seen.push_back(p);
    if (onProgress) onProgress(p);
  }
  // Runs from inside the controller's progress call; tests use it to press Stop or Pause in the
  // middle of a slice loop.
  std::function<void(const TSimProgress&)> onProgress;
  std::vector<TSimProgress> seen;
  int commandChanges = 0;
};

// Wires one controller to a manual timer, a headless dialog, a text program model and a recorder;
// members are declared in that order because the controller is built from references to the timer
// and dialog declared above it.
struct Fixture {
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TProgramModel model;
  TRecorder recorder;
  TSimController c{timer, dialog};

  // The listener is set before mostrar, so the recorder also hears anything the controller emits
  // while taking the model.
  explicit Fixture(std::vector<std::string> lines) : model("Programa", std::move(lines)) {
    c.setListener(&recorder);
    c.mostrar(model);
  }
  // Expires the timer until it is no longer armed; answers the expiries.
  int Drive(int limit = 100000) {
    // Counts expiries, so tests can assert how many slices or delayed steps a run took.
    int ticks = 0;
    // The limit guards against a controller that keeps re-arming forever; with the default 100000
    // a runaway test ends instead of hanging.
    while (timer.armed && ticks < limit) {
      // Disarmed before onTimer, so the loop goes on only if the controller arms the timer again
      // while handling the expiry.
      timer.armed = false;
      c.onTimer();
      ++ticks;
    }
    return ticks;
  }
  // Empty when no dialog was ever shown, so a test can compare against an expected message without
  // a separate size check.
  std::string LastDialog() const { return dialog.shown().empty() ? "" : dialog.shown().back().layout.message; }
  // Flattens the model's marks of one kind to "line|text" strings; lines are zero-based, so a mark
  // on the program's first line reads "0|...".
  std::vector<std::string> MarksOfKind(int kind) const {
    std::vector<std::string> out;
    for (const auto& m : model.marks())
      if (m.kind == kind) out.push_back(std::to_string(m.line) + "|" + m.text);
    return out;
  }
};

// Read in binary so line endings reach DividirLineas unchanged and the split matches what the
// controller's own line handling produces.
std::vector<std::string> ReadLines(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return DividirLineas(s.str());
}

// The report a run straight through the facade gives: the oracle.
std::vector<std::string> DirectReport(const std::vector<std::string>& lines, int32_t& start) {
  // Reference run: compile, play for the given Start, then call run with no step limit until it
  // returns false, and take one report of the final state.
  TSimulator s;
  s.inicialize(lines);
  // Start is read from the program, and the caller passes that same number to the controller so
  // both runs end after the same count.
  start = s.getStartPrograma();
  s.play(start);
  // INT64_MAX asks for as many steps as the run will take in one call; the empty body just repeats
  // until the simulator says it cannot go on.
  while (s.run(INT64_MAX)) {
  }
  TReportManager m(&s, nullptr);
  std::vector<std::string> out;
  m.saveReport()->getStrReport(out);
  return out;
}

// Every .gps sample is run through the controller in slices of 500 steps and must end in S_FIN
// with exactly the report the direct run gives.
TEST(SimController, PlayRunsEverySampleProgramToTheReportOfAStraightRun) {
  int programas = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(KAVREL_SOURCE_DIR) + "/examples")) {
    if (e.path().extension() != ".gps") continue;
    SCOPED_TRACE(e.path().filename().string());
    const std::vector<std::string> lines = ReadLines(e.path());
    int32_t start = 0;
    const std::vector<std::string> expected = DirectReport(lines, start);
    Fixture f(lines);
    // A small budget forces most samples across many timer slices, so slicing must not change the
    // result.
    f.c.setStepBudget(500);
    f.c.setStartText(std::to_string(start));
    f.c.acPlay();
    // Right after acPlay the run is already in progress: Play is disabled and Stop enabled until
    // the timer loop ends it.
    EXPECT_TRUE(f.c.isRunning());
    EXPECT_FALSE(f.c.isEnabled(TSimCommand::Play));
    EXPECT_TRUE(f.c.isEnabled(TSimCommand::Stop));
    f.Drive();
    EXPECT_FALSE(f.c.isRunning());
    EXPECT_EQ(f.c.getEndState(), S_FIN);
    EXPECT_EQ(f.c.page(TSimPage::Reporte), expected);
    EXPECT_EQ(f.c.reports().getCount(), 1);  // one snapshot for the whole run
    EXPECT_EQ(f.c.activePage(), TSimPage::Reporte);
    EXPECT_TRUE(f.c.isEnabled(TSimCommand::Reset));
    EXPECT_TRUE(f.c.isEnabled(TSimCommand::Clear));
    ++programas;
  }
  // Guards against the examples folder being empty or moved, which would otherwise let the loop
  // pass vacuously.
  EXPECT_GE(programas, 5);
}

// The sample models run as the command line runs them: the controller
// generates the program from the model facade, paints errors and counters
// (not transactions) on its modules, and reports what a straight run reports.
class SimControllerModels : public testing::ShippedClassesFixture {};

// Counts the times the model says its marks are to be shown again.
struct TMarksCounter : TGPSSModelObserver {
  // Incremented each time the model signals marksChanged; the test only needs it to be above zero
  // after a run.
  int count = 0;
  void marksChanged() override { ++count; }
};

// Each shipped model is loaded, played with Start 20, and checked for its end state and the
// highest mark on the main module.
TEST_F(SimControllerModels, SampleModelsReachTheReportsAndMarksOfAStraightRun) {
  const struct {
    const char* file;
    int32_t endState;
    // Zero for the models that end in S_FIN; the two error models are expected to leave 3 and 99
    // respectively.
    int mainMark;  // the highest mark of any module
  } cases[] = {{"single_server.gmdl", S_FIN, 0},          {"composed.gmdl", S_FIN, 0},
               {"bank_tellers.gmdl", S_FIN, 0},           {"branching.gmdl", S_FIN, 0},
               {"priorities.gmdl", S_FIN, 0},             {"queue.gmdl", S_FIN, 0},
               {"assembly_line.gmdl", S_FIN, 0},          {"errors/compile_error.gmdl", S_ERR, 3},
               {"errors/run_error.gmdl", S_ERR_EXE, 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TSystemModelFactory factory{*shipped_};
    TgpssModel model{*env_, *shipped_};
    // kModelAdapted or better is accepted, so a model that loads with adaptations still runs.
    ASSERT_LE(model.load(std::string(KAVREL_SOURCE_DIR) + "/examples/models/" + c.file, factory), kModelAdapted);
    TManualTimer timer;
    THeadlessMessageDialog dialog;
    TSimController ctrl(timer, dialog);
    // Counters stay painted on the modules but transactions do not, which is the combination the
    // test then checks through simResultShown.
    ctrl.setPaintTransactions(false);
    TMarksCounter marks;
    model.addObserver(&marks);
    ctrl.mostrar(model);
    ctrl.setStartText("20");
    ctrl.acPlay();
    while (timer.armed) {
      timer.armed = false;
      ctrl.onTimer();
    }
    EXPECT_EQ(ctrl.getEndState(), c.endState);
    EXPECT_EQ(model.getLogicModel().getMainModule().getMark(), c.mainMark);
    EXPECT_GT(marks.count, 0);
    // A compile error gives no run to compare, so only run-time errors and clean runs go on to the
    // report comparison.
    if (c.endState == S_ERR) continue;
    int32_t start = 20;
    TSimulator direct;
    // The direct run compiles the same lines the model generated, so any difference in the report
    // comes from the controller, not the code.
    direct.inicialize(model.getCodeLines());
    direct.play(start);
    while (direct.run(INT64_MAX)) {
    }
    TReportManager m(&direct, nullptr);
    std::vector<std::string> expected;
    m.saveReport()->getStrReport(expected);
    std::vector<std::string> report;
    ctrl.reports().getLast()->getStrReport(report);
    EXPECT_EQ(report, expected);
    // The counters of the last snapshot are on the modules.
    EXPECT_TRUE(model.simResultShown());
    // Asks for the simulation result of module 0 and only requires that it is not empty.
    EXPECT_FALSE(model.refreshSimResult(0).empty());
  }
}

// Each error a command ends with becomes a problem of the module that wrote
// its line; a run that ends well, or a program changed since, takes them away.
TEST_F(SimControllerModels, CompileAndRunErrorsBecomeProblemsOfTheirModules) {
  TSystemModelFactory factory{*shipped_};
  TgpssModel model{*env_, *shipped_};
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TSimController ctrl(timer, dialog);
  // Each play uses Start 5 and drives the timer to the end, the same sequence as the Fixture's
  // Drive but without its limit.
  const auto play = [&] {
    ctrl.setStartText("5");
    ctrl.acPlay();
    while (timer.armed) {
      timer.armed = false;
      ctrl.onTimer();
    }
  };
  // Returns the single problem of a kind and fails if problems of any other kind are also listed;
  // with none it returns a default-built row.
  const auto only = [&](TProblemKind kind) {
    const std::vector<TProblem> rows = model.problems().ofKind(kind);
    EXPECT_EQ(rows.size(), model.problems().rows().size());
    return rows.empty() ? TProblem{} : rows.front();
  };
  const std::string models = std::string(KAVREL_SOURCE_DIR) + "/examples/models/";

  ASSERT_EQ(model.load(models + "errors/compile_error.gmdl", factory), kModelLoaded);
  ctrl.mostrar(model);
  play();
  ASSERT_EQ(ctrl.getEndState(), S_ERR);
  // The problem path and moduleID point at the module whose generated line failed, and its text
  // carries the one-based line number.
  TProblem row = only(TProblemKind::Compile);
  EXPECT_EQ(row.path, "Modelo/Fila");
  EXPECT_EQ(row.moduleID, 2);
  EXPECT_EQ(row.text, "Línea 2: Bloque inválido");

  ASSERT_EQ(model.load(models + "single_server.gmdl", factory), kModelLoaded);
  // The module id is looked up by its path, and the run-time problem must later carry that same
  // id.
  const int caja = model.moduleIdByPath("Modelo/Caja");
  ASSERT_TRUE(model.setModuleProperty(caja, "Media", "abc").ok());  // a parameter no transaction has
  ctrl.mostrar(model);
  play();
  ASSERT_EQ(ctrl.getEndState(), S_ERR_EXE);
  row = only(TProblemKind::RunTime);
  EXPECT_EQ(row.moduleID, caja);
  EXPECT_EQ(row.path, "Modelo/Caja");
  EXPECT_NE(row.text.find(ctrl.getRunErrorText()), std::string::npos) << row.text;
  // The value set right and the program made again take it away.
  ASSERT_TRUE(model.setModuleProperty(caja, "Media", "8").ok());
  // acRefresh regenerates the program from the changed model, which alone is enough to clear the
  // old run-time problem.
  ctrl.acRefresh();
  EXPECT_TRUE(model.problems().empty());
  play();
  EXPECT_EQ(ctrl.getEndState(), S_FIN);
  EXPECT_TRUE(model.problems().empty());
}

// GENERATE 10 with ADVANCE 3 and Start 4: arrivals at 10, 20, 30 and 40, the fourth leaving at 40
// + 3 = 43, which is the clock shown.
TEST(SimController, BlockCountersAndTheClockComeFromTheLastSnapshot) {
  Fixture f({" GENERATE 10", " ADVANCE 3", " TERMINATE 1"});
  f.c.setStartText("4");
  f.c.acPlay();
  f.Drive();
  ASSERT_EQ(f.c.getEndState(), S_FIN);
  // Line 2 (TERMINATE) entered 4 times; the next arrival waits at GENERATE.
  bool terminate = false;
  for (const auto& k : f.model.counters())
    if (k.line == 2) {
      terminate = true;
      EXPECT_EQ(k.entry, 4);
      EXPECT_EQ(k.current, 0);
    }
  EXPECT_TRUE(terminate);
  EXPECT_TRUE(f.model.simResultShown());
  // 43 seconds in HH:MM:SS form; the same value is shown plainly as "43" once setHHMMSS(false) is
  // set.
  EXPECT_EQ(f.c.getClockText(), "00:00:43");
  EXPECT_TRUE(f.c.clockChanged());
  f.c.setHHMMSS(false);
  EXPECT_EQ(f.c.getClockText(), "43");
  // The arrival scheduled for 50 is marked on GENERATE as not yet entered.
  EXPECT_EQ(f.MarksOfKind(8).size(), 1u);
  EXPECT_EQ(f.MarksOfKind(8)[0].substr(0, 2), "0|");
}

// With snapshots off no report is stored, yet the end state and the run error text are still
// available after the run.
TEST(SimController, WithoutSnapshotsARunEndsWithNoReportAndItsErrorsStillShown) {
  Fixture f({" GENERATE 10", " ADVANCE 3", " TERMINATE 1"});
  f.c.setSnapshots(false);
  f.c.setStartText("4");
  f.c.acPlay();
  f.Drive();
  EXPECT_EQ(f.c.getEndState(), S_FIN);
  EXPECT_EQ(f.c.reports().getCount(), 0);
  // No snapshot means nothing to paint, so the model ends with no counters.
  EXPECT_TRUE(f.model.counters().empty());

  // RELEASE of a facility that was never seized is expected to end the run in S_ERR_EXE.
  Fixture g({" GENERATE 10", " SEIZE CAJA", " RELEASE OTRA", " TERMINATE 1"});
  g.c.setSnapshots(false);
  g.c.setStartText("1");
  g.c.acPlay();
  g.Drive();
  EXPECT_EQ(g.c.getEndState(), S_ERR_EXE);
  EXPECT_EQ(g.c.reports().getCount(), 0);
  EXPECT_FALSE(g.c.getRunErrorText().empty());
}

// Budget 1000 and a Stop pressed on the third progress event: the run takes exactly three timer
// expiries and three progress events.
TEST(SimController, ALongRunAdvancesInSlicesAndAStopEndsItWithinOne) {
  // A run that never ends by itself: nothing terminates.
  Fixture f({" GENERATE 1", " TERMINATE 0"});
  f.c.setStepBudget(1000);
  f.recorder.onProgress = [&](const TSimProgress&) {
    // acStop is called from inside the listener, while the controller is still handling the third
    // slice's expiry.
    if (f.recorder.seen.size() == 3) f.c.acStop();
  };
  f.c.setStartText("1");
  f.c.acPlay();
  const int ticks = f.Drive();
  ASSERT_EQ(f.recorder.seen.size(), 3u);
  EXPECT_EQ(ticks, 3);
  // Each slice advances the clock and adds exactly the step budget to the step count.
  for (size_t i = 1; i < f.recorder.seen.size(); ++i) {
    EXPECT_GT(f.recorder.seen[i].clock, f.recorder.seen[i - 1].clock);
    EXPECT_EQ(f.recorder.seen[i].steps, f.recorder.seen[i - 1].steps + 1000);
  }
  // TERMINATE 0 counts no terminations toward Start; the check only covers the first progress
  // event.
  EXPECT_EQ(f.recorder.seen[0].terminations, 1);
  EXPECT_GE(f.recorder.seen[0].live, 1);
  EXPECT_EQ(f.c.simulator().getState(), S_STO);
  EXPECT_EQ(f.c.getEndState(), S_STO);
  EXPECT_FALSE(f.timer.armed);
  // A stopped run still leaves one snapshot, of the state reached when Stop took effect.
  EXPECT_EQ(f.c.reports().getCount(), 1);  // the stopped state's snapshot
  EXPECT_EQ(f.c.getStatus(), "Simulación detenida.");
}

// Pausing on the first progress event leaves the run in S_PSA after one slice of 100 steps; a
// second Play finishes it.
TEST(SimController, PauseEndsTheSliceLoopAndPlayGoesOn) {
  Fixture f({" GENERATE 1", " TERMINATE 1"});
  f.c.setStepBudget(100);
  f.recorder.onProgress = [&](const TSimProgress&) { f.c.acPause(); };
  f.c.setStartText("5000");
  f.c.acPlay();
  f.Drive();
  ASSERT_EQ(f.c.simulator().getState(), S_PSA);
  EXPECT_EQ(f.recorder.seen.size(), 1u);
  // The Start left over after the pause is read from the snapshot and must also be what the Start
  // box now shows.
  const int32_t left = f.c.reports().getLast()->getSTART();
  EXPECT_GT(left, 0);
  EXPECT_EQ(f.c.getStartText(), std::to_string(left));
  f.recorder.onProgress = nullptr;
  f.c.acPlay();
  f.Drive();
  EXPECT_EQ(f.c.getEndState(), S_FIN);
  // The final snapshot after the run finishes holds a remaining Start of 0.
  EXPECT_EQ(f.c.reports().getLast()->getSTART(), 0);
}

// Start 0 is refused with a dialog before anything compiles, and a finished run leaves "0" in the
// Start box, so Play again is refused the same way.
TEST(SimController, StartOfZeroIsRefusedAndAFinishedRunLeavesZeroInTheBox) {
  Fixture f({" GENERATE 10", " TERMINATE 1"});
  f.c.setStartText("0");
  f.c.acPlay();
  EXPECT_EQ(f.LastDialog(), "El Start debe ser mayor a cero.");
  EXPECT_EQ(f.c.simulator().getState(), S_NEW);
  EXPECT_EQ(f.c.reports().getCount(), 0);

  f.c.setStartText("2");
  f.c.acPlay();
  f.Drive();
  ASSERT_EQ(f.c.getEndState(), S_FIN);
  EXPECT_EQ(f.c.getStartText(), "0");
  // startChanged reports that the controller itself rewrote the Start text after the run.
  EXPECT_TRUE(f.c.startChanged());
  const size_t dialogos = f.dialog.shown().size();
  f.c.acPlay();
  EXPECT_EQ(f.dialog.shown().size(), dialogos + 1);
  EXPECT_EQ(f.LastDialog(), "El Start debe ser mayor a cero.");
  // The refused Play adds no snapshot to the one left by the finished run.
  EXPECT_EQ(f.c.reports().getCount(), 1);
}

// With a 10 ms delay each expiry advances one step and takes one snapshot, until the run can no
// longer step.
TEST(SimController, DelayedPlayStepsOnTheTimerUntilTheRunCannotStep) {
  Fixture f({" GENERATE 10", " TERMINATE 1"});
  f.c.setDelay(10);
  f.c.setStartText("3");
  f.c.acPlay();
  // acPlay takes the first step at once, before any expiry, which is why the count below is ticks
  // + 1.
  EXPECT_EQ(f.c.reports().getCount(), 1);  // the first step's snapshot
  EXPECT_TRUE(f.timer.armed);
  EXPECT_EQ(f.timer.interval, 10);
  const int ticks = f.Drive();
  EXPECT_GE(ticks, 2);
  EXPECT_EQ(f.c.reports().getCount(), ticks + 1);  // one snapshot per step
  EXPECT_FALSE(f.timer.armed);
  EXPECT_EQ(f.c.simulator().getState(), S_FIN);
  // hasBack is true once more than one snapshot is stored, so the history can go back.
  EXPECT_TRUE(f.c.reports().hasBack());
}

// The first Step compiles and starts the run without arming the timer, and each later Step adds
// one step and one snapshot.
TEST(SimController, StepCompilesStartsAndThenAdvancesOneStepEach) {
  Fixture f({" GENERATE 10", " TERMINATE 1"});
  f.c.setDelay(10);  // Step never arms the timer, whatever the delay
  f.c.setStartText("5");
  f.c.acStep();
  EXPECT_EQ(f.c.simulator().getState(), S_SIM);
  EXPECT_EQ(f.c.reports().getCount(), 1);
  EXPECT_FALSE(f.timer.armed);
  const int64_t pasos = f.c.simulator().getPasos();
  f.c.acStep();
  EXPECT_EQ(f.c.simulator().getPasos(), pasos + 1);
  EXPECT_EQ(f.c.reports().getCount(), 2);
  // Forward is disabled while the newest snapshot is in view.
  EXPECT_FALSE(f.c.isEnabled(TSimCommand::ClockFoward));

  // Back in the history shows the older snapshot and enables forward.
  const std::string nuevo = f.c.page(TSimPage::Transacciones).back();
  f.c.acClock_back();
  EXPECT_EQ(f.c.reports().getIndex(), 0);
  EXPECT_TRUE(f.c.isEnabled(TSimCommand::ClockFoward));
  EXPECT_FALSE(f.c.isEnabled(TSimCommand::ClockBack));
  f.c.acClock_foward();
  EXPECT_EQ(f.c.page(TSimPage::Transacciones).back(), nuevo);
  EXPECT_FALSE(f.c.isEnabled(TSimCommand::ClockFoward));
}

TEST(SimController, ACompileErrorMarksTheLineBeforeTheOneNamed) {
  std::vector<std::string> lines(11, " GENERATE 10");
  lines.push_back(" NOSUCHBLOCK 1");
  lines.push_back(" TERMINATE 1");
  Fixture f(lines);
  f.c.setStartText("1");
  f.c.acPlay();
  EXPECT_EQ(f.c.getEndState(), S_ERR);
  EXPECT_TRUE(f.c.endedInCompileError());
  ASSERT_FALSE(f.c.getErrors().empty());
  std::string linea12;
  for (const std::string& e : f.c.getErrors())
    for (const std::string& l : DividirLineas(e))
      if (l.find("12") != std::string::npos && l.find("->") != std::string::npos) linea12 = l;
  ASSERT_FALSE(linea12.empty()) << f.c.getErrors()[0];
  const std::vector<std::string> marcas = f.MarksOfKind(3);
  ASSERT_EQ(marcas.size(), 1u);
  // The mark text is the trimmed message after "->", and its line is 11, one below the line named
  // in the error text.
  EXPECT_EQ(marcas[0], "11|" + trim(StrAfter(linea12, "->")));
  EXPECT_GT(f.model.highlights(), 0);
  // The facade is refreshed, so the next command compiles again; no snapshot.
  EXPECT_EQ(f.c.simulator().getState(), S_NEW);
  EXPECT_EQ(f.c.reports().getCount(), 0);
  // With no snapshot the Reporte page shows the first error text split into lines.
  EXPECT_EQ(f.c.page(TSimPage::Reporte), DividirLineas(f.c.getErrors()[0]));
}

TEST(SimController, ARunTimeErrorMarksTheEngineLineAndKeepsTheStateReached) {
  Fixture f({" GENERATE 5", " RELEASE F1", " TERMINATE 1"});
  f.c.setStartText("1");
  f.c.acPlay();
  f.Drive();
  EXPECT_EQ(f.c.getEndState(), S_ERR_EXE);
  EXPECT_FALSE(f.c.endedInCompileError());
  EXPECT_EQ(f.c.getRunErrorLine(), 1);
  ASSERT_FALSE(f.c.getRunErrorText().empty());
  EXPECT_EQ(f.MarksOfKind(99), std::vector<std::string>{"1|" + f.c.getRunErrorText()});
  const std::vector<std::string>& reporte = f.c.page(TSimPage::Reporte);
  ASSERT_GE(reporte.size(), 2u);
  // The next-to-last report line is the error text with the ERROR!! prefix, and the last names the
  // transaction that was active.
  EXPECT_EQ(reporte[reporte.size() - 2], "ERROR!!" + f.c.getRunErrorText());
  EXPECT_EQ(reporte.back(), "T. Nº 1" + std::string(26, ' '));
  EXPECT_EQ(f.c.reports().getCount(), 1);
  EXPECT_EQ(f.c.reports().getLast()->getEND_TIME(), 5);
  // After the error the facade is back in S_NEW, while the snapshot keeps the state the run had
  // reached.
  EXPECT_EQ(f.c.simulator().getState(), S_NEW);
}

// TranToStr and the marks of transaction 1, shown in plain numbers so its priority renders as
// "[5]".
TEST(SimController, TransactionTextAndItsMarks) {
  // Transaction 1 waits at TEST for a savevalue that never changes; the run
  // ends with the second GENERATE's transaction.
  Fixture f({" GENERATE ,,,1,5", " TEST E X1,1", " TERMINATE 1", " GENERATE 100", " TERMINATE 1"});
  f.c.setHHMMSS(false);
  f.c.setStartText("1");
  f.c.acPlay();
  f.Drive();
  ASSERT_EQ(f.c.getEndState(), S_FIN);
  const TrTransaction* t1 = f.c.reports().getLast()->gettransactionByID(1);
  ASSERT_NE(t1, nullptr);
  // STATE 4 with ONCHAIN ending in ".RETRY" is what the test expects of a transaction blocked at
  // TEST.
  EXPECT_EQ(t1->STATE, 4);
  EXPECT_EQ(t1->ONCHAIN.substr(t1->ONCHAIN.size() - 6), ".RETRY") << t1->ONCHAIN;
  // Widths count characters, not bytes: "T. Nº 1" is padded to 15.
  EXPECT_EQ(f.c.TranToStr(t1), "T. Nº 1" + std::string(9, ' ') + "[5]" + std::string(14, ' '));
  EXPECT_EQ(f.MarksOfKind(5), std::vector<std::string>{"1|" + f.c.TranToStr(t1)});
  // Locating transaction 1 moves its mark from kind 5 to kind 20; un-locating brings the kind-5
  // mark back.
  f.c.addLocateTransaction(1);
  EXPECT_TRUE(f.MarksOfKind(5).empty());
  EXPECT_EQ(f.MarksOfKind(20), std::vector<std::string>{"1|" + f.c.TranToStr(t1)});
  f.c.rmvLocateTransaction(1);
  EXPECT_EQ(f.MarksOfKind(5).size(), 1u);

  // A transaction built by hand, not from any snapshot, with only ID and WAKEUP set.
  TrTransaction futura;
  futura.ID = 12;
  futura.WAKEUP = 75;
  f.c.setHHMMSS(true);
  // WAKEUP 75 in HH:MM:SS form is 00:01:15, shown in parentheses after the padded number.
  EXPECT_EQ(f.c.TranToStr(&futura), "T. Nº 12" + std::string(15, ' ') + "(00:01:15)");
  // A null transaction gives empty text.
  EXPECT_EQ(f.c.TranToStr(nullptr), "");
}

// Adding monitors by text: "4 7 x 0 9" gives three, for 4, 7 and 9; the entry "x" and the entry 0
// are dropped from the list.
TEST(SimController, MonitorTextAndLookUps) {
  Fixture f({" GENERATE 10", " SEIZE CAJA", " ADVANCE 5", " RELEASE CAJA", " TERMINATE 1"});
  TSimMonitorPanel& p = f.c.monitor();
  EXPECT_EQ(p.add(TSimEntity::Transaccion, "4 7 x 0 9").size(), 3u);
  ASSERT_EQ(p.monitors().size(), 3u);
  EXPECT_EQ(p.monitors()[0]->title(), "T. Nº 4");
  EXPECT_EQ(p.monitors()[2]->title(), "T. Nº 9");
  // The same transaction again brings its monitor forward.
  EXPECT_EQ(p.add(TSimEntity::Transaccion, "7"), std::vector<TSimMonitor*>{p.monitors()[1]});
  EXPECT_EQ(p.monitors().size(), 3u);
  // A list with no valid number adds nothing and shows the dialog that explains the accepted
  // format.
  EXPECT_TRUE(p.add(TSimEntity::Transaccion, "x").empty());
  EXPECT_EQ(f.LastDialog(),
            "El ID de transacción debe ser un número entero positivo mayor que cero, o una lista separada por "
            "espacios.");

  // The monitors hear the controller's snapshots.
  p.add(TSimEntity::Facility, "caja");
  EXPECT_EQ(p.monitors()[3]->title(), "F. caja (NO encontrado)");
  f.c.setStartText("3");
  f.c.acPlay();
  f.Drive();
  // entityNames lists the facility in the upper case the program used.
  EXPECT_EQ(f.c.entityNames(TSimEntity::Facility), std::vector<std::string>{"CAJA"});
  p.add(TSimEntity::Queue, "FILA");
  // After the run the snapshot finds "caja" as the CAJA facility, while a queue named after no
  // queue stays not found.
  EXPECT_EQ(p.monitors()[3]->title(), "FACILITY caja");
  EXPECT_EQ(p.monitors()[4]->title(), "Q. FILA (NO encontrado)");
}

// Which pages are visible depends on what the snapshot holds: the code page is always there, and
// Facilities appears only after a run that seized CAJA.
TEST(SimController, PagesShowWhatTheSnapshotHolds) {
  Fixture f({" GENERATE 10", " SEIZE CAJA", " ADVANCE 5", " RELEASE CAJA", " TERMINATE 1"});
  EXPECT_TRUE(f.c.pageVisible(TSimPage::CodigoGPSS));
  EXPECT_FALSE(f.c.pageVisible(TSimPage::Facilities));
  // The code page has one line per program line before any run.
  EXPECT_EQ(f.c.page(TSimPage::CodigoGPSS).size(), 5u);
  // SaveReport stays disabled until there is a report to save.
  EXPECT_FALSE(f.c.isEnabled(TSimCommand::SaveReport));
  f.c.setStartText("3");
  f.c.acPlay();
  f.Drive();
  EXPECT_TRUE(f.c.pageVisible(TSimPage::Facilities));
  EXPECT_FALSE(f.c.pageVisible(TSimPage::Storages));
  EXPECT_FALSE(f.c.pageVisible(TSimPage::ReporteBase));
  EXPECT_TRUE(f.c.pageVisible(TSimPage::Monitor));
  // rfind at position 0 checks that the status begins with the finished-run text; the duration
  // after it varies.
  EXPECT_EQ(f.c.getStatus().rfind("Simulación finalizada. Duración: ", 0), 0u);
  EXPECT_GT(f.recorder.commandChanges, 0);

  const std::string ruta = ::testing::TempDir() + "/sim_controller_reporte.txt";
  std::string error;
  // A .txt path is written as plain text, and it must read back exactly as the Reporte page.
  ASSERT_TRUE(f.c.acSaveReport(ruta, error)) << error;
  std::vector<std::string> escrito = ReadLines(ruta);
  EXPECT_EQ(escrito, f.c.page(TSimPage::Reporte));
  std::filesystem::remove(ruta);
}

// A MSGBOX block in the program reaches the headless dialog exactly once, and the run still ends
// in S_FIN.
TEST(SimController, MessageBoxesOfTheProgramGoThroughTheDialog) {
  Fixture f({"         GENERATE 10", "         MSGBOX   \"hola\"", "         TERMINATE 1"});
  f.c.setStartText("1");
  f.c.acPlay();
  f.Drive();
  ASSERT_EQ(f.dialog.shown().size(), 1u);
  EXPECT_NE(f.LastDialog().find("hola"), std::string::npos);
  EXPECT_EQ(f.c.getEndState(), S_FIN);
}

// 1024 is still shown in bytes, so the switch to Kb happens only above 1024; 1536 / 1024 gives
// 1.50 Kb.
TEST(SimController, MemoryText) {
  EXPECT_EQ(MemoryText(1023), "Memoria utilizada: 1023.00 bytes");
  EXPECT_EQ(MemoryText(1024), "Memoria utilizada: 1024.00 bytes");
  EXPECT_EQ(MemoryText(1536), "Memoria utilizada: 1.50 Kb");
  EXPECT_EQ(MemoryText(2048), "Memoria utilizada: 2.00 Kb");
  EXPECT_EQ(MemoryText(3.0 * 1024 * 1024 * 1024), "Memoria utilizada: 3.00 Gb");
}

// Each text that is not a whole count above zero is refused, by Play or Step, with or without a
// delay, leaving the facade in S_NEW with no snapshot and no timer armed.
TEST(SimController, AStartThatIsNotACountGreaterThanZeroRunsNothing) {
  struct Case {
    const char* text;
    int delay;
    bool step;
  };
  const Case cases[] = {{"", 0, false},  {"x", 0, false},  {"-3", 0, false}, {"2.5", 0, false},
                        {"", 0, true},   {"0", 0, true},   {"abc", 0, true}, {"0", 10, false},
                        {" ", 10, false}, {"-1", 10, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("'") + k.text + "' delay " + std::to_string(k.delay) + (k.step ? " step" : " play"));
    Fixture f({" GENERATE 10", " TERMINATE 1"});
    f.c.setDelay(k.delay);
    f.c.setStartText(k.text);
    if (k.step) f.c.acStep();
    else f.c.acPlay();
    EXPECT_EQ(f.LastDialog(), "El Start debe ser mayor a cero.");
    EXPECT_EQ(f.c.simulator().getState(), S_NEW);
    EXPECT_EQ(f.c.reports().getCount(), 0);
    EXPECT_FALSE(f.timer.armed);
  }
}

// A compile warning is kept apart from errors: the run starts, the next Step does not compile
// again, and the Reporte page puts the warning as one extra line above the report.
TEST(SimController, WarningsGoAboveTheReportAndDoNotDiscardTheRun) {
  // No TERMINATE has an A operand: the compiler warns, the run is sound.
  Fixture f({" GENERATE 10,,,3", " TERMINATE"});
  f.c.setStartText("1");
  f.c.acStep();
  ASSERT_FALSE(f.c.getWarnings().empty());
  EXPECT_EQ(f.c.simulator().getState(), S_SIM);
  EXPECT_EQ(f.c.reports().getCount(), 1);
  const int64_t pasos = f.c.simulator().getPasos();
  f.c.acStep();  // past the first step, with no recompiling
  EXPECT_EQ(f.c.simulator().getPasos(), pasos + 1);
  EXPECT_EQ(f.c.reports().getCount(), 2);

  Fixture g({" GENERATE 10,,,3", " TERMINATE"});
  g.c.setStartText("1");
  g.c.acPlay();
  g.Drive();
  EXPECT_EQ(g.c.reports().getCount(), 1);
  std::vector<std::string> informe;
  g.c.reports().getLast()->getStrReport(informe);
  const std::vector<std::string>& pagina = g.c.page(TSimPage::Reporte);
  // Exactly one extra line, the warning, and the rest of the page is the snapshot's report
  // unchanged.
  ASSERT_EQ(pagina.size(), informe.size() + 1);
  EXPECT_EQ(pagina[0], "Advertencia -> No hay bloques TERMINATE con parámetro A");
  EXPECT_EQ(std::vector<std::string>(pagina.begin() + 1, pagina.end()), informe);
  EXPECT_TRUE(g.c.isEnabled(TSimCommand::Reset));
}

// Releasing the model in the middle of a run stops it, disarms the timer and disables Play; later
// report and mark commands leave the model's highlight count unchanged.
TEST(SimController, ReleasingTheModelDuringARunStopsItAndLeavesTheModelAlone) {
  // Held by unique_ptr only to build the Fixture from an explicit vector; it is never reset.
  auto f = std::make_unique<Fixture>(std::vector<std::string>{" GENERATE 1", " TERMINATE 0"});
  f->c.setStepBudget(1000);
  f->c.setStartText("1");
  f->c.acPlay();
  // One expiry by hand instead of Drive, so the run is still going on when release is called.
  f->timer.armed = false;
  f->c.onTimer();  // one slice
  ASSERT_TRUE(f->c.isRunning());
  // Refresh and Clear are disabled while a run is going on.
  EXPECT_FALSE(f->c.isEnabled(TSimCommand::Refresh));
  EXPECT_FALSE(f->c.isEnabled(TSimCommand::Clear));
  f->c.release();
  EXPECT_FALSE(f->c.isRunning());
  EXPECT_FALSE(f->timer.armed);
  EXPECT_EQ(f->c.simulator().getState(), S_STO);
  EXPECT_FALSE(f->c.isEnabled(TSimCommand::Play));
  const int highlights = f->model.highlights();
  f->c.acReport();
  f->c.MarkTransactions();
  EXPECT_EQ(f->model.highlights(), highlights);
}

// acReport toggles between counters shown and hidden on the model, each toggle adding highlights.
TEST(SimController, ReportLabelsToggleTheCountersOnTheModel) {
  Fixture f({" GENERATE 10", " TERMINATE 1"});
  EXPECT_TRUE(f.c.simResultVisible());
  f.c.setStartText("2");
  f.c.acPlay();
  f.Drive();
  ASSERT_TRUE(f.model.simResultShown());
  const int highlights = f.model.highlights();
  f.c.acReport();
  EXPECT_FALSE(f.model.simResultShown());
  EXPECT_GT(f.model.highlights(), highlights);
  f.c.acReport();
  EXPECT_TRUE(f.model.simResultShown());
  EXPECT_FALSE(f.model.counters().empty());
}

// acReset then acClear empties the snapshot history, and a facility monitor that had found CAJA
// turns back to not found.
TEST(SimController, ClearTellsTheMonitorsTheSnapshotIsGone) {
  Fixture f({" GENERATE 10", " SEIZE CAJA", " ADVANCE 5", " RELEASE CAJA", " TERMINATE 1"});
  f.c.setStartText("3");
  f.c.acPlay();
  f.Drive();
  f.c.monitor().add(TSimEntity::Facility, "CAJA");
  ASSERT_EQ(f.c.monitor().monitors()[0]->title(), "FACILITY CAJA");
  f.c.acReset();
  f.c.acClear();
  EXPECT_EQ(f.c.reports().getCount(), 0);
  EXPECT_EQ(f.c.monitor().monitors()[0]->title(), "F. CAJA (NO encontrado)");
}

// acPlayLimited stops a run at a step count or a clock value, pausing in S_PSA, and leaves Play
// free to go on from there.
TEST(SimController, ALimitedRunPausesAtItsStepsOrItsClock) {
  // Steps: the run pauses after exactly that many, across slices.
  Fixture f({" GENERATE 10", " ADVANCE 3", " TERMINATE 1"});
  // Budget 7 with a limit of 25 means the limit falls inside a slice: 7 + 7 + 7 + 4.
  f.c.setStepBudget(7);
  f.c.setStartText("1000");
  f.c.acPlayLimited({.steps = 25});
  f.Drive();
  EXPECT_EQ(f.c.simulator().getState(), S_PSA);
  EXPECT_EQ(f.c.simulator().getPasos(), 25);
  // Pausing at the limit stores only one snapshot for the whole limited run.
  EXPECT_EQ(f.c.reports().getCount(), 1);
  // Play goes on from there, with no limit.
  f.c.acPlay();
  f.Drive();
  EXPECT_EQ(f.c.getEndState(), S_FIN);

  // Clock: the first step that reaches the time ends it, not the slice.
  Fixture g({" GENERATE 10", " ADVANCE 3", " TERMINATE 1"});
  g.c.setStepBudget(100000);
  g.c.setHHMMSS(false);
  g.c.setStartText("1000");
  // Clock 95 with arrivals every 10 and ADVANCE 3: events come at 90, 93, then 100, so the step at
  // 100 is the first to reach 95 and the run pauses there.
  g.c.acPlayLimited({.clock = 95});
  g.Drive();
  EXPECT_EQ(g.c.simulator().getState(), S_PSA);
  EXPECT_EQ(g.c.reports().getLast()->getEND_TIME(), 100);
  EXPECT_EQ(g.c.getClockText(), "100");
  EXPECT_EQ(g.c.getStartText(), std::to_string(g.c.reports().getLast()->getSTART()));

  // A run that ends before its limit ends as Play does.
  Fixture h({" GENERATE 10", " TERMINATE 1"});
  h.c.setStartText("2");
  // The limit is far beyond the two terminations, so the run ends in S_FIN as a plain Play would.
  h.c.acPlayLimited({.steps = 1000000});
  h.Drive();
  EXPECT_EQ(h.c.getEndState(), S_FIN);
}

// The seed set before Play takes part in the next compile: no seed equals seed 1, a different seed
// changes the end time of GENERATE 10,9, and the same seed repeats it.
TEST(SimController, TheSeedReachesTheNextCompile) {
  const std::vector<std::string> program = {" GENERATE 10,9", " TERMINATE 1"};
  const auto endTime = [&](const std::string& seed) {
    Fixture f(program);
    if (!seed.empty()) {
      EXPECT_TRUE(f.c.setSeedText(seed));
    }
    f.c.setStartText("50");
    f.c.acPlay();
    f.Drive();
    return f.c.reports().getLast()->getEND_TIME();
  };
  EXPECT_EQ(endTime(""), endTime("1"));
  EXPECT_NE(endTime("1"), endTime("12345"));
  EXPECT_EQ(endTime("12345"), endTime("12345"));
  Fixture f(program);
  // Empty, non-numeric, zero and negative seeds are refused and leave the seed at 1.
  for (const char* bad : {"", "x", "0", "-4"}) {
    EXPECT_FALSE(f.c.setSeedText(bad)) << bad;
  }
  EXPECT_EQ(f.c.getSeed(), 1u);
}

// The file extension picks the format, in any case: .JSON writes JSON and .csv writes CSV; only
// the last extension counts.
TEST(SimController, TheReportIsSavedInTheFormatItsNameAsks) {
  Fixture f({" GENERATE 10", " SEIZE CAJA", " ADVANCE 5", " RELEASE CAJA", " TERMINATE 1"});
  f.c.setStartText("3");
  f.c.acPlay();
  f.Drive();
  const std::string base = ::testing::TempDir() + "/sim_controller_export";
  std::string error;
  ASSERT_TRUE(f.c.acSaveReport(base + ".JSON", error)) << error;
  ASSERT_TRUE(f.c.acSaveReport(base + ".csv", error)) << error;
  std::ifstream json(base + ".JSON");
  std::stringstream j;
  j << json.rdbuf();
  EXPECT_NE(j.str().find("\"state\": \"S_FIN\""), std::string::npos) << j.str();
  EXPECT_NE(j.str().find("\"FACILITY_NAME\": \"CAJA\""), std::string::npos);
  const std::vector<std::string> csv = ReadLines(base + ".csv");
  ASSERT_GE(csv.size(), 3u);
  EXPECT_EQ(csv[0], "tipo,nombre,campo,valor");
  // GENERATE 10 with ADVANCE 5 and Start 3 terminates at 15, 25 and 35, so END_TIME is 35 and the
  // remaining START 0.
  EXPECT_EQ(csv[1], "REPORT,,END_TIME,35");
  EXPECT_EQ(csv[2], "REPORT,,START,0");
  EXPECT_NE(std::find(csv.begin(), csv.end(), "FACILITY,CAJA,ENTRIES,3"), csv.end());
  std::filesystem::remove(base + ".JSON");
  std::filesystem::remove(base + ".csv");
  EXPECT_EQ(ReportFormatOf("a.txt"), TReportFormat::Text);
  EXPECT_EQ(ReportFormatOf("a.json.txt"), TReportFormat::Text);
}

TEST(SimController, ATransactionOnTheFirstLineCanBeShown) {
  // T1 stays in GENERATE, refused by the TEST that follows it.
  Fixture f({" GENERATE ,,,1", " TEST E X1,1", " TERMINATE 1", " GENERATE 100", " TERMINATE 1"});
  f.c.setStartText("1");
  f.c.acPlay();
  f.Drive();
  // at(0) fails the test if add returned nothing; dynamic_cast yields null if the monitor is not a
  // transaction monitor.
  auto* t1 = dynamic_cast<TSimMonitorTrans*>(f.c.monitor().add(TSimEntity::Transaccion, "1").at(0));
  ASSERT_NE(t1, nullptr);
  ASSERT_EQ(t1->linea(), 0);
  const size_t dialogos = f.dialog.shown().size();
  t1->show();
  EXPECT_EQ(f.dialog.shown().size(), dialogos);
  EXPECT_EQ(f.MarksOfKind(4), std::vector<std::string>{"0|"});
}

}  // namespace
}  // namespace kavrel
