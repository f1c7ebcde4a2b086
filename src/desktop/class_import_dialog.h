#pragma once

#include <QDialog>

#include "common/message_dialog.h"
#include "desktop/logic/class_lists.h"

class QKeyEvent;
class QListWidget;
class QPushButton;

namespace kavrel {

// The rename prompt as a one-line input dialog.
class TQtTextPrompt : public ITextPrompt {
 public:
  explicit TQtTextPrompt(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> askText(const std::string& title, const std::string& prompt,
                                     const std::string& initial) override;

 private:
  QWidget* parent_;
};

// "Importación de clases": the classes of the file on the left, those to
// import on the right. Moving a class across or renaming it asks the
// choice, and every refusal is shown in the message dialog; a rename is
// asked again until it is accepted or cancelled.
class TClassImportDialog : public QDialog, public IClassImportWindow {
  Q_OBJECT

 public:
  TClassImportDialog(IMessageDialog& dialog, ITextPrompt& prompt, QWidget* parent = nullptr);

  // Shows the window over the choice; answers whether it was accepted.
  bool choose(TClassImportChoice& choice) override;
  // The window filled from a choice, without running it (choose() runs it).
  void load(TClassImportChoice& choice);

  QListWidget* fileList() const { return fileList_; }
  QListWidget* pickedList() const { return pickedList_; }
  QPushButton* button(const char* name) const;

  void pickSelected();
  void pickAll();
  void unpickSelected();
  void unpickAll();
  void renameSelected();

 signals:
  // F1: the window's help topic.
  void helpRequested(int context);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void refill();
  void refuse(const std::string& text);

  IMessageDialog& dialog_;
  ITextPrompt& prompt_;
  TClassImportChoice* choice_ = nullptr;
  QListWidget* fileList_;
  QListWidget* pickedList_;
};

}  // namespace kavrel
