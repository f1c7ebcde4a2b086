/*
 * Builds the main window's actions, menus, toolbar, docks and central splitters from the command
 * tables, then passes nearly every command to the desktop workspace facade held in desk_. The
 * active model is the state all commands share: each one fetches it from desk_, does nothing when
 * there is none, and afterwards refreshes the diagram, the inspector or the class lists. The
 * handlers modelOpened, modelClosing and activeModelChanged attach panels to models and detach
 * them again, and stateChanged and recentFilesChanged keep command states and saved recent files
 * current. Construction order matters: actions exist before menus, the toolbar and the connections
 * look them up, and panels exist before the facade is given this window as its view. After
 * construction, useSettings restores the layout, then startUp, startAutosave and
 * openFromCommandLine run once the window is shown.
 */
#include "desktop/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QIcon>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "desktop/class_import_dialog.h"
#include "desktop/class_list.h"
#include "desktop/code_panel.h"
#include "desktop/diagram_path_bar.h"
#include "desktop/diagram_view.h"
#include "desktop/editors/form_module_preferences.h"
#include "desktop/edit_class.h"
#include "desktop/editors/form_oi_base.h"
#include "desktop/editors/form_replace_class.h"
#include "desktop/editors/form_wizard_multitransfer.h"
#include "desktop/gps_editor.h"
#include "desktop/help_window.h"
#include "desktop/history_panel.h"
#include "desktop/logic/main_commands.h"
#include "desktop/model_tree.h"
#include "desktop/object_inspector.h"
#include "desktop/problems_panel.h"
#include "desktop/qt_file_dialogs.h"
#include "desktop/qt_message_dialog.h"
#include "desktop/qt_one_shot_timer.h"
#include "desktop/qt_text.h"
#include "desktop/remote_control_window.h"
#include "desktop/search_dialog.h"
#include "desktop/sim_monitor_panel.h"
#include "desktop/sim_panel.h"
#include "desktop/text_keys.h"
#include "simulator/frontend/socket_conversation.h"
#include "simulator/frontend/tessaro_handover.h"

