// The monitor page of the simulation panel, offscreen, over a real run of
// the single-server example.
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMimeData>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <fstream>
#include <string>
#include <vector>

#include "common/headless_message_dialog.h"
#include "desktop/sim_monitor_panel.h"
#include "desktop/sim_panel.h"
#include "simulator/frontend/program_model.h"
#include "desktop/scripted_file_dialogs.h"

using namespace kavrel;

namespace {

// getline drops the line ends. A missing file gives an empty program.
std::vector<std::string> ExampleLines() {
  std::ifstream in(std::string(KAVREL_SOURCE_DIR) + "/examples/single_server.gps");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace

// QtTest calls init before each slot and cleanup after it, so every test starts from a fresh panel
// over a finished 100-count run of the example.
class SimMonitorTest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  // Built once for the whole test object and shown again by each new panel. It is declared before
  // panel_, so it is destroyed after the panel.
  TProgramModel model_{"single_server", ExampleLines()};
  std::unique_ptr<TSimPanel> panel_;

  // Dereferenced without a check; valid only between init and cleanup.
  TSimMonitorPage& Page() { return *panel_->monitorPage(); }
  TSimController& Controller() { return panel_->controller(); }
  // Dereferenced without a check; init verifies that a report exists.
  const TReport& Snapshot() { return *Controller().reports().getLast(); }

  // Adds through the "Agregar Entidad" panel, as typed.
  TSimMonitorFrame* Add(TSimEntity e, const QString& text) {
    Page().entityClass()->setCurrentIndex(static_cast<int>(e));
    Page().entityBox()->setEditText(text);
    Page().addButton()->click();
    return Page().frames().empty() ? nullptr : Page().frames().back();
  }
  void Run(const QString& count) {
    // setText emits no textEdited signal, so it is emitted by hand to hand the count to the panel.
    panel_->startBox()->setText(count);
    emit panel_->startBox()->textEdited(count);
    panel_->command(TSimCommand::Play)->trigger();
    QTRY_VERIFY(!Controller().isRunning());
  }
  QStringList Categories(TSimMonitorFrame* f) { return f->categories()->categories(); }

 private slots:
  void init() {
    // Assigning a fresh dialog drops the messages and answers left over from the previous test.
    dialog_ = THeadlessMessageDialog();
    panel_ = std::make_unique<TSimPanel>(dialog_, files_);
    panel_->resize(1200, 420);
    panel_->show();
    panel_->showModel(model_);
    // Every test starts after this run, so the snapshot already holds SILLON, FILA and ESPERA.
    Run(QStringLiteral("100"));
    QVERIFY(Controller().reports().getLast() != nullptr);
    // The page redraws only while it is visible, as aHiddenChartCatchesUpWhenShown shows, so it is
    // put in front.
    panel_->pages()->setCurrentWidget(&Page());
    QVERIFY(Page().isVisible());
  }
  void cleanup() { panel_.reset(); }

  void thePageIsTheMonitorTab() {
    QTabWidget* tabs = panel_->pages();
    // Found by the tab's text, not by a fixed index.
    int monitor = -1;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == QStringLiteral("Monitor")) monitor = i;
    QVERIFY(monitor >= 0);
    QCOMPARE(tabs->widget(monitor), static_cast<QWidget*>(&Page()));
    QCOMPARE(Page().command(TMonitorCommand::RemoveDeads)->toolTip(),
             QStringLiteral("Borrar transacciones “no encontradas”"));
    QCOMPARE(Page().command(TMonitorCommand::Recycle)->text(), QStringLiteral("Recuperar"));
    QStringList classes;
    for (int i = 0; i < Page().entityClass()->count(); ++i) classes << Page().entityClass()->itemText(i);
    QCOMPARE(classes, (QStringList{"Transacción", "Facility", "Queue", "Storage", "Table", "QTable"}));
    // The entity box offers the snapshot's names of the class chosen.
    Page().entityClass()->setCurrentIndex(static_cast<int>(TSimEntity::Facility));
    // The example has a single facility, so choosing Facility offers only SILLON.
    QCOMPARE(Page().entityBox()->count(), 1);
    QCOMPARE(Page().entityBox()->itemText(0), QStringLiteral("SILLON"));
  }

