#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavrel {

// Kind of the standard message dialog; it chooses the icon. Values outside
// 0..3 are allowed and show no icon.
enum class DialogKind : int { Warning = 0, Error = 1, Information = 2, Confirmation = 3 };

// The dialog buttons. ORDER BUTTONS: the enumerator value is the bit of the
// button in a DialogButtons set, the placement and tab order, and one less
// than the number showGDlg answers; the captions are the catalogue texts of
// "BUTTON_mb" + kDialogButtonNames[i], in the same order.
enum class DialogButton : int {
  Yes = 0, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help
};
inline constexpr int kDialogButtonCount = 11;
// ORDER BUTTONS
inline constexpr const char* kDialogButtonNames[kDialogButtonCount] = {
    "Yes", "No", "OK", "Cancel", "Abort", "Retry", "Ignore", "All", "NoToAll", "YesToAll", "Help"};

// A set of buttons: bit i stands for DialogButton(i).
using DialogButtons = std::uint32_t;
constexpr DialogButtons buttonBit(DialogButton b) { return DialogButtons{1} << static_cast<int>(b); }
constexpr DialogButtons operator|(DialogButton a, DialogButton b) { return buttonBit(a) | buttonBit(b); }
constexpr DialogButtons operator|(DialogButtons a, DialogButton b) { return a | buttonBit(b); }

// What showGDlg answers: the pressed button's number (Yes 1 ... Help 11), or
// kDialogEscape when the dialog is left with Escape.
inline constexpr int kDialogEscape = 0;
constexpr int dialogResult(DialogButton b) { return static_cast<int>(b) + 1; }

// Geometry of the dialog, shared by the desktop dialog and the headless one.
inline constexpr int kDialogMessageTop = 20;
inline constexpr int kDialogExtraHeight = 110;
inline constexpr int kDialogMinHeight = 155;

struct PlacedDialogButton {
  DialogButton button;
  std::string caption;  // catalogue text of "BUTTON_mb" + name
  int centreX;          // horizontal centre inside the button bar
  int result;           // what the dialog answers when it is pressed
};

struct MessageDialogLayout {
  std::string title;    // one blank, then the caption
  std::string message;
  DialogKind kind;
  bool hasIcon;         // false for a kind outside 0..3
  int messageTop;       // distance of the message from the top edge
  int height;           // message height + 110, at least 155
  std::vector<PlacedDialogButton> buttons;  // placement and tab order
  int focusIndex;       // index in `buttons` of the default button
};

// Lays out the standard message dialog. `buttonBarWidth` and `messageHeight`
// (the word-wrapped message's height) come from whoever draws it.
// Throws kavrel::Error with the text of "EXCEPTION_DEFAULT_BUTTON_WRONG" when
// the default button is not in `buttons`.
MessageDialogLayout layoutMessageDialog(const std::string& caption, const std::string& message,
                                        DialogKind kind, DialogButtons buttons,
                                        DialogButton defaultButton, int buttonBarWidth,
                                        int messageHeight);

// The standard modal message dialog. By convention the caption is itself a
// catalogue text (DLG_WARNING, DLG_INFORMATION or DLG_ERROR). Answers the
// number of the pressed button or kDialogEscape; throws kavrel::Error (and
// shows nothing) when the default button is not in the set.
class IMessageDialog {
 public:
  virtual ~IMessageDialog() = default;
  virtual int showGDlg(const std::string& caption, const std::string& message, DialogKind kind,
                       DialogButtons buttons, DialogButton defaultButton) = 0;
};

}  // namespace kavrel
