/*
 * Builds the simulation panel's widgets and wires them to a TSimController, which holds the run's
 * state and decides which commands are enabled. Toolbar actions, the boxes, the limit choice and
 * the delay slider pass user input on to the controller. The controller answers through the
 * listener methods commandsChanged, progress and shown. The panel's start and stop run timer_,
 * whose timeout calls controller_.onTimer. shown rewrites every box, status panel and listing tab
 * from the controller, with showing_ set so that its own tab switch is not reported back as a user
 * choice.
 */
#include "desktop/sim_panel.h"

#include <QAction>
#include <QComboBox>
#include <QActionGroup>
#include <QCursor>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <cstdint>

#include "common/message_catalogue.h"
#include "desktop/qt_text.h"
#include "desktop/sim_experiment_page.h"
#include "desktop/sim_monitor_panel.h"

namespace kavrel {

namespace {

// Gives one text for a QPlainTextEdit: lines joined by newlines, with no trailing newline; an
// empty vector gives an empty string.
QString Joined(const std::vector<std::string>& lines) {
  QStringList l;
  l.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& s : lines) l << qs(s);
  return l.join(QLatin1Char('\n'));
}

// A box whose value changed shows on yellow, else on white.
void Paint(QLineEdit* box, bool changed) {
  box->setStyleSheet(changed ? QStringLiteral("background:#FFFF00") : QStringLiteral("background:#FFFFFF"));
}

}  // namespace

