/*
 * Drives the experiment page of the simulation panel offscreen through its fields and buttons, and
 * checks what it shows against the replication core called directly. Each test builds a Rig, which
 * loads a program into a TProgramModel, shows it in a TSimPanel wired to a headless message dialog
 * and to scripted file dialogs, and brings the experiment page to the front. An experiment runs on
 * worker threads, so a test clicks Run and then polls experiment().Corriendo() with the QTRY
 * macros until the run ends or is cancelled. Export tests queue a file-dialog answer before each
 * click, because an empty queue counts as a cancelled dialog.
 */
#include "desktop/sim_experiment_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "common/atomic_file.h"
#include "common/headless_message_dialog.h"
#include "common/text_utils.h"
#include "desktop/scripted_file_dialogs.h"
#include "desktop/sim_panel.h"
#include "simulator/frontend/program_model.h"

using namespace kavrel;

namespace {

// The read's result and error text are ignored, so a missing example file gives an empty program
// rather than a failure here.
std::vector<std::string> Mm1() {
  std::string text, error;
  LeerArchivo(KAVREL_SOURCE_DIR "/examples/mm1.gps", text, error, 1 << 20);
  return DividirLineas(text);
}

// Nothing ever terminates: each replication runs until it is stopped.
const std::vector<std::string> kSinFin = {" GENERATE 1", " TERMINATE 0"};

using F = TCampoDeExperimento;

}  // namespace

class SimExperimentPageTest : public QObject {
  Q_OBJECT

  struct Rig {
    THeadlessMessageDialog dialog;
    TScriptedFileDialogs files;
    TProgramModel model;
    // Declared after dialog, files and model, so it is destroyed first, while the objects the
    // panel refers to still exist.
    std::unique_ptr<TSimPanel> panel;
    // Not owned: it points into the panel and is valid only while the panel lives.
    TSimExperimentPage* page;

    explicit Rig(std::vector<std::string> lines) : model("Programa", std::move(lines)) {
      panel = std::make_unique<TSimPanel>(dialog, files);
      panel->resize(900, 500);
      panel->show();
      panel->showModel(model);
      page = panel->experimentPage();
      panel->pages()->setCurrentWidget(page);
    }
    // setText emits no textEdited signal, so the page is expected to read its fields when Run is
    // clicked.
    void set(F f, const QString& text) { page->field(f)->setText(text); }
    bool running() const { return page->experiment().Corriendo(); }
    std::string lastMessage() const {
      // Answers an empty string when no message has been shown yet.
      return dialog.shown().empty() ? std::string() : dialog.shown().back().layout.message;
    }
  };

 private slots:
  void pageIsATabAfterTheControllersPages() {
    Rig r(Mm1());
    // The experiment tab sits right after the controller's own pages. Before any run, only Run is
    // enabled.
    QCOMPARE(r.panel->pages()->indexOf(r.page), kSimPageCount);
    QCOMPARE(r.panel->pages()->tabText(kSimPageCount), QStringLiteral("Experimento"));
    QVERIFY(r.panel->pages()->isTabVisible(kSimPageCount));
    QVERIFY(r.page->runButton()->isEnabled());
    QVERIFY(!r.page->cancelButton()->isEnabled());
    QVERIFY(!r.page->exportButton(TFormatoDeExperimento::Csv)->isEnabled());
  }

