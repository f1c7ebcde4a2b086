/*
 * Shows a modal window over a TClassImportChoice: the left list holds the class names the choice
 * reports as available, the right one those it has picked, each with its class picture. Every
 * button, double click and rename goes to the choice first, and refill() then rebuilds both lists
 * from it, so the lists hold no state of their own. A non-empty refusal text from the choice is
 * shown afterwards as an error message. choose() binds the choice, runs the window and unbinds it;
 * with no choice bound, every handler returns at once.
 */
#include "desktop/class_import_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/message_catalogue.h"
#include "desktop/class_list.h"
#include "desktop/logic/main_commands.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// Side in pixels of the class pictures in both lists.
constexpr int kPictureSide = 20;

// The buttons between the lists: object name, caption, tooltip.
struct TMoveButton {
  const char* name;
  const char* caption;
  const char* hint;
};
// Buttons appear top to bottom in this order; the constructor finds them again by these object
// names, so each name must match a button("...") call below.
constexpr TMoveButton kMoveButtons[] = {
    {"pick", ">", "Importar la clase elegida"},
    {"pickAll", ">>", "Importar todas las clases"},
    {"unpick", "<", "No importar la clase elegida"},
    {"unpickAll", "<<", "No importar ninguna clase"},
};

}  // namespace

std::optional<std::string> TQtTextPrompt::askText(const std::string& title, const std::string& prompt,
                                                  const std::string& initial) {
  bool ok = false;
  // ok stays false when the box is cancelled, which keeps a cancel apart from an empty answer.
  const QString text = QInputDialog::getText(parent_, qs(title), qs(prompt), QLineEdit::Normal, qs(initial), &ok);
  if (!ok) return std::nullopt;
  return ss(text);
}

TClassImportDialog::TClassImportDialog(IMessageDialog& dialog, ITextPrompt& prompt, QWidget* parent)
    : QDialog(parent), dialog_(dialog), prompt_(prompt), fileList_(new QListWidget), pickedList_(new QListWidget) {
  setWindowTitle(QStringLiteral("Importación de clases"));
  fileList_->setObjectName(QStringLiteral("fileClasses"));
  pickedList_->setObjectName(QStringLiteral("pickedClasses"));
  for (QListWidget* list : {fileList_, pickedList_}) {
    list->setIconSize(QSize(kPictureSide, kPictureSide));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("Clases del archivo:")), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Clases a importar:")), 0, 2);
  grid->addWidget(fileList_, 1, 0);
  grid->addWidget(pickedList_, 1, 2);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (const TMoveButton& b : kMoveButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption));
    button->setObjectName(QString::fromLatin1(b.name));
    button->setToolTip(QString::fromUtf8(b.hint));
    // Without auto-default, a focused arrow button does not become the default button, so Enter
    // does not move classes.
    button->setAutoDefault(false);
    moves->addWidget(button);
  }
  moves->addStretch();
  grid->addLayout(moves, 1, 1);
  auto* rename = new QPushButton(QStringLiteral("Renombrar..."));
  rename->setObjectName(QStringLiteral("rename"));
  rename->setToolTip(QStringLiteral("Importa la clase elegida con otro nombre"));
  rename->setAutoDefault(false);
  grid->addWidget(rename, 2, 2, Qt::AlignRight);
  auto* buttons = new QDialogButtonBox;
  auto* accept = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  accept->setObjectName(QStringLiteral("accept"));
  buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancel"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);

  // findChild only finds these buttons once they belong to the dialog, which happens when the grid
  // joins the layout installed on this; so these connections must come after that step.
  connect(button("pick"), &QPushButton::clicked, this, &TClassImportDialog::pickSelected);
  connect(button("pickAll"), &QPushButton::clicked, this, &TClassImportDialog::pickAll);
  connect(button("unpick"), &QPushButton::clicked, this, &TClassImportDialog::unpickSelected);
  connect(button("unpickAll"), &QPushButton::clicked, this, &TClassImportDialog::unpickAll);
  connect(rename, &QPushButton::clicked, this, &TClassImportDialog::renameSelected);
  // A double click has already made the clicked item current, so pickSelected and unpickSelected
  // act on that item.
  connect(fileList_, &QListWidget::itemDoubleClicked, this, &TClassImportDialog::pickSelected);
  connect(pickedList_, &QListWidget::itemDoubleClicked, this, &TClassImportDialog::unpickSelected);
  resize(520, 360);
}