  void facilityPie() {
    TSimMonitorFrame* f = Add(TSimEntity::Facility, QStringLiteral("SILLON"));
    QVERIFY(f != nullptr);
    QCOMPARE(f->title()->text(), QStringLiteral("FACILITY SILLON"));
    const QList<QPieSlice*> slices = f->pie()->slices();
    // The first slice is the utilization and the second is the rest, so the two add up to 1.
    QCOMPARE(slices.size(), 2);
    const double util = Snapshot().getFacilityByName("SILLON")->UTIL;
    QVERIFY(util > 0.5 && util <= 1);
    QCOMPARE(slices[0]->value(), util);
    QCOMPARE(slices[0]->value() + slices[1]->value(), 1.0);
    QVERIFY(f->fieldText(QStringLiteral("UTIL")).endsWith(QLatin1Char('%')));
    // The new monitor is last before "Agregar Entidad", its title yellow.
    QVERIFY(f->x() < Page().addPanel()->x());
    QVERIFY(f->findChild<QWidget*>(QStringLiteral("monitorTitleBar"))->styleSheet().contains("#FFFF00"));

    // An unknown name still gets a frame, marked as not found. After each add the entity box is
    // emptied.
    TSimMonitorFrame* x = Add(TSimEntity::Facility, QStringLiteral("XYZ"));
    QCOMPARE(x->title()->text(), QStringLiteral("F. XYZ (NO encontrado)"));
    QCOMPARE(Page().frames().size(), size_t(2));
    QVERIFY(Page().entityBox()->currentText().isEmpty());
  }

