/*
 * Shows the generated GPSS code of one model as a read-only list of lines, with a toolbar and a
 * context menu for saving, copying and font size. setModel binds the model; ModelChange reloads
 * the lines only for that model and only while the panel is visible, and showEvent catches up when
 * it appears. Double-clicking a line records it as clickedLine_ and asks the model to mark and
 * highlight from that row; MarckCodeLines then selects the lines given to it together with the
 * clicked one.
 */
#include "desktop/code_panel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontDialog>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/atomic_file.h"
#include "common/message_catalogue.h"
#include "desktop/logic/code_panel_rules.h"
#include "desktop/logic/main_commands.h"
#include "desktop/qt_text.h"

namespace kavrel {

TGenCode::TGenCode(IMessageDialog& dialog, IFileDialogs& files, QWidget* parent)
    : QWidget(parent), dialog_(dialog), files_(files), list_(new QListWidget(this)), bar_(new QToolBar(this)) {
  setObjectName(QStringLiteral("codePanel"));
  list_->setObjectName(QStringLiteral("codeLines"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  list_->setUniformItemSizes(true);
  bar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // Every command is in the list's context menu with its caption; the bar
  // keeps the frequent ones, so that it fits a narrow panel.
  list_->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Creates an action owned by the panel, puts it in the list's context menu, and also on the bar
  // when onBar is true.
  auto add = [this](const char* name, const QString& caption, const QString& hint, bool onBar, auto slot) {
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    a->setStatusTip(hint);
    // Actions with no hint use their caption as tooltip.
    a->setToolTip(hint.isEmpty() ? caption : hint);
    connect(a, &QAction::triggered, this, slot);
    list_->addAction(a);
    if (onBar) bar_->addAction(a);
    return a;
  };
  add("acSaveGps", QStringLiteral("&Guardar GPSS"), QStringLiteral("Guardar Codigo como GPSS"), true,
      [this] { saveCode(true); });
  add("acSaveGpsPlain", QStringLiteral("Guardar sin números"),
      QStringLiteral("Guardar el código sin números de línea, para volver a compilarlo"), false,
      [this] { saveCode(false); });
  add("acCopyLines", QStringLiteral("Copiar Selección"), QString(), true, [this] { copySelection(); });
  add("acSelectAllLines", QStringLiteral("Seleccionar Todo"), QString(), false, [this] { list_->selectAll(); });
  add("acFont", QStringLiteral("Cambiar Fuente"), QString(), false, [this] {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, list_->font(), this);
    if (ok) list_->setFont(f);
  });
  QAction* larger = add("acFontLarger", QStringLiteral("Ampliar tamaño fuente"), QString(), true,
                        [this] { largerFont(); });
  QAction* smaller = add("acFontSmaller", QStringLiteral("Disminuir tamaño fuente"), QString(), true,
                         [this] { smallerFont(); });
  // The bar shows icon text only, so these two get short labels there while the menu keeps the
  // full captions.
  larger->setIconText(QStringLiteral("A+"));
  smaller->setIconText(QStringLiteral("A−"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  layout->addWidget(list_, 1);
  connect(list_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { lineDoubleClicked(list_->row(item)); });
}

void TGenCode::ModelChange(TgpssModel* model) {
  // Changes of other models, and changes while hidden, are skipped; showEvent reloads the lines
  // when the panel appears.
  if (model == nullptr || model != model_ || !isVisible()) return;
  const std::vector<std::string> lines = model->getCodeLines();
  // Repainting is held off while the list is refilled line by line.
  list_->setUpdatesEnabled(false);
  list_->clear();
  for (const std::string& l : lines) list_->addItem(qs(l));
  list_->setUpdatesEnabled(true);
}

void TGenCode::MarckCodeLines(const std::vector<int>& lines, int last) {
  list_->clearSelection();
  // The double-clicked line stays selected along with the lines passed in; out-of-range rows are
  // skipped.
  if (clickedLine_ >= 0 && clickedLine_ < list_->count()) list_->item(clickedLine_)->setSelected(true);
  for (int l : lines)
    if (l >= 0 && l < list_->count()) list_->item(l)->setSelected(true);
  // Scrolls only when last is a valid row.
  if (last >= 0 && last < list_->count()) list_->scrollToItem(list_->item(last));
}

void TGenCode::setModel(TgpssModel* model) {
  model_ = model;
  // A clicked row belongs to the previous model's code, so it is forgotten.
  clickedLine_ = -1;
  if (model_ == nullptr) list_->clear();
  else ModelChange(model_);
}

void TGenCode::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (model_ != nullptr) ModelChange(model_);
}

void TGenCode::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    emit helpRequested(kHelpCodePanel);
    return;
  }
  QWidget::keyPressEvent(e);
}

int TGenCode::fontSize() const { return list_->font().pointSize(); }

void TGenCode::setFontSize(int size) {
  QFont f = list_->font();
  f.setPointSize(size);
  list_->setFont(f);
}

void TGenCode::largerFont() { setFontSize(LargerCodeFont(fontSize())); }
void TGenCode::smallerFont() { setFontSize(SmallerCodeFont(fontSize())); }

bool TGenCode::saveCode(bool numbered) {
  if (model_ == nullptr) return false;
  // The suggested file name is the model name with ".gps".
  const auto path = files_.saveFile(TFileKind::Gps, model_->getGPSSModelName() + ".gps");
  if (!path) return false;
  std::string why;
  const std::string target = WithSuffix(*path, TFileKind::Gps);
  // numbered chooses between text with line numbers and plain text that can be compiled again; the
  // suffix is applied before writing.
  if (!EscribirArchivoAtomico(target, CodePanelText(model_->getCodeLines(), numbered), why)) {
    dialog_.showGDlg(getMSG("DLG_ERROR"), "No se pudo guardar \"" + target + "\": " + why, DialogKind::Error,
                     buttonBit(DialogButton::OK), DialogButton::OK);
    return false;
  }
  return true;
}

void TGenCode::copySelection() {
  QStringList lines;
  // Lines are copied in list order, whatever order they were selected in.
  for (int i = 0; i < list_->count(); ++i)
    if (list_->item(i)->isSelected()) lines << list_->item(i)->text();
  QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void TGenCode::clearSelection() {
  clickedLine_ = -1;
  list_->clearSelection();
}

void TGenCode::lineDoubleClicked(int row) {
  if (model_ == nullptr || row < 0) return;
  // Only one line counts as clicked, so the previous one is deselected first; the model then gets
  // resetMarks, marckWhoWrite(row) and highlightModel in that order.
  if (clickedLine_ >= 0 && clickedLine_ < list_->count()) list_->item(clickedLine_)->setSelected(false);
  clickedLine_ = row;
  list_->item(row)->setSelected(true);
  model_->resetMarks();
  model_->marckWhoWrite(row);
  model_->highlightModel();
}

}  // namespace kavrel
