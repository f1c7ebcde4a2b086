// The class lists and the class import window, offscreen: commands and
// their enabling, the two views, greyed classes, drops as synthetic events,
// and the main window's lists over a store of the test's own.
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <filesystem>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/class_import_dialog.h"
#include "desktop/class_list.h"
#include "desktop/logic/main_commands.h"
#include "desktop/main_window.h"
#include "desktop/scripted_file_dialogs.h"

using namespace kavrel;
namespace fs = std::filesystem;

namespace {

const std::string kSample = std::string(KAVREL_SOURCE_DIR) + "/examples/models/two_servers.gmdl";

struct TScriptedPrompt : ITextPrompt {
  std::deque<std::string> answers;
  std::optional<std::string> askText(const std::string&, const std::string&, const std::string&) override {
    if (answers.empty()) return std::nullopt;
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
};

// Sends a synthetic drag of `data` over the list and drops it there;
// answers whether the list took the drag.
bool dropOn(QListWidget* list, const QMimeData& data) {
  const QPoint at = list->viewport()->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(list->viewport(), &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(list->viewport(), &drop);
  return drop.isAccepted();
}

std::vector<bool> enabledCommands(const TClassesListView& list) {
  std::vector<bool> r;
  for (int c = 0; c < TClassesListView::CommandCount; ++c)
    r.push_back(list.commandAction(static_cast<TClassesListView::Command>(c))->isEnabled());
  return r;
}

}  // namespace

class ClassListTest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  std::unique_ptr<TWorkspace> ws_;

  PClassClass classNamed(const char* source, const char* name) {
    PClassClass c = ws_->scFactory().getClass(source)->clone();
    c->setClassName(name);
    return c;
  }

 private slots:
  void initTestCase() {
    ws_ = std::make_unique<TWorkspace>(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
    QVERIFY(ws_->startUp());
  }
  void init() { dialog_ = THeadlessMessageDialog(); }

  void commandsAreEnabledByHandlerCapabilityAndContent() {
    using C = TClassesListView;
    const auto noop = [](const QString&) {};
    for (bool canEdit : {false, true}) {
      TClassesListView list(!canEdit, canEdit);
      // Nothing installed: only the change of view.
      QCOMPARE(enabledCommands(list), (std::vector<bool>{false, false, false, false, false, false, false, true}));
      for (auto set : {&C::setImportClass, &C::setExportClass, &C::setRenameClass, &C::setCreateClass,
                       &C::setEditClass, &C::setDeleteClass, &C::setInfoClass})
        (list.*set)(noop);
      // Empty: no export, rename, edit or delete; without capability no
      // rename, create or edit at all.
      QCOMPARE(enabledCommands(list), (std::vector<bool>{true, false, false, canEdit, false, false, true, true}));
      list.setClasses({{"Servidor", "", "", false, ws_->scFactory().getClass("Servidor")}});
      QCOMPARE(enabledCommands(list), (std::vector<bool>{true, true, canEdit, canEdit, canEdit, true, true, true}));
      QCOMPARE(list.commandAction(C::Import)->text(), QString::fromStdString(getMSG("MENU_IMPORTNEWCLASS")));
      QCOMPARE(list.commandAction(C::Import)->statusTip(), QString::fromStdString(getMSG("MENU_IMPORTNEWCLASSINFO")));
    }
    // A command gives its handler the chosen class.
    TClassesListView list(false, true);
    QString exported = QStringLiteral("none");
    list.setExportClass([&](const QString& name) { exported = name; });
    list.setClasses({{"Demora", "", "", false, nullptr}, {"Servidor", "", "", false, nullptr}});
    list.setCurrentRow(1);
    list.commandAction(TClassesListView::Export)->trigger();
    QCOMPARE(exported, QStringLiteral("Servidor"));
  }

  void viewsGreyedClassesTooltipsAndSelectionAcrossRefills() {
    TClassesListView list(true, false);
    list.resize(200, 300);
    QCOMPARE(list.viewMode(), QListView::IconMode);
    QCOMPARE(list.iconSize(), QSize(40, 40));
    list.commandAction(TClassesListView::ChangeView)->trigger();
    QCOMPARE(list.viewMode(), QListView::ListMode);
    list.commandAction(TClassesListView::ChangeView)->trigger();
    QCOMPARE(list.viewMode(), QListView::IconMode);

    const auto items = [&](bool greyServidor) {
      return std::vector<TClassListItem>{
          {"Demora", "Demora fija", "", false, ws_->scFactory().getClass("Demora")},
          {"Servidor", "", "", greyServidor, ws_->scFactory().getClass("Servidor")},
      };
    };
    list.setClasses(items(false));
    list.setCurrentRow(1);
    list.setClasses(items(false));
    QCOMPARE(list.currentClass(), QStringLiteral("Servidor"));
    QCOMPARE(list.item(0)->toolTip(), QStringLiteral("Demora fija"));
    QCOMPARE(list.item(1)->toolTip(), QStringLiteral("Servidor"));
    // The figure stands in for a missing icon: something is drawn.
    const QImage picture = list.item(0)->icon().pixmap(40, 40).toImage();
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; ++y)
      for (int x = 0; x < picture.width() && !drawn; ++x) drawn = qAlpha(picture.pixel(x, y)) > 0;
    QVERIFY(drawn);
    // Greyed: not enabled, so neither chosen nor dragged.
    list.setClasses(items(true));
    QVERIFY(!(list.item(1)->flags() & Qt::ItemIsEnabled));
    QVERIFY(list.item(0)->flags() & Qt::ItemIsEnabled);
    QCOMPARE(list.currentClass(), QString());
  }