// Members are initialised in their declaration order in the header, so dialog_ and files_ are
// bound before controller_, which receives the panel itself; every widget is parented to the
// panel, so Qt deletes it with the panel.
TSimPanel::TSimPanel(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent)
    : QWidget(parent),
      dialog_(dialog),
      files_(files),
      controller_(*this, dialog),
      bar_(new QToolBar(this)),
      delay_(new QSlider(Qt::Horizontal, this)),
      delayLabel_(new QLabel(this)),
      startBox_(new QLineEdit(this)),
      clock_(new QLineEdit(this)),
      limitKind_(new QComboBox(this)),
      limitBox_(new QLineEdit(this)),
      seed_(new QLineEdit(this)),
      clockMenu_(new QMenu(this)),
      pages_(new QTabWidget(this)),
      statusBar_(new QStatusBar(this)) {
  setObjectName(QStringLiteral("simPanel"));
  setWindowTitle(QStringLiteral("Micro Tessaro"));
  // Each timeout runs one controller step, and another comes only when start is called again.
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { controller_.onTimer(); });
  // Single-shot as well: progress() starts it only when it is idle, so a burst of progress calls
  // ends in one repaint.
  progressTimer_.setSingleShot(true);
  connect(&progressTimer_, &QTimer::timeout, this, [this] { showProgress(); });
  // Must precede shown() at the end, which ticks the clock menu choices created here.
  createCommands();

  delay_->setObjectName(QStringLiteral("delayBar"));
  delay_->setRange(0, 50);
  delay_->setMaximumWidth(120);
  delayLabel_->setObjectName(QStringLiteral("delayLabel"));
  connect(delay_, &QSlider::valueChanged, this, [this](int ms) {
    controller_.setDelay(ms);
    showDelay(ms);
  });
  // Labels the bar before any change; the slider starts at 0, the bottom of its 0..50 ms range.
  showDelay(0);

  startBox_->setObjectName(QStringLiteral("startBox"));
  startBox_->setMaximumWidth(90);
  // textEdited fires only on typing, not on setText from shown(), so the controller is never told
  // back its own text.
  startBox_->setValidator(new QIntValidator(0, INT32_MAX, startBox_));
  connect(startBox_, &QLineEdit::textEdited, this, [this](const QString& t) { controller_.setStartText(ss(t)); });
  connect(startBox_, &QLineEdit::returnPressed, this, [this] { run(TSimCommand::Play); });
  limitKind_->setObjectName(QStringLiteral("limitKind"));
  limitKind_->addItems({QStringLiteral("Sin límite"), QStringLiteral("Hasta el tiempo"), QStringLiteral("Pasos")});
  limitKind_->setToolTip(QStringLiteral("Dónde se detiene Play por sí mismo"));
  limitBox_->setObjectName(QStringLiteral("limitBox"));
  limitBox_->setMaximumWidth(90);
  // The validator accepts an empty box while typing; play() then treats the box as holding no
  // limit.
  limitBox_->setValidator(new QIntValidator(1, INT32_MAX, limitBox_));
  limitBox_->setToolTip(QStringLiteral("Tiempo en unidades de tiempo, o cantidad de pasos"));
  // Disabled because the combo starts at LimitNone; the handler below enables it for the other two
  // choices.
  limitBox_->setEnabled(false);
  connect(limitKind_, &QComboBox::currentIndexChanged, this, [this](int k) { limitBox_->setEnabled(k != LimitNone); });
  connect(limitBox_, &QLineEdit::returnPressed, this, [this] { run(TSimCommand::Play); });
  seed_->setObjectName(QStringLiteral("seedBox"));
  seed_->setMaximumWidth(90);
  seed_->setValidator(new QIntValidator(1, INT32_MAX, seed_));
  seed_->setToolTip(QStringLiteral("Semilla del generador de números aleatorios (desde la próxima compilación)"));
  // Shows the controller's current seed; later edits reach the controller only as text.
  seed_->setText(QString::number(controller_.getSeed()));
  connect(seed_, &QLineEdit::textEdited, this, [this](const QString& t) { controller_.setSeedText(ss(t)); });
  clock_->setObjectName(QStringLiteral("clockBox"));
  // Read-only: only shown() writes the clock, yet Enter on it still plays, like the Start box.
  clock_->setReadOnly(true);
  clock_->setMaximumWidth(110);
  connect(clock_, &QLineEdit::returnPressed, this, [this] { run(TSimCommand::Play); });
  Paint(startBox_, false);
  Paint(clock_, false);

  // Fills texts_, pageWidgets_ and monitorPage_, which shown() below reads.
  createPages();

  // Creates the kStatusPanels labels in StatusPanel order; only Status gets stretch 1, so it takes
  // the spare width while Progress, Steps and Memory keep their own size.
  for (size_t i = 0; i < panels_.size(); ++i) {
    panels_[i] = new QLabel(statusBar_);
    panels_[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
    statusBar_->addWidget(panels_[i], static_cast<int>(i) == Status ? 1 : 0);
  }
  statusBar_->setSizeGripEnabled(false);

  // The commands take the whole width; the delay, the boxes and the run's
  // limit and seed go on a row of their own under them.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(4, 0, 4, 0);
  row->addWidget(new QLabel(QStringLiteral("Delay:"), this));
  row->addWidget(delay_);
  row->addWidget(delayLabel_);
  row->addSpacing(8);
  row->addWidget(new QLabel(QStringLiteral("Start:"), this));
  row->addWidget(startBox_);
  row->addWidget(new QLabel(QStringLiteral("Reloj:"), this));
  row->addWidget(clock_);
  row->addWidget(limitKind_);
  row->addWidget(limitBox_);
  row->addWidget(new QLabel(QStringLiteral("Semilla:"), this));
  row->addWidget(seed_);
  row->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(bar_);
  layout->addLayout(row);
  layout->addWidget(pages_, 1);
  layout->addWidget(statusBar_);
  controller_.setSampling(true);  // the monitor page's chart over time
  // Set only after every widget exists, since the listener calls write to them.
  controller_.setListener(this);
  // Brings the enabled commands and every box and page in line with the controller's state before
  // the panel is first seen.
  commandsChanged();
  shown();
}

TSimPanel::~TSimPanel() {
  // Cleared first, so nothing the controller does while releasing calls back into a panel being
  // destroyed.
  controller_.setListener(nullptr);
  release();
  delete monitorPage_;  // its monitors are the controller's: it goes first
}

void TSimPanel::createCommands() {
  // Icons where the window gave some; a command without one shows its hint.
  bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar_->setIconSize(QSize(22, 22));
  // One action per command, stored at the command's own index, which command() relies on.
  for (int i = 0; i < kSimCommandCount; ++i) {
    const auto c = static_cast<TSimCommand>(i);
    auto* a = bar_->addAction(QString::fromUtf8(kSimCommands[i].hint));
    a->setObjectName(QString::fromLatin1(kSimCommands[i].action));
    a->setToolTip(QString::fromUtf8(kSimCommands[i].hint));
    a->setStatusTip(QString::fromUtf8(kSimCommands[i].hint));
    connect(a, &QAction::triggered, this, [this, c] { run(c); });
    actions_[static_cast<size_t>(i)] = a;
  }
  // Report toggles the result view; its tick mirrors controller_.simResultVisible() here and again
  // after each run.
  QAction* labels = command(TSimCommand::Report);
  labels->setCheckable(true);
  labels->setChecked(controller_.simResultVisible());

  clockMenu_->setObjectName(QStringLiteral("clockMenu"));
  // The group makes the two formats exclusive, so ticking one unticks the other.
  auto* group = new QActionGroup(clockMenu_);
  unitsChoice_ = clockMenu_->addAction(QStringLiteral("Unidades de tiempo"));
  hhmmssChoice_ = clockMenu_->addAction(QStringLiteral("Segundos en HH:MM:SS"));
  for (QAction* a : {unitsChoice_, hhmmssChoice_}) {
    a->setCheckable(true);
    group->addAction(a);
  }
  hhmmssChoice_->setChecked(controller_.isHHMMSS());
  unitsChoice_->setChecked(!controller_.isHHMMSS());
  // triggered fires only on a user choice, not on the setChecked calls in shown() and run().
  connect(unitsChoice_, &QAction::triggered, this, [this] { controller_.setHHMMSS(false); });
  connect(hhmmssChoice_, &QAction::triggered, this, [this] { controller_.setHHMMSS(true); });
}