namespace kavrel {

namespace {

// Starting widths, in pixels, of the left and right docks; toggleSidePanels applies them again
// each time it brings the docks back.
constexpr int kLeftWidth = 209;
constexpr int kRightWidth = 196;
// Shown in the status bar's last panel and in the About dialog.
constexpr const char* kVersionText = "Kavrel v1.2020.07.28 BETA!!";
// The splitters whose sizes the settings keep, by object name.
constexpr const char* kKeptSplitters[] = {"leftSplitter", "rightSplitter", "diagramSplitter", "centreSplitter"};

// A titled frame holding one widget, as the side columns show them.
QWidget* Titled(const QString& title, QWidget* inside, const QString& name) {
  // The frame's object name is the base for the title label's name, which is the frame's name plus
  // "Title"; buildPanels finds the simulation heading by that derived name.
  auto* box = new QWidget;
  box->setObjectName(name);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  auto* label = new QLabel(title);
  label->setObjectName(name + QStringLiteral("Title"));
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  layout->addWidget(label);
  // A stretch of 1 gives the wrapped widget all the height the title label does not use.
  layout->addWidget(inside, 1);
  return box;
}

// A command's icon from the icons folder, named after the action; an
// action without a file keeps showing its caption.
void SetIcon(const TDataFiles& files, QAction* a) {
  // For an action named "acFileOpen" this looks for "icons/acFileOpen.svg" through the data files.
  const std::filesystem::path icon = files.find("icons/" + ss(a->objectName()) + ".svg");
  // is_regular_file rejects a result that names no existing file, so the action simply stays
  // without an icon.
  if (std::filesystem::is_regular_file(icon)) a->setIcon(QIcon(QString::fromStdString(icon.string())));
}

}  // namespace

// When either dialog pointer is null, the window makes its own Qt-based one and owns it. Passing
// both in lets the same window run with other dialog implementations.
TfPrincipal::TfPrincipal(TDataFiles files, IMessageDialog* dialog, IFileDialogs* fileDialogs)
    : files_(std::move(files)), workspace_(std::make_unique<TWorkspace>(files_)) {
  setObjectName(QStringLiteral("fPrincipal"));
  if (dialog == nullptr) {
    ownDialog_ = std::make_unique<TQtMessageDialog>(this);
    dialog = ownDialog_.get();
  }
  if (fileDialogs == nullptr) {
    ownFiles_ = std::make_unique<TQtFileDialogs>(this);
    fileDialogs = ownFiles_.get();
  }
  // The facade keeps the dialogs by reference, so the owned ones must be created before it is
  // built.
  desk_ = std::make_unique<TDesktopWorkspace>(*workspace_, *dialog, *fileDialogs);
  setWindowTitle(qs(desk_->caption()));
  setAcceptDrops(true);
  // The filter sees events for every widget of the application. It is parented to this window, so
  // Qt deletes it together with the window.
  qApp->installEventFilter(new TTextRedoKey(this));
  // Must come first: buildMenus, buildToolbar, connectActions and connectClassDialogs all look
  // actions up by id, and actions_.at throws for a missing one.
  buildActions();
  buildPanels();
  buildProblemsPanel();
  buildHistoryPanel();
  buildMenus();
  buildToolbar();
  buildStatusBar();
  connectActions();
  connectClassDialogs();
  help_ = std::make_unique<THelpWindow>(files_);
  // The view is set only after every panel and action exists, because the handlers it can reach
  // use them.
  desk_->setView(this);
  desk_->setProgramOpener([this](const std::string& path) { openProgram(path); });
  // This needs recentMenu_, which buildMenus creates; it is the first enable and disable pass,
  // made before any model exists.
  updateCommandStates();
  resize(1280, 800);
}

TfPrincipal::~TfPrincipal() {
  // The program editors use the dialogs, which go with the window's members.
  qDeleteAll(programEditors());
  // Panels drop their model pointers before closeAll frees the models, so none is left pointing at
  // a freed model.
  followDiagramOf(nullptr);
  diagram_->setModel(nullptr);
  code_->setModel(nullptr);
  desk_->closeAll();  // the tree lets go of each model as it closes
  // Clears the facade's pointers to the autosave store and timer, which this window owns.
  desk_->setAutosave(nullptr, nullptr, 0);
  // Cleared last, so closing the models above can still reach the view.
  desk_->setView(nullptr);
}

void TfPrincipal::useSettings() {
  // Until this flag is set, saveLayout and recentFilesChanged write nothing to QSettings.
  settings_ = true;
  QSettings settings;
  // A missing key gives an empty byte array, which restoreGeometry and restoreState reject, so the
  // layout stays as it was built.
  restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
  restoreState(settings.value(QStringLiteral("window/state")).toByteArray());
  // Splitters are found by object name; renaming one in buildPanels silently drops its saved
  // sizes.
  for (const char* name : kKeptSplitters)
    if (auto* s = findChild<QSplitter*>(QString::fromLatin1(name)))
      s->restoreState(settings.value(QStringLiteral("window/") + name).toByteArray());
  problems_->refill();  // shown only with something to show
  std::vector<std::string> recent;
  for (const QString& p : settings.value(QStringLiteral("recentFiles")).toStringList()) recent.push_back(ss(p));
  // Recent files are loaded only here, so a window that never calls useSettings starts with an
  // empty list.
  desk_->setRecentFiles(TRecentFiles(recent));
  updateCommandStates();
}

void TfPrincipal::saveLayout() {
  // Called from closeEvent only after the user agreed to exit.
  if (!settings_) return;
  QSettings settings;
  settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
  settings.setValue(QStringLiteral("window/state"), saveState());
  for (const char* name : kKeptSplitters)
    if (auto* s = findChild<QSplitter*>(QString::fromLatin1(name)))
      settings.setValue(QStringLiteral("window/") + name, s->saveState());
}

void TfPrincipal::startAutosave(const std::string& folder, int minutes) {
  // Nothing happens before a successful startUp or with an empty folder.
  if (!desk_->started() || folder.empty()) return;
  // The store is replaced on every call, while the timer below is made once and reused.
  autosaveStore_ = std::make_unique<TAutosaveStore>(folder);
  if (!autosaveTimer_) autosaveTimer_ = std::make_unique<TQtOneShotTimer>([this] { desk_->autosaveNow(); });
  desk_->setAutosave(autosaveStore_.get(), autosaveTimer_.get(), minutes);
  // Recovery runs after the store is attached, so anything it reopens is autosaved from then on.
  desk_->recoverAutosaved();
}

bool TfPrincipal::startUp() {
  const bool ok = desk_->startUp();
  // Filled even when startUp failed; fillSystemClasses then shows an empty list.
  fillSystemClasses();
  updateCommandStates();
  return ok;
}

void TfPrincipal::openFromCommandLine(const std::vector<std::string>& args) { desk_->openFromCommandLine(args); }

// Returns nullptr for an id that MainCommands does not define.
QAction* TfPrincipal::action(const char* id) const {
  const auto it = actions_.find(id);
  return it != actions_.end() ? it->second : nullptr;
}

void TfPrincipal::buildActions() {
  // Makes one QAction per command-table entry, keyed by the command's id in actions_.
  for (const TCommandInfo& c : MainCommands()) {
    auto* a = new QAction(qs(c.caption), this);
    a->setObjectName(qs(c.id));
    if (!c.hint.empty()) a->setStatusTip(qs(c.hint));
    QList<QKeySequence> keys;
    for (auto k : CommandShortcuts(c)) keys << QKeySequence(qs(k));
    // An empty list clears any shortcut, so a command with none listed has no key.
    a->setShortcuts(keys);
    a->setVisible(c.visible);
    SetIcon(files_, a);
    addAction(a);  // so that a shortcut works also without a menu
    actions_[std::string(c.id)] = a;
  }
}

void TfPrincipal::buildMenus() {
  // Each menu-table entry is a separator, the recent-files marker or an action id; actions_.at
  // throws std::out_of_range for an id that buildActions did not make.
  for (const TMenuInfo& m : MainMenus()) {
    QMenu* menu = menuBar()->addMenu(qs(m.caption));
    for (auto id : m.items) {
      if (id == kMenuSeparator) {
        menu->addSeparator();
      } else if (id == kMenuRecentFiles) {
        // The submenu starts empty and is rebuilt each time it is about to show, so it always
        // reflects the current list.
        recentMenu_ = menu->addMenu(qs(kRecentFilesCaption));
        recentMenu_->menuAction()->setObjectName(qs(kMenuRecentFiles));
        connect(recentMenu_, &QMenu::aboutToShow, this, &TfPrincipal::fillRecentFilesMenu);
      } else {
        menu->addAction(actions_.at(std::string(id)));
      }
    }
  }
}

void TfPrincipal::buildToolbar() {
  QToolBar* bar = addToolBar(QStringLiteral("Herramientas"));
  bar->setObjectName(QStringLiteral("mainToolbar"));
  // Icons where there are some; a command without one shows its caption.
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bar->setIconSize(QSize(22, 22));
  // The table must contain kToolbarSearchBox: the connect below, search, searchAsked and
  // clearMarks all use searchBox_ without checking it.
  for (auto id : MainToolbar()) {
    if (id == kToolbarSearchBox) {
      searchBox_ = new QLineEdit(qs(kSearchBoxText));
      searchBox_->setObjectName(QStringLiteral("searchBox"));
      searchBox_->setMaximumWidth(160);
      bar->addWidget(searchBox_);
    } else {
      bar->addAction(actions_.at(std::string(id)));
    }
  }
  connect(searchBox_, &QLineEdit::returnPressed, this, &TfPrincipal::search);
}

void TfPrincipal::buildPanels() {
  // Created before buildDiagramArea, which gives tree_ to the path bar.
  tree_ = new TTreeViewInspector;
  inspector_ = new TObjectInspector;
  auto* left = new QSplitter(Qt::Vertical);
  left->setObjectName(QStringLiteral("leftSplitter"));
  left->addWidget(Titled(QStringLiteral("Modelos y Módulos"), tree_, QStringLiteral("treeFrame")));
  left->addWidget(Titled(QStringLiteral("Propiedades"), inspector_, QStringLiteral("inspectorFrame")));
  leftDock_ = new QDockWidget(this);
  leftDock_->setObjectName(QStringLiteral("leftDock"));
  leftDock_->setTitleBarWidget(new QWidget);
  // With no title bar and no features, the side docks cannot be moved, floated or closed by the
  // user; only toggleSidePanels hides them.
  leftDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  leftDock_->setWidget(left);
  addDockWidget(Qt::LeftDockWidgetArea, leftDock_);

  systemClasses_ = new TClassesListView(true, false);
  systemClasses_->setObjectName(QStringLiteral("lvSysClasses"));
  modelClasses_ = new TClassesListView(false, true);
  modelClasses_->setObjectName(QStringLiteral("lvModClasses"));
  auto* right = new QSplitter(Qt::Vertical);
  right->setObjectName(QStringLiteral("rightSplitter"));
  right->addWidget(Titled(QStringLiteral("Clases del sistema"), systemClasses_, QStringLiteral("systemFrame")));
  right->addWidget(Titled(QStringLiteral("Clases del modelo"), modelClasses_, QStringLiteral("modelFrame")));
  rightDock_ = new QDockWidget(this);
  rightDock_->setObjectName(QStringLiteral("rightDock"));
  rightDock_->setTitleBarWidget(new QWidget);
  rightDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
  rightDock_->setWidget(right);
  addDockWidget(Qt::RightDockWidgetArea, rightDock_);
  resizeDocks({leftDock_, rightDock_}, {kLeftWidth, kRightWidth}, Qt::Horizontal);

  // One simulation panel per model, made when the model is first simulated,
  // under the area's heading.
  simStack_ = new QStackedWidget;
  simStack_->setObjectName(QStringLiteral("simulations"));
  simArea_ = Titled(QStringLiteral("Simulador"), simStack_, QStringLiteral("simulationsFrame"));
  simArea_->setWindowTitle(QStringLiteral("Simulaciones"));
  simArea_->setAccessibleName(simArea_->windowTitle());
  // Found by the name Titled derives from "simulationsFrame"; changing either name would leave
  // simHeading_ null.
  simHeading_ = simArea_->findChild<QLabel*>(QStringLiteral("simulationsFrameTitle"));
  simHeading_->setToolTip(simArea_->windowTitle());
  // Stays hidden until toggleSimulation shows it, and is hidden again when the last simulated
  // model closes.
  simArea_->hide();
  connect(simStack_, &QStackedWidget::currentChanged, this, &TfPrincipal::showSimulationHeading);
  auto* middle = new QSplitter(Qt::Vertical);
  middle->setObjectName(QStringLiteral("diagramSplitter"));
  middle->addWidget(buildDiagramArea());
  middle->addWidget(simArea_);
  // The diagram gets three parts of the height for every two given to the simulation area.
  middle->setStretchFactor(0, 3);
  middle->setStretchFactor(1, 2);
  // Uses desk_, which the constructor creates before buildPanels runs.
  code_ = new TGenCode(desk_->dialog(), desk_->files());
  // Hidden until acGenerateCode toggles it; toggleCodePanel then gives it the active model.
  code_->hide();
  centre_ = new QSplitter(Qt::Horizontal);
  centre_->setObjectName(QStringLiteral("centreSplitter"));
  centre_->addWidget(middle);
  centre_->addWidget(code_);
  centre_->setStretchFactor(0, 3);
  centre_->setStretchFactor(1, 2);
  setCentralWidget(centre_);

  connect(tree_, &TTreeViewInspector::enableModel, this, [this](TgpssModel* m) { desk_->enableModel(*m); });
  connect(tree_, &TTreeViewInspector::moduleSelected, this, &TfPrincipal::moduleSelected);
  connect(tree_, &TTreeViewInspector::closeModelRequested, this, [this](TgpssModel* m) { desk_->closeModel(*m); });
  connect(tree_, &TTreeViewInspector::exportModuleRequested, this,
          [this](TgpssModel* m, int id) { desk_->exportModule(*m, id); });
  connectClassLists();
  connect(inspector_, &TObjectInspector::valueEntered, this, &TfPrincipal::inspectorValueEntered);
  connect(inspector_, &TObjectInspector::formOpen, this, &TfPrincipal::openPropertyEditor);
  connect(diagram_, &TDiagramView::selectionChanged, this, [this] {
    // The facade tells the code panel and the model's observers what is selected now.
    if (TgpssModel* m = desk_->activeModel()) m->selectionChanged();
    showInspector();
  });
  connect(diagram_, &TDiagramView::cursorMoved, this, [this](int x, int y) {
    // status_ is filled by buildStatusBar, which the constructor runs after this connect but
    // before any cursor event can arrive.
    status_[1]->setText(QStringLiteral("X:%1  Y:%2").arg(x).arg(y));
  });
  connect(code_, &TGenCode::helpRequested, this, &TfPrincipal::showHelp);
  connectDiagram();
}

void TfPrincipal::connectDiagram() {
  // Errors from edits made inside the diagram show as dialogs, and the inspector is refreshed
  // either way.
  diagram_->setResultHandler([this](const TEditResult& r) {
    showEditResult(r);
    showInspector();
  });
  connect(diagram_, &TDiagramView::menuCommand, this, &TfPrincipal::diagramMenuCommand);
}

QWidget* TfPrincipal::buildDiagramArea() {
  diagram_ = new TDiagramView;
  // The path bar needs both the diagram and the tree, so both must exist before this call.
  path_ = new TDiagramPathBar(diagram_, tree_);
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("diagramArea"));
  auto* layout = new QVBoxLayout(area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(path_);
  layout->addWidget(diagram_, 1);
  return area;
}

void TfPrincipal::buildHistoryPanel() {
  history_ = new THistoryPanel(this);
  addDockWidget(Qt::RightDockWidgetArea, history_);
  // acHistory toggles its visibility; followDiagramOf keeps its model in step with the diagram's.
  history_->hide();  // until asked for
  history_->setResultHandler([this](const TEditResult& r) {
    showEditResult(r);
    showInspector();
  });
}

// Passing null detaches the history panel, as done before a model is freed.
void TfPrincipal::followDiagramOf(TgpssModel* model) { history_->setModel(model); }

// Handles ids coming from the diagram's context menu; an unknown id only refreshes the inspector.
void TfPrincipal::diagramMenuCommand(const QString& id) {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return;
  const std::string command = ss(id);
  // Pasted, imported and embedded modules go into the view being shown, at the spot where the
  // popup opened.
  const int owner = m->getLogicIDOfActiveView();
  const TPoint at = m->getActiveView().lastPopupPos();
  // The last field is true, just as paste sets it when the cursor is over the view, so the popup
  // position is used.
  const TPlacement placement{at.x, at.y, true};
  if (command == "cut" || command == "copy") {
    cutOrCopy(command == "cut");
  } else if (command == "paste") {
    paste();
  } else if (command == "exportModule") {
    const std::vector<int> ids = m->getSelectedModulesLogicIDs();
    // Exports only when exactly one module is selected.
    if (ids.size() == 1) desk_->exportModule(*m, ids.front());
  } else if (command == "importModule") {
    const auto path = desk_->files().openFile(TFileKind::Module);
    // A cancelled file dialog gives no path, and nothing is imported.
    if (path) showEditResult(m->importModule(*path, owner, placement, desk_->factory()));
  } else if (command == "embed") {
    showEditResult(m->embedModules(m->getSelectedModulesLogicIDs(), owner, placement, desk_->factory()));
  } else if (command == "replaceIntanceClass") {
    replaceInstanceClassAsked();
  } else if (command == "openCompositeModuleForm") {
    openModulePreferences();
  }
  showInspector();
}

void TfPrincipal::connectClassDialogs() {
  connect(action("acReplaceClass"), &QAction::triggered, this, &TfPrincipal::replaceClassAsked);
  connect(action("acWizardMultitransfer"), &QAction::triggered, this, &TfPrincipal::openMultitransferWizard);
}

void TfPrincipal::openModulePreferences() {
  TgpssModel* m = desk_->activeModel();
  const int id = m != nullptr ? m->inspectedModuleID() : -1;
  // Only a composite module has preferences; an id below zero means nothing is being inspected.
  if (id < 0 || !m->getLogicModel().isCompositeModel(id)) return;
  TFormModulePreferences form(desk_->dialog(), desk_->files(), this);
  connect(&form, &TFormModulePreferences::helpRequested, this, &TfPrincipal::showHelp);
  // An accepted dialog is one edit: the model is marked changed and the
  // tree and code panel hear of it; the figure and inspector are shown again.
  if (!form.Open(*m, id)) return;
  diagram_->rebuild();
  showInspector();
}

void TfPrincipal::openMultitransferWizard() {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return;
  TFormWizardMultitransfer wizard(desk_->dialog(), desk_->files(), this);
  connect(&wizard, &TFormWizardMultitransfer::helpRequested, this, &TfPrincipal::showHelp);
  // A null class means the wizard was cancelled.
  const PClassClass c = wizard.open(*m);
  if (!c) return;
  showEditResult(m->addModelClass(c));
  fillModelClasses();
  // The system list is refilled too, because SystemClassItems takes the active model into account.
  fillSystemClasses();
}

void TfPrincipal::replaceClassAsked() {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return;
  TFormReplaceClass form(desk_->dialog(), this);
  connect(&form, &TFormReplaceClass::helpRequested, this, &TfPrincipal::showHelp);
  const auto choice = form.open(*m);
  // No choice means the form was cancelled; otherwise the pair is passed to replaceClass
  // unchanged.
  if (!choice) return;
  showEditResult(m->replaceClass(choice->first, choice->second));
  diagram_->rebuild();
  fillSystemClasses();
  showInspector();
}

void TfPrincipal::replaceInstanceClassAsked() {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return;
  const std::vector<int> ids = m->getSelectedModulesLogicIDs();
  // Works only on exactly one selected module that is not composite.
  if (ids.size() != 1 || m->getLogicModel().isCompositeModel(ids.front())) return;
  TFormReplaceInstanceClass form(desk_->dialog(), this);
  connect(&form, &TFormReplaceInstanceClass::helpRequested, this, &TfPrincipal::showHelp);
  const auto choice = form.open(*m, ids.front());
  if (!choice) return;
  const TEditResult r = m->replaceIntanceClass(ids.front(), *choice);
  showEditResult(r);
  // After a successful replacement the module is selected again, so the inspector shows it.
  if (r.ok()) m->selectModulesByLogicID({ids.front()});
  diagram_->rebuild();
  showInspector();
}

void TfPrincipal::buildProblemsPanel() {
  // Below the diagram only: the side columns keep the corners.
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  problems_ = new TProblemsPanel(this);
  addDockWidget(Qt::BottomDockWidgetArea, problems_);
  // Starting height of the problems dock, in pixels.
  resizeDocks({problems_}, {140}, Qt::Vertical);
  problems_->refill();
  connect(problems_, &TProblemsPanel::moduleActivated, this, &TfPrincipal::showProblemModule);
}

// Shows the module chosen in the problems panel and brings the tree, diagram, inspector and
// monitor to it.
void TfPrincipal::showProblemModule(int id) {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return;
  // showModule may throw kavrel's Error. The message is then shown and nothing else changes.
  try {
    m->showModule(id);
  } catch (const Error& e) {
    desk_->showError(e.what());
    return;
  }
  // The tree, diagram, inspector and monitor follow only after the model has moved to the module's
  // view.
  tree_->selectModule(*m, m->getLogicIDOfActiveView());
  diagram_->rebuild();
  showInspector();
  m->notifyMonitorSelectedModule(m->getSelectedModulesLogicIDs());
}

void TfPrincipal::buildStatusBar() {
  // Panel 0 is the bar's own message area, where the hints show.
  const int widths[] = {0, 90, 150, 200};
  const QString texts[] = {QString(), QString(), QStringLiteral("No Conectado"), QString::fromLatin1(kVersionText)};
  for (int i = 1; i < 4; ++i) {
    // Panel 1 shows cursor coordinates from the diagram, panel 2 starts as "No Conectado", and
    // panel 3 shows the version.
    status_[i] = new QLabel(texts[i]);
    status_[i]->setObjectName(QStringLiteral("statusPanel%1").arg(i));
    status_[i]->setFixedWidth(widths[i]);
    statusBar()->addPermanentWidget(status_[i]);
  }
  // Index 0 stays null, so status_[0] must never be dereferenced.
  status_[0] = nullptr;
}

void TfPrincipal::connectActions() {
  // Connects an action id to a slot; the active lambda fetches the model when triggered, not when
  // connected.
  auto on = [this](const char* id, auto f) { connect(action(id), &QAction::triggered, this, f); };
  auto active = [this] { return desk_->activeModel(); };
  on("acFileNew", [this] { desk_->newModel(); });
  on("acFileOpen", [this] { desk_->openModelAsked(); });
  on("acFileSave", [this, active] {
    if (TgpssModel* m = active()) desk_->save(*m);
  });
  on("acFileSaveAs", [this, active] {
    if (TgpssModel* m = active()) desk_->saveAs(*m);
  });
  on("acCloseModel", [this, active] {
    if (TgpssModel* m = active()) desk_->closeModel(*m);
  });
  on("acExit", [this] { close(); });
  on("acBuscar", [this] { search(); });
  on("acClearMarks", [this] { clearMarks(); });
  on("acGenerateCode", [this] { toggleCodePanel(); });
  on("acSimulate", [this] { toggleSimulation(); });
  on("acSimulateVS", [this] { simulateOnTessaro(); });
  on("acMostrarOcultarPanels", [this] { toggleSidePanels(); });
  on("acHelp", [this] { showHelp(kHelpContents); });
  on("acAbout", [this] { about(); });
  on("acUndo", [this, active] {
    if (TgpssModel* m = active()) showEditResult(m->undo());
  });
  on("acRedo", [this, active] {
    if (TgpssModel* m = active()) showEditResult(m->redo());
  });
  on("acFormSearch", [this] { searchAsked(); });
  on("acSave2SVG", [this] { exportView(TFileKind::Svg); });
  on("acSave2BMP", [this] { exportView(TFileKind::Bmp); });
  on("acSave2PNG", [this] { exportView(TFileKind::Png); });
  on("acSave2PDF", [this] { exportView(TFileKind::Pdf); });
  on("acZoomFit", [this] { diagram_->zoomToFit(); });
  on("acHistory", [this] { history_->setVisible(!history_->isVisible()); });
  on("acSelectAll", [this, active] {
    if (TgpssModel* m = active()) {
      m->selectAllOnView();
      diagram_->selectionFromModel();
      showInspector();
    }
  });
  on("acCut", [this] { cutOrCopy(true); });
  on("acCopy", [this] { cutOrCopy(false); });
  on("acPaste", [this] { paste(); });
  on("acDelete", [this, active] {
    TgpssModel* m = active();
    // The command only deletes modules while the diagram has the focus, so it never acts on a
    // selection the user is not looking at.
    if (m == nullptr || !diagram_->hasFocus()) return;
    showEditResult(m->deleteSelectedObjects());
    showInspector();
  });
  on("acPrintPreview", [this] { printPreview(); });
  on("acZoomIn", [this] { diagram_->zoomIn(); });
  on("acZoomOut", [this] { diagram_->zoomOut(); });
  on("acZoomCancel", [this] { diagram_->zoomCancel(); });
  on("acCreateClass", [this] {
    // createClass returns true only when an edited class was accepted into the model, and only
    // then are the lists and diagram refreshed.
    if (createClass()) classesChanged();
  });
  // These lambdas capture only active, which itself captures this.
  on("acShowHideLeyends", [active] {
    if (TgpssModel* m = active()) m->ShowHideLeyends();
  });
  on("acShowHideIdLabels", [active] {
    if (TgpssModel* m = active()) m->ShowHideIdLabels();
  });
}

void TfPrincipal::fillRecentFilesMenu() {
  // Files that are gone are removed from the list before the menu is built.
  desk_->dropMissingRecentFiles();  // a file gone since is not offered
  recentMenu_->clear();
  const auto& paths = desk_->recentFiles().paths();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The path is copied into each action's lambda, so clearing the menu later cannot leave a
    // dangling reference.
    const std::string path = paths[i];
    QAction* a = recentMenu_->addAction(qs(RecentFileCaption(i, path)));
    connect(a, &QAction::triggered, this, [this, path] { desk_->openModel(path); });
  }
  // An empty list shows one disabled placeholder entry, so the submenu is never blank.
  if (paths.empty()) recentMenu_->addAction(QStringLiteral("(vacío)"))->setEnabled(false);
}

