#pragma once

#include <QListWidget>
#include <QWidget>

#include "common/message_dialog.h"
#include "desktop/logic/file_dialogs.h"
#include "gpssModel/gpss_model.h"

class QToolBar;

namespace kavrel {

// The generated-code panel: the active model's program, one line a row,
// refreshed on every change while the panel is shown. A double-click marks
// the module that wrote the line; modules selected on a diagram select the
// lines they wrote.
class TGenCode : public QWidget, public IModelMonitor {
  Q_OBJECT

 public:
  TGenCode(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent = nullptr);

  void ModelChange(TgpssModel* model) override;
  void MarckCodeLines(const std::vector<int>& lines, int last) override;

  // The model whose program is shown (nullptr: none); shows it now.
  void setModel(TgpssModel* model);
  TgpssModel* model() const { return model_; }
  QListWidget* list() const { return list_; }
  int fontSize() const;

  // The panel's commands.
  bool saveCode(bool numbered);
  void copySelection();
  void largerFont();
  void smallerFont();
  void clearSelection();

 signals:
  void helpRequested(int context);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void lineDoubleClicked(int row);
  void setFontSize(int size);

  IMessageDialog& dialog_;
  IFileDialogs& files_;
  QListWidget* list_;
  QToolBar* bar_;
  TgpssModel* model_ = nullptr;
  int clickedLine_ = -1;
};

}  // namespace kavrel
