/*
 * Runs a modal wizard that builds a multi-output transfer class from a name, an output count (2 to
 * 50) and an optional icon. load seeds the name box with a free variant of kBaseName and clears
 * any earlier result. solveClassname replaces a taken name both when the name box loses focus and
 * at the start of accept. accept then calls createBaseClass with the model environment, the name,
 * the output count and iconHex_, and stores the class in built_, which open returns. loadIcon and
 * clearIcon keep iconHex_ and the 40x40 preview in step.
 */
#include "desktop/editors/form_wizard_multitransfer.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/error.h"
#include "common/message_catalogue.h"
#include "common/message_dialog.h"
#include "common/text_utils.h"
#include "desktop/editors/picture_hex.h"
#include "desktop/logic/file_dialogs.h"
#include "desktop/logic/main_commands.h"
#include "desktop/qt_text.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/classes/multitransfer_class.h"

namespace kavrel {

namespace {

// Explanation paragraphs, each shown as its own word-wrapped label in this order above the form.
constexpr const char* kTexts[] = {
    "Con este ayudante puede Crear una clase de módulo que realice un transfer combinado con funciones para que "
    "tenga varias salidas.",
    "Luego debe definir la probabilidad que tendrá cada transacción para bifurcar por una de las salidas.",
    "Puede elegir una imagen con la que se visualizará la clase en la lista de clases del modelo.",
    "Debe definir un  nombre, el cual servirá para identificar a la clase y además como prefijo de las funciones "
    "internas que serán creadas.",
    "Debe definir la cantidad de salidas que tendrá la clase."};
constexpr const char* kBaseName = "Multifurcacion";

// The label starts without a parent; adding it to the layout gives it one, and the layout then
// owns it.
QLabel* Wrapped(const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text));
  label->setWordWrap(true);
  return label;
}

}  // namespace

TFormWizardMultitransfer::TFormWizardMultitransfer(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent)
    : QDialog(parent), dialog_(dialog), files_(files) {
  setObjectName(QStringLiteral("formWizardMultitransfer"));
  setWindowTitle(QStringLiteral("Ayudante para la creación de transferencias múltiples"));
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Trasferencias Múltiples"));
  QFont big = heading->font();
  big.setBold(true);
  // A 10-point default font becomes 14 points, in bold.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  heading->setFont(big);
  layout->addWidget(heading);
  for (const char* t : kTexts) layout->addWidget(Wrapped(t));

  auto* form = new QFormLayout;
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("nameBox"));
  // This filter is what lets eventFilter see the name box lose focus and check the name right
  // away.
  name_->installEventFilter(this);
  auto* nameLabel = new QLabel(QStringLiteral("&Nombre:"));
  nameLabel->setBuddy(name_);
  form->addRow(nameLabel, name_);
  outputs_ = new QSpinBox;
  outputs_->setObjectName(QStringLiteral("outputsBox"));
  // The spin box itself enforces 2 to 50 outputs, so accept never sees a value outside that range.
  outputs_->setRange(2, 50);
  outputs_->setValue(3);
  auto* outputsLabel = new QLabel(QStringLiteral("Cantidad &salidas:"));
  outputsLabel->setBuddy(outputs_);
  form->addRow(outputsLabel, outputs_);
  auto* iconRow = new QHBoxLayout;
  icon_ = new QLabel;
  icon_->setObjectName(QStringLiteral("iconPreview"));
  // Same 40x40 size that jpegFileAsIconHex scales to, so the preview shows the icon at its stored
  // size.
  icon_->setFixedSize(40, 40);
  icon_->setFrameShape(QFrame::StyledPanel);
  iconRow->addWidget(icon_);
  auto* load = new QPushButton(QStringLiteral("Cargar una nueva imagen"));
  load->setObjectName(QStringLiteral("loadIcon"));
  // Without auto-default, pressing Enter while these buttons have focus triggers OK instead of
  // opening the file dialog again.
  load->setAutoDefault(false);
  auto* clear = new QPushButton(QStringLiteral("Eliminar imagen actual"));
  clear->setObjectName(QStringLiteral("clearIcon"));
  clear->setAutoDefault(false);
  connect(load, &QPushButton::clicked, this, &TFormWizardMultitransfer::loadIcon);
  connect(clear, &QPushButton::clicked, this, &TFormWizardMultitransfer::clearIcon);
  iconRow->addWidget(load);
  iconRow->addWidget(clear);
  iconRow->addStretch();
  form->addRow(QStringLiteral("Imagen:"), iconRow);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox;
  auto* ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole)
      ->setObjectName(QStringLiteral("cancelButton"));
  // The buttons go through the overridden accept, so the class is built and checked before the
  // dialog closes.
  connect(buttons, &QDialogButtonBox::accepted, this, &TFormWizardMultitransfer::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TFormWizardMultitransfer::reject);
  layout->addWidget(buttons);
  setMinimumWidth(460);
}

