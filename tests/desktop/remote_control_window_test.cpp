// The external simulator's window over a scripted peer, offscreen: the
// window shows the remote control's state, enables what it enables, polls on
// the event loop and closes with the session.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>

#include "common/headless_message_dialog.h"
#include "desktop/remote_control_window.h"
#include "simulator/frontend/program_model.h"

using namespace kavrel;

namespace {

// A peer that records what it is sent and answers each request with the
// next scripted reply ("BUSY" when none is left).
class TScriptedPeer : public IDdeConversation {
 public:
  bool open(const std::string&, const std::string&) override { return canOpen; }
  void poke(const std::string&, const std::string& text) override {
    if (closed) return;
    if (text != "LAST_MESSAGE") words.push_back(text);
    if (text == dropOn) Lost(Ending::Closed);
  }
  std::string request(const std::string&) override {
    if (replies.empty()) return "BUSY";
    const std::string r = replies.front();
    replies.pop_front();
    return r;
  }
  void close() override { closed = true; }

  bool canOpen = true;
  bool closed = false;
  std::string dropOn;
  std::vector<std::string> words;
  std::deque<std::string> replies;
};

// Marks as "line|text|kind".
class TMarkedModel : public TProgramModel {
 public:
  TMarkedModel() : TProgramModel("Modelo", {"  GENERATE 10", "  TERMINATE 1"}) {}
  void resetMarks() override { marks.clear(); }
  void markOnCodeLine(int line, const std::string& text, int kind) override {
    marks << QStringLiteral("%1|%2|%3").arg(line).arg(QString::fromStdString(text)).arg(kind);
  }
  QStringList marks;
};

const char* const kPath = "/tmp/k/~Tessaro2-Modelo.gps";

}  // namespace

class RemoteControlWindowTest : public QObject {
  Q_OBJECT

  TScriptedPeer peer_;
  THeadlessMessageDialog dialog_;
  TMarkedModel model_;
  std::unique_ptr<TfmRemoteControl> window_;

  // The captions of the enabled commands, in the table's order.
  QStringList enabled() {
    QStringList r;
    for (int i = 0; i < kRemoteCommandCount; ++i)
      if (window_->command(static_cast<TRemoteCommand>(i))->isEnabled())
        r << window_->command(static_cast<TRemoteCommand>(i))->objectName();
    return r;
  }

 private slots:
  void init() {
    peer_ = TScriptedPeer();
    dialog_ = THeadlessMessageDialog();
    model_.marks.clear();
    window_ = std::make_unique<TfmRemoteControl>(peer_, dialog_);
  }
  void cleanup() { window_.reset(); }

  void theHandOverShowsTheReadyStateOrRefusesWithoutAPeer() {
    QVERIFY(enabled().isEmpty());
    QCOMPARE(window_->statusLabel()->text(), QStringLiteral("Preparado para simular."));
    QVERIFY(window_->handOver(kPath, model_));
    QCOMPARE(window_->windowTitle(), QStringLiteral("  Simular: Modelo"));
    QCOMPARE(peer_.words, std::vector<std::string>{std::string("OPEN ") + kPath});
    QCOMPARE(window_->statusLabel()->text(), QStringLiteral("Preparado"));
    QCOMPARE(enabled(), (QStringList{"acPlay", "acShow", "acQuit", "acCompile"}));
    QCOMPARE(window_->startBox()->text(), QStringLiteral("1"));
    QAction* play = window_->command(TRemoteCommand::Play);
    QCOMPARE(play->text(), QStringLiteral("Simular"));
    QCOMPARE(play->shortcut(), QKeySequence(Qt::Key_F9));
    QCOMPARE(window_->command(TRemoteCommand::Quit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F12));

    TfmRemoteControl refused(peer_, dialog_);
    peer_.canOpen = false;
    QVERIFY(!refused.handOver(kPath, model_));
    QVERIFY(!refused.isVisible());
    QCOMPARE(dialog_.shown().back().layout.message, std::string("No es posible establecer la conexión con Tessaro II."));
  }

  // Two counts: a START each with a RESET between, the window polling on its
  // own timer until the final END; while the last START runs only Pause,
  // Stop and Quit are offered.
  void aPlayOfTwoCountsRunsThroughTheEventLoop() {
    QVERIFY(window_->handOver(kPath, model_));
    window_->show();
    window_->startBox()->setText(QStringLiteral("2; 3"));
    peer_.replies = {"BUSY", "END OK", "END"};
    QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("btPlay")), Qt::LeftButton);
    QTRY_COMPARE(window_->control().getState(), 3);
    QCOMPARE(window_->statusLabel()->text(), QStringLiteral("Simulando"));
    QCOMPARE(enabled(), (QStringList{"acPause", "acStop", "acQuit"}));
    QVERIFY(!window_->findChild<QPushButton*>(QStringLiteral("btPlay"))->isEnabled());
    peer_.replies = {"END OK"};
    QTRY_COMPARE(window_->control().getState(), 5);
    QCOMPARE(window_->statusLabel()->text(), QStringLiteral("Simulación Finalizada"));
    QCOMPARE(enabled(), (QStringList{"acPlay", "acReport", "acShow", "acClear", "acReset", "acQuit"}));
    // The question after the run was answered Yes: the report was asked for.
    QCOMPARE(peer_.words, (std::vector<std::string>{std::string("OPEN ") + kPath, "START 2", "RESET", "START 3", "REPORT"}));
    // A bad Start text changes nothing.
    window_->startBox()->setText(QStringLiteral("2;x"));
    window_->command(TRemoteCommand::Play)->trigger();
    QCOMPARE(dialog_.shown().back().layout.message, std::string("El valor de START es incorrecto."));
    QCOMPARE(window_->control().getState(), 5);
  }

  // Compile errors mark the lines that wrote them; Quit ends the session and
  // the window; closing the window closes the conversation.
  void compileErrorsAreMarkedAndTheWindowEndsWithTheSession() {
    QVERIFY(window_->handOver(kPath, model_));
    window_->show();
    peer_.replies = {"ERROR C Error en linea 2 -> Falta el operando"};
    window_->command(TRemoteCommand::Compile)->trigger();
    QTRY_COMPARE(window_->control().getState(), 2);
    QCOMPARE(model_.marks, QStringList{QStringLiteral("1|1:Falta el operando|3")});
    QCOMPARE(dialog_.shown().back().layout.kind, DialogKind::Error);
    window_->command(TRemoteCommand::Quit)->trigger();
    QCOMPARE(peer_.words.back(), std::string("QUIT"));
    QVERIFY(peer_.closed);
    QVERIFY(!window_->isVisible());

    TScriptedPeer other;
    TfmRemoteControl closed(other, dialog_);
    QVERIFY(closed.handOver(kPath, model_));
    closed.show();
    QVERIFY(closed.close());
    QVERIFY(other.closed);
    QVERIFY(closed.control().isClosed());
  }

  // The simulator going away closes the window, asking whether to reconnect.
  void aLostLinkClosesTheWindowAndMayAskForAnother() {
    QVERIFY(window_->handOver(kPath, model_));
    window_->show();
    peer_.dropOn = "START 1";
    dialog_.answerNext(DialogButton::Yes);
    window_->command(TRemoteCommand::Play)->trigger();
    QVERIFY(!window_->isVisible());
    QVERIFY(window_->reconnect());
  }
};

QTEST_MAIN(RemoteControlWindowTest)
#include "remote_control_window_test.moc"
