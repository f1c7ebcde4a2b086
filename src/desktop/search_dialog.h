/*
 * Declares the search options dialog. It is built from the text, a TSearchSetings and the entity
 * class names, and answered through text() and options(). Every pointer below refers to a child
 * widget the constructor creates and parents to the dialog.
 */
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "logicEngine/model/module.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kavrel {

// "Búsquedas de módulos": the text to look for and where to look.
class TSearchOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  TSearchOptionsDialog(const QString& text, const TSearchSetings& options,
                       const std::vector<std::string>& entityClasses, QWidget* parent = nullptr);
  QString text() const;
  TSearchSetings options() const;

 private:
  QLineEdit* text_;
  QCheckBox* exact_;
  QCheckBox* valProp_;
  QCheckBox* nameProp_;
  QCheckBox* nameMod_;
  QCheckBox* caption_;
  QCheckBox* nameClass_;
  QCheckBox* entitySearch_;
  QCheckBox* entUniques_;
  QCheckBox* entDef_;
  QCheckBox* entUse_;
  QComboBox* entClass_;
};

}  // namespace kavrel
