// Keys pressed on a real X server, as a modeller presses them: which of the
// main window's shortcuts reach it while a text box has the focus, and what
// Cut, Copy and Delete act on. The offscreen platform has no X11 key
// bindings, so these run under Xvfb with the xcb platform.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <map>

#include "common/headless_message_dialog.h"
#include "desktop/code_panel.h"
#include "desktop/diagram_view.h"
#include "desktop/main_window.h"
#include "desktop/object_inspector.h"
#include "desktop/scripted_file_dialogs.h"

using namespace kavrel;
namespace fs = std::filesystem;

namespace {

const std::string kSample = std::string(KAVREL_SOURCE_DIR) + "/examples/models/two_servers.gmdl";

// Records the window's actions a shortcut was delivered to, and swallows the
// event so that no command runs (some open modal windows).
class TShortcutRecorder : public QObject {
 public:
  std::vector<QString> fired;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Shortcut && qobject_cast<QAction*>(watched) != nullptr) {
      fired.push_back(watched->objectName());
      return true;
    }
    return false;
  }
};

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

  THeadlessMessageDialog dialog_;
  TScriptedFileDialogs files_;

  std::unique_ptr<TfPrincipal> openSample() {
    auto w = std::make_unique<TfPrincipal>(TDataFiles({fs::path(KAVREL_DATA_DIR)}), &dialog_, &files_);
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get())) qWarning("the window did not become active");
    if (!w->startUp() || w->desk().openModel(kSample) == nullptr) return nullptr;
    return w;
  }

  static void focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(widget->hasFocus());
  }

 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "these keys need the xcb platform");
  }

  // Function keys always reach the window; the keys a text box uses for
  // editing stay with it (on X11 that includes the emacs-like bindings).
  void shortcutsWithTheSearchBoxFocused() {
    auto w = openSample();
    QVERIFY(w != nullptr);
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("searchBox"));
    QVERIFY(box != nullptr);
    TShortcutRecorder recorder;
    std::map<QString, QString> reached;  // key → the action it fired, empty when none
    for (QAction* a : w->findChildren<QAction*>()) {
      if (!a->objectName().startsWith(QLatin1String("ac")) || !a->isEnabled()) continue;
      for (const QKeySequence& key : a->shortcuts()) {
        focus(box);
        box->setText(QStringLiteral("<<Buscar>>"));
        recorder.fired.clear();
        qApp->installEventFilter(&recorder);
        QTest::keySequence(box, key);
        qApp->removeEventFilter(&recorder);
        QVERIFY2(recorder.fired.size() <= 1, qPrintable(key.toString()));
        reached[key.toString()] = recorder.fired.empty() ? QString() : recorder.fired.front();
      }
    }
    const std::map<QString, QString> expected = {
        {"Ctrl+N", "acFileNew"},
        {"Ctrl+A", ""},  // selects all in the box
        {"Ctrl+B", "acFileOpen"},
        {"Ctrl+G", "acFileSave"},
        {"Ctrl+P", "acPrintPreview"},
        {"F3", "acFormSearch"},
        {"Ctrl+E", ""},  // X11 binding: end of line
        {"Ctrl+Z", ""},  // undo and redo the typing, not a model edit
        {"Ctrl+Y", ""},
        {"Ctrl+X", ""},
        {"Ctrl+C", ""},
        {"Ctrl+V", ""},
        {"Shift+Del", ""},  // X11 binding: cut
        {"Ctrl+I", "acZoomIn"},
        {"Ctrl+O", "acZoomOut"},
        {"Ctrl+0", "acZoomCancel"},
        {"Ctrl+L", "acShowHideLeyends"},
        {"Ctrl+W", "acMostrarOcultarPanels"},
        {"Ctrl+Alt+I", "acShowHideIdLabels"},
        {"F5", "acGenerateCode"},
        {"F9", "acSimulate"},
        {"F10", "acSimulateVS"},
    };
    for (const auto& [key, action] : reached) {
      const auto want = expected.find(key);
      QVERIFY2(want != expected.end(), qPrintable("a shortcut the table lacks: " + key));
      QCOMPARE(action, want->second);
    }
    QCOMPARE(reached.size(), expected.size());
  }

  // In the inspector Ctrl+K and Tab commit the typed value and go to the next
  // row; the focus stays in the grid (X11 gives a line edit's Ctrl+K to
  // "delete to the end of the line" unless the grid takes it first).
  void inspectorKeysCommitUnderX11() {
    TObjectInspector grid;
    QSignalSpy entered(&grid, &TObjectInspector::valueEntered);
    const std::vector<TInspectorRow> rows = {{"Nombre", "Caja", TInspectorEditor::Text, {}, false, 20, ""},
                                             {"Etiqueta", "", TInspectorEditor::Text, {}, false, 20, ""},
                                             {"Capacidad", "1", TInspectorEditor::Text, {}, false, 20, ""}};
    grid.setRows(rows);
    // As in the window, a value entered changes the module and its rows are
    // shown again.
    connect(&grid, &TObjectInspector::valueEntered, &grid, [&grid, &rows] { grid.setRows(rows); });
    grid.show();
    grid.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&grid));
    grid.setFocus();
    grid.setCurrentCell(0, 1);  // a row made current opens its editor, focused
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    edit->selectAll();
    QTest::keyClicks(edit, "Fila");
    edit->setCursorPosition(1);
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered[0][1].toString(), QStringLiteral("Fila"));
    QCOMPARE(grid.currentRow(), 1);

    // The user goes on typing where the focus is now: the next row's value.
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), "L1");
    QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
    edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(entered.count(), 2);
    QCOMPARE(entered[1][1].toString(), QStringLiteral("L1"));
    QCOMPARE(grid.currentRow(), 2);
    QVERIFY(grid.isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &grid);
  }

  // Copy takes what the focused control shows: the selected text of a box,
  // the selected lines of the code panel.
  void copyTakesWhatTheFocusedControlShows() {
    auto w = openSample();
    QVERIFY(w != nullptr);
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("searchBox"));
    focus(box);
    box->setText(QStringLiteral("Buscar"));
    box->setSelection(0, 3);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("Bus"));

    w->action("acGenerateCode")->trigger();
    QListWidget* lines = w->codePanel()->list();
    QVERIFY(lines != nullptr && lines->count() >= 2);
    focus(lines);
    lines->clearSelection();
    lines->item(0)->setSelected(true);
    lines->item(1)->setSelected(true);
    QTest::keyClick(lines, Qt::Key_C, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::clipboard()->text(), lines->item(0)->text() + "\n" + lines->item(1)->text());
  }

  // Shift+Del deletes the diagram's selection only when the diagram has the focus.
  void deleteActsOnTheDiagramOnlyWhenItHasTheFocus() {
    auto w = openSample();
    QVERIFY(w != nullptr);
    TgpssModel* m = w->desk().activeModel();
    QVERIFY(m != nullptr);
    m->selectAllOnView();
    const size_t before = m->getActiveView().figures().size();
    QVERIFY(!m->getSelectedModulesLogicIDs().empty());
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("searchBox"));
    focus(box);
    QTest::keyClick(box, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(m->getActiveView().figures().size(), before);

    QWidget* diagram = w->diagram();
    focus(diagram);
    QTest::keyClick(diagram, Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(m->getActiveView().figures().size() < before);
  }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