// Every page, in the controller's order; the tabs of the pages with nothing
// to show are hidden, never removed.
void TSimPanel::createPages() {
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (int i = 0; i < kSimPageCount; ++i) {
    QWidget* page = nullptr;
    // Only the Monitor page is a TSimMonitorPage; its texts_ slot stays nullptr, which pageText
    // and shown rely on.
    if (static_cast<TSimPage>(i) == TSimPage::Monitor) {
      monitorPage_ = new TSimMonitorPage(controller_, pages_);
      page = monitorPage_;
    } else {
      auto* t = new QPlainTextEdit(pages_);
      t->setReadOnly(true);
      t->setFont(fixed);
      t->setLineWrapMode(QPlainTextEdit::NoWrap);
      texts_[static_cast<size_t>(i)] = t;
      page = t;
    }
    page->setObjectName(QStringLiteral("page%1").arg(i));
    pageWidgets_[static_cast<size_t>(i)] = page;
    // While no tab is removed, a tab's index equals its TSimPage value, which the currentChanged
    // handler and shown's setCurrentIndex(front) both assume.
    pages_->addTab(page, QString::fromUtf8(kSimPageCaptions[i]));
  }
  // The experiment's page, after the controller's: always shown, and not one
  // of the controller's pages.
  experimentPage_ = new TSimExperimentPage(controller_, dialog_, files_, pages_);
  pages_->addTab(experimentPage_, QStringLiteral("Experimento"));
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    // Indexes at or past kSimPageCount are the experiment tab, which the controller does not know;
    // during shown() a switch is not echoed back.
    if (!showing_ && index >= 0 && index < kSimPageCount) controller_.setActivePage(static_cast<TSimPage>(index));
  });
}

void TSimPanel::showModel(IModelForSimulations& model) { controller_.mostrar(model); }

void TSimPanel::release() {
  controller_.release();
  timer_.stop();
}

QString TSimPanel::pageText(TSimPage p) const {
  const QPlainTextEdit* t = texts_[static_cast<size_t>(p)];
  // The Monitor page has no text widget, so it gives an empty string.
  return t != nullptr ? t->toPlainText() : QString();
}

int TSimPanel::pageIndex(TSimPage p) const { return pages_->indexOf(pageWidgets_[static_cast<size_t>(p)]); }

