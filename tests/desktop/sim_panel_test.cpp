/*
 * Drives the simulation panel offscreen: its commands, the Start, clock, seed, limit and delay
 * controls, the status bar, the pages and report saving, over small inline GPSS programs run by
 * the panel's controller. Each test makes its own Rig, whose panel is built without a program, so
 * a test can check the panel before calling showModel itself. A run advances in slices through the
 * event loop, so tests trigger Play and poll the simulator's state (S_FIN, S_PSA, S_STO) or the
 * report count with the QTRY macros. Messages and file choices go through a headless dialog and a
 * scripted one, whose records the tests read afterwards.
 */
#include "desktop/sim_panel.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/headless_message_dialog.h"
#include "common/text_utils.h"
#include "desktop/scripted_file_dialogs.h"
#include "desktop/sim_monitor_panel.h"
#include "simulator/frontend/program_model.h"

using namespace kavrel;

namespace {

// Each transaction ends with TERMINATE 1, which takes one from the Start count, so a Start of 20
// ends the run after 20 transactions.
const std::vector<std::string> kBarberia = {" GENERATE 18,6", " QUEUE FILA", " SEIZE SILLON", " DEPART FILA",
                                            " ADVANCE 16,4", " RELEASE SILLON", " TERMINATE 1"};
// Nothing ever terminates: the run goes on until it is stopped.
const std::vector<std::string> kSinFin = {" GENERATE 1", " TERMINATE 0"};

// The panel marks a box whose value changed with a yellow style sheet.
bool Yellow(const QLineEdit* box) { return box->styleSheet().contains(QStringLiteral("#FFFF00")); }

}  // namespace

class SimPanelTest : public QObject {
  Q_OBJECT

  struct Rig {
    THeadlessMessageDialog dialog;
    TScriptedFileDialogs files;
    TProgramModel model;
    std::unique_ptr<TSimPanel> panel;

    // The model is built but not shown, so each test chooses when to call showModel.
    explicit Rig(std::vector<std::string> lines) : model("Programa", std::move(lines)) {
      panel = std::make_unique<TSimPanel>(dialog, files);
      panel->resize(900, 500);
      panel->show();
    }
    void setStart(const QString& text) {
      panel->startBox()->setText(text);
      // setText emits no textEdited signal, so the signal is emitted by hand, as if the count had
      // been typed.
      emit panel->startBox()->textEdited(panel->startBox()->text());
    }
    void trigger(TSimCommand c) { panel->command(c)->trigger(); }
    int32_t state() { return panel->controller().simulator().getState(); }
    std::string lastMessage() const {
      return dialog.shown().empty() ? std::string() : dialog.shown().back().layout.message;
    }
  };

