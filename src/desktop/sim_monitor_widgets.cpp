/*
 * Draws one simulation monitor as a narrow framed column and rewrites it in place from its core
 * monitor. The constructor builds only the parts the monitor's kind calls for (transaction head,
 * pie, bars with queue boxes, grid) and records them in nullable members. refresh then updates
 * each part that exists, and most setters skip values that are unchanged so an unchanged refresh
 * lays out nothing. Gestures (close, number button, queue boxes, drags of the title) act on the
 * core monitor or on the ISimMonitorRow page. The page is then asked to resync through changed or
 * dropped.
 */
#include "desktop/sim_monitor_widgets.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// Style used for a highlighted title bar and for an active transaction's number after it changed.
constexpr const char* kHighlight = "background:#FFFF00";
constexpr const char* kLocateHint = "Ubicar en el modelo";
constexpr int kChartWidth = 210;
constexpr int kChartHeight = 140;

// A chart as small monitors show it: no legend, no animation, no title room.
QChartView* SmallChart(QChart* chart, QWidget* parent) {
  // Turns off the legend and animation and trims the margins, so a chart fits the narrow column at
  // a fixed minimum size.
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  auto* view = new QChartView(chart, parent);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(kChartWidth, kChartHeight);
  return view;
}

// ORDER transaction states: the colour of each state's picture (0: not found).
constexpr const char* kStateColours[] = {"#9e9e9e", "#1e88e5", "#43a047", "#8e24aa",
                                         "#e53935", "#fb8c00", "#00897b"};

QPixmap StatePicture(int state) {
  const int n = static_cast<int>(std::size(kStateColours));
  // A state outside the colour table is drawn grey, but its own number is still written. For
  // example, state 9 gives a grey disk labelled 9.
  const int k = state >= 0 && state < n ? state : 0;
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(QString::fromLatin1(kStateColours[k])));
  g.setPen(Qt::NoPen);
  g.drawEllipse(1, 1, 18, 18);
  g.setPen(Qt::white);
  g.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::number(state));
  return p;
}

void SetText(QLabel* l, const QString& t) {
  // Skips setText when the text is the same, so a refresh with unchanged values does not relayout
  // the label.
  if (l->text() != t) l->setText(t);
}

}  // namespace

TSimMonitorFrame::TSimMonitorFrame(TSimMonitor& monitor, ISimMonitorRow& row, QWidget* parent)
    : QFrame(parent),
      monitor_(monitor),
      row_(row),
      titleBar_(new QWidget(this)),
      title_(new QLabel(titleBar_)),
      close_(new QToolButton(titleBar_)),
      fields_(new QGridLayout),
      right_(new QVBoxLayout) {
  setObjectName(QStringLiteral("simMonitor"));
  setFrameShape(QFrame::StyledPanel);
  setAcceptDrops(true);
  QFont compact = font();
  // The whole frame uses a font 10% smaller, so several monitors fit side by side.
  compact.setPointSizeF(compact.pointSizeF() * 0.9);
  setFont(compact);
  titleBar_->setObjectName(QStringLiteral("monitorTitleBar"));
  titleBar_->setAutoFillBackground(true);
  titleBar_->setCursor(Qt::OpenHandCursor);
  title_->setObjectName(QStringLiteral("monitorTitle"));
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  close_->setObjectName(QStringLiteral("monitorClose"));
  close_->setText(QStringLiteral("×"));
  close_->setToolTip(QStringLiteral("Cerrar"));
  close_->setAutoRaise(true);
  // After the core monitor is closed, changed makes the page resync, and the page hides this
  // frame.
  connect(close_, &QToolButton::clicked, this, [this] {
    monitor_.removeMonitor();
    row_.changed();
  });
  auto* bar = new QHBoxLayout(titleBar_);
  bar->setContentsMargins(4, 1, 1, 1);
  bar->addWidget(title_, 1);
  bar->addWidget(close_);
  // The filters let a press and drag on the title bar or the title start a move; see eventFilter.
  titleBar_->installEventFilter(this);
  title_->installEventFilter(this);

  fields_->setContentsMargins(0, 0, 0, 0);
  fields_->setHorizontalSpacing(8);
  fields_->setVerticalSpacing(1);
  // A narrow column: the row shows several monitors side by side.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(3);
  layout->addWidget(titleBar_);
  const TSimEntity e = monitor_.entity();
  if (e == TSimEntity::Transaccion) layout->addWidget(BuildTransaction());
  layout->addLayout(fields_);
  layout->addLayout(right_, 1);
  // The stretch takes up the room a hidden parameter grid would leave.
  if (e == TSimEntity::Transaccion) layout->addStretch(1);  // its grid may hide
  // Pie, bars and grid are appended to right_ in this order, so they stack in that order under the
  // fields.
  if (monitor_.hasPie()) BuildPie();
  if (e == TSimEntity::Queue || e == TSimEntity::Table || e == TSimEntity::QTable) BuildBars();
  if (!monitor_.gridColumns().empty()) BuildGrid();
  // The first refresh fills the parts just built.
  refresh();
}

