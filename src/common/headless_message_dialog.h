#pragma once

#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include "common/message_dialog.h"

namespace kavrel {

// The message dialog of the command line and of the tests: it lays the dialog
// out exactly as the desktop one would, records it, optionally prints it, and
// answers without waiting for anyone.
//
// Answers are taken from a queue filled with answerNext(); with an empty queue
// the dialog answers its default button. A queued answer must be kDialogEscape
// or a button of the set shown, otherwise showGDlg throws std::invalid_argument
// (a misconfigured caller, not a user action).
class THeadlessMessageDialog : public IMessageDialog {
 public:
  // Headless stand-ins for what the desktop dialog measures.
  static constexpr int kButtonBarWidth = 400;
  static constexpr int kLineHeight = 13;

  explicit THeadlessMessageDialog(std::ostream* out = nullptr) : out_(out) {}

  int showGDlg(const std::string& caption, const std::string& message, DialogKind kind,
               DialogButtons buttons, DialogButton defaultButton) override;

  // Queues the answer of a later dialog (a dialogResult() or kDialogEscape).
  void answerNext(int result) { answers_.push_back(result); }
  void answerNext(DialogButton b) { answers_.push_back(dialogResult(b)); }

  struct Shown {
    MessageDialogLayout layout;
    int answer;
  };
  const std::vector<Shown>& shown() const { return shown_; }

  // Height of the message as this dialog measures it: one line per line break.
  static int messageHeight(const std::string& message);

 private:
  std::ostream* out_;
  std::deque<int> answers_;
  std::vector<Shown> shown_;
};

}  // namespace kavrel