 private slots:
  void commandsFollowTheProgramAndTheRun() {
    Rig r(kBarberia);
    QVERIFY(!r.panel->command(TSimCommand::Play)->isEnabled());  // nothing loaded yet
    r.panel->showModel(r.model);
    QVERIFY(r.panel->command(TSimCommand::Play)->isEnabled());
    QVERIFY(r.panel->command(TSimCommand::Step)->isEnabled());
    QVERIFY(!r.panel->command(TSimCommand::Pause)->isEnabled());
    QVERIFY(!r.panel->command(TSimCommand::SaveReport)->isEnabled());
    QVERIFY(!r.panel->pages()->isTabVisible(r.panel->pageIndex(TSimPage::Facilities)));
    QVERIFY(r.panel->statusPanel(TSimPanel::Memory)->text().startsWith(QStringLiteral("Memoria utilizada: ")));

    r.setStart(QStringLiteral("20"));
    r.trigger(TSimCommand::Play);
    QVERIFY(r.panel->controller().isRunning());
    // While the run goes on, each of these is disabled, and only Stop stays enabled. The command's
    // action text names the command that failed.
    for (TSimCommand c : {TSimCommand::Play, TSimCommand::Step, TSimCommand::Refresh, TSimCommand::Clear,
                          TSimCommand::Reset, TSimCommand::ClockBack})
      QVERIFY2(!r.panel->command(c)->isEnabled(), kSimCommands[static_cast<int>(c)].action);
    QVERIFY(r.panel->command(TSimCommand::Stop)->isEnabled());
    QTRY_VERIFY(!r.panel->controller().isRunning());
    QCOMPARE(r.state(), S_FIN);
    QCOMPARE(r.panel->controller().reports().getCount(), 1);
    QVERIFY(r.panel->command(TSimCommand::Play)->isEnabled());
    // With a single snapshot there is none earlier to go back to.
    QVERIFY(!r.panel->command(TSimCommand::ClockBack)->isEnabled());
    QVERIFY(r.panel->command(TSimCommand::SaveReport)->isEnabled());
    QVERIFY(r.panel->statusPanel(TSimPanel::Status)->text().startsWith(QStringLiteral("Simulación finalizada.")));

    // Pages: the report in front, listings shown by what they hold.
    QTabWidget* tabs = r.panel->pages();
    QCOMPARE(tabs->currentIndex(), r.panel->pageIndex(TSimPage::Reporte));
    QVERIFY(tabs->isTabVisible(r.panel->pageIndex(TSimPage::Facilities)));
    QVERIFY(tabs->isTabVisible(r.panel->pageIndex(TSimPage::Queues)));
    // The program has no storage, no base report and no log, so those tabs stay hidden.
    QVERIFY(!tabs->isTabVisible(r.panel->pageIndex(TSimPage::Storages)));
    QVERIFY(!tabs->isTabVisible(r.panel->pageIndex(TSimPage::ReporteBase)));
    QVERIFY(!tabs->isTabVisible(r.panel->pageIndex(TSimPage::Log)));
    QVERIFY(tabs->isTabVisible(r.panel->pageIndex(TSimPage::Monitor)));
    QVERIFY(r.panel->pageText(TSimPage::Facilities).contains(QStringLiteral("SILLON")));

    // The Start box shows what is left of the count, yellow since it changed;
    // the clock too. A second Play asks for a new count.
    QCOMPARE(r.panel->startBox()->text(), QStringLiteral("0"));
    QVERIFY(Yellow(r.panel->startBox()));
    QVERIFY(Yellow(r.panel->clockBox()));
    r.trigger(TSimCommand::Play);
    QCOMPARE(r.lastMessage(), std::string("El Start debe ser mayor a cero."));
    QVERIFY(!r.panel->controller().isRunning());
  }

  void theStartBoxTakesOnlyCounts() {
    Rig r(kBarberia);
    r.panel->showModel(r.model);
    r.panel->startBox()->selectAll();
    QTest::keyClick(r.panel->startBox(), Qt::Key_Backspace);
    QTest::keyClicks(r.panel->startBox(), QStringLiteral("x-"));
    // The box rejects both characters, so it stays empty; Play then refuses and the simulator is
    // still S_NEW.
    QCOMPARE(r.panel->startBox()->text(), QString());
    r.trigger(TSimCommand::Play);
    QCOMPARE(r.lastMessage(), std::string("El Start debe ser mayor a cero."));
    QCOMPARE(r.state(), S_NEW);
    QTest::keyClicks(r.panel->startBox(), QStringLiteral("3"));
    QTest::keyClick(r.panel->startBox(), Qt::Key_Return);  // Enter is Play
    QTRY_COMPARE(r.state(), S_FIN);
    // Enter in the clock box is Play too.
    r.setStart(QStringLiteral("2"));
    QTest::keyClick(r.panel->clockBox(), Qt::Key_Return);
    // The second run adds a second report to the history.
    QTRY_COMPARE(r.panel->controller().reports().getCount(), 2);
  }

