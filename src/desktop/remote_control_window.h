#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulator/frontend/remote_control.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavrel {

class TQtOneShotTimer;

// The window that drives the external simulator over one hand-over: its
// commands, the Start box and the status line follow TRemoteControl, which
// holds every rule; this window shows its state, enables its commands and
// runs its polling on the event loop. The window closes itself when the
// session ends (Quit, a lost link, a wait that ran out); closing it by any
// means closes the conversation first.
class TfmRemoteControl : public QDialog {
  Q_OBJECT

 public:
  TfmRemoteControl(IDdeConversation& conversation, IMessageDialog& dialog, QWidget* parent = nullptr);
  ~TfmRemoteControl() override;

  // Opens the conversation and hands the file over, without showing the
  // window; false (after the error dialog) when no conversation opened.
  bool handOver(const std::string& path, IModelForSimulations& model);
  // handOver, then the window shown modally until the session ends.
  // Answers whether the user asked to reconnect.
  bool Simulate(const std::string& path, IModelForSimulations& model);
  bool reconnect() const { return control_->fReconnect; }
  // F1: the help of this window.
  void setHelp(std::function<void()> help) { help_ = std::move(help); }

  TRemoteControl& control() { return *control_; }
  QAction* command(TRemoteCommand c) const { return commands_[static_cast<size_t>(c)]; }
  QLineEdit* startBox() const { return start_; }
  QLabel* statusLabel() const { return status_; }

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  // After every command and every tick: the commands as the control enables
  // them, and the window closed once the session is over.
  void follow();

  std::unique_ptr<TQtOneShotTimer> timer_;
  std::unique_ptr<TRemoteControl> control_;
  std::vector<QAction*> commands_;
  QLineEdit* start_;
  QPushButton* play_;
  QLabel* status_;
  std::function<void()> help_;
};

// The program the desktop starts when no external simulator answers: the
// stand-in simulator beside this program, else the one found on the PATH.
std::vector<std::string> TessaroServerCommand();

}  // namespace kavrel
