#pragma once

#include <QWidget>

#include "desktop/logic/file_dialogs.h"

namespace kavrel {

// The file dialogs of the desktop, drawn by Qt, each remembering the last
// folder used.
class TQtFileDialogs : public IFileDialogs {
 public:
  explicit TQtFileDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> openFile(TFileKind kind) override;
  std::optional<std::string> saveFile(TFileKind kind, const std::string& proposed) override;

 private:
  std::optional<std::string> run(bool save, TFileKind kind, const std::string& proposed);
  QWidget* parent_;
};

}  // namespace kavrel