  void dropsGoToTheHandlersOnlyWhenTheDragOverHandlerTakesThem() {
    TClassesListView list(false, true);
    list.resize(200, 200);
    list.show();
    std::vector<QString> dropped;
    list.setDragOver([](const QString& name, bool fromSystem) { return fromSystem && name != QStringLiteral("Cola"); });
    list.setDragDrop([&](const QString& name, bool fromSystem) {
      dropped.push_back((fromSystem ? QStringLiteral("system ") : QStringLiteral("model ")) + name);
    });
    std::unique_ptr<QMimeData> system(ClassDragData(QStringLiteral("Servidor"), true));
    std::unique_ptr<QMimeData> model(ClassDragData(QStringLiteral("Servidor"), false));
    std::unique_ptr<QMimeData> refused(ClassDragData(QStringLiteral("Cola"), true));
    QMimeData text;
    text.setText(QStringLiteral("Servidor"));
    QVERIFY(dropOn(&list, *system));
    QVERIFY(!dropOn(&list, *model));
    QVERIFY(!dropOn(&list, *refused));
    QVERIFY(!dropOn(&list, text));
    QCOMPARE(dropped, std::vector<QString>{QStringLiteral("system Servidor")});
    // Still a drop target in either view, after refills.
    for (int i = 0; i < 2; ++i) {
      list.toggleView();
      list.setClasses({{"Demora", "", "", false, nullptr}});
      QVERIFY(dropOn(&list, *system));
    }
    dropped.clear();
    list.clear();
    // The list never adds what is dropped itself: the handler refills it.
    QCOMPARE(list.count(), 0);
  }

  void theImportWindowShowsEveryRefusalAndAsksARenameAgain() {
    TScriptedPrompt prompt;
    TClassImportDialog window(dialog_, prompt);
    QCOMPARE(window.windowTitle(), QStringLiteral("Importación de clases"));
    TClassImportChoice choice({classNamed("Servidor", "Servidor"), classNamed("Demora", "Nueva"),
                               classNamed("Demora", "Demora")},
                              [&](const auto& file, const auto& picks) {
                                return planImportIntoSystem(file, picks, ws_->scFactory());
                              });
    window.load(choice);
    QCOMPARE(window.fileList()->count(), 3);
    QVERIFY(!window.button("accept")->isEnabled());
    // One dialog lists both refusals.
    window.button("pickAll")->click();
    QCOMPARE(dialog_.shown().size(), size_t{1});
    QCOMPARE(dialog_.shown().back().layout.message,
             "Servidor: " + getMSG("EMBB_CLASS_EXISTS_IN_SYSTEM") + "\r\nDemora: " + getMSG("EMBB_CLASS_EXISTS_IN_SYSTEM"));
    QCOMPARE(window.pickedList()->count(), 1);
    QVERIFY(window.button("accept")->isEnabled());
    // A refused name is shown and asked again; the accepted one is listed
    // with the class's own name after it.
    prompt.answers = {"Servidor", "Otra"};
    window.pickedList()->setCurrentRow(0);
    window.button("rename")->click();
    QCOMPARE(dialog_.shown().size(), size_t{2});
    QCOMPARE(dialog_.shown().back().layout.message, getMSG("EMBB_RENAMECLASS_EXISTS_IN_SYSTEM"));
    QCOMPARE(window.pickedList()->item(0)->text(), QStringLiteral("Otra  (Nueva)"));
    // A single refused pick.
    window.fileList()->setCurrentRow(0);
    window.button("pick")->click();
    QCOMPARE(dialog_.shown().back().layout.message, getMSG("EMBB_CLASS_EXISTS_IN_SYSTEM"));
    window.button("unpickAll")->click();
    QCOMPARE(window.pickedList()->count(), 0);
    QCOMPARE(window.fileList()->count(), 3);
  }