void TfPrincipal::recentFilesChanged() {
  // Command states update even when settings are off; only the write to QSettings depends on
  // useSettings.
  updateCommandStates();
  if (!settings_) return;
  QStringList paths;
  for (const std::string& p : desk_->recentFiles().paths()) paths << qs(p);
  QSettings().setValue(QStringLiteral("recentFiles"), paths);
}

void TfPrincipal::updateCommandStates() {
  // Every action's enabled state comes from the facade under the action's id.
  for (const auto& [id, a] : actions_) a->setEnabled(desk_->commandEnabled(id));
  // The submenu is enabled only when Open is enabled and there is at least one recent file.
  recentMenu_->menuAction()->setEnabled(desk_->commandEnabled("acFileOpen") && !desk_->recentFiles().paths().empty());
  setWindowTitle(qs(desk_->caption()));
}

void TfPrincipal::fillSystemClasses() {
  // Empty until startUp has succeeded.
  systemClasses_->setClasses(desk_->started() ? SystemClassItems(desk_->workspace().scFactory(), desk_->activeModel())
                                              : std::vector<TClassListItem>{});
}

void TfPrincipal::fillModelClasses() { modelClasses_->setClasses(ModelClassItems(desk_->activeModel())); }

void TfPrincipal::classesChanged() {
  fillSystemClasses();
  fillModelClasses();
  // Embedding and renaming move modules to another class object.
  diagram_->rebuild();
}