void TSimMonitorFrame::BuildPie() {
  auto* chart = new QChart;
  pie_ = new QPieSeries(chart);
  // Slice 0 is the used share and slice 1 the free share; Pie updates them by these indices.
  pie_->append(QStringLiteral("usado"), 0)->setColor(QColor(0x1e, 0x88, 0xe5));
  pie_->append(QStringLiteral("libre"), 1)->setColor(QColor(0xcf, 0xd8, 0xdc));
  chart->addSeries(pie_);
  QChartView* view = SmallChart(chart, this);
  view->setObjectName(QStringLiteral("pieChart"));
  right_->addWidget(view);
}

void TSimMonitorFrame::BuildBars() {
  const TSimEntity e = monitor_.entity();
  auto* chart = new QChart;
  // The queue's five captions are long for a narrow chart: its bars lie
  // down, the captions beside them; a table's classes stand up.
  const bool queue = e == TSimEntity::Queue;
  QAbstractBarSeries* series = queue ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries(chart))
                                     : new QBarSeries(chart);
  barSet_ = new QBarSet(QString(), series);
  barSet_->setColor(QColor(0x1e, 0x88, 0xe5));
  series->append(barSet_);
  chart->addSeries(series);
  categories_ = new QBarCategoryAxis(chart);
  values_ = new QValueAxis(chart);
  values_->setLabelFormat(QStringLiteral("%g"));
  QFont small = categories_->labelsFont();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  categories_->setLabelsFont(small);
  values_->setLabelsFont(small);
  chart->addAxis(categories_, queue ? Qt::AlignLeft : Qt::AlignBottom);
  chart->addAxis(values_, queue ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(categories_);
  series->attachAxis(values_);
  barView_ = SmallChart(chart, this);
  barView_->setObjectName(QStringLiteral("barChart"));
  if (queue) barView_->setMinimumHeight(kChartHeight + 30);  // room for five captions
  right_->addWidget(barView_);
  // Only queue monitors get tick boxes. Table and QTable monitors stop after their chart.
  auto* q = dynamic_cast<TSimMonitorQueue*>(&monitor_);
  if (!q) return;
  // The queue's boxes choose its bars.
  auto* holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("queueBoxes"));
  auto* boxes = new QGridLayout(holder);
  boxes->setContentsMargins(0, 0, 0, 0);
  boxes->setVerticalSpacing(0);
  for (int i = 0; i < TSimMonitorQueue::kBarCount; ++i) {
    auto* b = new QCheckBox(qs(TSimMonitorQueue::caption(i)), holder);
    b->setChecked(q->ticked(i));
    // A toggle updates the core monitor and redraws the bars at once, without waiting for the
    // page's next refresh.
    connect(b, &QCheckBox::toggled, this, [this, q, i](bool on) {
      q->setTicked(i, on);
      Bars();
    });
    // The boxes fill two columns: box i goes to row i/2, column i%2, so boxes 0, 1 form row 0 and
    // box 2 starts row 1.
    boxes->addWidget(b, i / 2, i % 2);
    boxes_.push_back(b);
  }
  right_->addWidget(holder);
}

void TSimMonitorFrame::BuildGrid() {
  const auto& columns = monitor_.gridColumns();
  // The columns are fixed when the grid is built; Grid sets only the rows and cells.
  grid_ = new QTableWidget(0, static_cast<int>(columns.size()), this);
  grid_->setObjectName(QStringLiteral("monitorGrid"));
  QStringList headers;
  for (const std::string& c : columns) headers << qs(c);
  grid_->setHorizontalHeaderLabels(headers);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setMinimumSize(monitor_.entity() == TSimEntity::Transaccion ? 140 : kChartWidth, 70);
  // Rows are the font height plus 4 pixels high, which keeps the grid compact.
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 4);
  right_->addWidget(grid_, 1);
}

