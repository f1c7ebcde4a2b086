/*
 * Drives TRemoteControl against a fake DDE conversation, a manual timer and a headless dialog, so
 * every word sent, every poll and every dialog can be checked. Simulate opens the link and sends
 * OPEN; each command sends its word and arms the timer; each onTimer requests the next queued
 * reply and moves the state machine. Replies decide the state reached, the dialog shown, any
 * follow-up word such as REPORT or RESET, and whether polling goes on. The tests also cover START
 * lists, compile error marks on the model, lost links and the wait limit.
 */
#include "simulator/frontend/remote_control.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/headless_message_dialog.h"
#include "simulator/frontend/program_model.h"

namespace kavrel {
namespace {

// The simulator's side of the conversation: every poke is recorded, and each
// request answers the next queued reply ("BUSY" when none is left). A poke of
// `dropOn` loses the link.
class TFakeConversation : public IDdeConversation {
 public:
  bool open(const std::string& service, const std::string& topic) override {
    opened = service + "/" + topic;
    return canOpen;
  }
  void poke(const std::string& item, const std::string& text) override {
    // Once closed, pokes are neither recorded nor able to drop the link again.
    if (closed) return;
    EXPECT_EQ(item, kTessaroItem);
    sent.push_back(text);
    // The word is recorded before the drop, so a test can still see the word that lost the link as
    // the last one sent.
    if (text == dropOn) Lost(ending);
  }
  std::string request(const std::string& item) override {
    EXPECT_EQ(item, kTessaroItem);
    ++requests;
    // With no reply queued the fake keeps answering "BUSY", so a session waiting on it polls until
    // Poll's limit.
    if (replies.empty()) return "BUSY";
    std::string r = replies.front();
    replies.pop_front();
    return r;
  }
  // Only marks the fake as closed; the tests read this flag to see that TRemoteControl ended the
  // conversation.
  void close() override { closed = true; }

  // The words sent, without the polls.
  std::vector<std::string> words() const {
    std::vector<std::string> w;
    for (const std::string& s : sent)
      if (s != "LAST_MESSAGE") w.push_back(s);
    return w;
  }

  bool canOpen = true;
  bool closed = false;
  std::string opened;
  std::string dropOn;
  Ending ending = Ending::Closed;
  std::vector<std::string> sent;
  std::deque<std::string> replies;
  int requests = 0;
};

// Marks as "line|text|kind", the way the tests compare them.
class TFakeModel : public TProgramModel {
 public:
  TFakeModel() : TProgramModel("Modelo", {}) {}
  void resetMarks() override { marks.clear(); }
  void markOnCodeLine(int line, const std::string& text, int kind) override {
    marks.push_back(std::to_string(line) + "|" + text + "|" + std::to_string(kind));
  }
  void highlightModel() override { ++highlights; }
  std::vector<std::string> marks;
  int highlights = 0;
};

struct Fixture {
  TFakeConversation conv;
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TFakeModel model;
  // Members are built in declaration order, so conv, timer and dialog already exist when rc is
  // built from them.
  TRemoteControl rc{conv, timer, dialog};

  // Every fixture begins with the session open and OPEN already sent, so tests count words from
  // that point.
  Fixture() { EXPECT_TRUE(rc.Simulate("/tmp/x/~Tessaro2-Modelo.gps", model)); }

