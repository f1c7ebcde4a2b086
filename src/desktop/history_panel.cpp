/*
 * The undo history dock listens to its model's command processor and refills its rows on each
 * history change. A click or activation calls undoRedoTo on the model, refills from the history it
 * left and hands the result to the handler set by setResultHandler.
 */
#include "desktop/history_panel.h"

#include <QListWidget>

#include "desktop/qt_text.h"

namespace kavrel {

namespace {

const QString kStartRow = QStringLiteral("(estado inicial)");

}  // namespace

THistoryPanel::THistoryPanel(QWidget* parent) : QDockWidget(QStringLiteral("Historial"), parent), list_(new QListWidget) {
  setObjectName(QStringLiteral("historyDock"));
  list_->setObjectName(QStringLiteral("historyList"));
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  setWidget(list_);
  // The rows are updated in place, so a click may undo while its own signal runs.
  connect(list_, &QListWidget::clicked, this, [this](const QModelIndex& index) { goTo(index.row()); });
  connect(list_, &QListWidget::activated, this, [this](const QModelIndex& index) { goTo(index.row()); });
  refill({});
}

// Unregisters from the processor before the dock goes.
THistoryPanel::~THistoryPanel() { setModel(nullptr); }

// The old processor's listener is removed before the new one is added, so at most one processor
// calls refill.
void THistoryPanel::setModel(TgpssModel* model) {
  if (model_ != nullptr) model_->getCommandProcessor().removeListener(this);
  model_ = model;
  if (model_ != nullptr) {
    model_->getCommandProcessor().addListener(this);
    refill(model_->getCommandProcessor().history());
  } else {
    refill({});
  }
}

void THistoryPanel::refill(const TCommandProcessor::THistory& history) {
  // One row per edit plus the start row: three edits give four rows.
  const int rows = static_cast<int>(history.descriptions.size()) + 1;
  while (list_->count() > rows) delete list_->takeItem(list_->count() - 1);
  while (list_->count() < rows) list_->addItem(QString());
  const QColor redoable = palette().color(QPalette::Disabled, QPalette::Text);
  for (int i = 0; i < rows; ++i) {
    QListWidgetItem* item = list_->item(i);
    item->setText(i == 0 ? kStartRow : qs(history.descriptions[static_cast<size_t>(i - 1)]));
    // Row i is done when i is not past the position: at position 2 of 3 edits, rows 0 to 2 are
    // plain and row 3 is italic and greyed.
    const bool done = i <= history.position;
    QFont f = list_->font();
    f.setItalic(!done);
    item->setFont(f);
    item->setForeground(done ? palette().color(QPalette::Text) : redoable);
  }
  // The position is the row of the present state, row 0 before any edit.
  list_->setCurrentRow(history.position);
  if (QListWidgetItem* current = list_->currentItem()) list_->scrollToItem(current);
}

void THistoryPanel::goTo(int row) {
  // Without a model, or for a negative row, nothing is undone and no result is reported.
  if (model_ == nullptr || row < 0) return;
  const TEditResult r = model_->undoRedoTo(row);
  // A failure leaves the stacks where it stopped: the rows show that.
  refill(model_->getCommandProcessor().history());
  if (onResult_) onResult_(r);
}

}  // namespace kavrel