  void tableHistogramAndQueueBars() {
    TSimMonitorFrame* t = Add(TSimEntity::Table, QStringLiteral("ESPERA"));
    const TrTable* espera = Snapshot().getTableByName("ESPERA");
    QVERIFY(espera != nullptr && espera->Fields.size() > 2);
    // The histogram has one bar per table field, each bar holding that field's FRECUENCIA.
    QCOMPARE(t->bars()->count(), static_cast<int>(espera->Fields.size()));
    QCOMPARE(Categories(t).size(), static_cast<int>(espera->Fields.size()));
    for (int i = 0; i < t->bars()->count(); ++i)
      QCOMPARE(t->bars()->at(i), double(espera->Fields[static_cast<size_t>(i)].FRECUENCIA));

    TSimMonitorFrame* q = Add(TSimEntity::Queue, QStringLiteral("FILA"));
    QCOMPARE(q->title()->text(), QStringLiteral("QUEUE FILA"));
    // By default the queue shows 4 of its 5 boxes: COUNT, MAX, AVE COUNT and ENTRIES (-0), with
    // box 3 (ENTRIES) unchecked. Unchecking box 1 drops MAX. Checking box 3 puts ENTRIES back in
    // box order, before ENTRIES (-0), not at the end.
    QCOMPARE(q->bars()->count(), 4);
    QCOMPARE(Categories(q), (QStringList{"COUNT:", "MAX: ", "AVE COUNT: ", "ENTRIES (-0):"}));
    QCOMPARE(q->bars()->at(1), double(Snapshot().getQueueByName("FILA")->MAX));
    q->boxes()[1]->setChecked(false);  // "MAX: "
    QCOMPARE(q->bars()->count(), 3);
    QCOMPARE(Categories(q), (QStringList{"COUNT:", "AVE COUNT: ", "ENTRIES (-0):"}));
    q->boxes()[3]->setChecked(true);  // "ENTRIES:"
    QCOMPARE(Categories(q), (QStringList{"COUNT:", "AVE COUNT: ", "ENTRIES:", "ENTRIES (-0):"}));
    // The member table holds one row per transaction in the queue.
    QCOMPARE(q->grid()->rowCount(), static_cast<int>(Snapshot().getQueueByName("FILA")->ONQUEUE.size()));
    QCOMPARE(q->grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Nº Transac."));
  }

  void deadTransactionsGoAndComeBack() {
    // Transaction 1 terminated long before the snapshot, so its fields are unknown and show as
    // question marks.
    TSimMonitorFrame* t = Add(TSimEntity::Transaccion, QStringLiteral("1"));  // long terminated
    QCOMPARE(t->title()->text(), QStringLiteral("T. Nº 1"));
    QCOMPARE(t->fieldText(QStringLiteral("WAKEUP")), QStringLiteral("??????"));
    TSimMonitorFrame* f = Add(TSimEntity::Facility, QStringLiteral("SILLON"));
    // RemoveDeads hides only the frames of transactions that were not found. Recycle appends the
    // hidden frame after the visible ones.
    Page().command(TMonitorCommand::RemoveDeads)->trigger();
    QCOMPARE(Page().frames(), (std::vector<TSimMonitorFrame*>{f}));
    QVERIFY(t->isHidden());
    Page().command(TMonitorCommand::Recycle)->trigger();
    QCOMPARE(Page().frames(), (std::vector<TSimMonitorFrame*>{f, t}));
    QVERIFY(t->isVisible());
    // The close button closes one monitor; "Recuperar" brings back the last closed.
    f->closeButton()->click();
    QCOMPARE(Page().frames(), (std::vector<TSimMonitorFrame*>{t}));
    Page().command(TMonitorCommand::Recycle)->trigger();
    QCOMPARE(Page().frames(), (std::vector<TSimMonitorFrame*>{t, f}));
    // A transaction text with no number is refused with the message.
    Add(TSimEntity::Transaccion, QStringLiteral("x"));
    QCOMPARE(QString::fromStdString(dialog_.shown().back().layout.message),
             QStringLiteral("El ID de transacción debe ser un número entero positivo mayor que cero, o una lista "
                            "separada por espacios."));
  }

  // A title dropped on another monitor's left half goes before it, on its
  // right half after it.
  void dropReorders() {
    TSimMonitorFrame* a = Add(TSimEntity::Facility, QStringLiteral("SILLON"));
    TSimMonitorFrame* b = Add(TSimEntity::Queue, QStringLiteral("FILA"));
    TSimMonitorFrame* c = Add(TSimEntity::Table, QStringLiteral("ESPERA"));
    // The payload is the dragged frame's index, written as decimal text under kMonitorMime. The
    // drag-enter event must be accepted before the drop is delivered.
    const auto drop = [](TSimMonitorFrame* onto, int from, int x) {
      QMimeData data;
      data.setData(QString::fromLatin1(kMonitorMime), QByteArray::number(from));
      QDragEnterEvent enter(QPoint(x, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(onto, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent e(QPointF(x, 10), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(onto, &e);
    };
    // Order a, b, c; frame 2 (c) dropped at a quarter of a's width, on its left half, gives c, a,
    // b.
    drop(a, 2, a->width() / 4);  // c before a
    QCOMPARE(Page().frames(), (std::vector<TSimMonitorFrame*>{c, a, b}));
    // Frame 0 (now c) dropped at three quarters of b's width, on its right half, gives a, b, c
    // again.
    drop(b, 0, b->width() * 3 / 4);  // c after b
    QCOMPARE(Page().frames(), (std::vector<TSimMonitorFrame*>{a, b, c}));
    QVERIFY(a->x() < b->x() && b->x() < c->x() && c->x() < Page().addPanel()->x());
  }

  // Monitors are redrawn on the page's timer, not at every step.
  void repaintWaitsForTheTimer() {
    // These calls go straight to the controller, bypassing the panel's boxes.
    Controller().setStartText("5");
    Controller().acPlay();  // a second run of 5 more
    QTRY_VERIFY(!Controller().isRunning());
    TSimMonitorFrame* q = Add(TSimEntity::Queue, QStringLiteral("FILA"));
    const QString before = q->fieldText(QStringLiteral("ENTRIES"));
    Controller().setStartText("3");
    Controller().acStep();
    Controller().acStep();
    // Checked right after the steps, before the event loop has run the page's timer, so the frame
    // still shows the old count.
    QCOMPARE(q->fieldText(QStringLiteral("ENTRIES")), before);
    // Once the timer fires, the frame shows the current snapshot.
    QTRY_COMPARE(q->fieldText(QStringLiteral("ENTRIES")),
                 QString::number(Snapshot().getQueueByName("FILA")->ENTRIES));
  }

  void chartOverTime() {
    // Redraws at once instead of waiting for the timer.
    Page().refreshNow();
    QStringList curves;
    for (int i = 0; i < Page().curveBox()->count(); ++i) curves << Page().curveBox()->itemText(i);
    // The curve box lists one series per monitored queue and facility.
    QCOMPARE(curves, (QStringList{"QUEUE FILA", "FACILITY SILLON"}));
    const TSimSampler& s = Controller().sampler();
    // The chart has one point per sampled time. The last point lies at the snapshot's end time.
    QCOMPARE(Page().curve()->count(), static_cast<int>(s.times().size()));
    QVERIFY(Page().curve()->count() > 20);
    QCOMPARE(Page().curve()->points().back().x(), double(Snapshot().getEND_TIME()));
    Page().curveBox()->setCurrentIndex(1);
    // Choosing index 1 switches to the SILLON series, whose last value is the facility's
    // utilization.
    QCOMPARE(Page().curve()->points().back().y(), Snapshot().getFacilityByName("SILLON")->UTIL);
  }

  // A run while another page is in front leaves the chart as it was; showing
  // the page brings it up to the run's end.
  void aHiddenChartCatchesUpWhenShown() {
    const int drawn = Page().curve()->count();
    // Bringing the report to the front hides the monitor page.
    panel_->pages()->setCurrentIndex(panel_->pageIndex(TSimPage::Reporte));
    QVERIFY(!Page().isVisible());
    Run(QStringLiteral("100"));
    // Waits two refresh periods, so the timer has had its chances, yet the chart must not grow
    // while hidden.
    QTest::qWait(2 * TSimMonitorPage::kRefreshMs);
    QCOMPARE(Page().curve()->count(), drawn);
    panel_->pages()->setCurrentWidget(&Page());
    // Checked at once, without QTRY: showing the page redraws the chart immediately.
    QCOMPARE(Page().curve()->count(), static_cast<int>(Controller().sampler().times().size()));
    QCOMPARE(Page().curve()->points().back().x(), double(Snapshot().getEND_TIME()));
  }
};

// Creates the application and runs each private slot as a test.
QTEST_MAIN(SimMonitorTest)
#include "sim_monitor_test.moc"
