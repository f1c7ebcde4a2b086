#pragma once

#include <QTimer>
#include <QWidget>
#include <array>

#include "common/message_dialog.h"
#include "desktop/logic/file_dialogs.h"
#include "simulator/frontend/sim_controller.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSlider;
class QStatusBar;
class QTabWidget;
class QToolBar;

namespace kavrel {

class TSimMonitorPage;
class TSimExperimentPage;

// The simulation panel under the diagram: the controller's commands, the
// delay bar, the Start and clock boxes, one page per text the controller
// keeps (program, report, entities, chains) and a status bar. The controller
// holds every rule; a continuous run advances in its slices on a
// zero-interval timer, so the window answers between two of them.
class TSimPanel : public QWidget, private ISimControllerListener, private IOneShotTimer {
  Q_OBJECT

 public:
  // Status bar panels, left to right.
  enum StatusPanel { Progress = 0, Steps, Status, Memory, kStatusPanels };

  TSimPanel(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent = nullptr);
  ~TSimPanel() override;

  // Loads a model's program (regenerated when out of date) into the controller.
  void showModel(IModelForSimulations& model);
  // Stops a run and lets go of the model; the panel may outlive the model.
  void release();
  TSimController& controller() { return controller_; }
  QAction* command(TSimCommand c) const { return actions_[static_cast<size_t>(c)]; }
  QLineEdit* startBox() const { return startBox_; }
  QLineEdit* clockBox() const { return clock_; }
  // Where Play pauses by itself: no limit, at a clock time, after N steps.
  enum LimitKind { LimitNone = 0, LimitClock, LimitSteps };
  QComboBox* limitKind() const { return limitKind_; }
  QLineEdit* limitBox() const { return limitBox_; }
  // The seed of the next compile.
  QLineEdit* seedBox() const { return seed_; }
  QSlider* delayBar() const { return delay_; }
  QLabel* delayLabel() const { return delayLabel_; }
  // "Unidades de tiempo" and "Segundos en HH:MM:SS", the current one ticked.
  QMenu* clockMenu() const { return clockMenu_; }
  QTabWidget* pages() const { return pages_; }
  TSimMonitorPage* monitorPage() const { return monitorPage_; }
  // The "Experimento" page, a tab after the controller's pages.
  TSimExperimentPage* experimentPage() const { return experimentPage_; }
  QLabel* statusPanel(StatusPanel p) const { return panels_[static_cast<size_t>(p)]; }
  // The shown text of a listing page; empty for a page without text.
  QString pageText(TSimPage p) const;
  // The tab of a page.
  int pageIndex(TSimPage p) const;
  // "Guardar Reporte": asks for a file and writes the report in view.
  void saveReport();

 private:
  void createCommands();
  void createPages();
  void commandsChanged() override;
  void progress(const TSimProgress& p) override;
  void showProgress();
  void shown() override;
  void start(int milliseconds) override { timer_.start(milliseconds); }
  void stop() override { timer_.stop(); }
  void run(TSimCommand c);
  void showDelay(int milliseconds);
  void play();

  IMessageDialog& dialog_;
  IFileDialogs& files_;
  QTimer timer_;
  // The progress of a continuous run, shown at most every
  // TSimMonitorPage::kRefreshMs rather than after every slice.
  QTimer progressTimer_;
  TSimProgress progress_;
  TSimController controller_;
  QToolBar* bar_;
  QSlider* delay_;
  QLabel* delayLabel_;
  QLineEdit* startBox_;
  QLineEdit* clock_;
  QComboBox* limitKind_;
  QLineEdit* limitBox_;
  QLineEdit* seed_;
  QMenu* clockMenu_;
  QAction* unitsChoice_ = nullptr;
  QAction* hhmmssChoice_ = nullptr;
  QTabWidget* pages_;
  QStatusBar* statusBar_;
  std::array<QLabel*, kStatusPanels> panels_{};
  std::array<QAction*, kSimCommandCount> actions_{};
  // The page widget of each page; a listing page is a read-only text.
  std::array<QWidget*, kSimPageCount> pageWidgets_{};
  std::array<QPlainTextEdit*, kSimPageCount> texts_{};
  TSimMonitorPage* monitorPage_ = nullptr;  // the "Monitor" page
  TSimExperimentPage* experimentPage_ = nullptr;
  bool showing_ = false;  // the tabs are being rewritten from the controller
};

}  // namespace kavrel