  // Pause reaches a long run, Stop a run that never ends, both through the
  // event loop between two slices; each leaves one snapshot.
  void pauseAndStopReachARunThroughTheEventLoop() {
    struct Case {
      const std::vector<std::string>* program;
      TSimCommand command;
      int32_t state;
    };
    for (const Case& c : {Case{&kBarberia, TSimCommand::Pause, S_PSA}, Case{&kSinFin, TSimCommand::Stop, S_STO}}) {
      Rig r(*c.program);
      r.panel->showModel(r.model);
      // Small slices hand control back to the event loop often, so the timer set to 20 ms can fire
      // in the middle of the run.
      r.panel->controller().setStepBudget(50);
      r.setStart(QStringLiteral("2000000"));
      // Scheduled before Play, so it fires during the run. Its context is the panel, and r and c
      // are captured by reference.
      QTimer::singleShot(20, r.panel.get(), [&r, &c] { r.trigger(c.command); });
      r.trigger(TSimCommand::Play);
      QVERIFY(r.panel->controller().isRunning());
      // Pause ends the long barber run in S_PSA, and Stop ends the endless one in S_STO.
      QTRY_COMPARE(r.state(), c.state);
      QVERIFY(!r.panel->controller().isRunning());
      QCOMPARE(r.panel->controller().reports().getCount(), 1);
      QVERIFY(r.panel->command(TSimCommand::Play)->isEnabled());
    }
  }

  // The status bar follows a running program on a timer, not after every
  // slice, and is emptied when the run ends.
  void theProgressShowsOnItsTimer() {
    Rig r(kSinFin);
    r.panel->showModel(r.model);
    r.panel->controller().setStepBudget(50);
    r.setStart(QStringLiteral("1"));
    QElapsedTimer clock;
    clock.start();
    r.trigger(TSimCommand::Play);
    QLabel* progress = r.panel->statusPanel(TSimPanel::Progress);
    QLabel* steps = r.panel->statusPanel(TSimPanel::Steps);
    while (r.panel->controller().simulator().getPasos() < 500) QCoreApplication::processEvents();
    // Checked only when the refresh period has not passed yet, since the timer cannot have filled
    // the label before then.
    if (clock.elapsed() < TSimMonitorPage::kRefreshMs) QVERIFY(progress->text().isEmpty());
    QTRY_VERIFY(progress->text().startsWith(QStringLiteral("Reloj: ")));
    QVERIFY(steps->text().startsWith(QStringLiteral("Pasos: ")));
    r.trigger(TSimCommand::Stop);
    // Stop empties both labels at once, without waiting for the timer.
    QVERIFY(progress->text().isEmpty());
    QVERIFY(steps->text().isEmpty());
  }

  void theDelayBarStepsOnItsTimer() {
    Rig r({" GENERATE 10", " TERMINATE 1"});
    r.panel->showModel(r.model);
    // One value sets the label, the tooltip and the controller's delay together.
    r.panel->delayBar()->setValue(5);
    QCOMPARE(r.panel->delayLabel()->text(), QStringLiteral("5 ms"));
    QCOMPARE(r.panel->delayBar()->toolTip(), QStringLiteral("Delay = 5 ms"));
    QCOMPARE(r.panel->controller().getDelay(), 5);
    r.setStart(QStringLiteral("3"));
    r.trigger(TSimCommand::Play);
    QTRY_COMPARE(r.state(), S_FIN);
    // With a delay, every step leaves a snapshot, so 3 counts make more than 2 reports.
    QVERIFY(r.panel->controller().reports().getCount() > 2);  // one snapshot per step
    QVERIFY(r.panel->command(TSimCommand::ClockBack)->isEnabled());
    // Back in the history rewrites the Start box with that snapshot's count.
    r.trigger(TSimCommand::ClockBack);
    QVERIFY(r.panel->command(TSimCommand::ClockFoward)->isEnabled());
    // Going back in the history sets the Start box to that snapshot's START count.
    QCOMPARE(r.panel->startBox()->text(), QString::number(r.panel->controller().reports().getLast()->getSTART()));
  }

  void playPausesAtTheChosenLimitAndTakesTheSeed() {
    Rig r({" GENERATE 10,5", " ADVANCE 3", " TERMINATE 1"});
    r.panel->showModel(r.model);
    // The limit box is enabled only once a kind of limit is chosen.
    QVERIFY(!r.panel->limitBox()->isEnabled());
    r.panel->limitKind()->setCurrentIndex(TSimPanel::LimitSteps);
    QVERIFY(r.panel->limitBox()->isEnabled());
    r.panel->limitBox()->setText(QStringLiteral("25"));
    r.panel->seedBox()->clear();
    // The box drops the x, so the seed becomes 777.
    QTest::keyClicks(r.panel->seedBox(), QStringLiteral("x777"));
    QCOMPARE(r.panel->controller().getSeed(), 777u);
    r.setStart(QStringLiteral("1000"));
    r.trigger(TSimCommand::Play);
    QTRY_COMPARE(r.state(), S_PSA);
    // The run pauses after exactly 25 steps. Removing the limit and playing again lets it finish.
    QCOMPARE(r.panel->controller().simulator().getPasos(), int64_t{25});
    r.panel->limitKind()->setCurrentIndex(TSimPanel::LimitNone);
    r.trigger(TSimCommand::Play);
    QTRY_COMPARE(r.state(), S_FIN);
  }

