// The property editor dialogs, driven without their modal loop, offscreen.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <filesystem>

#include "common/headless_message_dialog.h"
#include "desktop/diagram_view.h"
#include "desktop/editors/form_oi_base.h"
#include "desktop/logic/desktop_workspace.h"
#include "desktop/main_window.h"
#include "desktop/object_inspector.h"
#include "desktop/scripted_file_dialogs.h"
#include "gpssModel/gpss_model.h"
#include "workspace/workspace.h"

using namespace kavrel;
namespace fs = std::filesystem;
using K = TPropertyEditorKind;

namespace {

// Path of the sample model opened by the two tests that need a real model, with its SNA table and
// its modules.
const std::string kSample = std::string(KAVREL_SOURCE_DIR) + "/examples/models/two_servers.gmdl";

// Answers the dialogs opened from the one under test from a queue, and
// records which kinds were asked for; an empty answer stands for Cancelar.
struct TScriptedChain {
  // Consumed front first, one answer for each opened dialog. Both std::nullopt and a call made
  // after the queue runs dry return nothing, and the form takes that as a cancel.
  std::deque<std::optional<std::string>> answers;
  // Kinds in call order, so a test can tell which button opened which dialog; for example,
  // parameterButton asks for EntityDef and propertyButton for Property.
  std::vector<K> asked;
  std::vector<std::string> classes;  // the entity class each was opened for
  // The lambda captures this, so the chain must outlive any form that holds the opener. Each test
  // declares the chain before the form, so the form is destroyed first.
  TFormOIBase::TChainOpener opener() {
    return [this](K kind, const std::string&, const std::string& entityClass) {
      asked.push_back(kind);
      classes.push_back(entityClass);
      std::optional<std::string> a;
      if (!answers.empty()) {
        a = answers.front();
        answers.pop_front();
      }
      return a;
    };
  }
};

// Finds the button by object name. When it is missing, QVERIFY2 records the failure and returns
// from this helper only, not from the calling test.
void Click(QWidget* form, const char* name) {
  auto* b = form->findChild<QAbstractButton*>(QString::fromLatin1(name));
  QVERIFY2(b != nullptr, name);
  b->click();
}

// Matches keypad keys by their visible label and clicks the first match, so each call is exactly
// one press.
void PressKey(QWidget* form, const QString& text) {
  for (auto* b : form->findChildren<QToolButton*>())
    if (b->text() == text) return b->click();
  QFAIL(qPrintable(QStringLiteral("no key ") + text));
}

}  // namespace