// Gives both class lists their command callbacks, with the system list acting on the workspace's
// classes and the model list acting on the active model.
void TfPrincipal::connectClassLists() {
  classPrompt_ = std::make_unique<TQtTextPrompt>(this);
  classImport_ = std::make_unique<TClassImportDialog>(desk_->dialog(), *classPrompt_, this);
  connect(classImport_.get(), &TClassImportDialog::helpRequested, this, &TfPrincipal::showHelp);
  // The facade gets the prompt and import dialog, which this window owns through unique pointers.
  desk_->setClassWindows(classPrompt_.get(), classImport_.get());
  for (TClassesListView* list : {systemClasses_, modelClasses_}) {
    const bool system = list == systemClasses_;
    // The model the model list's commands act on: the active one.
    auto model = [this, system] { return system ? nullptr : desk_->activeModel(); };
    list->setImportClass([this, model, system](const QString&) {
      // The model list imports nothing when no model is active.
      if (system || model() != nullptr) desk_->importClasses(model());
    });
    list->setExportClass([this, model](const QString& name) {
      if (!name.isEmpty()) desk_->exportClass(model(), ss(name));
    });
    list->setInfoClass([this, model](const QString& name) {
      if (name.isEmpty()) return;
      TgpssModel* m = model();
      // An unknown name gives a null pointer, which showClassInfo ignores.
      showClassInfo(m != nullptr ? m->getClasses().getModelClassByName(ss(name)).get()
                                 : desk_->workspace().scFactory().getClass(ss(name)).get());
    });
    list->setDragOver([this, system](const QString& name, bool fromSystem) {
      // system says which list is the drop target, and fromSystem says which list the dragged
      // class came from.
      return desk_->canDropClass(system, ss(name), fromSystem);
    });
    list->setDragDrop([this, system](const QString& name, bool fromSystem) {
      desk_->dropClass(system, ss(name), fromSystem);
    });
  }
  systemClasses_->setDeleteClass([this](const QString& name) {
    if (!name.isEmpty()) desk_->deleteSystemClass(ss(name));
  });
  modelClasses_->setRenameClass([this](const QString& name) {
    if (TgpssModel* m = desk_->activeModel(); m != nullptr && !name.isEmpty()) desk_->renameModelClass(*m, ss(name));
  });
  modelClasses_->setDeleteClass([this](const QString& name) {
    if (TgpssModel* m = desk_->activeModel(); m != nullptr && !name.isEmpty()) desk_->deleteModelClass(*m, ss(name));
  });  modelClasses_->setCreateClass([this](const QString&) {
    if (createClass()) classesChanged();
  });
  modelClasses_->setEditClass([this](const QString& name) {
    if (!name.isEmpty() && editClass(ss(name))) classesChanged();
  });
}

