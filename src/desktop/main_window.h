#pragma once

#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/logic/desktop_workspace.h"
#include "logicEngine/model/module.h"
#include "workspace/data_files.h"

class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QSplitter;
class QDockWidget;
class QStackedWidget;

namespace kavrel {

class TDiagramPathBar;
class TClassesListView;
class TClassImportDialog;
class TDiagramView;
class THistoryPanel;
class TGenCode;
class TGpsEditor;
class THelpWindow;
class TObjectInspector;
class TProblemsPanel;
class TSimPanel;
class TQtOneShotTimer;
class TQtTextPrompt;
class TTreeViewInspector;
class TEditClass;

// The main window: menus, tool bar, the tree and the inspector on the left,
// the class lists on the right, the shown diagram in the centre with the
// generated-code panel beside it, and the status bar. Its rules live in
// TDesktopWorkspace; the window binds the actions to it and mirrors it.
class TfPrincipal : public QMainWindow, private IWorkspaceView {
  Q_OBJECT

 public:
  // `dialog` and `files` replace the real dialogs (tests); the window owns
  // neither.
  explicit TfPrincipal(TDataFiles files, IMessageDialog* dialog = nullptr, IFileDialogs* fileDialogs = nullptr);
  ~TfPrincipal() override;

  // Reads the configuration and the classes; a failure is shown and leaves
  // only Salir, the help and About enabled.
  bool startUp();
  // Opens the model files among the program's arguments.
  void openFromCommandLine(const std::vector<std::string>& args);
  // Keeps the user's settings (QSettings): restores now the window's
  // layout, its docks, splitters and tool bar, and the recent files; writes
  // the layout back on close and the recent files as they change. A window
  // without it (tests, screenshots) reads and writes no settings.
  void useSettings();
  // Autosaves the models with changes pending into `folder` every `minutes`
  // (none when 0), after offering back what an earlier run left there.
  // Call after a sound startUp.
  void startAutosave(const std::string& folder, int minutes);
  QMenu* recentFilesMenu() const { return recentMenu_; }

  TDesktopWorkspace& desk() { return *desk_; }
  QAction* action(const char* id) const;
  TTreeViewInspector* tree() const { return tree_; }
  TObjectInspector* inspector() const { return inspector_; }
  TGenCode* codePanel() const { return code_; }
  TDiagramView* diagram() const { return diagram_; }
  TDiagramPathBar* diagramPath() const { return path_; }
  THistoryPanel* historyPanel() const { return history_; }
  TProblemsPanel* problemsPanel() const { return problems_; }
  QLineEdit* searchBox() const { return searchBox_; }
  TClassesListView* systemClasses() const { return systemClasses_; }
  TClassesListView* modelClasses() const { return modelClasses_; }
  TClassImportDialog* classImportDialog() const { return classImport_.get(); }
  THelpWindow* helpWindow() const { return help_.get(); }
  QLabel* statusPanel(int i) const { return status_[i]; }
  TSearchSetings& searchOptions() { return searchops_; }

