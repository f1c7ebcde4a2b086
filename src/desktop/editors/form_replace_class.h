#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <utility>

class QKeyEvent;
class QLabel;
class QListWidget;

namespace kavrel {

class IMessageDialog;
class TgpssModel;

// The body both "Reemplazo de clase" dialogs share: the current class and
// the new one side by side (name, inputs, outputs, description), and their
// compatibility once both are chosen. Entries are the facade's listed names
// ("name (Modelo)", "name (Sistema)", or a class in use by its name).
class TFormReplaceBase : public QDialog {
  Q_OBJECT

 public:
  QListWidget* newList() const { return newList_; }
  QLabel* compatibility() const { return compatibility_; }
  // The side's texts, one a line: name, "Entradas: n", "Salidas: n", description.
  QString sideText(bool current) const;

 signals:
  // F1: the help topic of the dialog.
  void helpRequested(int context);

 protected:
  // `helpContext`: the topic F1 asks for.
  TFormReplaceBase(IMessageDialog& dialog, int helpContext, QWidget* parent);
  void keyPressEvent(QKeyEvent* e) override;
  // Where the current class is chosen or shown; the base adds the new side.
  void build(QWidget* currentSide);
  void showSides();
  virtual std::string currentClass() const = 0;
  std::string newClass() const;
  void refuse(const std::string& key);

  IMessageDialog& dialog_;
  TgpssModel* model_ = nullptr;

 private:
  void showSide(QLabel* const labels[4], const std::string& listed);

  QListWidget* newList_ = nullptr;
  QLabel* current_[4] = {};
  QLabel* new_[4] = {};
  QLabel* compatibility_ = nullptr;
  int helpContext_;
};

// Replacing a class by another in the whole model: answers (current, new).
class TFormReplaceClass : public TFormReplaceBase {
  Q_OBJECT

 public:
  explicit TFormReplaceClass(IMessageDialog& dialog, QWidget* parent = nullptr);
  std::optional<std::pair<std::string, std::string>> open(TgpssModel& model);
  void load(TgpssModel& model);
  QListWidget* currentList() const { return currentList_; }
  // The pair chosen, once accepted.
  std::pair<std::string, std::string> choice() const { return {currentClass(), newClass()}; }

 public slots:
  void accept() override;

 protected:
  std::string currentClass() const override;

 private:
  QListWidget* currentList_ = nullptr;
};

// Replacing the class of one atomic module: answers the new class.
class TFormReplaceInstanceClass : public TFormReplaceBase {
  Q_OBJECT

 public:
  explicit TFormReplaceInstanceClass(IMessageDialog& dialog, QWidget* parent = nullptr);
  std::optional<std::string> open(TgpssModel& model, int moduleID);
  void load(TgpssModel& model, int moduleID);
  std::string choice() const { return newClass(); }

 public slots:
  void accept() override;

 protected:
  std::string currentClass() const override { return own_; }

 private:
  std::string own_;
};

}  // namespace kavrel