void TfPrincipal::showClassInfo(const TClassClass* c) {
  // A null class is ignored, so callers may pass the result of a failed lookup.
  if (c == nullptr) return;
  TClassInfoDialog info(*c, this);
  info.exec();
}

void TfPrincipal::showInspector() {
  TgpssModel* m = desk_->activeModel();
  // With no active model the inspector is cleared.
  inspector_->setRows(m != nullptr ? m->inspectorRows() : std::vector<TInspectorRow>{});
}

void TfPrincipal::inspectorValueEntered(const QString& key, const QString& value) {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return;
  // A rejected value comes back as an error result and is shown as a dialog.
  const TEditResult r = m->setActiveModulePropertySayObjectInspector(ss(key), ss(value));
  showEditResult(r);
  // Refreshed even after an error, so the inspector shows the model's value again in place of the
  // rejected one.
  showInspector();
}

void TfPrincipal::openPropertyEditor(const QString& key) {
  TgpssModel* m = desk_->activeModel();
  const int id = m != nullptr ? m->inspectedModuleID() : -1;
  // Nothing happens when no module is inspected.
  if (id < 0) return;
  try {
    // Only an accepted dialog changes the model; the facade then tells the code panel.
    const TPropertyEditorKind kind = TPropertyEditorSession::forModule(*m, id, ss(key)).kind();
    // A declined dialog returns early, leaving the inspector and diagram as they were.
    if (!makeFormOI(kind, desk_->dialog(), this)->open(*m, id, ss(key))) return;
  } catch (const Error& e) {
    return showEditResult(TEditResult::error(EditCode::Failed, e.what()));
  }
  showInspector();
  diagram_->rebuild();
}