  void theClockMenuSwitchesTheUnits() {
    Rig r({" GENERATE 10058", " TERMINATE 1"});
    r.panel->showModel(r.model);
    r.setStart(QStringLiteral("1"));
    r.trigger(TSimCommand::Play);
    QTRY_COMPARE(r.state(), S_FIN);
    // The clock reads 10058 when the only transaction terminates: 10058 s is 2 h (7200 s), 47 min
    // (2820 s) and 38 s, that is 02:47:38.
    QCOMPARE(r.panel->clockBox()->text(), QStringLiteral("02:47:38"));
    const QList<QAction*> choices = r.panel->clockMenu()->actions();
    QCOMPARE(choices.size(), 2);
    QCOMPARE(choices[0]->text(), QStringLiteral("Unidades de tiempo"));
    QCOMPARE(choices[1]->text(), QStringLiteral("Segundos en HH:MM:SS"));
    QVERIFY(choices[1]->isChecked());
    choices[0]->trigger();
    QCOMPARE(r.panel->clockBox()->text(), QStringLiteral("10058"));
    // The two unit choices exclude each other.
    QVERIFY(choices[0]->isChecked() && !choices[1]->isChecked());
    choices[1]->trigger();
    QCOMPARE(r.panel->clockBox()->text(), QStringLiteral("02:47:38"));
  }

  void reportLabelsHideTheCounters() {
    Rig r(kBarberia);
    r.panel->showModel(r.model);
    r.setStart(QStringLiteral("2"));
    r.trigger(TSimCommand::Play);
    QTRY_COMPARE(r.state(), S_FIN);
    QAction* labels = r.panel->command(TSimCommand::Report);
    // The Report command is checked after a run and toggles whether the model shows the simulation
    // results.
    QVERIFY(labels->isChecked() && r.model.simResultShown());
    labels->trigger();
    QVERIFY(!labels->isChecked());
    QVERIFY(!r.model.simResultShown());
    labels->trigger();
    QVERIFY(r.model.simResultShown());
  }

  void saveReportWritesTheReportInViewWhereTheDialogSays() {
    Rig r(kBarberia);
    r.panel->showModel(r.model);
    r.setStart(QStringLiteral("5"));
    r.trigger(TSimCommand::Play);
    QTRY_COMPARE(r.state(), S_FIN);
    QTemporaryDir dir;
    const std::string chosen = dir.filePath(QStringLiteral("barberia")).toStdString();
    // The queued path has no extension; the report is written to that path plus ".txt".
    r.files.answerNext(chosen);
    r.trigger(TSimCommand::SaveReport);
    QCOMPARE(r.files.calls().size(), size_t{1});
    QCOMPARE(r.files.calls()[0].kind, TFileKind::Report);
    QCOMPARE(r.files.calls()[0].proposed, std::string("Reporte.txt"));
    std::ifstream in(chosen + ".txt", std::ios::binary);
    QVERIFY(in.good());
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> expected;
    r.panel->controller().reports().getLast()->getStrReport(expected);
    // The file holds, line by line, the text of the last snapshot's report.
    QCOMPARE(DividirLineas(text.str()), expected);
    // Cancelled: nothing asked of the controller, nothing said.
    const size_t said = r.dialog.shown().size();
    // The queue is now empty, so the dialog counts as cancelled and no message may be shown.
    r.trigger(TSimCommand::SaveReport);
    QCOMPARE(r.dialog.shown().size(), said);
  }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(SimPanelTest)
#include "sim_panel_test.moc"