  // Four replications on two workers give the core's own summary, and the
  // CSV written is the core's.
  void runFillsTheTableWithTheCoresMeans() {
    const std::vector<std::string> program = Mm1();
    Rig r(program);
    r.set(F::Replicaciones, QStringLiteral("4"));
    r.set(F::Semilla, QStringLiteral("3"));
    r.set(F::Hilos, QStringLiteral("2"));
    r.page->runButton()->click();
    QVERIFY(r.running());
    QVERIFY(!r.page->runButton()->isEnabled());
    QVERIFY(r.page->cancelButton()->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!r.running(), 60000);
    QCOMPARE(r.page->progressBar()->value(), 4);
    QCOMPARE(r.page->progressBar()->maximum(), 4);
    QCOMPARE(r.page->statusLabel()->text(), QStringLiteral("Experimento finalizado: 4 de 4 réplicas terminadas."));

    TExperimento e;
    e.replicaciones = 4;
    e.semilla = 3;
    // Reruns the same four replications with seed 3 in the core, on this thread. The table must
    // match these results even though the page ran them on two workers.
    const std::vector<TReplica> core = CorrerReplicas(program, e, 0, 4, 1);
    // The confidence field is left at its default, so column 4 matches only if that default gives
    // the same 0.95 used here.
    const std::vector<TFilaResumen> summary = Resumir(core, 0.95);
    QCOMPARE(r.page->table()->rowCount(), static_cast<int>(summary.size()));
    // Guards the loop below from passing on an empty summary.
    QVERIFY(summary.size() > 3);
    for (size_t i = 0; i < summary.size(); ++i) {
      const int row = static_cast<int>(i);
      QCOMPARE(r.page->table()->item(row, 0)->text().toStdString(), summary[i].figura);
      // Column 1 holds the number of replications behind each figure, 4 here.
      QCOMPARE(r.page->table()->item(row, 1)->text(), QStringLiteral("4"));
      QCOMPARE(r.page->table()->item(row, 2)->text().toStdString(), TextoDeCifra(summary[i].media));
      QCOMPARE(r.page->table()->item(row, 4)->text().toStdString(), TextoDeCifra(summary[i].semiamplitud));
    }
    QVERIFY(r.page->notes()->toPlainText().isEmpty());

    QTemporaryDir dir;
    r.files.answerNext((dir.path() + QStringLiteral("/salida")).toStdString());
    QVERIFY(r.page->exportButton(TFormatoDeExperimento::Csv)->isEnabled());
    r.page->exportButton(TFormatoDeExperimento::Csv)->click();
    QCOMPARE(r.files.calls().back().proposed, std::string("Experimento.csv"));
    std::string csv, error;
    QVERIFY(LeerArchivo((dir.path() + QStringLiteral("/salida.csv")).toStdString(), csv, error, 1 << 20));
    // The file must be exactly the core's CSV for the same replications.
    QCOMPARE(csv, ReplicasCsv(core));
    // This path already ends in .json, and the file must exist under that exact name.
    r.files.answerNext((dir.path() + QStringLiteral("/e.json")).toStdString());
    r.page->exportButton(TFormatoDeExperimento::Json)->click();
    QVERIFY(QFile::exists(dir.path() + QStringLiteral("/e.json")));
    // Neither the run nor either export may show any message.
    QVERIFY(r.dialog.shown().empty());
  }

  void badFieldIsToldAndNothingRuns() {
    Rig r(Mm1());
    // 95 lies outside the 0 to 1 range, so the page refuses it before starting anything and the
    // table stays empty.
    r.set(F::Confianza, QStringLiteral("95"));
    r.page->runButton()->click();
    QVERIFY(!r.running());
    QCOMPARE(r.lastMessage(), std::string("La confianza debe estar entre 0 y 1 (por ejemplo 0.95)."));
    QCOMPARE(r.page->table()->rowCount(), 0);
  }

  void cancelStopsARunawayExperiment() {
    Rig r(kSinFin);
    r.set(F::Replicaciones, QStringLiteral("3"));
    r.set(F::Start, QStringLiteral("1"));
    r.set(F::Hilos, QStringLiteral("1"));
    r.page->runButton()->click();
    QVERIFY(r.running());
    // Gives the single worker time to enter replication 0, which never ends, before Cancel is
    // clicked.
    QTest::qWait(50);
    r.page->cancelButton()->click();
    QTRY_VERIFY(!r.running());
    // The status counts replications that finished, none here. The notes report that the run was
    // cancelled and that replication 0 was stopped in state S_STO.
    QCOMPARE(r.page->statusLabel()->text(), QStringLiteral("Cancelado: 0 de 3 réplicas terminadas."));
    QVERIFY(r.page->notes()->toPlainText().contains(QStringLiteral("Experimento cancelado: 1 de 3")));
    QVERIFY(r.page->notes()->toPlainText().contains(QStringLiteral("Réplica 0 (S_STO)")));
    QVERIFY(r.page->runButton()->isEnabled());
  }

  // The model closes as the main window closes it: the panel lets go of it
  // and is deleted while the workers run.
  void closingTheModelDuringAnExperimentIsSafe() {
    Rig r(kSinFin);
    r.set(F::Start, QStringLiteral("1"));
    r.set(F::Hilos, QStringLiteral("2"));
    r.page->runButton()->click();
    QVERIFY(r.running());
    QTest::qWait(30);
    // The panel lets go of the model first, as the main window does. The unique_ptr then hands the
    // panel to a QPointer, so deleteLater destroys it in the event loop while the two workers are
    // still busy. The QPointer turns null once deletion has happened.
    r.panel->release();
    QPointer<TSimPanel> panel = r.panel.release();
    panel->deleteLater();
    QTRY_VERIFY(panel.isNull());
  }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(SimExperimentPageTest)
#include "sim_experiment_page_test.moc"