class FormOITest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;

  // Opens an editor as if another dialog had chained it, with no model. It is shown without exec,
  // so result(), answer() and isVisible() can be read right after each click.
  std::unique_ptr<TFormOIBase> chained(K kind, const std::string& value, const std::string& entityClass = "") {
    auto form = makeFormOI(kind, dialog_);
    form->load(TPropertyEditorSession::chained(nullptr, kind, value, entityClass));
    form->show();
    return form;
  }
  // The inspector's row of "Media", -1 when it shows none.
  static int mediaRowOf(TfPrincipal& w) {
    const auto& rows = w.inspector()->rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].key == "Media") return int(i);
    return -1;
  }
  // Message of the latest box the headless dialog recorded, or an empty string before any.
  std::string lastMessage() const { return dialog_.shown().empty() ? "" : dialog_.shown().back().layout.message; }

 private slots:
  // A fresh dialog for each test, so recorded messages and queued answers never carry over into
  // the next test.
  void init() { dialog_ = THeadlessMessageDialog(); }

  void chainedEntityUseIsChecked() {
    auto form = chained(K::EntityUse, "", "Queue");
    QCOMPARE(form->windowTitle(), QStringLiteral("Editar Propiedad EntityUse"));
    form->valueBox()->setText(QStringLiteral("[Co la]"));
    Click(form.get(), "okButton");
    // The space inside the brackets gets "[Co la]" refused: the form shows the message and stays
    // open with result Rejected.
    QCOMPARE(lastMessage(), std::string("[Co la] no es un EntityUse Válido."));
    QVERIFY(form->isVisible());
    QCOMPARE(form->result(), int(QDialog::Rejected));

    form->valueBox()->setText(QStringLiteral("[Cola]"));
    Click(form.get(), "okButton");
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(form->answer(), std::string("[Cola]"));
  }

  // A dialog opened from another and cancelled leaves the value as it was.
  void cancelledChainedDialogsSpliceNothing() {
    TScriptedChain chain;
    auto form = chained(K::EntityUse, "COLA", "Queue");
    form->setChainOpener(chain.opener());
    // The first two clicks each get std::nullopt, so both cancel and COLA stays. The third gets
    // "P1", which the parameter button writes as "*P1" in place of the whole value.
    chain.answers = {std::nullopt, std::nullopt, std::string("P1")};
    Click(form.get(), "parameterButton");
    Click(form.get(), "propertyButton");
    QCOMPARE(form->value(), QStringLiteral("COLA"));
    Click(form.get(), "parameterButton");
    QCOMPARE(form->value(), QStringLiteral("*P1"));
    QCOMPARE(chain.asked, (std::vector<K>{K::EntityDef, K::Property, K::EntityDef}));
    QCOMPARE(chain.classes[0], std::string("Parameter"));
  }

  void propertyDefinitionAnswersNameAndHint() {
    struct Case {
      const char* name;
      const char* hint;
      const char* answer;  // empty: refused
    };
    // The cases trace the rule: a hint is appended as name:'hint', an empty hint leaves the bare
    // name, and a name containing a space is refused.
    const Case cases[] = {
        {"Tiempo", "Tiempo de servicio", "Tiempo:'Tiempo de servicio'"},
        {"Tiempo", "", "Tiempo"},
        {"Tiem po", "", ""},
    };
    for (const Case& c : cases) {
      auto form = chained(K::Property, "");
      QCOMPARE(form->windowTitle(), QStringLiteral("Definición de propiedad"));
      QVERIFY(!form->findChild<QPushButton*>(QStringLiteral("propertyButton"))->isVisible());
      form->valueBox()->setText(QString::fromUtf8(c.name));
      form->findChild<QLineEdit*>(QStringLiteral("hintBox"))->setText(QString::fromUtf8(c.hint));
      Click(form.get(), "okButton");
      if (*c.answer == '\0') {
        QCOMPARE(lastMessage(), std::string(c.name) + " no es un nombre de propiedad válido.");
        QVERIFY(form->isVisible());
      } else {
        QCOMPARE(form->answer(), std::string(c.answer));
      }
    }
  }

  void expressionKeypad() {
    auto form = chained(K::Expresion, "");
    // The key labelled ")))" closes every parenthesis still open. After "((1+2" it adds two,
    // giving "((1+2))", and "c" then drops the last character.
    for (const char* key : {"(", "(", "1", "+", "2", ")))"}) PressKey(form.get(), QString::fromLatin1(key));
    QCOMPARE(form->value(), QStringLiteral("((1+2))"));
    PressKey(form.get(), QStringLiteral("c"));
    QCOMPARE(form->value(), QStringLiteral("((1+2)"));
  }

  void listGridWritesTheListSyntax() {
    TScriptedChain chain;
    auto form = chained(K::FloatPercentList, "");
    form->setChainOpener(chain.opener());
    // Each addButton click opens a FloatPercent dialog and appends its answer as a row. Rows are
    // written as {a;b;c}.
    chain.answers = {std::string("20%"), std::string("30%"), std::string("50%")};
    for (int i = 0; i < 3; ++i) Click(form.get(), "addButton");
    QCOMPARE(form->value(), QStringLiteral("{20%;30%;50%}"));
    QCOMPARE(chain.asked, std::vector<K>(3, K::FloatPercent));
    auto* grid = form->findChild<QTableWidget*>(QStringLiteral("valueGrid"));
    QCOMPARE(grid->rowCount(), 3);

    // Moving a row rewrites the value; typing in a cell too.
    grid->setCurrentCell(2, 0);
    Click(form.get(), "upButton");
    QCOMPARE(form->value(), QStringLiteral("{20%;50%;30%}"));
    grid->item(0, 0)->setText(QStringLiteral("10%"));
    QCOMPARE(form->value(), QStringLiteral("{10%;50%;30%}"));

    // "&Propiedad" asks first; No keeps the grid and opens nothing.
    dialog_.answerNext(DialogButton::No);
    Click(form.get(), "propertyButton");
    QCOMPARE(lastMessage(), std::string("Si elige trasformar el valor en una propiedad, perderá los datos agregados "
                                        "en la grilla.\r\n¿Desea continuar de todos modos?"));
    QCOMPARE(dialog_.shown().back().layout.title, " Advertencia");
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(form->value(), QStringLiteral("{10%;50%;30%}"));
    // No opened no further dialog: the chain still holds only the three FloatPercent calls.
    QCOMPARE(chain.asked.size(), size_t{3});

    dialog_.answerNext(DialogButton::Yes);
    // After Yes, the Property dialog's answer replaces the whole list with a bracketed reference,
    // "[Reparto]".
    chain.answers = {std::string("Reparto")};
    Click(form.get(), "propertyButton");
    QCOMPARE(form->value(), QStringLiteral("[Reparto]"));
  }

  void tableGridHoldsOrderedPairs() {
    TScriptedChain chain;
    // "{0|0;1|5}" loads as two rows of two cells, with each pair split at "|".
    auto form = chained(K::Table, "{0|0;1|5}");
    form->setChainOpener(chain.opener());
    auto* grid = form->findChild<QTableWidget*>(QStringLiteral("valueGrid"));
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("5"));
    grid->setCurrentCell(1, 0);
    // editButton opens an OrderedPair dialog for the current row, and its answer "2|7" replaces
    // row 1 only. deleteButton then removes that same row.
    chain.answers = {std::string("2|7")};
    Click(form.get(), "editButton");
    QCOMPARE(chain.asked, std::vector<K>{K::OrderedPair});
    QCOMPARE(form->value(), QStringLiteral("{0|0;2|7}"));
    Click(form.get(), "deleteButton");
    QCOMPARE(form->value(), QStringLiteral("{0|0}"));
  }

  void matrixColumnsAndRows() {
    // Inner braces are rows and ;-separated cells are columns, so this loads as a 2x2 grid.
    auto form = chained(K::TSNAMatrix, "{{1;2};{3;4}}");
    auto* grid = form->findChild<QTableWidget*>(QStringLiteral("valueGrid"));
    QCOMPARE(grid->columnCount(), 2);
    Click(form.get(), "addColumnButton");
    QCOMPARE(grid->columnCount(), 3);
    QCOMPARE(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Y(3)"));
    grid->item(0, 2)->setText(QStringLiteral("Q1"));
    // Only row 0 gains the new cell; the empty cell in row 1 is left out of the value.
    QCOMPARE(form->value(), QStringLiteral("{{1;2;Q1};{3;4}}"));

    grid->setCurrentCell(1, 0);
    dialog_.answerNext(DialogButton::No);
    Click(form.get(), "removeRowButton");
    // The confirmation counts rows from 1, so row index 1 reads "fila 2". Answering No keeps the
    // row.
    QCOMPARE(lastMessage(), std::string("Se borraran todos los datos de la fila 2"));
    QCOMPARE(grid->rowCount(), 2);
    dialog_.answerNext(DialogButton::Yes);
    Click(form.get(), "removeRowButton");
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(form->value(), QStringLiteral("{{1;2;Q1}}"));

    grid->setCurrentCell(0, 0);
    // rightButton swaps the current column with the next one, so 1 and 2 trade places. The current
    // column follows the moved cell, which is why the removal below asks about Y(2) and drops the
    // "1".
    Click(form.get(), "rightButton");
    QCOMPARE(form->value(), QStringLiteral("{{2;1;Q1}}"));
    dialog_.answerNext(DialogButton::Yes);
    Click(form.get(), "removeColumnButton");
    QCOMPARE(lastMessage(), std::string("Se borraran todo los datos de la columna Y(2)"));
    QCOMPARE(form->value(), QStringLiteral("{{2;Q1}}"));
  }

  // The SNA lists come from the model's SNA table; an SNA with an entity
  // takes it from the entity-use dialog, of the chosen entity kind.
  void snaListsBuildTheValue() {
    TScriptedFileDialogs files;
    TWorkspace ws(TDataFiles({fs::path(KAVREL_DATA_DIR)}));
    TDesktopWorkspace desk(ws, dialog_, files);
    QVERIFY(desk.startUp());
    TgpssModel* m = desk.openModel(kSample);
    QVERIFY(m != nullptr);
    TScriptedChain chain;
    auto form = makeFormOI(K::Sna, dialog_);
    form->setChainOpener(chain.opener());
    // Loaded with the opened model so the SNA lists can be filled. "Q:COLA" preselects entity kind
    // Queue and SNA class Q.
    form->load(TPropertyEditorSession::chained(m, K::Sna, "Q:COLA", "SNA"));
    auto* kinds = form->findChild<QListWidget*>(QStringLiteral("entityKinds"));
    auto* snas = form->findChild<QListWidget*>(QStringLiteral("snaClasses"));
    QCOMPARE(kinds->currentItem()->text(), QStringLiteral("Queue"));
    QVERIFY(snas->currentItem()->text().startsWith(QStringLiteral("Q - ")));

    const auto qa = snas->findItems(QStringLiteral("QA - "), Qt::MatchStartsWith);
    QCOMPARE(qa.size(), 1);
    snas->setCurrentItem(qa.front());
    // setCurrentItem does not emit itemClicked, so the signal is emitted by hand. The form keeps
    // the entity part and swaps only the SNA class, giving QA:COLA.
    emit snas->itemClicked(qa.front());
    QCOMPARE(form->value(), QStringLiteral("QA:COLA"));
    chain.answers = {std::string("ESPERA")};
    // entityButton asks for an EntityUse of the selected kind, Queue, and its answer replaces only
    // the part after the colon.
    Click(form.get(), "entityButton");
    QCOMPARE(form->value(), QStringLiteral("QA:ESPERA"));
    QCOMPARE(chain.asked, std::vector<K>{K::EntityUse});
    QCOMPARE(chain.classes, std::vector<std::string>{"Queue"});
    desk.closeAll();
  }

  // Through the inspector's dialog row of a real model: accepting is one
  // undoable edit, a refused value keeps the dialog open, cancelling and
  // merely opening change nothing.
  void inspectorRowOpensItsDialog() {
    TScriptedFileDialogs files;
    TfPrincipal w(TDataFiles({fs::path(KAVREL_DATA_DIR)}), &dialog_, &files);
    w.show();
    QVERIFY(w.startUp());
    TgpssModel* m = w.desk().openModel(kSample);
    QVERIFY(m != nullptr);
    // Selecting module 1 and emitting selectionChanged by hand makes the inspector show that
    // module, including its Media row.
    m->selectModulesByLogicID({1});
    emit w.diagram()->selectionChanged();
    QCOMPARE(m->inspectedModuleID(), 1);
    auto media = [m] { return m->getLogicModel().getPropertyValueOfModule(1, "Media"); };

    // Refused by the model, then cancelled.
    bool seen = false;
    // The test reads seen right after the emit, so formOpen must run the dialog's modal loop
    // before returning. This zero-delay timer fires inside that loop and drives the dialog there.
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormOIBase*>(QApplication::activeModalWidget());
      QVERIFY(form != nullptr);
      seen = true;
      QCOMPARE(form->windowTitle(), QStringLiteral("Editar Propiedad SNA"));
      QCOMPARE(form->value(), QStringLiteral("10"));
      form->valueBox()->setText(QStringLiteral("ZZZ:COLA"));
      Click(form, "okButton");
      QVERIFY(form->isVisible());
      // The refusal is the only message shown. The dialog then stays up until cancelButton ends
      // the modal loop.
      QCOMPARE(dialog_.shown().size(), size_t{1});
      Click(form, "cancelButton");
    });
    emit w.inspector()->formOpen(QStringLiteral("Media"));
    QVERIFY(seen);
    QCOMPARE(media(), std::string("10"));
    QVERIFY(!m->changesPendingForSave());

    // Accepted: the value, the inspector and the undo stack follow.
    // This time through the row's own button, whose editor the refreshed
    // inspector replaces.
    const int mediaRow = mediaRowOf(w);
    QVERIFY(mediaRow >= 0);
    // Starting the cell editor creates the row's formButton; processEvents lets the editor widget
    // appear before the button is looked up.
    w.inspector()->setCurrentCell(mediaRow, 1);
    w.inspector()->editItem(w.inspector()->item(mediaRow, 1));
    QApplication::processEvents();
    auto* button = w.inspector()->findChild<QToolButton*>(QStringLiteral("formButton"));
    QVERIFY(button != nullptr);
    QTimer::singleShot(0, [&] {
      auto* form = qobject_cast<TFormOIBase*>(QApplication::activeModalWidget());
      QVERIFY(form != nullptr);
      form->valueBox()->setText(QStringLiteral("25"));
      Click(form, "okButton");
    });
    // The click opens the modal dialog, and the timer queued above answers 25 from inside it.
    button->click();
    QApplication::processEvents();
    QCOMPARE(media(), std::string("25"));
    QVERIFY(m->changesPendingForSave());
    QCOMPARE(w.inspector()->rows()[size_t(mediaRowOf(w))].value, std::string("25"));
    // One undo brings Media back to 10, which shows the accepted edit was a single step.
    QVERIFY(m->undo().ok());
    QCOMPARE(media(), std::string("10"));

    // A unique name another module holds: the model gives a free one, and says so.
    auto form = makeFormOI(K::EntityDef, dialog_);
    // The session is bound to module 5's property "Cola" instead of being chained, so the model
    // checks the name against the other modules.
    form->load(TPropertyEditorSession::forModule(*m, 5, "Cola"));
    form->show();
    form->valueBox()->setText(QStringLiteral("COLA"));
    const size_t before = dialog_.shown().size();
    Click(form.get(), "okButton");
    // Accepted despite the clash, with one Information message. The answer differs from the typed
    // COLA and equals module 5's Cola value as the model now reports it.
    QCOMPARE(form->result(), int(QDialog::Accepted));
    QCOMPARE(dialog_.shown().size(), before + 1);
    QCOMPARE(dialog_.shown().back().layout.kind, DialogKind::Information);
    QCOMPARE(form->answer(), m->getLogicModel().getPropertyValueOfModule(5, "Cola"));
    QVERIFY(form->answer() != "COLA");

    m->notifyChangesHasBeenSaved();  // closing asks nothing and writes nothing
    w.desk().closeAll();
  }
};

QTEST_MAIN(FormOITest)
#include "form_oi_test.moc"