QWidget* TSimMonitorFrame::BuildTransaction() {
  auto* head = new QWidget(this);
  auto* h = new QHBoxLayout(head);
  h->setContentsMargins(0, 0, 0, 0);
  picture_ = new QLabel(head);
  picture_->setObjectName(QStringLiteral("statePicture"));
  h->addWidget(picture_);
  // The constructor calls this only for Transaccion monitors, and this code treats every such
  // monitor as a TSimMonitorTrans.
  auto* t = static_cast<TSimMonitorTrans*>(&monitor_);
  if (auto* a = dynamic_cast<TSimMonitorTransActiva*>(&monitor_)) {
    number_ = new QPushButton(head);
    number_->setObjectName(QStringLiteral("activeNumber"));
    number_->setFlat(true);
    number_->setToolTip(QStringLiteral("Agregar un monitor de esta transacción"));
    // The number button adds a monitor for the transaction now shown, then asks the page to resync
    // so the new frame appears.
    connect(number_, &QPushButton::clicked, this, [this, a] {
      a->addShownTransaction();
      row_.changed();
    });
    h->addWidget(number_);
  }
  locate_ = new QToolButton(head);
  locate_->setObjectName(QStringLiteral("locateButton"));
  locate_->setText(QStringLiteral("Ubicar"));
  locate_->setCheckable(true);
  locate_->setToolTip(QString::fromUtf8(kLocateHint));
  // After locate, the button's checked state is read back from the core rather than kept from the
  // click.
  connect(locate_, &QToolButton::clicked, this, [this, t] {
    t->locate(false);
    locate_->setChecked(t->located());
  });
  show_ = new QToolButton(head);
  show_->setObjectName(QStringLiteral("showButton"));
  show_->setText(QStringLiteral("Ver"));
  show_->setToolTip(QString::fromUtf8(kLocateHint));
  connect(show_, &QToolButton::clicked, this, [t] { t->show(); });
  h->addWidget(locate_);
  h->addWidget(show_);
  h->addStretch(1);
  return head;
}

void TSimMonitorFrame::refresh() {
  SetText(title_, qs(monitor_.title()));
  const QString style = monitor_.highlighted() ? QString::fromLatin1(kHighlight) : QString();
  if (titleBar_->styleSheet() != style) titleBar_->setStyleSheet(style);
  // Fields is always refreshed. Each other part is refreshed only if it was built; picture_ exists
  // only for transactions.
  Fields();
  if (pie_) Pie();
  if (barSet_) Bars();
  if (grid_) Grid();
  if (picture_) Transaction();
}

void TSimMonitorFrame::Fields() {
  size_t row = 0;
  for (const auto& [label, text] : monitor_.fields()) {
    // An active transaction shows its number on the number button, so that field gets no label
    // row.
    if (number_ && label == "Nº: ") continue;  // on the number button
    // Label rows are reused by position, and a new pair is added only when the monitor has more
    // fields than rows built so far.
    if (row == fieldLabels_.size()) {
      auto* l = new QLabel(this);
      auto* v = new QLabel(this);
      v->setTextInteractionFlags(Qt::TextSelectableByMouse);
      fields_->addWidget(l, static_cast<int>(row), 0);
      fields_->addWidget(v, static_cast<int>(row), 1);
      fieldLabels_.emplace_back(l, v);
    }
    SetText(fieldLabels_[row].first, qs(label));
    SetText(fieldLabels_[row].second, qs(text));
    ++row;
  }
}

QString TSimMonitorFrame::fieldText(const QString& label) const {
  // Returns the value beside the first label with this text.
  for (const auto& [l, v] : fieldLabels_)
    if (l->text() == label) return v->text();
  return {};
}

void TSimMonitorFrame::Pie() {
  const double used = monitor_.pieShare();
  const QList<QPieSlice*> slices = pie_->slices();
  // Each slice is written only when its value changed; the free share is always 1 minus the used
  // share.
  if (slices[0]->value() != used) slices[0]->setValue(used);
  if (slices[1]->value() != 1 - used) slices[1]->setValue(1 - used);
}

