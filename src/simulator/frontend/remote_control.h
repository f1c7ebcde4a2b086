#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_dialog.h"
#include "common/model_for_simulations.h"
#include "simulator/frontend/error_line.h"
#include "simulator/frontend/one_shot_timer.h"

namespace kavrel {

// The conversation with the external simulator: one link to a service and a
// topic, texts poked to an item and the item's text read back. A link that
// is lost (the server closed it, or an answer did not come in time) is
// reported once through the callback of setOnLost, possibly from inside poke
// or request; after that poke does nothing and request answers "".
class IDdeConversation {
 public:
  enum class Ending { Closed, TimedOut };
  virtual ~IDdeConversation() = default;
  virtual bool open(const std::string& service, const std::string& topic) = 0;
  virtual void poke(const std::string& item, const std::string& text) = 0;
  virtual std::string request(const std::string& item) = 0;
  virtual void close() = 0;
  void setOnLost(std::function<void(Ending)> onLost) { onLost_ = std::move(onLost); }

 protected:
  void Lost(Ending ending) {
    if (onLost_) onLost_(ending);
  }

 private:
  std::function<void(Ending)> onLost_;
};

// Settings of the conversation.
inline constexpr const char* kTessaroService = "Tessaro";
inline constexpr const char* kTessaroTopic = "Tessaro2DDEServer";
inline constexpr const char* kTessaroItem = "DdeServerItem1";
inline constexpr int kTessaroPollMs = 10;

// Commands of the remote-control window. ORDER REMOTE COMMANDS: the
// enumerator indexes kRemoteCommands and the bits of the enabled set.
enum class TRemoteCommand : int { Play = 0, Pause, Stop, Report, Show, Clear, Reset, Quit, Compile };
inline constexpr int kRemoteCommandCount = 9;

struct TRemoteCommandInfo {
  const char* action;
  const char* caption;
  const char* hint;
  const char* key;
};
// ORDER REMOTE COMMANDS
inline constexpr TRemoteCommandInfo kRemoteCommands[kRemoteCommandCount] = {
    {"acPlay", "Simular", "Start", "F9"},           {"acPause", "Pause", "Pause", "F7"},
    {"acStop", "Stop", "Stop", "F6"},               {"acReport", "View Report", "View Report", "F4"},
    {"acShow", "Show Tessaro", "Show Tessaro", "Ctrl+F9"}, {"acClear", "Clear", "Clear", "F10"},
    {"acReset", "Reset", "Reset", "F11"},           {"acQuit", "Quit Tessaro", "Quit Tessaro", "Ctrl+F12"},
    {"acCompile", "Compile", "Compile", "F12"}};

// How the last reply that ended a wait came out.
enum class TRemoteOutcome { None, Compiled, Warnings, CompileError, RunError, OtherError, Finished };

// The remote control of the external simulator, without any window: the
// desktop window and the command line wrap it, show `status`, enable the
// commands of `enabled` and run onTimer when the timer expires.
//
// Protocol: Simulate once; then the commands; the session is over when
// closed() answers true (Quit, Close, a lost link or a wait that ran out).
// Requests and replies alternate strictly: every Check pokes "LAST_MESSAGE"
// and reads the item before anything else is sent.
class TRemoteControl {
 public:
  using Clock = std::chrono::steady_clock;

  TRemoteControl(IDdeConversation& conversation, IOneShotTimer& timer, IMessageDialog& dialog);
  ~TRemoteControl();
  TRemoteControl(const TRemoteControl&) = delete;
  TRemoteControl& operator=(const TRemoteControl&) = delete;

  // A wait for a reply longer than `limit` ends the session with
  // "Tessaro no respondió en " + seconds + " segundos."; `now` reads the clock.
  void setWaitLimit(std::chrono::seconds limit, std::function<Clock::time_point()> now = &Clock::now);
  // Called with the new status text on every change.
  void setOnStatus(std::function<void(const std::string&)> onStatus) { onStatus_ = std::move(onStatus); }

  // Opens the conversation and hands the file over; false (after the error
  // dialog) when no conversation could be opened.
  bool Simulate(const std::string& path, IModelForSimulations& model);

  void acPlay();
  void acPause();
  void acStop();
  void acReport();
  void acShow();
  void acClear();
  void acReset();
  void acQuit();
  void acCompile();
  void onTimer();
  // Closing by any means: the link is closed first, so closing never asks.
  void Close();

  void setStartText(const std::string& text) { startText_ = text; }
  const std::string& getStartText() const { return startText_; }

  int32_t getState() const { return state; }
  const std::string& getStatus() const { return status_; }
  const std::string& getCaption() const { return caption_; }
  bool isEnabled(TRemoteCommand c) const { return (enabled_ >> static_cast<int>(c)) & 1u; }
  bool isPolling() const { return polling_; }
  bool isClosed() const { return closed_; }
  bool timedOut() const { return timedOut_; }
  TRemoteOutcome getOutcome() const { return outcome_; }
  const std::vector<int32_t>& getStartvalues() const { return Startvalues; }

  // Set when the user asked to reconnect after the link was lost.
  bool fReconnect = false;

  // The reply state machine; public so that a caller holding a reply can feed it.
  void ReceiveMsg(const std::string& reply);

 private:
  void SetState(int32_t s);
  void SendMsg(const std::string& text);
  void Check();
  bool validateStartValue();
  void doSimulations();
  void reportMsgAndMark(const std::string& message, const std::string& detail);
  void ConnectionLost(IDdeConversation::Ending ending);
  void Timeout();
  int Show(const std::string& caption, const std::string& text, DialogKind kind, DialogButtons buttons,
           DialogButton defaultButton);

  IDdeConversation& conversation_;
  IOneShotTimer& timer_;
  IMessageDialog& dialog_;
  IModelForSimulations* gpssModel = nullptr;
  std::function<void(const std::string&)> onStatus_;
  std::function<Clock::time_point()> now_ = &Clock::now;
  std::chrono::seconds waitLimit_{30};
  Clock::time_point waitingSince_{};

  int32_t state = 0;
  std::string gpssFile;
  bool CloseConnection = false;
  std::vector<int32_t> Startvalues;
  int32_t StartvalueIndex = 0;
  std::string startText_ = "1";
  std::string status_ = "Preparado para simular.";
  std::string caption_;
  uint32_t enabled_ = 0;
  bool polling_ = false;
  bool closed_ = false;
  bool timedOut_ = false;
  TRemoteOutcome outcome_ = TRemoteOutcome::None;
};

}  // namespace kavrel
