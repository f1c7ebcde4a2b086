/*
 * Builds the window that drives a TRemoteControl. Each entry of kRemoteCommands becomes an action,
 * paired by index with a member of kRuns, and each action runs that member on the control. After
 * every command and every timer tick, follow() copies the control's enabled commands onto the
 * actions and the Play button, and ends the modal loop once the control reports it is closed.
 * Every way of closing the window (close box, reject, destruction) closes the control and stops
 * the timer first.
 */
#include "desktop/remote_control_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "desktop/qt_one_shot_timer.h"
#include "desktop/qt_text.h"

namespace kavrel {

// timer_ must be declared before control_, because control_'s initializer dereferences it. The
// lambda touches control_ only when the timer expires, and by then the constructor has finished.
TfmRemoteControl::TfmRemoteControl(IDdeConversation& conversation, IMessageDialog& dialog, QWidget* parent)
    : QDialog(parent),
      timer_(std::make_unique<TQtOneShotTimer>([this] {
        control_->onTimer();
        follow();
      })),
      control_(std::make_unique<TRemoteControl>(conversation, *timer_, dialog)),
      start_(new QLineEdit(QStringLiteral("1"))),
      play_(new QPushButton),
      status_(new QLabel) {
  setObjectName(QStringLiteral("fmRemoteControl"));
  setWindowTitle(QStringLiteral("Simular"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar;
  bar->setObjectName(QStringLiteral("remoteToolbar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  using Run = void (TRemoteControl::*)();
  // ORDER REMOTE COMMANDS
  static constexpr Run kRuns[kRemoteCommandCount] = {
      &TRemoteControl::acPlay,  &TRemoteControl::acPause, &TRemoteControl::acStop,
      &TRemoteControl::acReport, &TRemoteControl::acShow, &TRemoteControl::acClear,
      &TRemoteControl::acReset, &TRemoteControl::acQuit,  &TRemoteControl::acCompile};
  // kRuns[i], kRemoteCommands[i] and the cast of i to TRemoteCommand must all name the same
  // command, or an action would run another command's method.
  for (int i = 0; i < kRemoteCommandCount; ++i) {
    const TRemoteCommandInfo& info = kRemoteCommands[i];
    auto* a = new QAction(QString::fromUtf8(info.caption), this);
    a->setObjectName(QString::fromLatin1(info.action));
    a->setToolTip(QString::fromUtf8(info.hint));
    a->setStatusTip(QString::fromUtf8(info.hint));
    a->setShortcut(QKeySequence(QString::fromLatin1(info.key)));
    a->setShortcutContext(Qt::WindowShortcut);
    a->setEnabled(false);  // nothing until the conversation says so
    const Run run = kRuns[i];
    const bool show = static_cast<TRemoteCommand>(i) == TRemoteCommand::Show;
    connect(a, &QAction::triggered, this, [this, run, show] {
      (control_.get()->*run)();
      // The simulator's own window comes forward.
      if (show)
        for (QWidget* w : QApplication::topLevelWidgets())
          if (w->isVisible()) w->showMinimized();
      follow();
    });
    addAction(a);
    bar->addAction(a);
    commands_.push_back(a);
  }
  layout->addWidget(bar);

  auto* row = new QHBoxLayout;
  auto* label = new QLabel(QStringLiteral("Inicio: "));
  label->setBuddy(start_);
  start_->setObjectName(QStringLiteral("edStart"));
  // Counts of one Play, separated by ";".
  start_->setToolTip(QStringLiteral("Cuentas de terminación, separadas por \";\""));
  // textChanged also fires on setText, so a Start value set by code reaches the control just as
  // typing does.
  connect(start_, &QLineEdit::textChanged, this, [this](const QString& t) { control_->setStartText(ss(t)); });
  play_->setObjectName(QStringLiteral("btPlay"));
  play_->setText(command(TRemoteCommand::Play)->text());
  play_->setDefault(true);
  play_->setEnabled(false);
  // The button triggers the Play action, so a click, the shortcut and the toolbar all run the same
  // lambda and its follow().
  connect(play_, &QPushButton::clicked, command(TRemoteCommand::Play), &QAction::trigger);
  row->addWidget(label);
  row->addWidget(start_, 1);
  row->addWidget(play_);
  layout->addLayout(row);

  status_->setObjectName(QStringLiteral("status"));
  status_->setFrameShape(QFrame::StyledPanel);
  // Shows the status the control already holds; setOnStatus below covers only later changes.
  status_->setText(qs(control_->getStatus()));
  layout->addWidget(status_);
  control_->setOnStatus([this](const std::string& s) { status_->setText(qs(s)); });

  auto* help = new QAction(this);
  help->setShortcut(QKeySequence::HelpContents);
  // help_ stays empty until setHelp, so F1 does nothing before then.
  connect(help, &QAction::triggered, this, [this] {
    if (help_) help_();
  });
  addAction(help);
  resize(800, 130);
}

// The callback is cleared before Close, so nothing Close reports is written to the window during
// destruction. Stopping the timer keeps a late tick from reaching onTimer.
TfmRemoteControl::~TfmRemoteControl() {
  control_->setOnStatus({});
  control_->Close();
  timer_->stop();
}

bool TfmRemoteControl::handOver(const std::string& path, IModelForSimulations& model) {
  if (!control_->Simulate(path, model)) return false;
  // The caption is read only after a successful Simulate, so a failed hand-over leaves the default
  // title.
  setWindowTitle(qs(control_->getCaption()));
  follow();
  return true;
}

bool TfmRemoteControl::Simulate(const std::string& path, IModelForSimulations& model) {
  if (!handOver(path, model)) return false;
  // If the session is already over, exec is skipped. follow() closes the dialog only while it is
  // visible, so a modal loop started after the close would have nothing to end it.
  if (!control_->isClosed()) exec();
  return reconnect();
}

void TfmRemoteControl::follow() {
  for (int i = 0; i < kRemoteCommandCount; ++i)
    commands_[static_cast<size_t>(i)]->setEnabled(control_->isEnabled(static_cast<TRemoteCommand>(i)));
  play_->setEnabled(command(TRemoteCommand::Play)->isEnabled());
  // The isVisible test keeps handOver's own follow(), which runs before exec, from closing a
  // window that is not shown.
  if (control_->isClosed() && isVisible()) done(QDialog::Accepted);
}

void TfmRemoteControl::closeEvent(QCloseEvent* e) {
  control_->Close();
  timer_->stop();
  QDialog::closeEvent(e);
}

void TfmRemoteControl::reject() {
  control_->Close();
  timer_->stop();
  QDialog::reject();
}

// Returns a one-element command line. The folder beside the executable is tried before the build
// tree's cli folder, and a match is returned as a canonical path.
std::vector<std::string> TessaroServerCommand() {
  const QString dir = QCoreApplication::applicationDirPath();
  // Installed side by side; in the build tree the stand-in is built in the
  // command line's folder, beside the desktop's.
  for (const QString& candidate : {dir + QStringLiteral("/kavrel-tessaro"), dir + QStringLiteral("/../cli/kavrel-tessaro")})
    if (QFileInfo(candidate).isExecutable()) return {ss(QFileInfo(candidate).canonicalFilePath())};
  // Falls back to the bare program name when neither candidate is executable.
  return {"kavrel-tessaro"};
}

}  // namespace kavrel
