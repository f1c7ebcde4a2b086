/*
 * Shows the simulation's monitors as a sideways-scrolling row of frames, with the "Agregar
 * Entidad" panel last, and one sampled curve of the controller's sampler as a line chart over
 * simulated time. Toolbar commands and the add panel forward gestures to the controller's monitor
 * panel, then call Sync, which builds, reorders, hides and refreshes the frames to match that
 * panel's list. Report-manager updates and run slices only call schedule, which arms a single-shot
 * timer; its timeout runs Due, which redraws the monitors if a monitor change was flagged, and
 * redraws the chart when the page is visible. The wall time of a repaint, plus the chart's own
 * painting afterwards, sets how long the next wait lasts.
 */
#include "desktop/sim_monitor_panel.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// The caption of a sampled curve: its entity's class and name.
QString CurveCaption(const TSimSeries& s) {
  // The entity enumerator indexes kSimEntities, so each enumerator must have an entry there.
  return QString::fromUtf8(kSimEntities[static_cast<size_t>(s.entity)].tipo) + QLatin1Char(' ') + qs(s.name);
}

// A chart view that adds the time of its painting to `cost`.
class TTimedChartView : public QChartView {
 public:
  // `cost` is a reference to the page's running cost. Each paint adds its time to it, so chart
  // repaints made between timer ticks also lengthen the next wait.
  TTimedChartView(QChart* chart, QWidget* parent, qint64& cost) : QChartView(chart, parent), cost_(cost) {}

 protected:
  void paintEvent(QPaintEvent* e) override {
    QElapsedTimer t;
    t.start();
    QChartView::paintEvent(e);
    cost_ += t.nsecsElapsed();
  }

 private:
  qint64& cost_;
};

}  // namespace

