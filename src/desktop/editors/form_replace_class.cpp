/*
 * Backs the two "Reemplazo de clase" dialogs with a base that places the current side and a list
 * of new candidates side by side, each with four labels: name, inputs, outputs and description.
 * Any selection change calls showSides, which reads both choices through the virtual currentClass
 * and newClass and asks the model for their compatibility. TFormReplaceClass lets the user pick
 * the current class from a second list and answers the pair. TFormReplaceInstanceClass takes the
 * current class from one module and answers only the new class. Every accept override checks the
 * choice and uses refuse to keep the dialog open on a bad pick.
 */
#include "desktop/editors/form_replace_class.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/message_catalogue.h"
#include "common/message_dialog.h"
#include "desktop/logic/main_commands.h"
#include "desktop/qt_text.h"
#include "gpssModel/gpss_model.h"

namespace kavrel {

namespace {

// An item can be current without being selected, for example after a deselection, so the text
// counts only when it is also selected; otherwise the result is empty.
std::string chosen(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item != nullptr && item->isSelected() ? ss(item->text()) : std::string();
}

}  // namespace

TFormReplaceBase::TFormReplaceBase(IMessageDialog& dialog, int helpContext, QWidget* parent)
    : QDialog(parent), dialog_(dialog), helpContext_(helpContext) {
  setWindowTitle(QStringLiteral("Reemplazo de clase"));
}

// F1 is consumed so it never reaches QDialog; all other keys keep the default dialog handling,
// such as Esc to reject and Enter for the default button.
void TFormReplaceBase::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(helpContext_);
    return;
  }
  QDialog::keyPressEvent(e);
}