void TSimMonitorFrame::Bars() {
  const std::vector<TSimBar>& bars = monitor_.bars();
  QStringList captions;
  // The top starts at 1, so all-zero bars still get a 0..1.1 axis.
  double top = 1;
  for (const TSimBar& b : bars) {
    captions << qs(b.caption);
    top = std::max(top, b.value);
  }
  if (categories_->categories() != captions) {
    categories_->clear();
    categories_->append(captions);
  }
  const int n = static_cast<int>(bars.size());
  // The bar set is trimmed or extended to the bar count, and values that changed are replaced in
  // place. For example, 3 old values and 5 bars give 3 replacements and 2 appends.
  if (barSet_->count() > n) barSet_->remove(n, barSet_->count() - n);
  for (int i = 0; i < n; ++i) {
    const double v = bars[static_cast<size_t>(i)].value;
    if (i < barSet_->count()) {
      if (barSet_->at(i) != v) barSet_->replace(i, v);
    } else {
      barSet_->append(v);
    }
  }
  // Rounding the range to nice numbers changes it: set it again only for a
  // new tallest bar, so that a refresh with the same values lays out nothing.
  if (top != valuesTop_) {
    // valuesTop_ starts at -1, so the first call always sets the range. For example, a top of 7
    // gives 0..7.7 before the range is rounded.
    valuesTop_ = top;
    values_->setRange(0, top * 1.1);
    values_->applyNiceNumbers();
  }
}

void TSimMonitorFrame::Grid() {
  const auto& rows = monitor_.gridRows();
  const int n = static_cast<int>(rows.size());
  // Cells are created lazily and rewritten only when their text differs. Columns beyond a row's
  // own length are left as they are.
  if (grid_->rowCount() != n) grid_->setRowCount(n);
  // A transaction without parameters shows no empty table.
  if (monitor_.entity() == TSimEntity::Transaccion) grid_->setVisible(n > 0);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < grid_->columnCount() && c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c) {
      const QString text = qs(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]);
      QTableWidgetItem* item = grid_->item(r, c);
      if (!item) grid_->setItem(r, c, new QTableWidgetItem(text));
      else if (item->text() != text) item->setText(text);
    }
}

void TSimMonitorFrame::Transaction() {
  auto& t = static_cast<TSimMonitorTrans&>(monitor_);
  // pictureShown_ starts at -1, so the first refresh always draws the picture.
  if (t.picture() != pictureShown_) {
    pictureShown_ = t.picture();
    picture_->setPixmap(StatePicture(pictureShown_));
  }
  locate_->setChecked(t.located());
  if (auto* a = dynamic_cast<TSimMonitorTransActiva*>(&monitor_)) {
    // The number comes from the same "Nº: " field that Fields skips.
    const QString text = QStringLiteral("Nº: ") + qs(a->field("Nº: "));
    if (number_->text() != text) number_->setText(text);
    const QString style = a->numberChanged() ? QString::fromLatin1(kHighlight) : QString();
    if (number_->styleSheet() != style) number_->setStyleSheet(style);
  }
}

// The title starts a drag of this monitor; the row places it where it is dropped.
bool TSimMonitorFrame::eventFilter(QObject* o, QEvent* e) {
  // Only the title bar and title are handled; events on other watched objects go to the base
  // filter.
  if (o != titleBar_ && o != title_) return QFrame::eventFilter(o, e);
  if (e->type() == QEvent::MouseButtonPress) {
    pressedAt_ = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
  } else if (e->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(e);
    // A drag starts only with the left button held and after moving at least the platform's drag
    // distance from the press.
    if (!(m->buttons() & Qt::LeftButton) ||
        (m->globalPosition().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
      return false;
    auto* data = new QMimeData;
    // The payload is the monitor's row position as decimal text; dropEvent parses it back.
    data->setData(QString::fromLatin1(kMonitorMime), QByteArray::number(row_.positionOf(monitor_)));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(titleBar_->grab());
    // exec runs until the drop ends. Returning true keeps the move from reaching the title.
    drag->exec(Qt::MoveAction);
    return true;
  }
  return false;
}

void TSimMonitorFrame::dragEnterEvent(QDragEnterEvent* e) {
  // Only drags that carry a monitor position are accepted.
  if (e->mimeData()->hasFormat(QString::fromLatin1(kMonitorMime))) e->acceptProposedAction();
}

void TSimMonitorFrame::dropEvent(QDropEvent* e) {
  bool ok = false;
  const int from = e->mimeData()->data(QString::fromLatin1(kMonitorMime)).toInt(&ok);
  // A payload that does not parse as an integer is ignored.
  if (!ok) return;
  e->acceptProposedAction();
  // The drop point's x within this frame and the frame's width go to the page, whose panel decides
  // where the dragged monitor lands.
  row_.dropped(from, row_.positionOf(monitor_), e->position().toPoint().x(), width());
}

}  // namespace kavrel