  // F1 asks for the window's help topic and leaves the window open.
  void f1InTheImportWindowAsksForItsHelp() {
    TScriptedPrompt prompt;
    TClassImportDialog window(dialog_, prompt);
    QSignalSpy help(&window, &TClassImportDialog::helpRequested);
    window.show();
    QTest::keyClick(&window, Qt::Key_F1);
    QCOMPARE(help.count(), 1);
    QCOMPARE(help.front().front().toInt(), kHelpClassesImport);
    QVERIFY(window.isVisible());
  }

  void theMainWindowsListsEmbedAndRenameThroughTheWorkspace() {
    QTemporaryDir dir;
    const fs::path store = fs::path(dir.path().toStdString()) / "gClasses.xml";
    fs::copy_file(fs::path(KAVREL_DATA_DIR) / "gClasses.xml", store);
    TfPrincipal w(TDataFiles({fs::path(KAVREL_DATA_DIR)}), &dialog_, &files_);
    w.desk().workspace().overrideClassesPath(store.string());
    QVERIFY(w.startUp());
    w.show();
    TScriptedPrompt prompt;
    w.desk().setClassWindows(&prompt, w.classImportDialog());
    QVERIFY(w.desk().openModel(kSample) != nullptr);
    TClassesListView* system = w.systemClasses();
    TClassesListView* model = w.modelClasses();
    // The system list has no rename, edit or create.
    QVERIFY(!system->commandAction(TClassesListView::Rename)->isEnabled());
    QVERIFY(system->commandAction(TClassesListView::Delete)->isEnabled());

    // Servidor dragged onto the model list: asked, embedded, greyed in the system list.
    std::unique_ptr<QMimeData> servidor(ClassDragData(QStringLiteral("Servidor"), true));
    dialog_.answerNext(DialogButton::Yes);
    QVERIFY(dropOn(model, *servidor));
    QCOMPARE(dialog_.shown().back().layout.message, getMSG("DLG_EMBMODSHURE"));
    QCOMPARE(model->count(), 1);
    QCOMPARE(model->item(0)->text(), QStringLiteral("Servidor"));
    const auto greyed = system->findItems(QStringLiteral("Servidor"), Qt::MatchExactly);
    QCOMPARE(greyed.size(), qsizetype{1});
    QVERIFY(!(greyed.front()->flags() & Qt::ItemIsEnabled));
    QVERIFY2(!dropOn(model, *servidor), "the model has that class now");
    // Dropped back on the system list: the name is taken there.
    std::unique_ptr<QMimeData> own(ClassDragData(QStringLiteral("Servidor"), false));
    QVERIFY(!dropOn(system, *own));

    // Renamed from the model list's menu: the system class is itself again.
    prompt.answers = {"Atencion"};
    model->setCurrentRow(0);
    model->commandAction(TClassesListView::Rename)->trigger();
    QCOMPARE(model->item(0)->text(), QStringLiteral("Atencion"));
    QVERIFY(system->findItems(QStringLiteral("Servidor"), Qt::MatchExactly).front()->flags() & Qt::ItemIsEnabled);
    QCOMPARE(model->count(), 1);
  }
};

QTEST_MAIN(ClassListTest)
#include "class_list_test.moc"