// Must run before any showSides call, because the label arrays stay null until this fills them.
// Only the new list's selection is connected here, so a subclass whose current side can change
// must connect its own signal.
void TFormReplaceBase::build(QWidget* currentSide) {
  auto* layout = new QVBoxLayout(this);
  auto* sides = new QHBoxLayout;
  newList_ = new QListWidget;
  newList_->setObjectName(QStringLiteral("newClasses"));
  const std::pair<const char*, QWidget*> groups[] = {{"Información de la clase actual", currentSide},
                                                     {"Información de la nueva clase", newList_}};
  for (int g = 0; g < 2; ++g) {
    auto* box = new QGroupBox(QString::fromUtf8(groups[g].first));
    auto* inside = new QVBoxLayout(box);
    inside->addWidget(groups[g].second, 1);
    // Group 0 fills current_ and group 1 fills new_, in the order name, inputs, outputs,
    // description that showSide and sideText both rely on.
    QLabel** labels = g == 0 ? current_ : new_;
    for (int i = 0; i < 4; ++i) {
      labels[i] = new QLabel;
      labels[i]->setWordWrap(true);
      inside->addWidget(labels[i]);
    }
    sides->addWidget(box);
  }
  layout->addLayout(sides, 1);
  compatibility_ = new QLabel(QStringLiteral("Compatibilidad: "));
  compatibility_->setObjectName(QStringLiteral("compatibility"));
  layout->addWidget(compatibility_);
  auto* buttons = new QDialogButtonBox;
  auto* ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("cancelButton"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  connect(newList_, &QListWidget::itemSelectionChanged, this, &TFormReplaceBase::showSides);
  resize(560, 380);
}

std::string TFormReplaceBase::newClass() const { return chosen(newList_); }

// With no model or an empty entry, every label is cleared, but the "Entradas: " and "Salidas: "
// prefixes stay with nothing after them.
void TFormReplaceBase::showSide(QLabel* const labels[4], const std::string& listed) {
  const PClassClass c = model_ != nullptr && !listed.empty() ? model_->listedClass(listed) : nullptr;
  labels[0]->setText(c ? qs(c->getClassName()) : QString());
  labels[1]->setText(QStringLiteral("Entradas: ") + (c ? QString::number(c->getModuleClass()->getInputsCount()) : QString()));
  labels[2]->setText(QStringLiteral("Salidas: ") + (c ? QString::number(c->getModuleClass()->getOutputsCount()) : QString()));
  labels[3]->setText(c ? qs(c->getDescription()) : QString());
}

void TFormReplaceBase::showSides() {
  const std::string current = currentClass(), replacement = newClass();
  showSide(current_, current);
  showSide(new_, replacement);
  // The compatibility stays a bare "Compatibilidad: " until a model is loaded and both sides have
  // a choice.
  const std::string level =
      model_ != nullptr && !current.empty() && !replacement.empty() ? model_->testClassCompatibility(current, replacement) : "";
  compatibility_->setText(QStringLiteral("Compatibilidad: ") + qs(level));
}

QString TFormReplaceBase::sideText(bool current) const {
  QStringList lines;
  for (const QLabel* l : current ? current_ : new_) lines << l->text();
  return lines.join(QLatin1Char('\n'));
}

// Shows only the error message; the callers return right after it, so QDialog::accept is skipped
// and the dialog stays open.
void TFormReplaceBase::refuse(const std::string& key) {
  dialog_.showGDlg(getMSG("DLG_ERROR"), getMSG(key), DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

TFormReplaceClass::TFormReplaceClass(IMessageDialog& dialog, QWidget* parent)
    : TFormReplaceBase(dialog, kHelpReplaceClass, parent) {
  setObjectName(QStringLiteral("formReplaceClass"));
  // The list is created before build so that build can put it inside the current-class group box.
  currentList_ = new QListWidget;
  currentList_->setObjectName(QStringLiteral("currentClasses"));
  build(currentList_);
  connect(currentList_, &QListWidget::itemSelectionChanged, this, &TFormReplaceClass::showSides);
}

// Both lists are rebuilt from the model's candidates, and showSides then updates the labels to
// match the selection the new lists hold.
void TFormReplaceClass::load(TgpssModel& model) {
  model_ = &model;
  currentList_->clear();
  for (const std::string& c : model.replaceClassCurrentCandidates()) currentList_->addItem(qs(c));
  newList()->clear();
  for (const std::string& c : model.replaceClassNewCandidates()) newList()->addItem(qs(c));
  showSides();
}

// choice is read after exec returns, from the selections the lists still hold; a reject or a close
// gives nullopt.
std::optional<std::pair<std::string, std::string>> TFormReplaceClass::open(TgpssModel& model) {
  load(model);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return choice();
}

std::string TFormReplaceClass::currentClass() const { return chosen(currentList_); }

void TFormReplaceClass::accept() {
  // A non-empty message key from the model's check rejects the pair before anything else is
  // compared.
  if (const std::string key = TgpssModel::checkReplaceClass(currentClass(), newClass()); !key.empty())
    return refuse(key);
  // Both entries may name the same class under two listings.
  if (model_ != nullptr && model_->listedClass(currentClass()) == model_->listedClass(newClass()))
    return refuse("REPLACE_CLASS_FORM_SAME_SELECTED");
  QDialog::accept();
}

TFormReplaceInstanceClass::TFormReplaceInstanceClass(IMessageDialog& dialog, QWidget* parent)
    : TFormReplaceBase(dialog, kHelpReplaceInstanceClass, parent) {
  setObjectName(QStringLiteral("formReplaceInstanceClass"));
  // The current side shows no list here, only an empty widget, because the current class is the
  // module's own class.
  build(new QWidget);
}

void TFormReplaceInstanceClass::load(TgpssModel& model, int moduleID) {
  model_ = &model;
  // The module's class name becomes the current class for currentClass, and so for showSides and
  // the compatibility check.
  own_ = model.getLogicModel().FindModule(moduleID).getClassModuleName();
  newList()->clear();
  for (const std::string& c : model.replaceIntanceClassCandidates(moduleID)) newList()->addItem(qs(c));
  showSides();
}

std::optional<std::string> TFormReplaceInstanceClass::open(TgpssModel& model, int moduleID) {
  load(model, moduleID);
  if (exec() != QDialog::Accepted) return std::nullopt;
  return choice();
}

void TFormReplaceInstanceClass::accept() {
  // Only the presence of a new class is checked; the model's compatibility result does not block
  // acceptance.
  if (newClass().empty()) return refuse("REPLACE_CLASS_FORM_NONE_SELECTED");
  QDialog::accept();
}

}  // namespace kavrel
