#pragma once

#include <QDialog>
#include <string>

#include "logicEngine/classes/class_class.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace kavrel {

class IFileDialogs;
class IMessageDialog;
class TgpssModel;

// "Ayudante para la creación de transferencias múltiples": asks a name, the
// number of outputs and an icon, and answers a new model class (see
// createBaseClass) that the caller adds to the model. The name is kept free
// of every class name of the model and of the system.
class TFormWizardMultitransfer : public QDialog {
  Q_OBJECT

 public:
  TFormWizardMultitransfer(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent = nullptr);

  // Shows the wizard modally; the class built, or none when cancelled.
  PClassClass open(TgpssModel& model);
  // Fills the wizard without showing it (tests).
  void load(TgpssModel& model);
  // The class built by the last accepted run.
  const PClassClass& built() const { return built_; }
  const std::string& iconHex() const { return iconHex_; }
  QLineEdit* nameBox() const { return name_; }
  QSpinBox* outputsBox() const { return outputs_; }

 signals:
  void helpRequested(int context);

 public slots:
  void accept() override;
  // The name box's text replaced by its free variant, with a message, when taken.
  void solveClassname();
  void loadIcon();
  void clearIcon();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  IMessageDialog& dialog_;
  IFileDialogs& files_;
  TgpssModel* model_ = nullptr;
  PClassClass built_;
  std::string iconHex_;
  QLineEdit* name_ = nullptr;
  QSpinBox* outputs_ = nullptr;
  QLabel* icon_ = nullptr;
};

}  // namespace kavrel
