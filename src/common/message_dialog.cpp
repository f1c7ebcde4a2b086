/*
 * Turns a caption, message, kind and button set into a MessageDialogLayout that a desktop or
 * headless dialog can draw. The default button is checked first. The chosen buttons are then
 * placed in enumerator order at even spacing across the bar, each with its catalogue caption, its
 * answer number and the focus on the default.
 */
#include "common/message_dialog.h"

#include <algorithm>
#include <cmath>

#include "common/error.h"
#include "common/message_catalogue.h"

namespace kavrel {

MessageDialogLayout layoutMessageDialog(const std::string& caption, const std::string& message,
                                        DialogKind kind, DialogButtons buttons,
                                        DialogButton defaultButton, int buttonBarWidth,
                                        int messageHeight) {
  // This check runs before any field is filled, so an empty set always throws here too.
  if ((buttons & buttonBit(defaultButton)) == 0) {
    throw Error(getMSG("EXCEPTION_DEFAULT_BUTTON_WRONG"));
  }
  MessageDialogLayout layout;
  layout.title = " " + caption;
  layout.message = message;
  layout.kind = kind;
  const int k = static_cast<int>(kind);
  layout.hasIcon = k >= 0 && k <= 3;
  layout.messageTop = kDialogMessageTop;
  layout.height = std::max(messageHeight + kDialogExtraHeight, kDialogMinHeight);
  layout.focusIndex = 0;

  int count = 0;
  for (int i = 0; i < kDialogButtonCount; ++i) {
    if (buttons & buttonBit(static_cast<DialogButton>(i))) ++count;
  }
  // Centres split the bar into count + 1 equal gaps: a 300-wide bar with Yes and No gives a step
  // of 100 and centres at 100 and 200.
  const double step = static_cast<double>(buttonBarWidth) / (count + 1);
  int placed = 0;
  for (int i = 0; i < kDialogButtonCount; ++i) {
    const auto b = static_cast<DialogButton>(i);
    if ((buttons & buttonBit(b)) == 0) continue;
    ++placed;
    if (b == defaultButton) layout.focusIndex = placed - 1;
    layout.buttons.push_back({b, getMSG(std::string("BUTTON_mb") + kDialogButtonNames[i]),
                              static_cast<int>(std::lround(placed * step)), dialogResult(b)});
  }
  return layout;
}

}  // namespace kavrel
