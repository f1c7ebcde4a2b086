#pragma once

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QWidget>
#include <memory>
#include <string>

#include "common/message_dialog.h"
#include "desktop/logic/file_dialogs.h"
#include "simulator/frontend/text_model.h"

class QAction;
class QListWidget;
class QSplitter;
class QToolBar;

namespace kavrel {

class TSimPanel;

// Colours a GPSS program line by line over LineSpans: labels, block and
// statement names, operands and comments.
class TGpsHighlighter : public QSyntaxHighlighter {
 public:
  explicit TGpsHighlighter(QTextDocument* document);

 protected:
  void highlightBlock(const QString& text) override;
};

// A plain text editor with the line numbers in a gutter on its left and the
// marked lines of its text model painted in the marks' colours.
class TProgramEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TProgramEdit(QWidget* parent = nullptr);
  void setMarks(const TTextModel* model);
  // Repaints the marked lines from the model.
  void showMarks();
  // Puts the cursor on a 0-based line and shows it.
  void goToLine(int line);
  int gutterWidth() const;
  void paintGutter(QPaintEvent* e);

 protected:
  void resizeEvent(QResizeEvent* e) override;
  // A marked line tells its mark's texts (errors, transactions).
  bool viewportEvent(QEvent* e) override;

 private:
  QWidget* gutter_;
  const TTextModel* model_ = nullptr;
};

// A GPSS program opened as a text model: the editor, the messages of the
// last compile or run (a click goes to the line) and, once "Simular" is
// pressed, the same simulation panel a model gets. Closing with changes asks
// as closing a model does.
class TGpsEditor : public QWidget, private ITextModelListener {
  Q_OBJECT

 public:
  TGpsEditor(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent = nullptr);
  ~TGpsEditor() override;

  // Reads the program; a refused file is shown and answers false.
  bool open(const std::string& path);
  TTextModel& model() { return *model_; }
  TProgramEdit* editor() const { return edit_; }
  QListWidget* messages() const { return messages_; }
  // The simulation panel; nullptr until "Simular".
  TSimPanel* simulation() const { return sim_; }
  QAction* command(const char* id) const;

  // The commands. Each answers whether it did its work; a failure is shown.
  bool save();
  bool saveAs();
  void simulate();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void marksChanged() override;
  void errorsChanged() override;
  void documentChanged() override;
  void textEdited();
  void showError(const std::string& text);

  IMessageDialog& dialog_;
  IFileDialogs& files_;
  std::unique_ptr<TTextModel> model_;
  QToolBar* bar_;
  QSplitter* split_;
  TProgramEdit* edit_;
  TGpsHighlighter* highlighter_;
  QListWidget* messages_;
  TSimPanel* sim_ = nullptr;
  bool loading_ = false;
};

}  // namespace kavrel
