// The main window's widgets over the desktop rules, run offscreen.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/class_list.h"
#include "desktop/code_panel.h"
#include "desktop/diagram_path_bar.h"
#include "desktop/diagram_view.h"
#include "desktop/editors/form_module_preferences.h"
#include "desktop/editors/form_wizard_multitransfer.h"
#include "desktop/gps_editor.h"
#include "desktop/history_panel.h"
#include "desktop/logic/autosave.h"
#include "desktop/logic/main_commands.h"
#include "desktop/main_window.h"
#include "desktop/model_tree.h"
#include "desktop/object_inspector.h"
#include "desktop/problems_panel.h"
#include "desktop/scripted_file_dialogs.h"
#include "desktop/sim_panel.h"
#include "simulator/frontend/error_line.h"
#include "common/error.h"
#include "common/text_utils.h"

using namespace kavrel;
namespace fs = std::filesystem;

namespace {

// The sample model most tests open, under the source folder the build passes in as
// KAVREL_SOURCE_DIR.
const std::string kSample = std::string(KAVREL_SOURCE_DIR) + "/examples/models/two_servers.gmdl";

// The texts of the breadcrumb's buttons.
QStringList PathTexts(TfPrincipal& w) {
  QStringList r;
  for (QToolButton* b : w.diagramPath()->steps()) r << b->text();
  return r;
}

// Hears which module the inspector is to show.
struct TInspectedRecorder : TGPSSModelObserver {
  // Records each module id in the order it is announced, so a test can read the latest one.
  std::vector<int> inspected;
  void inspectedModuleChanged(int id) override { inspected.push_back(id); }
};

// The shown commands that need a model and are enabled (a hidden command is
// never enabled in Qt's eyes).
std::vector<std::string> EnabledModelActions(TfPrincipal& w) {
  std::vector<std::string> r;
  for (const auto& c : MainCommands())
    if (c.visible && c.needs == TCommandNeeds::Model && w.action(std::string(c.id).c_str())->isEnabled())
      r.emplace_back(c.id);
  return r;
}

}  // namespace