TSimMonitorPage::TSimMonitorPage(TSimController& controller, QWidget* parent)
    : QWidget(parent),
      controller_(controller),
      panel_(controller.monitor()),
      scroll_(new QScrollArea(this)),
      row_(new QWidget),
      rowLayout_(new QHBoxLayout(row_)),
      addPanel_(new QGroupBox(QStringLiteral("Agregar Entidad"), row_)),
      entityClass_(new QComboBox(addPanel_)),
      entityBox_(new QComboBox(addPanel_)),
      addButton_(new QPushButton(QStringLiteral("Agregar"), addPanel_)),
      curveBox_(new QComboBox(this)),
      curveView_(nullptr),
      curve_(nullptr),
      timeAxis_(nullptr),
      valueAxis_(nullptr) {
  // The timer is single-shot: schedule arms it only when it is idle, and Due stops it. A steady
  // stream of updates therefore yields one repaint per interval, and never postpones that repaint.
  setObjectName(QStringLiteral("monitorPage"));
  refresh_.setSingleShot(true);
  connect(&refresh_, &QTimer::timeout, this, [this] { Due(); });

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("monitorCommands"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Builds one action per command in enum order. The command is captured by value, so Run gets the
  // command of the action that fired, and actions_ can be looked up by enumerator.
  for (int i = 0; i < kMonitorCommandCount; ++i) {
    const auto c = static_cast<TMonitorCommand>(i);
    auto* a = bar->addAction(QString::fromUtf8(kMonitorCommands[i].caption));
    a->setObjectName(QString::fromLatin1(kMonitorCommands[i].action));
    a->setToolTip(QString::fromUtf8(kMonitorCommands[i].hint));
    a->setStatusTip(QString::fromUtf8(kMonitorCommands[i].hint));
    connect(a, &QAction::triggered, this, [this, c] { Run(c); });
    actions_[static_cast<size_t>(i)] = a;
  }

  // "Agregar Entidad": the class, the entity (a name, or transaction numbers).
  addPanel_->setObjectName(QStringLiteral("addEntity"));
  entityClass_->setObjectName(QStringLiteral("entityClass"));
  for (const TSimEntityInfo& e : kSimEntities) entityClass_->addItem(QString::fromUtf8(e.caption));
  entityBox_->setObjectName(QStringLiteral("entityBox"));
  // The box is editable so a name or transaction numbers can be typed. NoInsert keeps Return from
  // adding the typed text to the list; Return is sent to Add instead.
  entityBox_->setEditable(true);
  entityBox_->setInsertPolicy(QComboBox::NoInsert);
  entityBox_->setMinimumWidth(120);
  addButton_->setObjectName(QStringLiteral("addMonitor"));
  connect(addButton_, &QPushButton::clicked, this, [this] { Add(); });
  connect(entityBox_->lineEdit(), &QLineEdit::returnPressed, this, [this] { Add(); });
  connect(entityClass_, &QComboBox::currentIndexChanged, this, [this] { RefillEntities(); });
  auto* add = new QVBoxLayout(addPanel_);
  add->addWidget(entityClass_);
  add->addWidget(entityBox_);
  add->addWidget(addButton_);
  add->addStretch(1);

  rowLayout_->setContentsMargins(2, 2, 2, 2);
  rowLayout_->setSpacing(4);
  rowLayout_->addWidget(addPanel_);
  rowLayout_->addStretch(1);
  scroll_->setObjectName(QStringLiteral("monitorRow"));
  scroll_->setWidget(row_);
  scroll_->setWidgetResizable(true);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // One sampled curve over simulated time.
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setMargins(QMargins(2, 2, 2, 2));
  curve_ = new QLineSeries(chart);
  chart->addSeries(curve_);
  timeAxis_ = new QValueAxis(chart);
  timeAxis_->setTitleText(QStringLiteral("Tiempo"));
  timeAxis_->setLabelFormat(QStringLiteral("%g"));
  valueAxis_ = new QValueAxis(chart);
  valueAxis_->setLabelFormat(QStringLiteral("%g"));
  valueAxis_->setTickCount(3);
  chart->addAxis(timeAxis_, Qt::AlignBottom);
  chart->addAxis(valueAxis_, Qt::AlignLeft);
  curve_->attachAxis(timeAxis_);
  curve_->attachAxis(valueAxis_);
  // The chart view adds its painting time to costNs_, so a slow chart also stretches the next
  // refresh wait.
  curveView_ = new TTimedChartView(chart, this, costNs_);
  curveView_->setObjectName(QStringLiteral("timeChart"));
  curveView_->setRenderHint(QPainter::Antialiasing);
  curveView_->setMinimumSize(260, 150);
  curveBox_->setObjectName(QStringLiteral("curveBox"));
  connect(curveBox_, &QComboBox::currentIndexChanged, this, [this] { Curve(); });
  auto* curvePanel = new QWidget(this);
  auto* c = new QVBoxLayout(curvePanel);
  c->setContentsMargins(0, 0, 0, 0);
  c->addWidget(curveBox_);
  c->addWidget(curveView_, 1);

  // The row over the whole width, the curve under it.
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(scroll_);
  split->addWidget(curvePanel);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(bar);
  layout->addWidget(split, 1);

  // Registers the page for the report manager's update() calls, which call schedule. The
  // destructor unregisters it.
  controller_.reports().addMonitor(this);
}

TSimMonitorPage::~TSimMonitorPage() { controller_.reports().RmvMonitor(this); }

void TSimMonitorPage::schedule(bool monitors) {
  // The flag is only ever set here, never cleared, so a later slice (false) cannot cancel a
  // pending monitor redraw.
  monitorsDue_ = monitorsDue_ || monitors;
  if (refresh_.isActive()) return;
  // Wait = kCostShare × last cost, clamped to [kRefreshMs, kMaxRefreshMs]. For example, a 15 ms
  // repaint (15,000,000 ns) gives 15,000,000 × 20 / 1,000,000 = 300 ms. A 2 ms repaint gives 40
  // ms, which is raised to 100 ms.
  const qint64 ms = costNs_ * kCostShare / 1000000;
  refresh_.start(static_cast<int>(std::clamp<qint64>(ms, kRefreshMs, kMaxRefreshMs)));
}

void TSimMonitorPage::refreshNow() {
  monitorsDue_ = true;
  // Due skips the chart while the page is hidden; Curves is called anyway, so a forced repaint
  // also updates the chart.
  Due();
  Curves();
}

void TSimMonitorPage::Due() {
  QElapsedTimer t;
  t.start();
  // The reset starts a new measurement. This repaint's time is added at the end, and the chart
  // view adds its later paints.
  costNs_ = 0;
  // Due may run from refreshNow while a timeout is pending; stopping the timer drops that
  // now-redundant tick.
  refresh_.stop();
  if (monitorsDue_) {
    monitorsDue_ = false;
    Sync();
    // The entity names can change along with the monitors, so the add panel's list is refreshed
    // here too.
    RefillEntities();
  }
  // A hidden page draws its chart when it is shown.
  if (isVisible()) Curves();
  costNs_ += t.nsecsElapsed();
}

void TSimMonitorPage::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Curves skips its work when the sampler revision is unchanged. The revision is recorded only
  // when Curves runs, so a chart that was skipped while hidden is redrawn here.
  Curves();
}

