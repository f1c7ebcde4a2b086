#pragma once

#include <QWidget>

#include "common/message_dialog.h"

namespace kavrel {

// The standard message dialog drawn with Qt: laid out by the shared layout
// function (title, icon, message, buttons in their order with the default
// one focused), modal over `parent`.
class TQtMessageDialog : public IMessageDialog {
 public:
  explicit TQtMessageDialog(QWidget* parent) : parent_(parent) {}
  int showGDlg(const std::string& caption, const std::string& message, DialogKind kind, DialogButtons buttons,
               DialogButton defaultButton) override;

 private:
  QWidget* parent_;
};

}  // namespace kavrel
