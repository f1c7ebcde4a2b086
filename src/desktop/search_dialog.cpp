/*
 * Shows a TSearchSetings as check boxes and an editable entity-class combo, and reads them back.
 * The constructor copies every passed setting into a widget. After the dialog closes, options()
 * builds a fresh TSearchSetings from those widgets and text() returns the search text. Ticking
 * "Entidades" enables or disables the four entity options; disabled boxes keep their checked
 * state.
 */
#include "desktop/search_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/qt_text.h"

namespace kavrel {

TSearchOptionsDialog::TSearchOptionsDialog(const QString& text, const TSearchSetings& o,
                                           const std::vector<std::string>& entityClasses, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("searchOptions"));
  setWindowTitle(QStringLiteral("Búsquedas de módulos"));
  // The boxes are created with the dialog as parent; the group layouts below later reparent them
  // into their group boxes.
  auto check = [this](const char* caption, bool value) {
    auto* c = new QCheckBox(QString::fromUtf8(caption), this);
    c->setChecked(value);
    return c;
  };
  text_ = new QLineEdit(text, this);
  valProp_ = check("Valores de porpiedades", o.ValProp);
  nameProp_ = check("Nombres de propiedades", o.nameProp);
  nameMod_ = check("Incluir nombres de módulos", o.nameMod);
  caption_ = check("Incluir etiquetas de módulos", o.caption);
  nameClass_ = check("Incluir clase de módulos", o.nameClass);
  exact_ = check("Frase exacta", o.exact);
  entitySearch_ = check("Entidades", o.entitysearch);
  entUniques_ = check("Unicas", o.entUniques);
  entDef_ = check("En definición", o.entDef);
  entUse_ = check("En uso", o.entUse);
  entClass_ = new QComboBox(this);
  entClass_->setEditable(true);
  for (const std::string& c : entityClasses) entClass_->addItem(qs(c));
  // Because the combo is editable, this shows o.entClass even when it is not among entityClasses,
  // including when the list is empty.
  entClass_->setCurrentText(qs(o.entClass));

  auto* modules = new QGroupBox(QStringLiteral("Módulos"), this);
  auto* m = new QVBoxLayout(modules);
  for (QCheckBox* c : {valProp_, nameProp_, nameMod_, caption_, nameClass_, exact_}) m->addWidget(c);
  auto* entities = new QGroupBox(QStringLiteral("Entidades"), this);
  auto* e = new QVBoxLayout(entities);
  for (QCheckBox* c : {entitySearch_, entUniques_, entDef_, entUse_}) e->addWidget(c);
  e->addWidget(entClass_);
  // The entity options mean something only when entities are searched.
  auto follow = [this] {
    for (QWidget* w : std::initializer_list<QWidget*>{entUniques_, entDef_, entUse_, entClass_})
      w->setEnabled(entitySearch_->isChecked());
  };
  connect(entitySearch_, &QCheckBox::toggled, this, follow);
  // toggled fires only on a change, so one direct call is needed to set the initial enabled state
  // from o.entitysearch.
  follow();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Only the captions change; the Ok role still emits accepted and so ends in accept().
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Buscar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Buscar:"), text_);
  layout->addLayout(form);
  auto* groups = new QHBoxLayout;
  groups->addWidget(modules);
  groups->addWidget(entities);
  layout->addLayout(groups);
  layout->addWidget(buttons);
}

QString TSearchOptionsDialog::text() const { return text_->text(); }

TSearchSetings TSearchOptionsDialog::options() const {
  // Unchecking "Entidades" does not clear the entity boxes: their last checked values are copied
  // below as they are.
  TSearchSetings o;
  o.exact = exact_->isChecked();
  o.ValProp = valProp_->isChecked();
  o.nameProp = nameProp_->isChecked();
  o.nameMod = nameMod_->isChecked();
  o.caption = caption_->isChecked();
  o.nameClass = nameClass_->isChecked();
  o.entitysearch = entitySearch_->isChecked();
  o.entUniques = entUniques_->isChecked();
  o.entDef = entDef_->isChecked();
  o.entUse = entUse_->isChecked();
  // The combo's current text is taken, so a typed class name that is not in the list is returned
  // too.
  o.entClass = ss(entClass_->currentText());
  return o;
}

}  // namespace kavrel
