#pragma once

#include <QDialog>
#include <string>

#include "gpssModel/gpss_model.h"
#include "logicEngine/model/entities_manager.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

namespace kavrel {

class IFileDialogs;
class IMessageDialog;

// "Preferencias del Módulo ": a composed module's name, caption, picture,
// input and output captions, generation flags, head and foot texts and the
// order of its children, with its entities and properties shown read-only.
// It reaches the model only through the facade, by the module's id.
//
// Accepting applies everything as one undoable edit the facade checks whole
// first: a refused entry is shown (titled "Error") and the dialog stays open
// with nothing changed. "Aplicar a todos los módulos hijos." is an edit of
// its own, made at once; cancelling afterwards keeps it.
class TFormModulePreferences : public QDialog {
  Q_OBJECT

 public:
  TFormModulePreferences(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent = nullptr);

  // Fills the dialog and shows it modally with "General" in front; whether
  // it was accepted and applied.
  bool Open(TgpssModel& model, int logicModuleID);
  // Fills the dialog without showing it (tests drive it without a modal loop).
  void load(TgpssModel& model, int logicModuleID);

  // The picture chosen ("" for none), and whether the user took the
  // module's picture away.
  const std::string& pictureHex() const { return hexStrImg_; }
  bool clearsPicture() const { return flagClearImage_; }
  // The values the dialog would apply.
  TModulePreferences entries() const;
  QTabWidget* pages() const { return pages_; }

 signals:
  // F1: the help page of a context number.
  void helpRequested(int context);

 public slots:
  void accept() override;
  void loadPicture();
  void clearPicture();
  void setDefaults();
  void applyToChildren();
  void moveSelectedName(int step);
  void showEntityClass();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QWidget* generalPage();
  QWidget* entitiesPage();
  QWidget* generationPage();
  QWidget* headAndFootPage();
  QWidget* propertiesPage();
  void showPreferences(const TGenPreferences& p, const THeadAndFoot& h);
  void applyGenForceRule();
  void showPicture(const std::string& hex);
  void showError(const std::string& titleKey, const std::string& text);

  IMessageDialog& dialog_;
  IFileDialogs& files_;
  TgpssModel* model_ = nullptr;
  int logicModuleID_ = -1;
  TModuleRect moduleRect_;
  std::string hexStrImg_;
  bool flagClearImage_ = false;
  TEntitiesMananer entsManager_;

  QTabWidget* pages_ = nullptr;
  QLineEdit* name_ = nullptr;
  QPlainTextEdit* caption_ = nullptr;
  QLabel* picture_ = nullptr;
  QTableWidget* inputs_ = nullptr;
  QTableWidget* outputs_ = nullptr;
  QListWidget* entityClasses_ = nullptr;
  QListWidget* uniqueEntities_ = nullptr;
  QListWidget* defEntities_ = nullptr;
  QListWidget* useEntities_ = nullptr;
  // The nine generation flags, in the order TGenPreferences lists them.
  QCheckBox* gen_[9] = {};
  QListWidget* order_ = nullptr;
  // GenAddExeHead, GenAddNonExeHead, GenAddExeFoot, GenAddNonExeFoot and their texts.
  QCheckBox* headFoot_[4] = {};
  QPlainTextEdit* headFootText_[4] = {};
  QPlainTextEdit* properties_ = nullptr;
};

}  // namespace kavrel