void TSimPanel::saveReport() {
  // Without a report there is nothing to write and no file dialog is shown.
  if (controller_.reports().getLast() == nullptr) return;
  // Empty when the user cancels the file dialog.
  const std::optional<std::string> path = files_.saveFile(TFileKind::Report, "Reporte.txt");
  if (!path) return;
  std::string error;
  // The chosen path gets the report suffix; on failure the controller's error text is shown in an
  // OK-only error dialog.
  if (!controller_.acSaveReport(WithSuffix(*path, TFileKind::Report), error))
    dialog_.showGDlg(getMSG("DLG_ERROR"), error, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

void TSimPanel::run(TSimCommand c) {
  switch (c) {
    case TSimCommand::Play: play(); break;
    case TSimCommand::Step: controller_.acStep(); break;
    case TSimCommand::Pause: controller_.acPause(); break;
    case TSimCommand::Stop: controller_.acStop(); break;
    case TSimCommand::Clear: controller_.acClear(); break;
    case TSimCommand::Reset: controller_.acReset(); break;
    case TSimCommand::Refresh: controller_.acRefresh(); break;
    case TSimCommand::Report:
      controller_.acReport();
      // acReport toggles the result view, so the tick is read back after it.
      command(c)->setChecked(controller_.simResultVisible());
      break;
    case TSimCommand::Clock:
      // The format may have changed elsewhere, so both choices are ticked afresh before the menu
      // opens at the pointer; exec waits for the choice.
      hhmmssChoice_->setChecked(controller_.isHHMMSS());
      unitsChoice_->setChecked(!controller_.isHHMMSS());
      clockMenu_->exec(QCursor::pos());
      break;
    case TSimCommand::ClockBack: controller_.acClock_back(); break;
    case TSimCommand::ClockFoward: controller_.acClock_foward(); break;
    case TSimCommand::SaveReport: saveReport(); break;
  }
  // Commands that change no page still change the status.
  panels_[Status]->setText(qs(controller_.getStatus()));
}

// Play, or Play up to the limit chosen when there is no delay; a limit box
// left empty sets no limit.
void TSimPanel::play() {
  // Example: "Pasos" chosen, box "500", delay 0 gives limit.steps = 500 and acPlayLimited; the
  // same with a 5 ms delay, or an empty box (toLongLong fails), gives a plain acPlay.
  bool ok = false;
  const qlonglong value = limitBox_->text().toLongLong(&ok);
  if (limitKind_->currentIndex() == LimitNone || !ok || controller_.getDelay() != 0) {
    controller_.acPlay();
    return;
  }
  TRunLimit limit;
  // Only one of clock and steps is set; the other keeps TRunLimit's default.
  if (limitKind_->currentIndex() == LimitClock) limit.clock = value;
  else limit.steps = value;
  controller_.acPlayLimited(limit);
}

void TSimPanel::showDelay(int milliseconds) {
  delay_->setToolTip(QStringLiteral("Delay = %1 ms").arg(milliseconds));
  delayLabel_->setText(QStringLiteral("%1 ms").arg(milliseconds));
}

void TSimPanel::commandsChanged() {
  for (int i = 0; i < kSimCommandCount; ++i)
    if (QAction* a = actions_[static_cast<size_t>(i)]) a->setEnabled(controller_.isEnabled(static_cast<TSimCommand>(i)));
}

void TSimPanel::progress(const TSimProgress& p) {
  // Only the latest progress is kept; a later call before the repaint overwrites it.
  progress_ = p;
  // A running timer is not restarted, so the panels repaint at most once per kRefreshMs, counted
  // from the first progress after the last repaint.
  if (!progressTimer_.isActive()) progressTimer_.start(TSimMonitorPage::kRefreshMs);
  monitorPage_->schedule(false);
}

void TSimPanel::showProgress() {
  // A timeout after the run ended writes nothing, leaving the panels that shown() cleared.
  if (!controller_.isRunning()) return;
  const TSimProgress& p = progress_;
  // The Start figure is p.terminations.
  panels_[Progress]->setText(QStringLiteral("Reloj: %1  Start: %2").arg(p.clock).arg(p.terminations));
  panels_[Steps]->setText(QStringLiteral("Pasos: %1  Transacciones: %2").arg(p.steps).arg(p.live));
}

void TSimPanel::shown() {
  // Set only when it differs, so text already equal to the controller's keeps its cursor.
  if (startBox_->text() != qs(controller_.getStartText())) startBox_->setText(qs(controller_.getStartText()));
  Paint(startBox_, controller_.startChanged());
  clock_->setText(qs(controller_.getClockText()));
  Paint(clock_, controller_.clockChanged());
  hhmmssChoice_->setChecked(controller_.isHHMMSS());
  unitsChoice_->setChecked(!controller_.isHHMMSS());
  // A pending progress repaint is dropped, and the two progress panels are emptied.
  progressTimer_.stop();
  panels_[Progress]->clear();
  panels_[Steps]->clear();
  panels_[Status]->setText(qs(controller_.getStatus()));
  panels_[Memory]->setText(qs(controller_.getMemoryText()));
  showing_ = true;
  for (int i = 0; i < kSimPageCount; ++i) {
    const auto p = static_cast<TSimPage>(i);
    if (QPlainTextEdit* t = texts_[static_cast<size_t>(i)]) {
      const QString text = Joined(controller_.page(p));
      // Rewritten only on change, so an unchanged listing keeps its scroll position.
      if (t->toPlainText() != text) t->setPlainText(text);
    }
    pages_->setTabVisible(i, controller_.pageVisible(p));
  }
  const int front = static_cast<int>(controller_.activePage());
  // If the controller's page is hidden, the tab widget keeps its current tab.
  if (pages_->isTabVisible(front)) pages_->setCurrentIndex(front);
  showing_ = false;
  monitorPage_->schedule();
}

}  // namespace kavrel
