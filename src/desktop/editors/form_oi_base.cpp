/*
 * Builds the dialog body that every property editor shares: header labels, the value box, an empty
 * body layout that subclasses fill, and the three buttons. A TPropertyEditorSession holds the
 * property being edited. load() copies the session's fields into the widgets and then calls the
 * subclass hook loaded(). accept() passes the accepted text to the session, which either refuses
 * it (an error is shown and the dialog stays open) or takes it, possibly with notices. Dialogs for
 * parts of a value open through chainOpener_; by default it builds the dialog of the requested
 * kind with makeFormOI and runs it modally.
 */
#include "desktop/editors/form_oi_base.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/message_catalogue.h"
#include "common/message_dialog.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// Object names let tests and lookups find each label without keeping pointers.
QLabel* Named(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

TFormOIBase::TFormOIBase(TPropertyEditorKind kind, IMessageDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog), session_(TPropertyEditorSession::chained(nullptr, kind, "", "")) {
  setObjectName(QStringLiteral("formOI"));
  setWindowTitle(qs(propertyEditorTitle(kind)));
  auto* layout = new QVBoxLayout(this);

  auto* header = new QFormLayout;
  class_ = Named("className", this);
  type_ = Named("typeName", this);
  header->addRow(QStringLiteral("Clase:"), class_);
  header->addRow(QStringLiteral("Tipo:"), type_);
  layout->addLayout(header);
  name_ = Named("propertyName", this);
  QFont bold = name_->font();
  bold.setBold(true);
  name_->setFont(bold);
  hint_ = Named("propertyHint", this);
  hint_->setWordWrap(true);
  layout->addWidget(name_);
  layout->addWidget(hint_);

  auto* valueRow = new QHBoxLayout;
  auto* valueLabel = new QLabel(QStringLiteral("&Valor:"), this);
  value_ = new QLineEdit(this);
  value_->setObjectName(QStringLiteral("valueBox"));
  valueLabel->setBuddy(value_);
  valueRow->addWidget(valueLabel);
  valueRow->addWidget(value_, 1);
  layout->addLayout(valueRow);

  body_ = new QVBoxLayout;
  layout->addLayout(body_, 1);

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  property_ = buttons->addButton(QStringLiteral("&Propiedad"), QDialogButtonBox::ActionRole);
  property_->setObjectName(QStringLiteral("propertyButton"));
  // Not auto-default, so the button never becomes the default when it gets the focus, and Enter
  // keeps triggering "&Aceptar".
  property_->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::accepted, this, &TFormOIBase::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFormOIBase::reject);
  connect(property_, &QPushButton::clicked, this, &TFormOIBase::propertyAsked);
  layout->addWidget(buttons);

  // The default opener parents the chained dialog to this one and gives it a session on this
  // session's model. It runs the dialog modally and answers its answer() only when it was
  // accepted, or an empty optional on cancel. It captures this, so it lives only as long as this
  // dialog.
  chainOpener_ = [this](TPropertyEditorKind k, const std::string& value, const std::string& entityClass) {
    std::unique_ptr<TFormOIBase> chained = makeFormOI(k, dialog_, this);
    chained->load(TPropertyEditorSession::chained(session_.model(), k, value, entityClass));
    if (chained->exec() != QDialog::Accepted) return std::optional<std::string>();
    return std::optional<std::string>(chained->answer());
  };
}

bool TFormOIBase::open(TgpssModel& model, int moduleID, const std::string& key) {
  // The session is bound to the module's property key, so accepting writes through it.
  load(TPropertyEditorSession::forModule(model, moduleID, key));
  return exec() == QDialog::Accepted;
}

std::optional<std::string> TFormOIBase::openChained(TPropertyEditorKind kind, const std::string& value,
                                                    const std::string& entityClass) {
  return chainOpener_(kind, value, entityClass);
}

void TFormOIBase::load(TPropertyEditorSession session) {
  session_ = std::move(session);
  class_->setText(qs(session_.entityClass()));
  type_->setText(qs(session_.propType()));
  name_->setText(qs(session_.name()));
  hint_->setText(qs(session_.hint()));
  // An empty name or hint hides its label instead of leaving a blank line.
  name_->setVisible(!session_.name().empty());
  hint_->setVisible(!session_.hint().empty());
  value_->setText(qs(session_.value()));
  // Called last, so a subclass's controls are filled from the value already in the box.
  loaded();
}

QString TFormOIBase::value() const { return value_->text(); }

void TFormOIBase::setValue(const std::string& value) { value_->setText(qs(value)); }

std::string TFormOIBase::acceptedText() const { return ss(value_->text()); }

void TFormOIBase::accept() {
  // The session checks and writes acceptedText(); returning without QDialog::accept leaves the
  // dialog open for another try.
  const TEditResult r = session_.accept(acceptedText());
  if (!r.ok()) {
    dialog_.showGDlg(getMSG(errorTitleKey(r.code)), r.message, DialogKind::Error, buttonBit(DialogButton::OK),
                     DialogButton::OK);
    return;
  }
  // Accepted with something to know (a unique value taken, replaced by a free one).
  for (const std::string& notice : r.notices)
    dialog_.showGDlg(getMSG("DLG_INFORMATION"), notice, DialogKind::Information, buttonBit(DialogButton::OK),
                     DialogButton::OK);
  // Only here does exec() return Accepted, after every notice has been acknowledged.
  QDialog::accept();
}

bool TFormOIBase::confirm(const std::string& question, const char* captionKey) {
  // No is the default button, so Enter alone answers No.
  return dialog_.showGDlg(getMSG(captionKey), question, DialogKind::Warning, DialogButton::Yes | DialogButton::No,
                          DialogButton::No) == dialogResult(DialogButton::Yes);
}

void TFormOIBase::propertyAsked() {
  // Dialogs that hold a grid ask first, because the property reference replaces the whole value
  // and the grid's cells with it; a No changes nothing.
  if (holdsGrid() && !confirm(propertyOverGridWarning(), "DLG_WARNING")) return;
  const std::optional<std::string> definition = openChained(TPropertyEditorKind::Property, "", "");
  if (!definition) return;  // cancelled: the value stays as it was
  // The reference replaces the whole value; loaded() then rebuilds the subclass's controls (a
  // grid, lists) from it.
  setValue(propertyReferenceValue(*definition));
  loaded();
}

}  // namespace kavrel
