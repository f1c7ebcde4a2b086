#include "desktop/sim_panel.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "desktop/qt_text.h"
#include "desktop/sim_monitor_panel.h"

namespace kavrel {

namespace {

QString Joined(const std::vector<std::string>& lines) {
  QStringList l;
  l.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& s : lines) l << qs(s);
  return l.join(QLatin1Char('\n'));
}

}  // namespace

TSimPanel::TSimPanel(IMessageDialog& dialog, QWidget* parent)
    : QWidget(parent),
      controller_(*this, dialog),
      bar_(new QToolBar(this)),
      startBox_(new QLineEdit(this)),
      clock_(new QLabel(this)),
      status_(new QLabel(this)),
      pages_(new QTabWidget(this)),
      monitorPage_(new TSimMonitorPage(controller_, this)) {
  setObjectName(QStringLiteral("simPanel"));
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { controller_.onTimer(); });
  bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The commands that need a file or a window of their own come with them.
  for (int i = 0; i < kSimCommandCount; ++i) {
    const auto c = static_cast<TSimCommand>(i);
    if (c == TSimCommand::SaveReport || c == TSimCommand::Report) continue;
    auto* a = bar_->addAction(QString::fromUtf8(kSimCommands[i].hint));
    a->setObjectName(QString::fromLatin1(kSimCommands[i].action));
    a->setToolTip(QString::fromUtf8(kSimCommands[i].hint));
    connect(a, &QAction::triggered, this, [this, c] { run(c); });
    actions_[static_cast<size_t>(i)] = a;
  }
  startBox_->setObjectName(QStringLiteral("startBox"));
  startBox_->setMaximumWidth(90);
  connect(startBox_, &QLineEdit::textEdited, this, [this](const QString& t) { controller_.setStartText(ss(t)); });
  clock_->setObjectName(QStringLiteral("clock"));
  status_->setObjectName(QStringLiteral("status"));
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  for (int i = 0; i < kSimPageCount; ++i) {
    auto* t = new QPlainTextEdit(this);
    t->setReadOnly(true);
    t->setFont(fixed);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setObjectName(QStringLiteral("page%1").arg(i));
    texts_[static_cast<size_t>(i)] = t;
  }
  // The commands take the whole width; the Start box, the clock and the
  // status go under the pages.
  auto* bottom = new QHBoxLayout;
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addWidget(new QLabel(QStringLiteral("START:"), this));
  bottom->addWidget(startBox_);
  bottom->addSpacing(12);
  bottom->addWidget(clock_);
  bottom->addSpacing(12);
  bottom->addWidget(status_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(bar_);
  layout->addWidget(pages_, 1);
  layout->addLayout(bottom);
  controller_.setSampling(true);  // the monitor page's chart over time
  controller_.setListener(this);
  commandsChanged();
}

TSimPanel::~TSimPanel() {
  controller_.setListener(nullptr);
  release();
  delete monitorPage_;  // its monitors are the controller's: it goes first
}

void TSimPanel::showModel(IModelForSimulations& model) { controller_.mostrar(model); }

void TSimPanel::release() {
  if (controller_.isRunning()) controller_.acStop();
  timer_.stop();
}

QString TSimPanel::pageText(TSimPage p) const { return texts_[static_cast<size_t>(p)]->toPlainText(); }

void TSimPanel::run(TSimCommand c) {
  switch (c) {
    case TSimCommand::Play: controller_.acPlay(); break;
    case TSimCommand::Step: controller_.acStep(); break;
    case TSimCommand::Pause: controller_.acPause(); break;
    case TSimCommand::Stop: controller_.acStop(); break;
    case TSimCommand::Clear: controller_.acClear(); break;
    case TSimCommand::Reset: controller_.acReset(); break;
    case TSimCommand::Refresh: controller_.acRefresh(); break;
    case TSimCommand::Clock: controller_.setHHMMSS(!controller_.isHHMMSS()); break;
    case TSimCommand::ClockBack: controller_.acClock_back(); break;
    case TSimCommand::ClockFoward: controller_.acClock_foward(); break;
    default: break;
  }
}

void TSimPanel::commandsChanged() {
  for (int i = 0; i < kSimCommandCount; ++i)
    if (QAction* a = actions_[static_cast<size_t>(i)]) a->setEnabled(controller_.isEnabled(static_cast<TSimCommand>(i)));
}

void TSimPanel::progress(const TSimProgress& p) {
  clock_->setText(QStringLiteral("Reloj: %1").arg(p.clock));
  status_->setText(QStringLiteral("En curso: %1 transacciones vivas, faltan %2 terminaciones")
                       .arg(p.live)
                       .arg(p.terminations));
  monitorPage_->schedule();
}

void TSimPanel::shown() {
  if (startBox_->text() != qs(controller_.getStartText())) startBox_->setText(qs(controller_.getStartText()));
  clock_->setText(QStringLiteral("Reloj: ") + qs(controller_.getClockText()));
  status_->setText(qs(controller_.getStatus()));
  const int current = pages_->currentIndex();
  const QString currentName = current >= 0 ? pages_->tabText(current) : QString();
  pages_->clear();
  for (int i = 0; i < kSimPageCount; ++i) {
    const auto p = static_cast<TSimPage>(i);
    QPlainTextEdit* t = texts_[static_cast<size_t>(i)];
    if (p == TSimPage::Monitor) {  // the monitors, not a text
      if (controller_.pageVisible(p)) pages_->addTab(monitorPage_, QString::fromUtf8(kSimPageCaptions[i]));
      else monitorPage_->hide();
      monitorPage_->schedule();
      continue;
    }
    if (!controller_.pageVisible(p)) {
      t->hide();  // a page taken out of the tabs is shown nowhere
      continue;
    }
    const QString text = Joined(controller_.page(p));
    if (t->toPlainText() != text) t->setPlainText(text);
    pages_->addTab(t, QString::fromUtf8(kSimPageCaptions[i]));
  }
  // The controller's page to the front; else the one the user was on.
  const QString front = QString::fromUtf8(kSimPageCaptions[static_cast<int>(controller_.activePage())]);
  for (int i = 0; i < pages_->count(); ++i)
    if (pages_->tabText(i) == front || (front.isEmpty() && pages_->tabText(i) == currentName)) pages_->setCurrentIndex(i);
}

}  // namespace kavrel
