#pragma once

#include <QTextBrowser>
#include <string_view>

#include "workspace/data_files.h"

namespace kavrel {

// The help: the program's HTML pages (help/<topic>.htm in the data folders),
// with the links between them.
class THelpWindow : public QTextBrowser {
  Q_OBJECT

 public:
  explicit THelpWindow(TDataFiles files, QWidget* parent = nullptr);
  // Shows the page of a help context; false (and nothing shown) when the
  // page is missing.
  bool showContext(int context);
  bool showTopic(std::string_view topic);

 private:
  TDataFiles files_;
};

}  // namespace kavrel