void TSimMonitorPage::Run(TMonitorCommand c) {
  // The count taken before the command lets the row scroll to its end only when the command added
  // monitors.
  const size_t antes = panel_.monitors().size();
  switch (c) {
    case TMonitorCommand::Clear: panel_.clear(); break;
    case TMonitorCommand::RemoveDeads: panel_.removeDeads(); break;
    case TMonitorCommand::AddFEC: panel_.addFEC(); break;
    case TMonitorCommand::AddCEC: panel_.addCEC(); break;
    case TMonitorCommand::AddActiveTrans: panel_.addActiveTransaction(); break;
    case TMonitorCommand::MarkModel: panel_.markModel(); break;
    case TMonitorCommand::LocateAll: panel_.locateAll(); break;
    case TMonitorCommand::GetSelected:
      // With no selection provider set, an empty module list is passed.
      panel_.addSelected(controller_.getSelectedlines(selectedModules_ ? selectedModules_() : std::vector<int>{}));
      break;
    case TMonitorCommand::Recycle: panel_.recycle(); break;
  }
  Sync();
  if (panel_.monitors().size() > antes) ScrollToEnd();
}

void TSimMonitorPage::Add() {
  // currentIndex is -1 when the class box has no current item; max maps that to the first class.
  const auto entity = static_cast<TSimEntity>(std::max(0, entityClass_->currentIndex()));
  const size_t antes = panel_.monitors().size();
  panel_.add(entity, ss(entityBox_->currentText()));
  // The text is cleared and focus is kept in the box, so the next entity can be typed right away.
  // The row scrolls only if the panel's list grew.
  entityBox_->setEditText(QString());
  entityBox_->setFocus();
  Sync();
  if (panel_.monitors().size() > antes) ScrollToEnd();
}

void TSimMonitorPage::ScrollToEnd() {
  // Activating the layout first gives a newly inserted frame its geometry. Without it,
  // ensureWidgetVisible would use the old row width. The add panel sits last in the row, so
  // showing it brings the end of the row into view.
  row_->layout()->activate();
  scroll_->ensureWidgetVisible(addPanel_);
}

TSimMonitorFrame* TSimMonitorPage::frameOf(const TSimMonitor* m) const {
  const auto it = frames_.find(m);
  return it == frames_.end() ? nullptr : it->second;
}

int TSimMonitorPage::positionOf(const TSimMonitor& m) const {
  const auto& open = panel_.monitors();
  const auto it = std::find(open.begin(), open.end(), &m);
  // The position is the monitor's index in the panel's open list, or -1 when it is not open.
  return it == open.end() ? -1 : static_cast<int>(it - open.begin());
}

void TSimMonitorPage::dropped(int from, int onto, int x, int width) {
  // -1 comes from positionOf for a monitor that is not open; such drops are ignored.
  if (from < 0 || onto < 0) return;
  panel_.drop(static_cast<size_t>(from), static_cast<size_t>(onto), x, width);
  Sync();
}