void TfPrincipal::showEditResult(const TEditResult& r) {
  // Results that succeeded are silent; only failures show, with a title chosen from the error
  // code.
  if (!r.ok())
    desk_->dialog().showGDlg(getMSG(errorTitleKey(r.code)), r.message, DialogKind::Error,
                             buttonBit(DialogButton::OK), DialogButton::OK);
}

void TfPrincipal::moduleSelected(TgpssModel* model, int id) {
  if (model == nullptr) return;
  // The node's model is told about the selection even when it is not the active one.
  model->treeViewNodeSelected(id);
  // Only the active model's diagram and inspector are redrawn.
  if (model == desk_->activeModel()) {
    diagram_->rebuild();
    showInspector();
  }
}

void TfPrincipal::search() {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return;
  // Marks the modules matching the search box text under the current options, then highlights the
  // marks.
  m->markWhoHas(ss(searchBox_->text()), searchops_);
  m->highlightModel();
}

void TfPrincipal::searchAsked() {
  TgpssModel* m = desk_->activeModel();
  std::vector<std::string> classes;
  // Without an active model the dialog offers no classes.
  if (m != nullptr) classes = m->getLogicModel().getEntitiesValuesOf(0).getEntityClasses();
  TSearchOptionsDialog dialog(searchBox_->text(), searchops_, classes, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // Options and text are stored only when the dialog is accepted, then the search runs with them.
  searchops_ = dialog.options();
  searchBox_->setText(dialog.text());
  search();
}

bool TfPrincipal::exportView(TFileKind kind) {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return false;
  // The suggested name is the model name followed directly by the view name, so model "banco" and
  // view "main" give "bancomain".
  const auto chosen = desk_->files().saveFile(kind, desk_->modelName(*m) + m->getActiveViewName());
  if (!chosen) return false;
  // A name typed without an extension gets the chosen type's.
  const std::string path = WithSuffix(*chosen, kind);
  if (diagram_->exportImage(qs(path), kind)) return true;
  desk_->showError("No se pudo guardar \"" + path + "\".");
  return false;
}

// Cut, Copy and Paste act on the diagram when it has the focus, and on the
// focused text otherwise.
void TfPrincipal::cutOrCopy(bool cut) {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr || !diagram_->hasFocus()) {
    QWidget* focused = QApplication::focusWidget();
    // In a read-only line edit, Cut falls back to Copy.
    if (auto* edit = qobject_cast<QLineEdit*>(focused)) cut && !edit->isReadOnly() ? edit->cut() : edit->copy();
    else if (focused == code_->list()) code_->copySelection();
    return;
  }
  // Copy also puts an image of the selection on the system clipboard; the modules themselves go to
  // the facade's own clipboard.
  if (!cut) QApplication::clipboard()->setImage(diagram_->selectionImage());
  const std::vector<int> ids = m->getSelectedModulesLogicIDs();
  const int owner = m->getLogicIDOfActiveView();
  // With nothing selected the clipboard keeps what it held.
  const TEditResult r = cut ? m->cutModules(ids, owner, desk_->clipboard(), desk_->factory())
                            : m->copyModules(ids, owner, desk_->clipboard(), desk_->factory());
  showEditResult(r);
  showInspector();
}