  // The commands, callable from tests as the actions call them.
  void search();
  void searchAsked();
  void clearMarks();
  bool exportView(TFileKind kind);
  void cutOrCopy(bool cut);
  void paste();
  void printPreview();
  void toggleCodePanel();
  void toggleSimulation();
  // The active model's program run on the external simulator, in its window.
  void simulateOnTessaro();
  // The simulation panel of a model, made and loaded on first use.
  TSimPanel* simulationOf(TgpssModel& model);
  // A GPSS program in its own editor window (an open one is brought
  // forward); nullptr when the file was refused (shown).
  TGpsEditor* openProgram(const std::string& path);
  std::vector<TGpsEditor*> programEditors() const;
  void toggleSidePanels();
  // A problem's module: its owner's diagram shown, the module selected.
  void showProblemModule(int id);
  bool showHelp(int context);
  void about();
  // The module preferences of the one selected composed module, or of the
  // shown diagram's module when nothing is selected.
  void openModulePreferences();
  // The multitransfer wizard; its class joins the active model.
  void openMultitransferWizard();
  void replaceClassAsked();
  // The class of the one selected atomic module.
  void replaceInstanceClassAsked();
  // The class editor on a new model class of the active model, or on a clone
  // of its model class `name`; an accepted class goes to the model. Whether
  // the model's classes changed.
  bool createClass();
  bool editClass(const std::string& name);
  // Tests answer the class editor through this hook; it gets the dialog
  // before it is shown and answers what open would.
  std::function<bool(TEditClass&, TClassClass&, const TClassAcceptance&)> classEditorHook;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // IWorkspaceView
  void modelOpened(TgpssModel& model, const std::string& name) override;
  void modelClosing(TgpssModel& model) override;
  void activeModelChanged(TgpssModel* model) override;
  void stateChanged() override;
  void recentFilesChanged() override;
  void classesChanged() override;

  void buildActions();
  void buildMenus();
  void buildToolbar();
  void buildPanels();
  void buildProblemsPanel();
  // The simulations area's heading names the page in front.
  void showSimulationHeading();
  // The diagram with its breadcrumb above it.
  QWidget* buildDiagramArea();
  void buildHistoryPanel();
  // The panels that follow the active model's diagram.
  void followDiagramOf(TgpssModel* model);
  void buildStatusBar();
  void connectActions();
  void connectClassDialogs();
  void fillRecentFilesMenu();
  void saveLayout();
  void updateCommandStates();
  void fillSystemClasses();
  void fillModelClasses();
  // The class lists' commands and drops, bound to the workspace.
  void connectClassLists();
  void showClassInfo(const TClassClass* c);
  void showInspector();
  void inspectorValueEntered(const QString& key, const QString& value);
  // A dialog row's button: the row's editor dialog for the inspected module.
  void openPropertyEditor(const QString& key);
  void showEditResult(const TEditResult& r);
  void moduleSelected(TgpssModel* model, int id);
  // The diagram's gestures and context menu.
  void connectDiagram();
  void diagramMenuCommand(const QString& id);

  TDataFiles files_;
  std::unique_ptr<TWorkspace> workspace_;
  std::unique_ptr<IMessageDialog> ownDialog_;
  std::unique_ptr<IFileDialogs> ownFiles_;
  // Declared before desk_, which writes through them until it is destroyed.
  std::unique_ptr<TAutosaveStore> autosaveStore_;
  std::unique_ptr<TQtOneShotTimer> autosaveTimer_;
  std::unique_ptr<TDesktopWorkspace> desk_;
  std::map<std::string, QAction*> actions_;
  TSearchSetings searchops_;

  TTreeViewInspector* tree_ = nullptr;
  TObjectInspector* inspector_ = nullptr;
  TGenCode* code_ = nullptr;
  TDiagramView* diagram_ = nullptr;
  TDiagramPathBar* path_ = nullptr;
  THistoryPanel* history_ = nullptr;
  TProblemsPanel* problems_ = nullptr;
  QLineEdit* searchBox_ = nullptr;
  TClassesListView* systemClasses_ = nullptr;
  TClassesListView* modelClasses_ = nullptr;
  std::unique_ptr<TQtTextPrompt> classPrompt_;
  std::unique_ptr<TClassImportDialog> classImport_;
  QDockWidget* leftDock_ = nullptr;
  QDockWidget* rightDock_ = nullptr;
  QSplitter* centre_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  bool settings_ = false;
  // The simulations area: its heading over one page per simulated model.
  QWidget* simArea_ = nullptr;
  QLabel* simHeading_ = nullptr;
  QStackedWidget* simStack_ = nullptr;
  std::map<TgpssModel*, TSimPanel*> simPanels_;
  QLabel* status_[4] = {};
  std::unique_ptr<THelpWindow> help_;
};

}  // namespace kavrel