// The frames follow the panel's monitors: one per open monitor in the
// panel's order, the closed ones hidden, "Agregar Entidad" last.
void TSimMonitorPage::Sync() {
  std::vector<TSimMonitorFrame*> want;
  for (TSimMonitor* m : panel_.monitors()) {
    // A frame is created the first time a monitor is seen and is kept in frames_ afterwards.
    // operator[] inserts a null entry that is filled right away.
    TSimMonitorFrame*& f = frames_[m];
    if (!f) f = new TSimMonitorFrame(*m, *this, row_);
    want.push_back(f);
  }
  // The layout is rebuilt only when the order changed. Each frame is removed and reinserted at its
  // index, so frames always come before the add panel and the stretch.
  if (want != order_) {
    for (TSimMonitorFrame* f : order_) rowLayout_->removeWidget(f);
    for (size_t i = 0; i < want.size(); ++i) rowLayout_->insertWidget(static_cast<int>(i), want[i]);
    for (TSimMonitor* m : panel_.deleted())
      if (TSimMonitorFrame* f = frameOf(m)) f->hide();
    order_ = std::move(want);
  }
  // Every open frame is refreshed and shown. A frame hidden earlier becomes visible again when its
  // monitor is back in the open list.
  for (TSimMonitorFrame* f : order_) {
    f->refresh();
    f->show();
  }
}

void TSimMonitorPage::RefillEntities() {
  QStringList names;
  for (const std::string& n : controller_.entityNames(static_cast<TSimEntity>(std::max(0, entityClass_->currentIndex()))))
    names << qs(n);
  // Comparing with the cached list avoids clearing the combo on every repaint, which would disturb
  // what the user is typing. When the list is refilled, the typed text is restored.
  if (names == entityNames_) return;
  entityNames_ = names;
  const QString typed = entityBox_->currentText();
  entityBox_->clear();
  entityBox_->addItems(names);
  entityBox_->setEditText(typed);
}

// The list of curves follows the sampler's; the chart shows the one chosen.
void TSimMonitorPage::Curves() {
  const TSimSampler& s = controller_.sampler();
  // An unchanged sampler revision means there is nothing new to draw.
  if (s.revision() == curveRevision_) return;
  curveRevision_ = s.revision();
  QStringList captions;
  for (const TSimSeries& x : s.series()) captions << CurveCaption(x);
  QStringList shown;
  for (int i = 0; i < curveBox_->count(); ++i) shown << curveBox_->itemText(i);
  if (captions != shown) {
    const QString current = curveBox_->currentText();
    // Blocking signals keeps clear and addItems from calling Curve with passing indices; Curve
    // runs once afterwards. If the previous caption is gone, indexOf gives -1 and the first curve
    // is chosen. With no captions the box stays at -1.
    const QSignalBlocker quiet(curveBox_);
    curveBox_->clear();
    curveBox_->addItems(captions);
    curveBox_->setCurrentIndex(std::max(0, static_cast<int>(captions.indexOf(current))));
  }
  Curve();
}

void TSimMonitorPage::Curve() {
  const TSimSampler& s = controller_.sampler();
  const int k = curveBox_->currentIndex();
  // An out-of-range choice (an empty box gives -1) clears the line.
  if (k < 0 || k >= static_cast<int>(s.series().size())) {
    curve_->clear();
    return;
  }
  const TSimSeries& x = s.series()[static_cast<size_t>(k)];
  QList<QPointF> points;
  points.reserve(static_cast<qsizetype>(s.times().size()));
  double top = 0;
  // Points are paired by index; a series shorter than the time list plots only its first values.
  for (size_t i = 0; i < s.times().size() && i < x.values.size(); ++i) {
    points.append(QPointF(s.times()[i], x.values[i]));
    top = std::max(top, x.values[i]);
  }
  curve_->replace(points);
  // Only queues plot a count ("Contenido"). Every other entity plots a share on a fixed 0..1 axis.
  // For a queue, a peak of 8 gives 0..8.8 before the range is rounded to nice numbers; an all-zero
  // queue gets 0..1.
  const bool share = x.entity != TSimEntity::Queue;
  valueAxis_->setTitleText(share ? QStringLiteral("Utilización") : QStringLiteral("Contenido"));
  valueAxis_->setRange(0, share ? 1.0 : std::max(1.0, top * 1.1));
  if (!share) valueAxis_->applyNiceNumbers();
  const double first = s.times().empty() ? 0 : s.times().front();
  const double last = s.times().empty() ? 1 : s.times().back();
  // The time axis is at least one unit wide. No samples gives 0..1; a single sample at 5 gives
  // 5..6.
  timeAxis_->setRange(first, std::max(last, first + 1));
}

}  // namespace kavrel
