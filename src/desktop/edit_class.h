#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/message_dialog.h"
#include "desktop/logic/file_dialogs.h"
#include "logicEngine/classes/class_class.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace kavrel {

class TCodeBox;

// The class figure as the class editor previews it: on white, 8 pixels in,
// the graphic parts in part order (drawn as the diagram draws them), then
// each text label's ident in its box, then each input and output as a
// circle of radius 4 around its point.
class TClassPreview : public QWidget {
 public:
  static constexpr int kMargin = 8;
  static const QColor kFill;

  explicit TClassPreview(QWidget* parent) : QWidget(parent) {}
  void setClass(const TClassClass* c);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const TClassClass* class_ = nullptr;
};

// "Edición de clase": the general data, the code and the figure of one model
// class. It always works on a class the caller owns (a new class or a clone),
// so cancelling leaves the model's class as it was.
class TEditClass : public QDialog {
  Q_OBJECT

 public:
  // The help context of the class editor (F1).
  static constexpr int kHelpContext = 6;

  TEditClass(const TMacroEnv& env, IMessageDialog& dialog, IFileDialogs& files, QWidget* parent = nullptr);
  ~TEditClass() override;

  // Shows the dialog modally on `c`; whether the user accepted. `services`
  // carries the model's class names for the name check.
  bool open(TClassClass& c, const TClassAcceptance& services);
  // The first half of open, for callers that show the dialog themselves.
  void start(TClassClass& c, const TClassAcceptance& services);

  // The commands, as the buttons call them.
  void aceptar();
  void editarYProbar();
  bool importIcon();
  void clearIcon();
  void addPart();
  void deletePart();
  void addPoint();
  void removePoint();
  void addLabel();
  void deleteLabel();

  // Runs the test bench on the code; none when the user did not accept.
  // Replaced by tests; by default the real test bench.
  std::function<std::optional<std::vector<std::string>>(const std::vector<std::string>&)> codificar;
  // Opens the help at a context (F1).
  std::function<void(int)> help;

  QTabWidget* pages() const { return pages_; }
  QLineEdit* nameBox() const { return name_; }
  QPlainTextEdit* descriptionBox() const { return description_; }
  TCodeBox& codeBox() const { return *codeBox_; }
  QLabel* iconBox() const { return icon_; }
  QSpinBox* widthBox() const { return width_; }
  QSpinBox* heightBox() const { return height_; }
  QComboBox* partKinds() const { return partKinds_; }
  QListWidget* partsList() const { return parts_; }
  QTableWidget* pointsGrid() const { return points_; }
  QPushButton* addPointButton() const { return addPoint_; }
  QPushButton* removePointButton() const { return removePoint_; }
  QListWidget* ioList() const { return io_; }
  QSpinBox* ioX() const { return ioX_; }
  QSpinBox* ioY() const { return ioY_; }
  QComboBox* labelIdents() const { return labelIdent_; }
  QListWidget* labelsList() const { return labels_; }
  QSpinBox* labelBox(int i) const { return labelBox_[i]; }  // x, y, width, height
  TClassPreview* preview() const { return preview_; }
  const std::string& errorString() const { return errorString_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildGeneralPage();
  QWidget* buildGraphicPage();
  // Parses the code box into the class; a failure is shown and answers false.
  bool parseCode();
  bool enterGraphicPage();
  void rememberIO();
  void deriveIO();
  void fillGraphicPage();
  void fillParts(int select);
  void fillPoints();
  void fillIO(int select);
  void fillLabels(int select);
  void pointEdited(int row, int column);
  void ioEdited();
  void labelEdited();
  void changed();
  std::string checkName();
  void showError(const char* titleKey, const std::string& text);
  void showIcon();
  // The part index of a list's current row, -1 when none.
  static int selectedPart(const QListWidget* list);

  const TMacroEnv& env_;
  IMessageDialog& dialog_;
  IFileDialogs& files_;
  TClassClass* objCC = nullptr;
  std::string originalClassName;
  TClassAcceptance gpssModel;
  std::string errorString_;
  // The input and output positions last seen, by name in capitals: a name
  // removed from the code and written again gets its place back.
  std::map<std::string, std::string> ioPositions_;
  bool fillingGridXY = false;
  bool outMode = false;

  QTabWidget* pages_;
  QLabel* icon_;
  QLineEdit* name_;
  QPlainTextEdit* description_;
  TCodeBox* codeBox_;
  QSpinBox* width_;
  QSpinBox* height_;
  QComboBox* partKinds_;
  QListWidget* parts_;
  QTableWidget* points_;
  QPushButton* addPoint_;
  QPushButton* removePoint_;
  QListWidget* io_;
  QSpinBox* ioX_;
  QSpinBox* ioY_;
  QComboBox* labelIdent_;
  QListWidget* labels_;
  QSpinBox* labelBox_[4];
  TClassPreview* preview_;
};

}  // namespace kavrel