void TFormWizardMultitransfer::load(TgpssModel& model) {
  model_ = &model;
  // Resetting built_ keeps a class from an earlier accepted run from being returned after this run
  // is cancelled.
  built_.reset();
  name_->setText(qs(model.uniqueClassName(kBaseName)));
}

PClassClass TFormWizardMultitransfer::open(TgpssModel& model) {
  load(model);
  // nullptr means the wizard was cancelled; an accepted run always holds the class that accept
  // built.
  if (exec() != QDialog::Accepted) return nullptr;
  return built_;
}

void TFormWizardMultitransfer::solveClassname() {
  // Without a loaded model there is nothing to check against, so the typed name stays as it is.
  if (model_ == nullptr) return;
  const std::string typed = ss(name_->text());
  const std::string free = model_->uniqueClassName(typed);
  // An unused name comes back unchanged from uniqueClassName, so it is kept without any message.
  if (free == typed) return;
  name_->setText(qs(free));
  dialog_.showGDlg("", "El nombre elegido ya existe en el sistema, fue reemplazado por:  " + free,
                   DialogKind::Information, buttonBit(DialogButton::OK), DialogButton::OK);
}

void TFormWizardMultitransfer::accept() {
  // Runs first so the class is built under the name the box finally shows, even if focus never
  // left the box.
  solveClassname();
  try {
    built_ = createBaseClass(model_->getLogicModel().env(), ss(name_->text()), outputs_->value(), iconHex_);
  } catch (const Error&) {
    // On failure the dialog stays open with nothing built, so the user can change the name or the
    // count and try again.
    built_.reset();
    dialog_.showGDlg("", "No se puedo crear la clase", DialogKind::Information, buttonBit(DialogButton::OK),
                     DialogButton::OK);
    return;
  }
  QDialog::accept();
}

void TFormWizardMultitransfer::loadIcon() {
  const auto chosen = files_.openFile(TFileKind::Jpeg);
  // A cancelled file dialog returns nothing, and the current icon is left as it was.
  if (!chosen) return;
  auto error = [this](const char* key) {
    dialog_.showGDlg(getMSG("DLG_ERROR"), getMSG(key), DialogKind::Error, buttonBit(DialogButton::OK),
                     DialogButton::OK);
  };
  const QString path = qs(trim(*chosen));
  if (!QFileInfo(path).isFile()) return error("JPEG_FILE_NOT_EXISTS");
  // A failed conversion also overwrites the previous hex with an empty string, so after an error
  // the class is built without an icon.
  iconHex_ = jpegFileAsIconHex(path);
  if (iconHex_.empty()) {
    icon_->clear();
    return error("JPEG_FILE_WRONG");
  }
  QPixmap pixmap;
  // iconHex_ holds BMP bytes written as hex, so the preview converts them back to bytes and
  // decodes them as BMP.
  pixmap.loadFromData(QByteArray::fromHex(QByteArray::fromStdString(iconHex_)), "BMP");
  icon_->setPixmap(pixmap);
}

void TFormWizardMultitransfer::clearIcon() {
  icon_->clear();
  // Both the preview and the hex are cleared, so the next accept builds the class without an icon.
  iconHex_.clear();
}

bool TFormWizardMultitransfer::eventFilter(QObject* watched, QEvent* e) {
  if (watched == name_ && e->type() == QEvent::FocusOut) solveClassname();
  // Focus-out is only watched here, never consumed; the event still goes on through the default
  // handling.
  return QDialog::eventFilter(watched, e);
}

void TFormWizardMultitransfer::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(kHelpWizard);
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace kavrel
