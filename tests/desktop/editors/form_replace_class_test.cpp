// The two class replacement dialogs over a real model, offscreen.
#include "desktop/editors/form_replace_class.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/logic/desktop_workspace.h"
#include "desktop/logic/main_commands.h"
#include "desktop/scripted_file_dialogs.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

using namespace kavrel;
namespace fs = std::filesystem;

namespace {

// composed.gmdl: Llegada (Llegadas), Atencion { Caja (Servidor) }, Salida (Sumidero).
const std::string kComposed = std::string(KAVREL_SOURCE_DIR) + "/examples/models/composed.gmdl";

// Requires exactly one exact match. Making it current is what updates the compatibility label and
// the side texts in the tests below.
void Choose(QListWidget* list, const QString& text) {
  const auto found = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(found.size() == 1, qPrintable(text));
  list->setCurrentItem(found.front());
}

}  // namespace

class FormReplaceClassTest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;
  // Rebuilt for each test by init and torn down by cleanup. model_ points at the model that desk_
  // opened and is not deleted here.
  TScriptedFileDialogs files_;
  std::unique_ptr<TWorkspace> ws_;
  std::unique_ptr<TDesktopWorkspace> desk_;
  TgpssModel* model_ = nullptr;

  std::string lastMessage() const { return dialog_.shown().empty() ? "" : dialog_.shown().back().layout.message; }
  // Clicks okButton: a refusing dialog stays visible, and an accepting one hides.
  static void ok(QWidget* form) { form->findChild<QPushButton*>(QStringLiteral("okButton"))->click(); }

 private slots:
  void init() {
    ws_ = std::make_unique<TWorkspace>(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
    desk_ = std::make_unique<TDesktopWorkspace>(*ws_, dialog_, files_);
    QVERIFY(desk_->startUp());
    model_ = desk_->openModel(kComposed);
    QVERIFY(model_ != nullptr);
  }
  // Models close first, then desk_, which was built on *ws_, goes before ws_ itself.
  void cleanup() {
    desk_->closeAll();
    desk_.reset();
    ws_.reset();
  }

  void wholeModelReplacementChecksTheChoiceAndRatesIt() {
    TFormReplaceClass form(dialog_);
    form.load(*model_);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("Reemplazo de clase"));
    // OK checks in this order: no current class, then no new class, then the same class on both
    // sides. The compatibility label stays blank until both lists have a choice.
    QCOMPARE(form.currentList()->count(), 3);  // the classes in use
    ok(&form);
    QCOMPARE(lastMessage(), getMSG("REPLACE_CLASS_FORM_OLD_NONE_SELECTED"));
    Choose(form.currentList(), QStringLiteral("Sumidero"));
    QCOMPARE(form.compatibility()->text(), QStringLiteral("Compatibilidad: "));
    ok(&form);
    QCOMPARE(lastMessage(), getMSG("REPLACE_CLASS_FORM_NEW_NONE_SELECTED"));
    Choose(form.newList(), QStringLiteral("Sumidero (Sistema)"));
    QCOMPARE(form.compatibility()->text(), QStringLiteral("Compatibilidad: Alta"));
    ok(&form);
    QCOMPARE(lastMessage(), getMSG("REPLACE_CLASS_FORM_SAME_SELECTED"));
    QVERIFY(form.isVisible());

    // Sumidero's one input leads Servidor's lists; not the other way round.
    Choose(form.newList(), QStringLiteral("Servidor (Sistema)"));
    QCOMPARE(form.compatibility()->text(), QStringLiteral("Compatibilidad: Media"));
    QVERIFY(form.sideText(false).startsWith(QStringLiteral("Servidor\nEntradas: 1\nSalidas: 1\n")));
    QVERIFY(form.sideText(true).startsWith(QStringLiteral("Sumidero\nEntradas: 1\nSalidas: 0\n")));
    Choose(form.currentList(), QStringLiteral("Servidor"));
    Choose(form.newList(), QStringLiteral("Sumidero (Sistema)"));
    QCOMPARE(form.compatibility()->text(), QStringLiteral("Compatibilidad: Baja"));
    ok(&form);
    QVERIFY(!form.isVisible());
    // The choice pairs the current class name with the new list's text, " (Sistema)" suffix
    // included.
    QCOMPARE(form.choice(), std::make_pair(std::string("Servidor"), std::string("Sumidero (Sistema)")));
  }

  // What the dialog answers is applied as an undoable step: Undo is offered
  // and gives the model back as it was.
  void anAcceptedReplacementCanBeUndone() {
    const int caja = model_->moduleIdByPath("Modelo/Atencion/Caja");
    const std::vector<std::string> program = model_->getCodeLines();
    TFormReplaceClass form(dialog_);
    form.load(*model_);
    form.show();
    Choose(form.currentList(), QStringLiteral("Servidor"));
    Choose(form.newList(), QStringLiteral("Sumidero (Sistema)"));
    ok(&form);
    QVERIFY(!form.isVisible());
    // The dialog only answers; the test applies the choice through the model itself.
    QVERIFY(model_->replaceClass(form.choice().first, form.choice().second).ok());
    QCOMPARE(model_->getLogicModel().FindModule(caja).getClassModuleName(), std::string("Sumidero"));
    QVERIFY(desk_->commandEnabled("acUndo"));
    QVERIFY(model_->getCommandProcessor().canUndo());
    QVERIFY(model_->undo().ok());
    QCOMPARE(model_->getLogicModel().FindModule(caja).getClassModuleName(), std::string("Servidor"));
    // Undo restores the generated code lines exactly.
    QVERIFY(model_->getCodeLines() == program);
  }

  void oneModuleChoosesAmongTheOtherClasses() {
    const int caja = model_->moduleIdByPath("Modelo/Atencion/Caja");
    TFormReplaceInstanceClass form(dialog_);
    form.load(*model_, caja);
    form.show();
    // The module's own class is left out of the new list and shown on the current side instead.
    QVERIFY(form.newList()->findItems(QStringLiteral("Servidor (Sistema)"), Qt::MatchExactly).isEmpty());
    QVERIFY(form.sideText(true).startsWith(QStringLiteral("Servidor\n")));
    ok(&form);
    QCOMPARE(lastMessage(), getMSG("REPLACE_CLASS_FORM_NONE_SELECTED"));
    QVERIFY(form.isVisible());
    Choose(form.newList(), QStringLiteral("Sumidero (Sistema)"));
    QCOMPARE(form.compatibility()->text(), QStringLiteral("Compatibilidad: Baja"));
    ok(&form);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.choice(), std::string("Sumidero (Sistema)"));
  }

  // F1 asks for each dialog's own help topic.
  void f1AsksForTheDialogsHelp() {
    TFormReplaceClass whole(dialog_);
    TFormReplaceInstanceClass one(dialog_);
    const struct {
      QDialog* form;
      int topic;
    } cases[] = {{&whole, kHelpReplaceClass}, {&one, kHelpReplaceInstanceClass}};
    for (const auto& c : cases) {
      // Each case gets its own spy. F1 emits helpRequested with that dialog's topic once and
      // leaves the dialog open.
      QSignalSpy help(c.form, SIGNAL(helpRequested(int)));
      c.form->show();
      QTest::keyClick(c.form, Qt::Key_F1);
      QCOMPARE(help.count(), 1);
      QCOMPARE(help.front().front().toInt(), c.topic);
      QVERIFY(c.form->isVisible());
    }
  }
};

QTEST_MAIN(FormReplaceClassTest)
#include "form_replace_class_test.moc"
