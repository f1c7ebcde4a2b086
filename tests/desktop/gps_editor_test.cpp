// A GPSS program in its editor window, run offscreen.
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "common/headless_message_dialog.h"
#include "common/message_catalogue.h"
#include "desktop/gps_editor.h"
#include "desktop/qt_text.h"
#include "desktop/scripted_file_dialogs.h"
#include "desktop/sim_panel.h"

using namespace kavrel;

namespace {

// Line 3 names a block that does not exist.
const char* kFaulty =
    "* barberia\n"
    "        GENERATE  18,6\n"
    "        SEIZEE    SILLON\n"
    "        ADVANCE   16,4\n"
    "        RELEASE   SILLON\n"
    "        TERMINATE 1\n";

// Reads the file back as raw bytes, with no newline translation, so a save can be checked against
// exactly what was written.
std::string Read(const QString& path) {
  std::ifstream in(ss(path), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The background the editor paints on a line; invalid for none.
QColor LineBackground(const TProgramEdit* edit, int line) {
  // Scans the editor's extra selections for the first one whose cursor sits in the given
  // zero-based block and returns its background colour; the default QColor returned otherwise
  // fails isValid(), which is how an unmarked line is told.
  for (const QTextEdit::ExtraSelection& s : edit->extraSelections())
    if (s.cursor.blockNumber() == line) return s.format.background().color();
  return {};
}

}  // namespace

// Each slot builds its own Rig, so no editor, file or queued dialog answer carries from one test
// to the next.
class GpsEditorTest : public QObject {
  Q_OBJECT

  struct Rig {
    // Holds the programs each test writes; removed with its contents when the Rig goes out of
    // scope.
    QTemporaryDir dir;
    THeadlessMessageDialog dialog;
    TScriptedFileDialogs files;
    // Built from dialog and files, which are declared before it; members are destroyed in reverse
    // order, so the editor is destroyed before both.
    std::unique_ptr<TGpsEditor> editor = std::make_unique<TGpsEditor>(dialog, files);

    // The ofstream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete before the returned path is opened.
    QString write(const char* name, const char* text) {
      const QString path = dir.filePath(QString::fromLatin1(name));
      std::ofstream(ss(path), std::ios::binary) << text;
      return path;
    }
    // Selects the whole zero-based block and types over it through a QTextCursor, so the change
    // reaches the document as an edit would; the tests then expect the model to report itself
    // modified.
    void replaceLine(int line, const QString& text) {
      QTextCursor c(editor->editor()->document()->findBlockByNumber(line));
      c.select(QTextCursor::LineUnderCursor);
      c.insertText(text);
    }
    // setText does not emit textEdited, so the signal is emitted by hand to let the panel take the
    // start value; QTRY_VERIFY then spins the event loop until the run stops or the timeout fails
    // the test.
    void play(const QString& start) {
      TSimPanel* p = editor->simulation();
      p->startBox()->setText(start);
      emit p->startBox()->textEdited(start);
      p->command(TSimCommand::Play)->trigger();
      QTRY_VERIFY(!p->controller().isRunning());
    }
  };

 private slots:
  void compileErrorIsMarkedAndListedAndTheMendedProgramRuns() {
    Rig r;
    QVERIFY(r.editor->open(ss(r.write("barberia.gps", kFaulty))));
    r.editor->show();
    QCOMPARE(r.editor->editor()->blockCount(), 6);
    // The simulation panel is created only by the Simulate command, so none exists right after
    // opening.
    QVERIFY(r.editor->simulation() == nullptr);

    r.editor->command("acGpsSimulate")->trigger();
    QVERIFY(r.editor->simulation() != nullptr);
    r.play(QStringLiteral("5"));
    QCOMPARE(r.editor->simulation()->controller().getEndState(), S_ERR);
    // Zero-based block 2 holds SEIZEE; the block before it must stay unmarked, proving the mark is
    // placed on the faulty line alone.
    QCOMPARE(LineBackground(r.editor->editor(), 2), QColor(QStringLiteral("#FFC6C6")));
    QVERIFY(!LineBackground(r.editor->editor(), 1).isValid());
    QVERIFY(r.editor->messages()->count() >= 1);
    QListWidgetItem* first = r.editor->messages()->item(0);
    // at(0) throws if the line carries no mark text, so this also asserts that the error was
    // recorded on block 2.
    const std::string error = r.editor->model().markOf(2).texts.at(0);
    QVERIFY(first->text().endsWith(qs(error)));
    // The message counts lines from one, so zero-based block 2 is shown as "Línea 3: ".
    QVERIFY2(first->text().startsWith(QStringLiteral("Línea 3: ")), qPrintable(first->text()));
    // A click on the message goes to its line.
    r.editor->editor()->moveCursor(QTextCursor::End);
    emit r.editor->messages()->itemClicked(first);
    QCOMPARE(r.editor->editor()->textCursor().blockNumber(), 2);

    // Mended in the editor, the same panel runs it to the end.
    r.replaceLine(2, QStringLiteral("        SEIZE     SILLON"));
    QVERIFY(r.editor->model().modified());
    QVERIFY(r.editor->isWindowModified());
    // Reuses the panel made by the first Simulate; no new command is triggered.
    r.play(QStringLiteral("5"));
    TSimPanel* p = r.editor->simulation();
    QCOMPARE(p->controller().getEndState(), S_FIN);
    // A run that ends in S_FIN leaves the panel on its report page.
    QCOMPARE(p->pages()->currentIndex(), p->pageIndex(TSimPage::Reporte));
    QVERIFY(p->pageText(TSimPage::Reporte).contains(QStringLiteral("SILLON")));
    // The message list is emptied when the mended run succeeds.
    QCOMPARE(r.editor->messages()->count(), 0);
    // The run's marks replaced the error's.
    const auto& texts = r.editor->model().markOf(2).texts;
    // The error text from the failed run must no longer be among block 2's marks.
    QVERIFY(std::find(texts.begin(), texts.end(), error) == texts.end());
  }

  void editSaveAndReopenRoundTrip() {
    Rig r;
    const QString path = r.write("barberia.gps", kFaulty);
    QVERIFY(r.editor->open(ss(path)));
    r.replaceLine(2, QStringLiteral("        SEIZE     SILLON"));
    // Save writes back to the opened path and clears the modified flag.
    r.editor->command("acGpsSave")->trigger();
    QVERIFY(!r.editor->model().modified());
    QVERIFY(Read(path).find("        SEIZE     SILLON\n") != std::string::npos);

    // Save as: a name typed without extension gets ".gps".
    const QString copy = r.dir.filePath(QStringLiteral("copia"));
    // Queues the path the scripted file dialog returns at its next question, here the one Save as
    // asks.
    r.files.answerNext(ss(copy));
    r.editor->command("acGpsSaveAs")->trigger();
    QCOMPARE(qs(r.editor->model().fileName()), copy + QStringLiteral(".gps"));
    // The dialog is offered the current file's name as its proposal.
    QCOMPARE(r.files.calls().back().proposed, std::string("barberia.gps"));

    // A second editor sharing the rig's dialog and files; reading the copy back must give the same
    // text the first editor holds.
    TGpsEditor again(r.dialog, r.files);
    QVERIFY(again.open(ss(copy + QStringLiteral(".gps"))));
    QCOMPARE(again.editor()->toPlainText(), r.editor->editor()->toPlainText());

    // A file that cannot be read is shown and opens nothing.
    QVERIFY(!again.open(ss(r.dir.filePath(QStringLiteral("nada.gps")))));
    // The failed open is reported through the headless dialog, whose last shown layout carries the
    // message.
    QVERIFY(r.dialog.shown().back().layout.message.find("no se pudo leer el archivo") != std::string::npos);
  }

  void closingWithChangesAsksAsAModelDoes() {
    Rig r;
    const QString path = r.write("p.gps", kFaulty);
    QVERIFY(r.editor->open(ss(path)));
    r.editor->show();
    QVERIFY(r.editor->close());  // nothing changed: no question
    QVERIFY(r.dialog.shown().empty());

    r.editor->show();
    r.replaceLine(0, QStringLiteral("* cambiado"));
    // Cancel at the unsaved-changes question keeps the window open, so close() returns false.
    r.dialog.answerNext(dialogResult(DialogButton::Cancel));
    QVERIFY(!r.editor->close());
    QCOMPARE(r.dialog.shown().back().layout.message, getMSG("MODEL_NOT_SAVED"));
    // Yes saves before closing; "* cambiado\n" is 10 characters plus the newline, hence the
    // 11-byte prefix compared below.
    r.dialog.answerNext(dialogResult(DialogButton::Yes));
    QVERIFY(r.editor->close());
    QCOMPARE(Read(path).substr(0, 11), std::string("* cambiado\n"));
  }
};

// Generates main, which creates the application and runs the private slots in order.
QTEST_MAIN(GpsEditorTest)
#include "gps_editor_test.moc"