// Pastes onto the diagram when it has the focus, otherwise into the focused editable line edit.
void TfPrincipal::paste() {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr || !diagram_->hasFocus()) {
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit != nullptr && !edit->isReadOnly())
      edit->paste();
    return;
  }
  // An empty module clipboard makes paste do nothing.
  if (desk_->clipboard().empty()) return;
  const QPoint mouse = diagram_->viewport()->mapFromGlobal(QCursor::pos());
  const QPointF at = diagram_->mapToScene(mouse);
  const bool over = diagram_->viewport()->rect().contains(mouse);
  // The mouse position is converted to scene coordinates and clamped at zero, so scene (-12, 40)
  // becomes (0, 40); over is false when the cursor is outside the view.
  TPlacement placement{std::max(0, static_cast<int>(at.x())), std::max(0, static_cast<int>(at.y())), over};
  std::vector<int> imported;
  const TEditResult r = m->pasteModules(desk_->clipboard(), m->getLogicIDOfActiveView(), placement, desk_->factory(),
                                        imported);
  showEditResult(r);
  // Notices are shown one dialog each, whether or not the paste succeeded.
  for (const std::string& notice : r.notices)
    desk_->dialog().showGDlg(getMSG("DLG_INFORMATION"), notice, DialogKind::Information, buttonBit(DialogButton::OK),
                             DialogButton::OK);
  if (r.ok()) {
    // The pasted modules become the selection, and focus returns to the diagram so that a further
    // paste lands there.
    m->selectModulesByLogicID(imported);
    diagram_->selectionFromModel();
    diagram_->setFocus();
  }
  showInspector();
}

void TfPrincipal::printPreview() {
  QPrintPreviewDialog preview(this);
  preview.setObjectName(QStringLiteral("printPreview"));
  // Each request renders the whole scene onto the printer's page.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
    QPainter painter(printer);
    diagram_->scene()->render(&painter);
  });
  preview.exec();
}

void TfPrincipal::clearMarks() {
  if (TgpssModel* m = desk_->activeModel()) {
    m->resetMarks();
    m->highlightModel();
  }
  // The search text and the code selection are reset even when no model is active.
  searchBox_->setText(qs(kSearchBoxText));
  code_->clearSelection();
}

void TfPrincipal::toggleCodePanel() {
  code_->setVisible(!code_->isVisible());
  if (code_->isVisible()) {
    const int w = centre_->width();
    // Three fifths go to the diagram side and the rest to the code panel: a width of 1001 gives
    // 600 and 401.
    centre_->setSizes({w * 3 / 5, w - w * 3 / 5});
    // The code panel gets the model only when shown; hiding it keeps whatever model it had.
    code_->setModel(desk_->activeModel());
  }
}

// Returns the model's simulation panel, making it on first use; panels are keyed by model address.
TSimPanel* TfPrincipal::simulationOf(TgpssModel& model) {
  auto it = simPanels_.find(&model);
  if (it == simPanels_.end()) {
    auto* panel = new TSimPanel(desk_->dialog(), desk_->files(), simStack_);
    // Each simulation command gets its icon in the same way as the main actions.
    for (int c = 0; c < kSimCommandCount; ++c) SetIcon(files_, panel->command(static_cast<TSimCommand>(c)));
    // Captures the model by reference; modelClosing deletes the panel before the model is freed.
    panel->monitorPage()->setSelectedModules([&model] { return model.getSelectedModulesLogicIDs(); });
    it = simPanels_.emplace(&model, panel).first;
    simStack_->addWidget(panel);
    // Called only when the panel is made; afterwards the panel keeps that model.
    panel->showModel(model);
  }
  return it->second;
}

void TfPrincipal::showSimulationHeading() {
  QString text = QStringLiteral("Simulador");
  // Only the panel on top adds its caption and model name; with none on top the heading stays
  // "Simulador".
  for (const auto& [model, panel] : simPanels_)
    if (panel == simStack_->currentWidget())
      text += QStringLiteral(" — %1 (%2)").arg(qs(desk_->simulationCaption(*model)), qs(desk_->modelName(*model)));
  simHeading_->setText(text);
}

void TfPrincipal::toggleSimulation() {
  // When shown, the command only hides the area.
  if (simStack_->isVisible()) {
    simArea_->hide();
    return;
  }
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) {
    desk_->showError("No se pudo generar el código completamente.");
    return;
  }
  simStack_->setCurrentWidget(simulationOf(*m));
  showSimulationHeading();  // the model may have been saved under another name
  simArea_->show();
  if (auto* split = qobject_cast<QSplitter*>(simArea_->parentWidget())) {
    const int h = split->height();
    // The simulation area gets eleven twentieths of the splitter: a height of 800 gives 360 to the
    // diagram and 440 to the simulations.
    split->setSizes({h * 9 / 20, h - h * 9 / 20});
  }
}

void TfPrincipal::simulateOnTessaro() {
  TgpssModel* m = desk_->activeModel();
  // One window per session; a new one as long as the user asks to reconnect.
  SimulateOnTessaro(m, desk_->dialog(), [this, m](const std::string& path) {
    // Each session opens its own conversation with a 30-second limit, which ends when the callback
    // returns.
    TSocketConversation conversation(TessaroServerCommand(), std::chrono::seconds(30));
    TfmRemoteControl window(conversation, desk_->dialog(), this);
    window.setHelp([this] { showHelp(kHelpExternalSimulator); });
    const bool again = window.Simulate(path, *m);
    // Brings the main window back to the front once the remote window closes.
    raise();
    activateWindow();
    return again;
  });
}

void TfPrincipal::toggleSidePanels() {
  // Both docks count as shown only if both are visible; if either one is hidden, both are shown.
  const bool shown = leftDock_->isVisible() && rightDock_->isVisible();
  leftDock_->setVisible(!shown);
  rightDock_->setVisible(!shown);
  // The widths are set again when the docks come back, since Qt does not keep them once hidden.
  if (!shown) resizeDocks({leftDock_, rightDock_}, {kLeftWidth, kRightWidth}, Qt::Horizontal);
}

// Returns the help window's answer about whether the topic could be shown.
bool TfPrincipal::showHelp(int context) { return help_->showContext(context); }

