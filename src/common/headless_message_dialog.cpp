/*
 * Shows a message dialog without a screen. It lays the dialog out as the desktop would, with a
 * fixed button-bar width and a height of one line per line break. The answer comes from the queue,
 * or is the default button when the queue is empty. It can print the title, message and buttons,
 * marking the focused one with `*`, and it records every dialog with its answer.
 */
#include "common/headless_message_dialog.h"

#include <algorithm>
#include <stdexcept>

namespace kavrel {

int THeadlessMessageDialog::messageHeight(const std::string& message) {
  // One more line than there are line breaks: "a\nb" gives 2 × 13 = 26.
  const auto lines = 1 + std::count(message.begin(), message.end(), '\n');
  return static_cast<int>(lines) * kLineHeight;
}

int THeadlessMessageDialog::showGDlg(const std::string& caption, const std::string& message,
                                     DialogKind kind, DialogButtons buttons,
                                     DialogButton defaultButton) {
  MessageDialogLayout layout = layoutMessageDialog(caption, message, kind, buttons, defaultButton,
                                                   kButtonBarWidth, messageHeight(message));
  int answer = dialogResult(defaultButton);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
    const bool offered = std::any_of(layout.buttons.begin(), layout.buttons.end(),
                                     [&](const PlacedDialogButton& b) { return b.result == answer; });
    // kDialogEscape passes even when no button offers it; any other queued answer must match a
    // shown button.
    if (answer != kDialogEscape && !offered) {
      throw std::invalid_argument("headless dialog: queued answer " + std::to_string(answer) +
                                  " is not one of the buttons shown");
    }
  }
  if (out_) {
    *out_ << "[" << layout.title.substr(1) << "] " << message << "\n";
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
      *out_ << (i ? " " : "  ") << "[" << layout.buttons[i].caption
            << (static_cast<int>(i) == layout.focusIndex ? "*" : "") << "]";
    }
    if (!layout.buttons.empty()) *out_ << "\n";
  }
  // Every dialog is recorded, whether its answer was queued or the default.
  shown_.push_back({std::move(layout), answer});
  return answer;
}

}  // namespace kavrel
