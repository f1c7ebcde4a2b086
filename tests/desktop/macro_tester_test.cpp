// The class code test bench, offscreen: template drops, building and
// generating, the questions before typed code is lost, and the clipboard.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <filesystem>

#include "common/headless_message_dialog.h"
#include "desktop/code_box.h"
#include "desktop/macro_tester.h"
#include "desktop/scripted_file_dialogs.h"
#include "workspace/workspace.h"

using namespace kavrel;
using Lines = std::vector<std::string>;

namespace {

// A class sample with an input, an output and three bracketed properties in the form
// name:'hint'='default'. The tests below expect it to build.
const Lines kExample{"IN Entrada", "// atiende con el servidor", "RECIN [Servidor:'Servidor'='MAQ'], ...",
                     "[Cola:'Cola de espera'='COLA']", "ADV [Tiempo:'Tiempo de servicio'='10'], 2",
                     "RECOUT [Servidor]", "OUT Salida"};

}  // namespace

// QtTest runs initTestCase once, then init, one private slot and cleanup for each test. Each test
// therefore gets a fresh bench and fresh dialog doubles, while the workspace is shared.
class MacroTesterTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TWorkspace> ws_;
  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;
  std::unique_ptr<TMacroTester> bench_;

  // Returns the message of the last dialog shown, or an empty string if none was shown.
  std::string lastMessage() const { return dialog_.shown().empty() ? "" : dialog_.shown().back().layout.message; }
  // Puts the caret at the start of block n, which is the editor's line n counted from 0.
  void caretOnLine(int n) {
    QTextCursor c(bench_->editor()->document()->findBlockByNumber(n));
    bench_->editor()->setTextCursor(c);
  }

 private slots:
  void initTestCase() {
    ws_ = std::make_unique<TWorkspace>(TDataFiles({std::filesystem::path(KAVREL_DATA_DIR)}));
    QVERIFY(ws_->startUp());
  }
  void init() {
    // Fresh doubles keep one test's queued answers and shown messages out of the next.
    dialog_ = THeadlessMessageDialog();
    files_ = TScriptedFileDialogs();
    bench_ = std::make_unique<TMacroTester>(ws_->env(), dialog_, files_);
    bench_->show();
  }
  void cleanup() {
    bench_->codeBox().setModified(false);  // closing asks nothing
    bench_.reset();
  }

  void templatesAreListedAndDescribed() {
    QVERIFY(bench_->templates()->count() > 0);
    QCOMPARE(bench_->windowTitle(), QStringLiteral("Edición y prueba de código de clase"));
    // The log box is moved to page 1 first, so the switch back to page 0 on selecting a template
    // can be seen.
    bench_->logBox()->setCurrentIndex(1);
    bench_->templates()->setCurrentRow(0);
    QCOMPARE(bench_->logBox()->currentIndex(), 0);
    QCOMPARE(bench_->log(0)->toPlainText(),
             bench_->templates()->item(0)->data(TTemplateList::kDescriptionRole).toString());
  }

  // A template's lines go in whole at the caret's line; other drops are refused.
  void aDroppedTemplateTakesTheCaretsLine() {
    bench_->setCode({"l0", "l1", "l2", "l3", "l4", "l5"});
    caretOnLine(4);
    QMimeData data;
    // The template text uses CRLF breaks, and the drop splits it into three lines.
    data.setData(QString::fromLatin1(kTemplateMimeType), QByteArray("t1\r\nt2\r\nt3"));
    const QPoint where = bench_->editor()->cursorRect().center();
    // Enter, move and drop go to the viewport in the order a real drag delivers them. The accepted
    // enter shows that the editor takes this mime type.
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(bench_->editor()->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(where, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(bench_->editor()->viewport(), &move);
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(bench_->editor()->viewport(), &drop);
    QCOMPARE(bench_->code(), (Lines{"l0", "l1", "l2", "l3", "t1", "t2", "t3", "l4", "l5"}));

    QMimeData text;
    text.setText(QStringLiteral("suelto"));
    // Plain text is not accepted as a drop.
    QVERIFY(!bench_->editor()->canInsertFromMimeData(&text));
    // The template list hands out that very type.
    std::unique_ptr<QMimeData> fromList(bench_->templates()->model()->mimeData({bench_->templates()->model()->index(0, 0)}));
    QVERIFY(bench_->editor()->canInsertFromMimeData(fromList.get()));
  }

  void buildingShowsTheFaultyLineOrTheInstance() {
    bench_->setCode({"NADA x", "OUT Salida"});
    // A failed build selects the offending line, stays on page 0 and starts the log with the build
    // heading.
    QVERIFY(!bench_->compilarClase());
    QCOMPARE(bench_->editor()->textCursor().selectedText(), QStringLiteral("NADA x"));
    QCOMPARE(bench_->pages()->currentIndex(), 0);
    QVERIFY(bench_->log(1)->toPlainText().startsWith(QStringLiteral("Compilando Clase...\n")));

    bench_->setCode(kExample);
    QVERIFY(bench_->compilarClase());
    QCOMPARE(bench_->pages()->currentIndex(), 1);
    QCOMPARE(bench_->propertiesList()->item(0, 0)->text(), QStringLiteral("Nombre"));
    // Nombre plus the Servidor, Cola and Tiempo properties of kExample make four rows.
    QCOMPARE(bench_->propertiesList()->rowCount(), 4);
    // Row 1's name cell cannot be edited.
    QVERIFY(!(bench_->propertiesList()->item(1, 0)->flags() & Qt::ItemIsEditable));
    QCOMPARE(bench_->inputListBox()->item(0)->text(), QStringLiteral("Entrada"));
    QCOMPARE(bench_->outputListBox()->item(0)->checkState(), Qt::Unchecked);
    // After a successful build, log page 2 repeats page 1.
    QCOMPARE(bench_->log(2)->toPlainText(), bench_->log(1)->toPlainText());

    bench_->propertiesList()->item(0, 1)->setText(QStringLiteral("Caja"));
    bench_->outputList()->item(0, 1)->setText(QStringLiteral("DESTINO"));
    // Checking the output makes generar write its transfer to DESTINO, which the next checks look
    // for.
    bench_->outputListBox()->item(0)->setCheckState(Qt::Checked);
    bench_->generar();
    QCOMPARE(bench_->pages()->currentIndex(), 2);
    QVERIFY(bench_->execBox()->toPlainText().contains(QStringLiteral("SEIZE")));
    QVERIFY(bench_->execBox()->toPlainText().contains(QStringLiteral("DESTINO")));  // checked: its transfer

    bench_->simbolos();
    QVERIFY(bench_->symbolWindow() != nullptr && bench_->symbolWindow()->isVisible());
    // The symbol table has one row per property row plus one more.
    QCOMPARE(bench_->symbolWindow()->table()->rowCount(), bench_->propertiesList()->rowCount() + 1);
    QCOMPARE(bench_->symbolWindow()->table()->horizontalHeaderItem(0)->text(), QStringLiteral("Indentificador"));
  }

  void generatingOrListingSymbolsNeedsABuild() {
    bench_->pages()->setCurrentIndex(2);
    // Without a build, generar refuses and goes back to page 0; simbolos refuses as well.
    bench_->generar();
    QCOMPARE(lastMessage(), std::string("La clase no esta creada, no es posible generar código"));
    QCOMPARE(bench_->pages()->currentIndex(), 0);
    bench_->simbolos();
    QCOMPARE(lastMessage(), std::string("La clase no fue creada."));
  }

  void typedCodeAsksBeforeItIsLost() {
    bench_->setCode(kExample);
    QCOMPARE(bench_->statusPanel(2)->text(), QString());
    QTest::keyClick(bench_->editor(), Qt::Key_X);
    QCOMPARE(bench_->statusPanel(2)->text(), QStringLiteral("MODIFICADO"));
    QCOMPARE(bench_->statusPanel(0)->text(), QStringLiteral("Lin: 0"));
    QCOMPARE(bench_->statusPanel(1)->text(), QStringLiteral("Col: 1"));
    const Lines typed = bench_->code();
    // No to the question keeps the typed code, and limpiar returns false.
    dialog_.answerNext(DialogButton::No);
    QVERIFY(!bench_->codeBox().limpiar());
    QCOMPARE(bench_->code(), typed);
    // reject asks as well; No keeps the bench open after a warning.
    dialog_.answerNext(DialogButton::No);
    bench_->reject();
    QVERIFY(bench_->isVisible());
    QCOMPARE(dialog_.shown().back().layout.kind, DialogKind::Warning);

    QTemporaryDir dir;
    // The scripted answer has no extension; guardar adds .txt and logs the full path.
    files_.answerNext(dir.filePath(QStringLiteral("prueba")).toStdString());
    QVERIFY(bench_->codeBox().guardar());
    QVERIFY(bench_->log(1)->toPlainText().endsWith(dir.filePath(QStringLiteral("prueba.txt"))));
    QVERIFY(bench_->log(1)->toPlainText().contains(QStringLiteral("Código macro guardado como ")));
    // After saving nothing is modified, so limpiar clears without asking and the number of shown
    // dialogs stays the same.
    const size_t asked = dialog_.shown().size();
    QVERIFY(bench_->codeBox().limpiar());
    QCOMPARE(dialog_.shown().size(), asked);
  }

  void acceptingNeedsCodeThatBuilds() {
    bench_->setCode({"NADA"});
    // Code that does not build gets an error, and the bench stays open on page 0.
    bench_->aceptar();
    QCOMPARE(lastMessage(), std::string("El código tiene errores."));
    QVERIFY(bench_->isVisible());
    QCOMPARE(bench_->pages()->currentIndex(), 0);
    bench_->setCode(kExample);
    // Code that builds closes the bench as accepted and keeps that code.
    bench_->aceptar();
    QVERIFY(bench_->accepted());
    QVERIFY(!bench_->isVisible());
    QCOMPARE(bench_->code(), kExample);
  }

  void copyAllTakesTheNonExecutableLinesFirst() {
    // The lines between the NONEXEC tags go to the non-executable box when the class is generated.
    bench_->setCode({"<NONEXEC>", "STORAGE_UNO STORAGE 2", "</NONEXEC>", "IN Entrada", "OUT Salida"});
    QVERIFY(bench_->compilarClase());
    bench_->generar();
    const QString nonExec = bench_->nonExecBox()->toPlainText();
    QVERIFY(nonExec.contains(QStringLiteral("STORAGE")));
    // The clipboard is cleared first, so any text found there afterwards was put there by
    // copiarTodo.
    QApplication::clipboard()->clear();
    bench_->copiarTodo();
    QVERIFY(QApplication::clipboard()->text().startsWith(nonExec));
    // Copying leaves the non-executable box as it was.
    QCOMPARE(bench_->nonExecBox()->toPlainText(), nonExec);
  }
};

// Creates the QApplication and runs every private slot of MacroTesterTest.
QTEST_MAIN(MacroTesterTest)
#include "macro_tester_test.moc"
