#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

#include "common/message_dialog.h"
#include "simulator/frontend/sim_controller.h"

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;

namespace kavrel {

class TSimMonitorPage;

// The simulation panel under the diagram: the controller's commands, the
// Start box, the clock and the status, and one page per text the controller
// keeps (program, report, entities, chains). The controller holds every
// rule; a continuous run advances in its slices on a zero-interval timer, so
// the window answers between two of them.
class TSimPanel : public QWidget, private ISimControllerListener, private IOneShotTimer {
  Q_OBJECT

 public:
  explicit TSimPanel(IMessageDialog& dialog, QWidget* parent = nullptr);
  ~TSimPanel() override;

  // Loads a model's program (regenerated when out of date) into the controller.
  void showModel(IModelForSimulations& model);
  // Stops a run and lets go of the model.
  void release();
  TSimController& controller() { return controller_; }
  QAction* command(TSimCommand c) const { return actions_[static_cast<size_t>(c)]; }
  QLineEdit* startBox() const { return startBox_; }
  QTabWidget* pages() const { return pages_; }
  TSimMonitorPage* monitorPage() const { return monitorPage_; }
  // The shown text of a page.
  QString pageText(TSimPage p) const;

 private:
  void commandsChanged() override;
  void progress(const TSimProgress& p) override;
  void shown() override;
  void start(int milliseconds) override { timer_.start(milliseconds); }
  void stop() override { timer_.stop(); }
  void run(TSimCommand c);

  QTimer timer_;
  TSimController controller_;
  QToolBar* bar_;
  QLineEdit* startBox_;
  QLabel* clock_;
  QLabel* status_;
  QTabWidget* pages_;
  std::array<QAction*, kSimCommandCount> actions_{};
  std::array<QPlainTextEdit*, kSimPageCount> texts_{};
  TSimMonitorPage* monitorPage_;  // the "Monitor" page
};

}  // namespace kavrel