QPushButton* TClassImportDialog::button(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

bool TClassImportDialog::choose(TClassImportChoice& choice) {
  load(choice);
  // exec() blocks until Aceptar or Cancelar; clearing choice_ afterwards means no handler touches
  // the choice once choose() has returned.
  const bool accepted = exec() == QDialog::Accepted;
  choice_ = nullptr;
  return accepted;
}

void TClassImportDialog::load(TClassImportChoice& choice) {
  choice_ = &choice;
  refill();
}

void TClassImportDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(kHelpClassesImport);
    return;
  }
  QDialog::keyPressEvent(e);
}

void TClassImportDialog::refill() {
  // Rows are saved before clearing and restored clamped to the new size: row 3 with two items left
  // becomes row 1, and -1 stays -1 (nothing current).
  const int fileRow = fileList_->currentRow(), pickedRow = pickedList_->currentRow();
  fileList_->clear();
  pickedList_->clear();
  if (choice_ == nullptr) return;
  // Looks the class up by name among the file's classes; a name not found gets an empty icon.
  auto pictureOf = [&](const std::string& className) {
    for (const PClassClass& c : choice_->fileClasses())
      if (c->getClassName() == className) return QIcon(ClassPicture(*c, kPictureSide));
    return QIcon();
  };
  for (const std::string& name : choice_->available()) fileList_->addItem(new QListWidgetItem(pictureOf(name), qs(name)));
  for (const auto& p : choice_->picked()) {
    // A renamed class shows the name it will have and, after it, its own.
    const QString text = p.name == p.className ? qs(p.name) : qs(p.name) + QStringLiteral("  (") + qs(p.className) + QLatin1Char(')');
    pickedList_->addItem(new QListWidgetItem(pictureOf(p.className), text));
  }
  fileList_->setCurrentRow(std::min(fileRow, fileList_->count() - 1));
  pickedList_->setCurrentRow(std::min(pickedRow, pickedList_->count() - 1));
  // Aceptar is enabled only while at least one class is picked.
  button("accept")->setEnabled(pickedList_->count() > 0);
}

void TClassImportDialog::refuse(const std::string& text) {
  dialog_.showGDlg(getMSG("DLG_ERROR_ON_VALIDATE"), text, DialogKind::Error, buttonBit(DialogButton::OK),
                   DialogButton::OK);
}

void TClassImportDialog::pickSelected() {
  const QListWidgetItem* item = fileList_->currentItem();
  if (choice_ == nullptr || item == nullptr) return;
  // The item's text is the class name itself, as added from available().
  const std::string refusal = choice_->pick(ss(item->text()));
  // Lists are rebuilt before the message box, so the box appears over the state the choice kept.
  refill();
  if (!refusal.empty()) refuse(refusal);
}

void TClassImportDialog::pickAll() {
  if (choice_ == nullptr) return;
  const std::vector<std::string> refusals = choice_->pickAll();
  refill();
  std::string text;
  // Refusals are joined with CRLF into one message: two refusals "a" and "b" give "a\r\nb".
  for (const std::string& r : refusals) text += (text.empty() ? "" : "\r\n") + r;
  if (!text.empty()) refuse(text);
}

void TClassImportDialog::unpickSelected() {
  if (choice_ == nullptr || pickedList_->currentRow() < 0) return;
  // Picked rows are added in the order of picked(), so the row number is also the index into the
  // choice.
  choice_->unpick(static_cast<size_t>(pickedList_->currentRow()));
  refill();
}

void TClassImportDialog::unpickAll() {
  if (choice_ == nullptr) return;
  choice_->unpickAll();
  refill();
}

void TClassImportDialog::renameSelected() {
  const int row = pickedList_->currentRow();
  if (choice_ == nullptr || row < 0) return;
  const auto index = static_cast<size_t>(row);
  const auto tryName = [&](const std::string& answer) { return choice_->rename(index, answer); };
  // AskClassName starts from the current name; each answer goes to choice_->rename, and each
  // refusal to refuse(). When it returns false, the lists are left as they are.
  if (!AskClassName(prompt_, choice_->picked()[index].name, tryName, [this](const std::string& r) { refuse(r); }))
    return;
  refill();
}

}  // namespace kavrel