  // Runs the timer until the machine stops polling (at most `limit` ticks).
  void Poll(int limit = 50) {
    for (int i = 0; i < limit && timer.armed && !rc.isClosed(); ++i) {
      // Clearing armed before each tick means the loop continues only when that tick armed the
      // timer again.
      timer.armed = false;
      rc.onTimer();
    }
  }
  // Yields the message of the most recent dialog, or "" when none was shown.
  std::string LastDialog() const { return dialog.shown().empty() ? "" : dialog.shown().back().layout.message; }
};

TEST(RemoteControl, SimulateOpensTheConversationAndHandsTheFileOver) {
  Fixture f;
  EXPECT_EQ(f.conv.opened, "Tessaro/Tessaro2DDEServer");
  EXPECT_EQ(f.conv.words(), std::vector<std::string>{"OPEN /tmp/x/~Tessaro2-Modelo.gps"});
  EXPECT_EQ(f.rc.getCaption(), "  Simular: Modelo");
  // After OPEN the machine waits in state 2, "Preparado", with no timer armed: nothing is polled
  // while idle.
  EXPECT_EQ(f.rc.getState(), 2);
  EXPECT_EQ(f.rc.getStatus(), "Preparado");
  EXPECT_TRUE(f.rc.isEnabled(TRemoteCommand::Compile));
  EXPECT_FALSE(f.rc.isEnabled(TRemoteCommand::Stop));
  EXPECT_FALSE(f.timer.armed);
}

TEST(RemoteControl, NoServerShowsTheErrorAndEndsTheSession) {
  TFakeConversation conv;
  conv.canOpen = false;
  TManualTimer timer;
  THeadlessMessageDialog dialog;
  TFakeModel model;
  TRemoteControl rc(conv, timer, dialog);
  // When open fails, Simulate returns false after one error dialog, with no word poked and the
  // session closed.
  EXPECT_FALSE(rc.Simulate("f.gps", model));
  ASSERT_EQ(dialog.shown().size(), 1u);
  EXPECT_EQ(dialog.shown()[0].layout.message, "No es posible establecer la conexión con Tessaro II.");
  EXPECT_TRUE(conv.sent.empty());
  EXPECT_TRUE(rc.isClosed());
}

// One reply in a given state: the state reached, the dialog shown, the words
// sent after the reply and whether polling goes on.
TEST(RemoteControl, RepliesTable) {
  struct Case {
    const char* name;
    bool compile;        // reach state 7 by Compile, else state 3 by Play with "7"
    const char* reply;
    int state;
    const char* dialog;  // "" when none
    std::vector<std::string> words;
    bool polling;
  };
  // Appended only to dialogs raised by an END reply that reaches state 5; for "END STOP" the
  // expected dialog is this question alone.
  const std::string endQuestion = "\r\n¿Desea ver el reporte? ";
  const Case cases[] = {
      {"compiled alone", true, "COMPILED", 2, "La sintaxis del código es correcta.", {}, false},
      {"compiled with blank", true, "COMPILED ", 2, "La sintaxis del código es correcta.", {}, false},
      {"warnings", true, "WARNINGS Advertencia en linea 2", 2,
       "El Tessaro envió una advertencia: \r\nAdvertencia en linea 2", {}, false},
      {"busy while compiling", true, "BUSY", 7, "", {}, true},
      {"end while compiling is unexpected", true, "END OK", 7, "", {}, true},
      {"end ok", false, "END OK", 5, "La simulación finalizó correctamente.", {"REPORT"}, false},
      {"end ok trailing blank", false, "END OK ", 5, "La simulación finalizó correctamente.", {"REPORT"}, false},
      {"end lower case", false, "end ok", 5, "La simulación finalizó correctamente.", {"REPORT"}, false},
      {"end no transactions", false, "END NO_TRANSACTIONS", 5, "La simulación terminó por falta de transacciones.",
       {"REPORT"}, false},
      {"end other", false, "END STOP", 5, "", {"REPORT"}, false},
      {"run-time error", false, "ERROR E División por cero", 2,
       "Hubo un error durante la ejecución del modelo. \r\nDetalles: \r\nDivisión por cero", {}, false},
      {"unknown error kind is shown", false, "ERROR X disco lleno", 2, "El Tessaro envió un error: \r\nX disco lleno",
       {}, false},
      {"compiled while running is unexpected", false, "COMPILED", 3, "", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    if (c.compile) {
      f.rc.acCompile();
      EXPECT_EQ(f.rc.getState(), 7);
      EXPECT_EQ(f.rc.getStatus(), "Compilando");
    } else {
      f.rc.setStartText("7");
      f.rc.acPlay();
      EXPECT_EQ(f.rc.getState(), 3);
      EXPECT_EQ(f.rc.getStatus(), "Simulando");
    }
    // Compile and Play both start polling every 10 units of the manual timer.
    EXPECT_TRUE(f.timer.armed);
    EXPECT_EQ(f.timer.interval, 10);
    // Counting the words before the reply keeps OPEN and START out of the comparison, leaving only
    // what the reply caused.
    const size_t before = f.conv.words().size();
    f.conv.replies = {c.reply};
    // Cleared so that, after this single tick, armed tells whether the reply kept polling alive.
    f.timer.armed = false;
    f.rc.onTimer();
    EXPECT_EQ(f.rc.getState(), c.state);
    std::string expected = c.dialog;
    if (std::string(c.reply).rfind("END", 0) == 0 || std::string(c.reply).rfind("end", 0) == 0) {
      if (c.state == 5) expected += endQuestion;
    }
    EXPECT_EQ(f.LastDialog(), expected);
    const std::vector<std::string> all = f.conv.words();
    EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.words);
    EXPECT_EQ(f.timer.armed, c.polling);
  }
}

TEST(RemoteControl, EndDialogIsAConfirmationAndNoKeepsTheReport) {
  Fixture f;
  // With No answered to the end confirmation, no REPORT follows, unlike the table's END cases.
  f.dialog.answerNext(DialogButton::No);
  f.rc.acPlay();  // the Start box holds "1"
  f.conv.replies = {"END OK"};
  f.Poll();
  ASSERT_EQ(f.dialog.shown().size(), 1u);
  const MessageDialogLayout& d = f.dialog.shown()[0].layout;
  EXPECT_EQ(d.title, " Simulación finalizada");
  EXPECT_EQ(d.kind, DialogKind::Confirmation);
  EXPECT_EQ(f.conv.words(), (std::vector<std::string>{"OPEN /tmp/x/~Tessaro2-Modelo.gps", "START 1"}));
  EXPECT_EQ(f.rc.getState(), 5);
  EXPECT_TRUE(f.rc.isEnabled(TRemoteCommand::Report));
}

TEST(RemoteControl, ListOfCountsResetsBetweenEveryTwo) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"100;200", {"START 100", "RESET", "START 200"}},
      {" 5 ; 6 ;7", {"START 5", "RESET", "START 6", "RESET", "START 7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fixture f;
    f.rc.setStartText(c.text);
    f.rc.acPlay();
    // Each START and RESET is busy once, then ends.
    for (size_t i = 0; i < c.words.size(); ++i) {
      // States follow the word about to be answered: the last one is 3, and before it START and
      // RESET alternate as 8 and 9. For "100;200": START 100 in 8, RESET in 9, START 200 in 3.
      EXPECT_EQ(f.rc.getState(), i + 1 == c.words.size() ? 3 : (i % 2 ? 9 : 8));
      // RESET expects "END RESET" and START expects "END OK"; after the last START ends, REPORT is
      // sent and the state becomes 5.
      f.conv.replies = {"BUSY", i % 2 ? "END RESET" : "END OK"};
      f.Poll();
    }
    std::vector<std::string> expected = {"OPEN /tmp/x/~Tessaro2-Modelo.gps"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    expected.push_back("REPORT");
    EXPECT_EQ(f.conv.words(), expected);
    EXPECT_EQ(f.rc.getState(), 5);
    EXPECT_EQ(f.rc.getOutcome(), TRemoteOutcome::Finished);
  }
}

TEST(RemoteControl, BadStartTextWarnsAndSendsNothing) {
  // Empty text, a bad or missing piece, a fraction, zero, a negative and a too large count are all
  // refused alike.
  for (const char* text : {"", "100;x", "100;", "1.5", "0", "-3", "99999999999"}) {
    SCOPED_TRACE(text);
    Fixture f;
    f.rc.setStartText(text);
    f.rc.acPlay();
    EXPECT_EQ(f.LastDialog(), "El valor de START es incorrecto.");
    EXPECT_EQ(f.rc.getState(), 2);
    // Only OPEN is in the list: a refused START sends nothing and arms no timer.
    EXPECT_EQ(f.conv.words().size(), 1u);
    EXPECT_FALSE(f.timer.armed);
  }
}

TEST(RemoteControl, ErrorDuringAListReturnsToReady) {
  for (const char* failing : {"first START", "RESET"}) {
    SCOPED_TRACE(failing);
    Fixture f;
    f.rc.setStartText("10;20");
    f.rc.acPlay();
    if (std::string(failing) == "RESET") {
      f.conv.replies = {"END OK"};
      // One tick ends the first START and moves the machine to RESET, state 9, before the error
      // reply comes.
      f.Poll(1);
      EXPECT_EQ(f.rc.getState(), 9);
    }
    f.conv.replies = {"ERROR E Falla"};
    f.Poll();
    EXPECT_EQ(f.rc.getState(), 2);
    EXPECT_EQ(f.rc.getOutcome(), TRemoteOutcome::RunError);
    EXPECT_TRUE(f.rc.isEnabled(TRemoteCommand::Play));
  }
}

TEST(RemoteControl, CompileErrorsMarkTheLinesThatWroteThem) {
  Fixture f;
  f.model.marks = {"old"};
  f.rc.acCompile();
  // Compile clears the old marks before anything is sent.
  EXPECT_TRUE(f.model.marks.empty());
  f.conv.replies = {"ERROR C Error en linea    3 -> Bloque desconocido\r\n"
                    "Error en linea: 7 -> El parámetro A no es válido.\r\n"
                    "Error en linea x -> sin número"};
  f.Poll();
  // A line's number n gives a mark on n - 1 with the text "n-1:message" and kind 3. "Error en
  // linea x" carries no number and leaves no mark.
  EXPECT_EQ(f.model.marks, (std::vector<std::string>{"2|2:Bloque desconocido|3", "6|6:El parámetro A no es válido.|3"}));
  EXPECT_EQ(f.model.highlights, 2);
  // Each detail line is the reply line with "Error en linea" and the blanks after it removed, so
  // "Error en linea    3 -> Bloque desconocido" shows as "3 -> Bloque desconocido" and the colon
  // of the second line stays.
  EXPECT_EQ(f.LastDialog(),
            "Hubo un error de compilación del código GPSS. \r\nDetalles: 3 -> Bloque desconocido\r\n"
            ": 7 -> El parámetro A no es válido.\r\nx -> sin número");
  EXPECT_EQ(f.rc.getState(), 2);
  EXPECT_EQ(f.rc.getOutcome(), TRemoteOutcome::CompileError);
}

TEST(RemoteControl, PauseAndStopCheckFirst) {
  struct Case {
    const char* name;
    void (TRemoteControl::*command)();
    const char* reply;
    int state;
    std::vector<std::string> words;  // after the START
  };
  const Case cases[] = {
      {"pause while running", &TRemoteControl::acPause, "BUSY", 4, {"PAUSE"}},
      {"pause after the end", &TRemoteControl::acPause, "END OK", 5, {"REPORT"}},
      {"stop while running", &TRemoteControl::acStop, "BUSY", 5, {"STOP"}},
      {"stop after the end", &TRemoteControl::acStop, "END OK", 5, {"REPORT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.rc.acPlay();
    f.conv.replies = {c.reply};
    // Pause and Stop first poll once; only a BUSY answer lets them send their word, while an END
    // answer is handled as a normal end.
    const int polls = f.conv.requests;
    (f.rc.*c.command)();
    EXPECT_EQ(f.conv.requests, polls + 1);
    EXPECT_EQ(f.rc.getState(), c.state);
    std::vector<std::string> expected = {"OPEN /tmp/x/~Tessaro2-Modelo.gps", "START 1"};
    expected.insert(expected.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(f.conv.words(), expected);
    // None of the four cases leaves the timer armed, whether the command was sent or the run had
    // already ended.
    EXPECT_FALSE(f.timer.armed);
  }
}

TEST(RemoteControl, PausedPlayContinuesAndFinishedCommandsStayFinished) {
  Fixture f;
  f.rc.acPlay();
  f.rc.acPause();
  EXPECT_EQ(f.rc.getStatus(), "Pausado");
  // From a pause, Play sends PLAY rather than a new START, and the state returns to 3.
  f.rc.acPlay();
  EXPECT_EQ(f.rc.getState(), 3);
  f.rc.acReport();  // refused outside state 5
  f.conv.replies = {"END OK"};
  f.dialog.answerNext(DialogButton::No);
  f.Poll();
  // In state 5 Clear, Reset, Report and Show each send their word and leave the state at 5; the
  // REPORT listed comes from acReport alone, since the end dialog was answered No.
  f.rc.acClear();
  f.rc.acReset();
  f.rc.acReport();
  f.rc.acShow();
  EXPECT_EQ(f.rc.getState(), 5);
  EXPECT_EQ(f.conv.words(), (std::vector<std::string>{"OPEN /tmp/x/~Tessaro2-Modelo.gps", "START 1", "PAUSE", "PLAY",
                                                      "CLEAR", "RESET", "REPORT", "SHOW"}));
}

TEST(RemoteControl, QuitClosesWithoutAskingAboutReconnecting) {
  Fixture f;
  // The link drops on QUIT itself; since the user asked to quit, no reconnect question follows.
  f.conv.dropOn = "QUIT";
  f.rc.acQuit();
  EXPECT_EQ(f.conv.words().back(), "QUIT");
  EXPECT_TRUE(f.conv.closed);
  EXPECT_TRUE(f.rc.isClosed());
  EXPECT_TRUE(f.dialog.shown().empty());
  EXPECT_FALSE(f.rc.fReconnect);
}

TEST(RemoteControl, LostConversationAsksAboutReconnecting) {
  for (DialogButton answer : {DialogButton::Yes, DialogButton::No}) {
    Fixture f;
    // The link drops on the START poke made inside acPlay, so the reconnect question is shown
    // before acPlay returns.
    f.conv.dropOn = "START 1";
    f.dialog.answerNext(answer);
    f.rc.acPlay();
    EXPECT_EQ(f.LastDialog(), "Se ha perdido conexión con Tessaro. \r\n¿Desea intentar conectarse nuevamente?");
    EXPECT_TRUE(f.rc.isClosed());
    EXPECT_TRUE(f.conv.closed);
    EXPECT_FALSE(f.timer.armed);
    EXPECT_EQ(f.rc.fReconnect, answer == DialogButton::Yes);
  }
}

TEST(RemoteControl, WaitsEndAfterTheLimit) {
  // A simulator that stays busy, and one whose link stops answering.
  for (bool transport : {false, true}) {
    SCOPED_TRACE(transport ? "transport" : "busy");
    TRemoteControl::Clock::time_point now{};
    Fixture f;
    // The clock is the lambda, so the test moves time by changing `now` and no real time passes.
    f.rc.setWaitLimit(std::chrono::seconds(30), [&] { return now; });
    if (transport) {
      // Here the first poll drops the link with a TimedOut ending, which ends the session the same
      // way as waiting past the limit.
      f.conv.dropOn = "LAST_MESSAGE";
      f.conv.ending = IDdeConversation::Ending::TimedOut;
    }
    f.rc.acCompile();
    if (!transport) {
      // At 29 seconds the session is still open; the next 2 seconds take it to 31, past the 30
      // allowed.
      now += std::chrono::seconds(29);
      f.rc.onTimer();
      EXPECT_FALSE(f.rc.isClosed());
      now += std::chrono::seconds(2);
    }
    f.Poll();
    EXPECT_TRUE(f.rc.isClosed());
    EXPECT_TRUE(f.rc.timedOut());
    EXPECT_FALSE(f.timer.armed);
    EXPECT_EQ(f.LastDialog(), "Tessaro no respondió en 30 segundos.");
    // A timeout shows only the time message and does not ask about reconnecting.
    EXPECT_FALSE(f.rc.fReconnect);
  }
}

}  // namespace
}  // namespace kavrel