// Each test builds its own window through window(). The dialog double, the file double and the
// settings folder are shared across tests, and init resets the dialog double.
class MainWindowTest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  QTemporaryDir settingsDir_;

  // Builds and shows a window over the data folder with the test's doubles; the window is
  // destroyed when the returned pointer goes.
  std::unique_ptr<TfPrincipal> window() {
    auto w = std::make_unique<TfPrincipal>(TDataFiles({fs::path(KAVREL_DATA_DIR)}), &dialog_, &files_);
    w->show();
    return w;
  }

 private slots:
  // Settings go to a folder of the test's own, never to the user's.
  void initTestCase() {
    // setTestModeEnabled moves the standard locations aside, and setPath covers both settings
    // formats in the user scope.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(settingsDir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir_.path());
    QCoreApplication::setOrganizationName(QStringLiteral("KavrelPruebas"));
    QCoreApplication::setApplicationName(QStringLiteral("main_window_test"));
  }

  // A fresh dialog double, so no queued answer or shown message carries over from the previous
  // test.
  void init() { dialog_ = THeadlessMessageDialog(); }

  void recentFilesAndLayoutComeBackAfterARestart() {
    // Settings left by an earlier run would change what the window restores.
    QSettings().clear();
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copia.gmdl"));
    QVERIFY(QFile::copy(QString::fromStdString(kSample), copy));
    {
      auto w = window();
      w->useSettings();
      QVERIFY(w->startUp());
      // With no recent file yet, the submenu starts disabled.
      QVERIFY(!w->recentFilesMenu()->menuAction()->isEnabled());
      QVERIFY(w->desk().openModel(kSample) != nullptr);
      QVERIFY(w->desk().openModel(copy.toStdString()) != nullptr);
      QVERIFY(w->recentFilesMenu()->menuAction()->isEnabled());
      w->action("acMostrarOcultarPanels")->trigger();
      w->resize(900, 640);
      QVERIFY(w->close());
    }
    // Confirms that the settings went into the test's folder.
    QVERIFY(QSettings().fileName().startsWith(settingsDir_.path()));
    // The copy is deleted, so the second window should offer only the sample.
    QVERIFY(QFile::remove(copy));

    auto w = window();
    w->useSettings();
    QVERIFY(w->startUp());
    QCOMPARE(w->size(), QSize(900, 640));
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("leftDock"))->isVisible());
    // The file removed since is not offered.
    emit w->recentFilesMenu()->aboutToShow();
    const auto items = w->recentFilesMenu()->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->text(), QStringLiteral("&1 ") + QString::fromStdString(kSample));
    // Triggering the entry opens the sample: one model, with its path in the title.
    items[0]->trigger();
    QCOMPARE(w->desk().models().size(), size_t{1});
    QCOMPARE(w->windowTitle(), QStringLiteral("Kavrel - ") + QString::fromStdString(kSample));
  }

  void autosavedModelsAreOfferedBackAtStart() {
    QTemporaryDir dir;
    // Forking a child that exits at once and waiting for it gives the id of a process that is no
    // longer running, so the autosave looks left by an ended session.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    std::ifstream in(kSample, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // Stores the sample's text as model 1, named Modelo1, under the gone process's id.
    QVERIFY(TAutosaveStore(dir.path().toStdString(), {static_cast<long>(child), 0})
                .write(1, "Modelo1", "", text.str(), error));
    auto w = window();
    QVERIFY(w->startUp());
    // Yes is queued for the single recovery question. The model comes back without a path in the
    // title and with its save command enabled, and the stored file is removed.
    dialog_.answerNext(DialogButton::Yes);
    w->startAutosave(dir.path().toStdString(), 5);
    QCOMPARE(dialog_.shown().size(), size_t{1});
    QCOMPARE(w->tree()->topLevelItemCount(), 1);
    QCOMPARE(w->tree()->topLevelItem(0)->text(0), QStringLiteral("Modelo1"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Kavrel"));
    QVERIFY(w->action("acFileSave")->isEnabled());
    QVERIFY(QDir(dir.path()).isEmpty());
  }

  void aFreshWindowHasNoModelCommands() {
    auto w = window();
    QVERIFY(w->startUp());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kavrel - RELEASE"));
    QVERIFY(EnabledModelActions(*w).empty());
    QVERIFY(w->action("acFileNew")->isEnabled());
    QCOMPARE(w->statusPanel(3)->text(), QStringLiteral("Kavrel v1.2020.07.28 BETA!!"));
    QCOMPARE(w->statusPanel(2)->text(), QStringLiteral("No Conectado"));
    // The system classes in the order they were registered.
    const auto names = w->desk().workspace().scFactory().getRegisteredSystemClassesNames();
    // The list holds one item per registered system class, in registration order.
    QCOMPARE(w->systemClasses()->count(), static_cast<int>(names.size()));
    QCOMPARE(w->systemClasses()->item(0)->text(), QString::fromStdString(names.front()));
    QCOMPARE(w->modelClasses()->count(), 0);
    QVERIFY(!w->codePanel()->isVisible());
    // The menus follow the command table, separators included.
    const auto menus = w->menuBar()->actions();
    QCOMPARE(menus.size(), static_cast<qsizetype>(MainMenus().size()));
    for (qsizetype i = 0; i < menus.size(); ++i) {
      QStringList got, expected;
      // A separator is written as '|', so the comparison holds only if kMenuSeparator reads the
      // same and each action's objectName is its item id.
      for (QAction* a : menus[i]->menu()->actions()) got << (a->isSeparator() ? "|" : a->objectName());
      for (auto id : MainMenus()[static_cast<size_t>(i)].items) expected << QString::fromUtf8(id.data(), id.size());
      QCOMPARE(got, expected);
    }
    // The model commands follow the open models.
    w->action("acFileNew")->trigger();
    // EnabledModelActions skips hidden commands, so this count can be lower than the table's
    // number of model commands.
    QCOMPARE(EnabledModelActions(*w).size(), size_t{22});
    QCOMPARE(w->windowTitle(), QStringLiteral("Kavrel"));
    // No to the save question closes the new model without saving it.
    dialog_.answerNext(DialogButton::No);
    w->action("acCloseModel")->trigger();
    QVERIFY(EnabledModelActions(*w).empty());
  }

  void aFailedStartLeavesOnlyExitHelpAndAbout() {
    const fs::path empty = fs::temp_directory_path() / "kavrel_desktop_qt_empty";
    fs::create_directories(empty);
    // Built on the stack and never shown. A data folder with no files makes startUp fail after
    // showing a single message.
    TfPrincipal w(TDataFiles({empty}), &dialog_, &files_);
    QVERIFY(!w.startUp());
    QCOMPARE(dialog_.shown().size(), size_t{1});
    QCOMPARE(w.systemClasses()->count(), 0);
    QVERIFY(!w.action("acFileNew")->isEnabled());
    QVERIFY(!w.action("acFileOpen")->isEnabled());
    QVERIFY(w.action("acExit")->isEnabled());
    fs::remove_all(empty);
  }

  void pickingAnotherModelsNodeEnablesItFirst() {
    auto w = window();
    QVERIFY(w->startUp());
    TgpssModel* a = w->desk().openModel(kSample);
    TgpssModel* b = w->desk().openModel(kSample);
    QVERIFY(a != nullptr && b != nullptr);
    std::vector<std::string> events;
    QObject::connect(w->tree(), &TTreeViewInspector::enableModel, [&](TgpssModel* m) {
      events.push_back(m == a ? "enable A" : "enable B");
    });
    QObject::connect(w->tree(), &TTreeViewInspector::disableModel, [&](TgpssModel* m) {
      events.push_back(m == a ? "disable A" : "disable B");
    });
    QObject::connect(w->tree(), &TTreeViewInspector::moduleSelected, [&](TgpssModel* m, int id) {
      events.push_back((m == a ? "selected A " : "selected B ") + std::to_string(id));
    });
    // Choosing A's root while B was opened last enables A and disables B before the selection is
    // reported.
    w->tree()->setCurrentItem(w->tree()->itemOf(*a, 0));
    QCOMPARE(w->desk().activeModel(), a);
    // The composed module "Atencion" of A: same model, only the selection.
    const int atencion = w->tree()->idOf(w->tree()->itemOf(*a, 0)->child(0));
    w->tree()->setCurrentItem(w->tree()->itemOf(*a, atencion));
    QCOMPARE(events, (std::vector<std::string>{"enable A", "disable B", "selected A 0",
                                               "selected A " + std::to_string(atencion)}));
    // The diagram shown is now the composed module's own view.
    QCOMPARE(a->getLogicIDOfActiveView(), atencion);
  }

  void inspectorCommitsWithEveryKeyAndMovesOn() {
    TObjectInspector grid;
    QSignalSpy entered(&grid, &TObjectInspector::valueEntered);
    QSignalSpy form(&grid, &TObjectInspector::formOpen);
    // Rows go read-only, text with a limit of 5, list, then a row that opens a dialog.
    TInspectorRow text{"Nombre", "Caja", TInspectorEditor::Text, {}, false, 5, "Nombre del modulo"};
    TInspectorRow list{"Tipo", "A", TInspectorEditor::List, {"A", "B"}, false, 0, ""};
    TInspectorRow dialogRow{"Tiempo", "10", TInspectorEditor::Expresion, {}, false, 0, ""};
    TInspectorRow fixed{"Clase", "Servidor", TInspectorEditor::Text, {}, true, 20, ""};
    grid.setRows({fixed, text, list, dialogRow});
    grid.show();
    QCOMPARE(entered.count(), 0);

    grid.setFocus();
    grid.setCurrentCell(1, 1);  // a row made current opens its editor
    auto* edit = grid.findChild<QLineEdit*>();
    QVERIFY(edit != nullptr);
    edit->selectAll();
    // Eight letters typed, five kept: the row's limit cuts the rest.
    QTest::keyClicks(edit, "abcdefgh");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered[0][0].toString(), QStringLiteral("Nombre"));
    QCOMPARE(entered[0][1].toString(), QStringLiteral("abcde"));
    // Return commits the value and moves to the next row.
    QCOMPARE(grid.currentRow(), 2);

    // Escape commits as well: the grid never throws typed text away.
    QApplication::processEvents();
    auto* combo = grid.findChild<QComboBox*>();
    QVERIFY(combo != nullptr);
    combo->setCurrentText(QStringLiteral("B"));
    QTest::keyClick(combo, Qt::Key_Escape);
    QCOMPARE(entered.count(), 2);
    QCOMPARE(entered[1][1].toString(), QStringLiteral("B"));
    QCOMPARE(grid.currentRow(), 3);

    QApplication::processEvents();
    auto* button = grid.findChild<QToolButton*>(QStringLiteral("formButton"));
    QVERIFY(button != nullptr);
    // The dialog row's button emits formOpen with the row's key instead of committing a value.
    button->click();
    QCOMPARE(form.count(), 1);
    QCOMPARE(form[0][0].toString(), QStringLiteral("Tiempo"));

    // A read-only row opens no editor.
    QApplication::processEvents();
    const int editors = grid.findChildren<QLineEdit*>().size();
    // Trying to edit the read-only row leaves the number of line editors unchanged.
    grid.editItem(grid.item(0, 1));
    QCOMPARE(grid.findChildren<QLineEdit*>().size(), editors);
  }

  void aPropertyTypedInTheInspectorReachesTheModel() {
    auto w = window();
    QVERIFY(w->startUp());
    TgpssModel* m = w->desk().openModel(kSample);
    QVERIFY(m != nullptr);
    const auto& rows = w->inspector()->rows();
    QVERIFY(!rows.empty());
    QCOMPARE(rows[0].key, std::string("Nombre"));
    // The signal carries the shown key and the typed value; Etiqueta sets the module's caption.
    emit w->inspector()->valueEntered(QStringLiteral("Etiqueta"), QStringLiteral("Banco"));
    QCOMPARE(m->getLogicModel().getModuleCaption(0), std::string("Banco"));
    QVERIFY(m->changesPendingForSave());
    // A refused value is shown as an error and changes nothing.
    emit w->inspector()->valueEntered(QStringLiteral("Nombre"), QStringLiteral("no valido"));
    QVERIFY(!dialog_.shown().empty());
    QCOMPARE(dialog_.shown().back().layout.kind, DialogKind::Error);
    // The refused name leaves the module's name as Modelo.
    QCOMPARE(m->getLogicModel().getModuleName(0), std::string("Modelo"));
  }

  // The wizard's class joins the model's class list; the diagram's
  // "Preferencias" edits the shown module as one undoable step.
  void classDialogsOpenFromTheirCommands() {
    auto w = window();
    QVERIFY(w->startUp());
    TgpssModel* m = w->desk().newModel();
    QVERIFY(m != nullptr);
    // The model is marked saved first, so the check below sees only the wizard's change.
    m->notifyChangesHasBeenSaved();
    bool wizardSeen = false;
    // The wizard is modal, so trigger blocks. A zero-delay timer runs inside its event loop, finds
    // it as the active modal widget and accepts it.
    QTimer::singleShot(0, [&] {
      if (auto* wizard = qobject_cast<TFormWizardMultitransfer*>(QApplication::activeModalWidget())) {
        wizardSeen = true;
        wizard->accept();
      }
    });
    w->action("acWizardMultitransfer")->trigger();
    QVERIFY(wizardSeen);
    // Accepting adds exactly one class named Multifurcacion to the model's class list.
    QCOMPARE(w->modelClasses()->findItems(QStringLiteral("Multifurcacion"), Qt::MatchExactly).size(), 1);
    QVERIFY(m->changesPendingForSave());

    m->notifyChangesHasBeenSaved();
    const std::string name = m->getLogicModel().getModuleName(0);
    bool preferencesSeen = false;
    QTimer::singleShot(0, [&] {
      if (auto* form = qobject_cast<TFormModulePreferences*>(QApplication::activeModalWidget())) {
        preferencesSeen = true;
        form->findChild<QLineEdit*>(QStringLiteral("nameBox"))->setText(QStringLiteral("Principal"));
        form->accept();
      }
    });
    // The diagram's signal is emitted directly with the command string the context menu would
    // send.
    emit w->diagram()->menuCommand(QStringLiteral("openCompositeModuleForm"));
    QVERIFY(preferencesSeen);
    QCOMPARE(m->getLogicModel().getModuleName(0), std::string("Principal"));
    QVERIFY(m->changesPendingForSave());
    // A single undo restores the old name, so the form's accept was one step.
    QVERIFY(m->undo().ok());
    QCOMPARE(m->getLogicModel().getModuleName(0), name);
  }

  void codePanelShowsTheProgramAndMarksWhoWroteALine() {
    auto w = window();
    QVERIFY(w->startUp());
    TgpssModel* m = w->desk().openModel(kSample);
    // acGenerateCode toggles the panel: this trigger shows it and the last one in the test hides
    // it.
    w->action("acGenerateCode")->trigger();
    QVERIFY(w->codePanel()->isVisible());
    const auto lines = m->getCodeLines();
    QCOMPARE(w->codePanel()->list()->count(), static_cast<int>(lines.size()));
    QCOMPARE(w->codePanel()->list()->item(1)->text(), QString::fromStdString(lines[1]));
    w->codePanel()->list()->item(1)->setSelected(true);
    w->codePanel()->list()->item(2)->setSelected(true);
    // The two selected lines are copied joined by one newline, with none at the end.
    w->codePanel()->copySelection();
    QCOMPARE(QApplication::clipboard()->text(),
             QString::fromStdString(lines[1]) + "\n" + QString::fromStdString(lines[2]));
    // Search marks the module, "Eliminar marcas" takes every mark away.
    w->searchBox()->setText(QStringLiteral("Caja"));
    w->action("acBuscar")->trigger();
    const int caja = m->getLogicModel().getMainModule().getModule(1)->getModuleID();
    // The search for Caja must leave a mark on one of the two modules checked.
    QVERIFY(m->getLogicModel().FindModule(caja).getMark() != 0 ||
            m->getLogicModel().FindModule(2).getMark() != 0);
    w->action("acClearMarks")->trigger();
    // Clearing marks also resets the search box to its prompt text and drops the code panel's
    // selection.
    QCOMPARE(w->searchBox()->text(), QStringLiteral("<<Buscar>>"));
    QVERIFY(w->codePanel()->list()->selectedItems().isEmpty());
    w->action("acGenerateCode")->trigger();
    QVERIFY(!w->codePanel()->isVisible());
  }

  void simulatingAModelRunsItToTheReport() {
    auto w = window();
    QVERIFY(w->startUp());
    // No model: nothing to generate, said so.
    w->action("acFileNew")->trigger();
    dialog_.answerNext(DialogButton::No);
    w->action("acCloseModel")->trigger();
    const size_t before = dialog_.shown().size();
    // With no model, toggleSimulation shows exactly one message and starts nothing.
    w->toggleSimulation();
    QCOMPARE(dialog_.shown().size(), before + 1);
    QCOMPARE(dialog_.shown().back().layout.message, std::string("No se pudo generar el código completamente."));

    TgpssModel* m = w->desk().openModel(kSample);
    QVERIFY(m != nullptr);
    w->action("acSimulate")->trigger();
    auto* panel = w->findChild<TSimPanel*>();
    QVERIFY(panel != nullptr && panel->isVisible());
    QVERIFY(panel->pageText(TSimPage::CodigoGPSS).contains(QStringLiteral("GENERATE")));
    panel->startBox()->setText(QStringLiteral("50"));
    // setText does not emit textEdited, so the signal is emitted by hand for the panel to take the
    // new value.
    emit panel->startBox()->textEdited(QStringLiteral("50"));
    panel->command(TSimCommand::Play)->trigger();
    // The run does not block the event loop, so QTRY polls for up to 20 seconds until it ends.
    QTRY_VERIFY_WITH_TIMEOUT(!panel->controller().isRunning(), 20000);
    QCOMPARE(panel->controller().getEndState(), S_FIN);
    QVERIFY(panel->pageText(TSimPage::Reporte).contains(QStringLiteral("SERVIDOR")));
    // Closing the model in the middle of a run stops the run and takes its
    // panel with it.
    panel->startBox()->setText(QStringLiteral("1000000"));
    emit panel->startBox()->textEdited(QStringLiteral("1000000"));
    panel->command(TSimCommand::Play)->trigger();
    // A long run is still going right after Play, and Play is then disabled.
    QVERIFY(panel->controller().isRunning());
    QVERIFY(!panel->command(TSimCommand::Play)->isEnabled());
    dialog_.answerNext(DialogButton::No);
    w->desk().closeModel(*m);
    QVERIFY(!panel->controller().isRunning());
    // The panel may go after closeModel returns, so the check is retried.
    QTRY_VERIFY(w->findChild<TSimPanel*>() == nullptr);
  }

  // The simulations area's heading names the page in front, numbered by the
  // models loaded with its model; the panel's commands show their icons.
  void theSimulationsAreaNamesThePageInFront() {
    auto w = window();
    QVERIFY(w->startUp());
    TgpssModel* first = w->desk().openModel(kSample);
    QVERIFY(first != nullptr);
    QVERIFY(w->desk().newModel() != nullptr);
    auto* area = w->findChild<QWidget*>(QStringLiteral("simulationsFrame"));
    auto* heading = w->findChild<QLabel*>(QStringLiteral("simulationsFrameTitle"));
    QVERIFY(area != nullptr && heading != nullptr);
    QCOMPARE(area->windowTitle(), QStringLiteral("Simulaciones"));
    QVERIFY(!area->isVisible());
    w->action("acSimulate")->trigger();
    QVERIFY(area->isVisible());
    // Modelo2, the newest model, is active, so its panel is in front; enabling the first model
    // switches the heading.
    QCOMPARE(heading->text(), QStringLiteral("Simulador — Sim 2 (Modelo2)"));
    w->desk().enableModel(*first);
    QCOMPARE(heading->text(), QStringLiteral("Simulador — Sim 1 (two_servers.gmdl)"));
    auto* panel = qobject_cast<QStackedWidget*>(w->findChild<QWidget*>(QStringLiteral("simulations")))->currentWidget();
    QCOMPARE(panel, w->simulationOf(*first));
    // Each of the kSimCommandCount commands must have an icon, and a failure names the action.
    for (int c = 0; c < kSimCommandCount; ++c)
      QVERIFY2(!w->simulationOf(*first)->command(static_cast<TSimCommand>(c))->icon().isNull(), kSimCommands[c].action);
    w->action("acSimulate")->trigger();
    QVERIFY(!area->isVisible());
  }

  // A compile error marks the module that wrote its line, a run-time error
  // the module of the engine's line; the report labels hide the counters.
  void simulationErrorsMarkTheirModules() {
    auto w = window();
    QVERIFY(w->startUp());
    const std::string errors = std::string(KAVREL_SOURCE_DIR) + "/examples/models/errors/";
    struct Case {
      const char* file;
      int kind;
    };
    // kind is the mark the affected module must end with: 3 for the compile error and 99 for the
    // run-time error.
    for (const Case& c : {Case{"compile_error.gmdl", 3}, Case{"run_error.gmdl", 99}}) {
      TgpssModel* m = w->desk().openModel(errors + c.file);
      QVERIFY2(m != nullptr, c.file);
      TSimPanel* panel = w->simulationOf(*m);
      panel->startBox()->setText(QStringLiteral("10"));
      emit panel->startBox()->textEdited(QStringLiteral("10"));
      panel->command(TSimCommand::Play)->trigger();
      QTRY_VERIFY(!panel->controller().isRunning());
      int line = panel->controller().getRunErrorLine();
      if (c.kind == 3) {
        QVERIFY(panel->controller().endedInCompileError());
        // A compile error has no run line, so the line comes from the first error text that
        // CompileErrorLine can read.
        line = -1;
        for (const std::string& e : panel->controller().getErrors())
          for (const std::string& l : DividirLineas(e))
            if (const auto named = CompileErrorLine(l); named && line < 0) line = named->line;
      }
      QVERIFY2(line >= 0, c.file);
      // The line maps to the path of the module that wrote it, and that module must carry the
      // expected mark.
      const std::string path = m->getLocationByLine(line);
      QVERIFY2(!path.empty(), c.file);
      QCOMPARE(m->getLogicModel().FindModule(m->moduleIdByPath(path)).getMark(), c.kind);
      dialog_.answerNext(DialogButton::No);
      w->desk().closeModel(*m);
    }

    TgpssModel* m = w->desk().openModel(kSample);
    TSimPanel* panel = w->simulationOf(*m);
    panel->startBox()->setText(QStringLiteral("5"));
    emit panel->startBox()->textEdited(QStringLiteral("5"));
    panel->command(TSimCommand::Play)->trigger();
    QTRY_VERIFY(!panel->controller().isRunning());
    // True when any module id up to the highest has a non-empty result; an id with no module
    // throws Error and is skipped.
    const auto counted = [m] {
      for (int id = 1; id <= m->getLogicModel().getMaxModuleID(); ++id) try {
          if (!m->refreshSimResult(id).empty()) return true;
        } catch (const Error&) {  // an id no module keeps
        }
      return false;
    };
    QVERIFY(counted());
    // Report toggles: the first trigger hides the counters and the second shows them again.
    panel->command(TSimCommand::Report)->trigger();
    QVERIFY(!counted());
    panel->command(TSimCommand::Report)->trigger();
    QVERIFY(counted());
  }

  // The dock lists the active model's problems and shows itself only with
  // some; Enter on a row opens the diagram holding its module and selects it.
  void problemsListTheActiveModelsAndOpenTheirModules() {
    auto w = window();
    QVERIFY(w->startUp());
    TProblemsPanel* dock = w->problemsPanel();
    QVERIFY(!dock->isVisible());
    TgpssModel* m = w->desk().openModel(std::string(KAVREL_SOURCE_DIR) + "/examples/models/errors/unconnected_output.gmdl");
    QVERIFY(m != nullptr);
    QVERIFY(dock->isVisible());
    // The dock's title carries the number of problems.
    QCOMPARE(dock->windowTitle(), QStringLiteral("Problemas (1)"));
    QTreeWidget* list = dock->list();
    QCOMPARE(list->topLevelItemCount(), 1);
    QTreeWidgetItem* row = list->topLevelItem(0);
    QCOMPARE(row->text(0), QStringLiteral("Salida sin conectar"));
    QCOMPARE(row->text(1), QStringLiteral("La salida Salida del módulo Modelo/Fila no está conectada."));
    QCOMPARE(row->text(2), QStringLiteral("Modelo/Fila"));
    QVERIFY(m->getSelectedModulesLogicIDs().empty());
    list->setFocus();
    list->setCurrentItem(row);
    QTest::keyClick(list, Qt::Key_Return);
    // Enter on the row selects module 2 in its model.
    QCOMPARE(m->getSelectedModulesLogicIDs(), std::vector<int>{2});
    QCOMPARE(w->inspector()->rows().at(1).value, std::string("Fila"));  // the inspector shows it

    // A module inside a composed one: its owner's diagram opens.
    TgpssModel* c = w->desk().openModel(std::string(KAVREL_SOURCE_DIR) + "/examples/models/composed.gmdl");
    QVERIFY(c != nullptr);
    QVERIFY(!dock->isVisible());  // the active model has none
    const int caja = c->moduleIdByPath("Modelo/Atencion/Caja");
    // X$$ is refused, and the refusal becomes this model's only problem.
    QVERIFY(!c->setModuleProperty(caja, "Media", "X$$").ok());
    QVERIFY(dock->isVisible());
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Valor rechazado"));
    QCOMPARE(c->getLogicIDOfActiveView(), 0);
    list->setCurrentItem(list->topLevelItem(0));
    // Caja lives inside Atencion, so Enter shows Atencion's diagram, selects Caja and moves the
    // tree to Atencion.
    QTest::keyClick(list, Qt::Key_Return);
    const int atencion = c->moduleIdByPath("Modelo/Atencion");
    QCOMPARE(c->getLogicIDOfActiveView(), atencion);
    QCOMPARE(c->getSelectedModulesLogicIDs(), std::vector<int>{caja});
    QCOMPARE(TTreeViewInspector::idOf(w->tree()->currentItem()), atencion);
    // A valid value clears the problem and the dock hides.
    QVERIFY(c->setModuleProperty(caja, "Media", "9").ok());
    QVERIFY(!dock->isVisible());
    // Back on the first model, its row is there again.
    w->desk().enableModel(*m);
    QVERIFY(dock->isVisible());
    QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Modelo/Fila"));
    // Closed by the user, the window's own menu of panels brings it back.
    dock->close();
    QVERIFY(!dock->isVisible());
    // The window's popup menu lists the dock under its current title, count included.
    std::unique_ptr<QMenu> panels(w->createPopupMenu());
    QAction* toggle = nullptr;
    for (QAction* a : panels->actions())
      if (a->text() == QStringLiteral("Problemas (1)")) toggle = a;
    QVERIFY(toggle != nullptr);
    toggle->trigger();
    QVERIFY(dock->isVisible());
  }

  // The breadcrumb follows the diagram shown, opened from the diagram, the
  // tree or the breadcrumb itself, and the names of the modules on the way.
  void theBreadcrumbFollowsAndOpensTheDiagramPath() {
    auto w = window();
    QVERIFY(w->startUp());
    QVERIFY(w->diagramPath()->steps().empty());
    TgpssModel* c = w->desk().openModel(std::string(KAVREL_SOURCE_DIR) + "/examples/models/composed.gmdl");
    QVERIFY(c != nullptr);
    // Each step reads as the tree's node: the model's name, then captions
    // (a name only where the caption is empty).
    const QString model = QStringLiteral("composed.gmdl");
    const auto treeTexts = [&](std::initializer_list<int> ids) {
      QStringList r;
      for (int id : ids) r << w->tree()->itemOf(*c, id)->text(0);
      return r;
    };
    QCOMPARE(PathTexts(*w), QStringList{model});
    QCOMPARE(PathTexts(*w), treeTexts({0}));
    const int atencion = c->moduleIdByPath("Modelo/Atencion");
    // Opening Atencion from the tree adds its step to the path.
    c->treeViewNodeSelected(atencion);
    QCOMPARE(PathTexts(*w), (QStringList{model, QStringLiteral("Atencion")}));
    // A caption wins over the name, so a rename under a caption changes nothing shown; an empty
    // caption lets the name show again.
    QVERIFY(c->setModuleProperty(atencion, "Etiqueta", "Servicio").ok());
    QCOMPARE(PathTexts(*w), (QStringList{model, QStringLiteral("Servicio")}));
    QVERIFY(c->setModuleProperty(atencion, "Nombre", "Sala").ok());
    QCOMPARE(PathTexts(*w), (QStringList{model, QStringLiteral("Servicio")}));
    QVERIFY(c->setModuleProperty(atencion, "Etiqueta", "").ok());
    QCOMPARE(PathTexts(*w), (QStringList{model, QStringLiteral("Sala")}));
    QCOMPARE(PathTexts(*w), treeTexts({0, atencion}));
    // The shown module's own button goes nowhere; the main module's goes up.
    w->diagramPath()->steps().back()->click();
    QCOMPARE(c->getLogicIDOfActiveView(), atencion);
    w->diagramPath()->steps().front()->click();
    QCOMPARE(c->getLogicIDOfActiveView(), 0);
    QCOMPARE(PathTexts(*w), QStringList{model});
    QCOMPARE(TTreeViewInspector::idOf(w->tree()->currentItem()), 0);
    // Another model active: its path; none left: none.
    w->desk().newModel();
    QCOMPARE(PathTexts(*w).size(), 1);
    w->desk().closeAll();
    QVERIFY(w->diagramPath()->steps().empty());
  }

  // Clicking a row of the history undoes or redoes up to it; a new edit
  // after an undo drops the rows that could be redone.
  void theHistoryListGoesBackAndForth() {
    auto w = window();
    QVERIFY(w->startUp());
    w->desk().newModel();
    TgpssModel* m = w->desk().activeModel();
    THistoryPanel* dock = w->historyPanel();
    QVERIFY(!dock->isVisible());
    w->action("acHistory")->trigger();
    QVERIFY(dock->isVisible());
    QListWidget* list = dock->list();
    // Before any edit the list has one row.
    QCOMPARE(list->count(), 1);
    // Three modules added give four rows, with the newest current and each row showing its
    // command's description.
    for (int i = 0; i < 3; ++i) QVERIFY(m->CreateModule("Servidor", 40 + 120 * i, 40).ok());
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->currentRow(), 3);
    QCOMPARE(list->item(3)->text(), QString::fromStdString(m->getCommandProcessor().history().descriptions[2]));
    auto click = [list](int row) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    // Clicking row 1 undoes back to one module, and rows past the current one turn italic as
    // redoable.
    click(1);
    QCOMPARE(m->getActiveView().figures().size(), size_t{1});
    QCOMPARE(list->currentRow(), 1);
    QVERIFY(list->item(2)->font().italic() && !list->item(1)->font().italic());
    click(3);
    QCOMPARE(m->getActiveView().figures().size(), size_t{3});
    click(0);
    QVERIFY(m->getActiveView().figures().empty());
    QCOMPARE(list->count(), 4);
    // After going back to row 0, a new edit drops the three redoable rows, leaving two rows with
    // the new one current.
    QVERIFY(m->CreateModule("Llegadas", 40, 40).ok());
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentRow(), 1);
    // No dialog was shown along the way.
    QVERIFY(dialog_.shown().empty());
  }

  // A selection made in the diagram reaches the facade, which tells its
  // observers and the inspector shows the selected module.
  void aSelectionInTheDiagramDrivesTheInspector() {
    auto w = window();
    QVERIFY(w->startUp());
    TgpssModel* m = w->desk().openModel(kSample);
    QVERIFY(m != nullptr);
    TInspectedRecorder heard;
    m->addObserver(&heard);
    const TGraphFigure& f = m->getActiveView().figureByLogicID(2);
    TDiagramView* view = w->diagram();
    // The centre of module 2's figure, mapped from scene coordinates to the viewport.
    const QPoint body = view->mapFromScene(QPointF(f.x + f.width / 2.0, f.y + f.height / 2.0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, body);
    QCOMPARE(m->getSelectedModulesLogicIDs(), std::vector<int>{2});
    QVERIFY(!heard.inspected.empty());
    QCOMPARE(heard.inspected.back(), 2);
    QCOMPARE(w->inspector()->rows().at(1).value, m->getLogicModel().getModuleName(2));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(heard.inspected.back(), 0);  // nothing selected: the module shown
    m->removeObserver(&heard);
  }

  // The export commands write the kind they name, with its extension.
  void theViewIsExportedAsPngAndPdf() {
    auto w = window();
    QVERIFY(w->startUp());
    QVERIFY(w->desk().openModel(kSample) != nullptr);
    QTemporaryDir dir;
    // Each command is paired with the leading bytes its file must start with: the PNG signature or
    // %PDF-.
    const std::pair<const char*, QByteArray> cases[] = {{"acSave2PNG", "\x89PNG"}, {"acSave2PDF", "%PDF-"}};
    for (const auto& [id, magic] : cases) {
      const QString typed = dir.filePath(QString::fromLatin1(id));
      files_.answerNext(typed.toStdString());
      w->action(id)->trigger();
      // The typed name has no extension, so the written file gets .png or .pdf.
      const QString written = typed + (magic.startsWith('%') ? QStringLiteral(".pdf") : QStringLiteral(".png"));
      QFile file(written);
      QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
      QCOMPARE(file.read(magic.size()), magic);
    }
    QCOMPARE(files_.calls().back().kind, TFileKind::Pdf);
  }

  void sidePanelsHideAndComeBack() {
    auto w = window();
    QVERIFY(w->startUp());
    QWidget* left = w->findChild<QWidget*>(QStringLiteral("leftDock"));
    // The left dock starts shown, and the command toggles it.
    QVERIFY(left->isVisible());
    w->action("acMostrarOcultarPanels")->trigger();
    QVERIFY(!left->isVisible());
    w->action("acMostrarOcultarPanels")->trigger();
    QVERIFY(left->isVisible());
  }

  // A GPSS program opens in its own editor, from Abrir and from the command
  // line, once per file; closing the window asks for its changes first.
  void programsOpenInTheirEditor() {
    auto w = window();
    QVERIFY(w->startUp());
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("p.gps")).toStdString();
    // A .gps file opens as a program in its own editor, not as a model.
    std::ofstream(path) << "        GENERATE 10\n        TERMINATE 1\n";
    files_.answerNext(path);
    w->action("acFileOpen")->trigger();
    QCOMPARE(w->programEditors().size(), size_t{1});
    TGpsEditor* editor = w->programEditors().front();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->editor()->toPlainText(), QStringLiteral("        GENERATE 10\n        TERMINATE 1"));
    QVERIFY(w->desk().models().empty());
    w->openFromCommandLine({path});
    QCOMPARE(w->programEditors().size(), size_t{1});  // the same file: the same editor

    editor->editor()->appendPlainText(QStringLiteral("        START 1"));
    // Cancel to the save question keeps the window and its editor; No then lets the window close
    // without saving.
    dialog_.answerNext(DialogButton::Cancel);
    QVERIFY(!w->close());
    QCOMPARE(dialog_.shown().back().layout.message, getMSG("MODEL_NOT_SAVED"));
    QCOMPARE(w->programEditors().size(), size_t{1});
    dialog_.answerNext(DialogButton::No);
    QVERIFY(w->close());
  }

  void closingTheWindowAsksOnceForUnsavedModels() {
    auto w = window();
    QVERIFY(w->startUp());
    w->desk().newModel();
    // No keeps the window open with its model; Yes lets it close and removes the model, with two
    // questions asked in all.
    dialog_.answerNext(DialogButton::No);
    QVERIFY(!w->close());
    QCOMPARE(w->desk().models().size(), size_t{1});
    dialog_.answerNext(DialogButton::Yes);
    QVERIFY(w->close());
    QVERIFY(w->desk().models().empty());
    QCOMPARE(dialog_.shown().size(), size_t{2});
  }
};

// Creates the QApplication and runs every private slot of MainWindowTest.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