void TfPrincipal::about() {
  QDialog dialog(this);
  dialog.setObjectName(QStringLiteral("aboutDialog"));
  dialog.setWindowTitle(QStringLiteral("Acerca de Kavrel"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* title = new QLabel(QStringLiteral("<h2>Kavrel</h2>"));
  layout->addWidget(title);
  layout->addWidget(new QLabel(QStringLiteral("Generación de modelos para simulación")));
  layout->addWidget(new QLabel(QString::fromLatin1(kVersionText)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.exec();
}

std::vector<TGpsEditor*> TfPrincipal::programEditors() const {
  // Only direct children count, so program editors must be created with this window as parent, as
  // openProgram does.
  const QList<TGpsEditor*> l = findChildren<TGpsEditor*>(QString(), Qt::FindDirectChildrenOnly);
  return {l.begin(), l.end()};
}

TGpsEditor* TfPrincipal::openProgram(const std::string& path) {
  std::error_code ec;
  namespace fs = std::filesystem;
  // Paths are compared in canonical form, so two spellings of one file reuse the same editor;
  // editors with no file name are never matched.
  const fs::path wanted = fs::weakly_canonical(path, ec);
  for (TGpsEditor* e : programEditors()) {
    if (!e->model().fileName().empty() && fs::weakly_canonical(e->model().fileName(), ec) == wanted) {
      e->show();
      e->raise();
      e->activateWindow();
      return e;
    }
  }
  auto* editor = new TGpsEditor(desk_->dialog(), desk_->files(), this);
  // The editor deletes itself on close, so programEditors never lists a closed one.
  editor->setAttribute(Qt::WA_DeleteOnClose);
  // An editor that fails to open is deleted at once and nullptr is returned.
  if (!editor->open(path)) {
    delete editor;
    return nullptr;
  }
  editor->show();
  return editor;
}

void TfPrincipal::closeEvent(QCloseEvent* e) {
  // Each program with changes asks as a model does; a cancel keeps them all.
  for (TGpsEditor* editor : programEditors()) {
    // close() returns false when the user cancels an editor's save prompt; the whole exit then
    // stops, and editors closed so far stay closed.
    if (!editor->close()) {
      e->ignore();
      return;
    }
  }
  // The facade asks about each changed model; a cancel keeps the window open.
  if (!desk_->exitQuery()) {
    e->ignore();
    return;
  }
  // The layout is saved before models close and panels hide, so it records what the user saw.
  saveLayout();
  followDiagramOf(nullptr);
  diagram_->setModel(nullptr);
  code_->setModel(nullptr);
  desk_->closeAll();
  code_->hide();
  help_->close();
  e->accept();
}

void TfPrincipal::dragEnterEvent(QDragEnterEvent* e) {
  // Only drags carrying URLs are accepted.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TfPrincipal::dropEvent(QDropEvent* e) {
  std::vector<std::string> paths;
  for (const QUrl& u : e->mimeData()->urls())
    if (u.isLocalFile()) paths.push_back(ss(u.toLocalFile()));
  desk_->openFromCommandLine(paths);
}

void TfPrincipal::modelOpened(TgpssModel& model, const std::string& name) {
  // The code panel, diagram and problems panel are added as the model's monitors.
  model.addMonitor(code_);
  model.addMonitor(diagram_);
  model.addMonitor(problems_);
  tree_->registerGPSSModel(model, qs(name));
}

void TfPrincipal::modelClosing(TgpssModel& model) {
  // The panel lets go of the model first (stopping a run); it is freed once
  // the event that closes the model is over, as a command of its own may be
  // the one that closes it.
  if (auto it = simPanels_.find(&model); it != simPanels_.end()) {
    // release comes before the panel is removed and hidden, so any run is stopped first.
    it->second->release();
    simStack_->removeWidget(it->second);
    it->second->hide();
    it->second->deleteLater();
    simPanels_.erase(it);
  }
  // The area is hidden once no simulated model is left.
  if (simPanels_.empty()) simArea_->hide();
  // Each panel is cleared only if it shows this model, so closing an inactive model leaves the
  // others as they are.
  if (history_->model() == &model) followDiagramOf(nullptr);
  if (diagram_->model() == &model) diagram_->setModel(nullptr);
  if (code_->model() == &model) code_->setModel(nullptr);
  if (problems_->model() == &model) problems_->setModel(nullptr);
  tree_->unregisterGPSSModel(model);
}

void TfPrincipal::activeModelChanged(TgpssModel* model) {
  // The shown simulation follows the active model.
  if (model != nullptr && simStack_->isVisible()) simStack_->setCurrentWidget(simulationOf(*model));
  // A null model clears every panel and empties both class lists and the inspector.
  diagram_->setModel(model);
  followDiagramOf(model);
  code_->setModel(model);
  problems_->setModel(model);
  fillSystemClasses();
  fillModelClasses();
  showInspector();
  if (model != nullptr) tree_->selectModule(*model, model->getLogicIDOfActiveView());
}

// Any change the facade reports re-runs the full enable pass and sets the title again.
void TfPrincipal::stateChanged() { updateCommandStates(); }

// ---- Class editing ---------------------------------------------------------------

namespace {

// One run of the class editor over `c` for model m; the result goes to the
// model only when the editor accepted.
bool runClassEditor(TfPrincipal& w, TgpssModel& m, const std::string& originalName, const PClassClass& c,
                    const TMacroEnv& env, IMessageDialog& dialog, IFileDialogs& files) {
  // The editor works on c; the model is changed only through acceptEditedClass below.
  TEditClass editor(env, dialog, files, &w);
  editor.help = [&w](int context) { w.showHelp(context); };
  const TClassAcceptance services = m.classAcceptance(originalName);
  // When classEditorHook is set, it runs in place of the editor's own open call.
  const bool accepted =
      w.classEditorHook ? w.classEditorHook(editor, *c, services) : editor.open(*c, services);
  if (!accepted) return false;  // the class edited was a new one or a clone: dropped
  // originalName is empty for a new class, and for an edited one it is the name the class had
  // before.
  const TEditResult r = m.acceptEditedClass(originalName, c);
  if (!r.ok()) {
    dialog.showGDlg(getMSG(errorTitleKey(r.code)), r.message, DialogKind::Error, buttonBit(DialogButton::OK),
                    DialogButton::OK);
    return false;
  }
  return true;
}

}  // namespace

bool TfPrincipal::createClass() {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return false;
  // A new class is passed with an empty original name, so acceptance treats it as an addition.
  return runClassEditor(*this, *m, "", m->newModelClass(), workspace_->env(), desk_->dialog(), desk_->files());
}

bool TfPrincipal::editClass(const std::string& name) {
  TgpssModel* m = desk_->activeModel();
  if (m == nullptr) return false;
  const PClassClass c = m->getClasses().getModelClassByName(name);
  if (!c) return false;
  // The editor works on a clone, so a cancelled or rejected edit leaves the model's class
  // untouched.
  PClassClass copy = c->clone();
  // The name from before the edit is passed, so the clone replaces the right class even if it was
  // renamed.
  return runClassEditor(*this, *m, c->getClassName(), copy, workspace_->env(), desk_->dialog(), desk_->files());
}

}  // namespace kavrel
