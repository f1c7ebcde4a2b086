/*
 * Shows a two-column key/value grid of inspector rows and turns edits into valueEntered signals. A
 * private delegate builds an editor that matches each row: an editable combo for list rows, a
 * read-only line with a button for dialog rows, and a line editor otherwise. It tags the editor
 * with its row number and catches the commit keys itself, closing the editor and passing the value
 * to commitRow instead of writing it into the model. commitRow moves to the next value cell, which
 * opens its editor, and only then emits. setRows rebuilds all items under filling_, and commitRow
 * ignores any commit that arrives during that rebuild.
 */
#include "desktop/object_inspector.h"

#include <QApplication>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

#include "common/message_catalogue.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// Keys that commit the value being edited.
bool IsCommitKey(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return true;
    // Ctrl+K commits, while a plain K is typed as usual.
    case Qt::Key_K: return (e.modifiers() & Qt::ControlModifier) != 0;
    default: return false;
  }
}

class TInspectorDelegate : public QStyledItemDelegate {
 public:
  explicit TInspectorDelegate(TObjectInspector& grid) : QStyledItemDelegate(&grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    // Only the value column gets an editor. A row index past rows_ or a read-only row gets none,
    // so that cell cannot be edited.
    if (index.column() != 1 || index.row() >= static_cast<int>(grid_.rows().size())) return nullptr;
    const TInspectorRow& row = grid_.rows()[static_cast<size_t>(index.row())];
    if (row.readOnly) return nullptr;
    QWidget* editor = nullptr;
    QWidget* typing = nullptr;  // the part that takes the keys
    if (row.editor == TInspectorEditor::List) {
      auto* combo = new QComboBox(parent);
      // The combo is editable, so values outside the listed choices can still be typed.
      combo->setEditable(true);
      for (const std::string& c : row.choices) combo->addItem(qs(c));
      editor = typing = combo;
    } else if (row.isDialog()) {
      auto* box = new QWidget(parent);
      auto* layout = new QHBoxLayout(box);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      auto* text = new QLineEdit(box);
      // The value of a dialog row comes from the form that formOpen asks for, never from typing
      // here.
      text->setReadOnly(true);
      auto* button = new QToolButton(box);
      button->setObjectName(QStringLiteral("formButton"));
      button->setText(QStringLiteral("…"));
      layout->addWidget(text, 1);
      layout->addWidget(button);
      const QString key = qs(row.key);
      TObjectInspector* grid = &grid_;
      // The key is captured by value, so the click reports the row's key even after rows_ has been
      // replaced.
      QObject::connect(button, &QToolButton::clicked, grid, [grid, key] { emit grid->formOpen(key); });
      // With the line editor as focus proxy, giving focus to the box puts the keys in the line
      // editor.
      box->setFocusProxy(text);
      editor = box;
      typing = text;
    } else {
      auto* text = new QLineEdit(parent);
      if (row.maxLength > 0) text->setMaxLength(row.maxLength);
      editor = typing = text;
    }
    // The "row" property lets eventFilter find the row from any widget by climbing through its
    // parents.
    editor->setProperty("row", index.row());
    if (typing != editor) {
      typing->setProperty("inner", true);
      // The view installs the delegate's filter only on the editor it returns, so the inner line
      // editor needs its own. The const_cast is needed because createEditor is const.
      typing->installEventFilter(const_cast<TInspectorDelegate*>(this));
    }
    typing->setProperty("row", index.row());
    // The grid keeps the editor in a QPointer, so focusCurrentRow can give the keys back to it.
    grid_.editorOpened(editor);
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString value = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setCurrentText(value);
    } else if (auto* text = qobject_cast<QLineEdit*>(editor)) {
      text->setText(value);
    } else if (auto* inner = editor->findChild<QLineEdit*>()) {
      inner->setText(value);
    }
  }

  // The grid itself writes the value when it commits.
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // The typing part inside a dialog row's editor: only its commit keys
    // are ours; the view knows the editor around it, not this part.
    const bool inner = object->property("inner").toBool();
    // ShortcutOverride is accepted first, so neither the line editor nor a window shortcut
    // consumes the key before its KeyPress arrives.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (IsCommitKey(*key)) {
        // Claim the key before a line editor's own binding takes it.
        if (event->type() == QEvent::ShortcutOverride) {
          event->accept();
          return true;
        }
        auto* widget = qobject_cast<QWidget*>(object);
        QWidget* editor = widget;
        while (editor != nullptr && !editor->property("row").isValid()) editor = editor->parentWidget();
        if (editor == nullptr) return false;
        const int row = editor->property("row").toInt();
        QString value;
        if (auto* combo = qobject_cast<QComboBox*>(widget)) value = combo->currentText();
        else if (auto* text = qobject_cast<QLineEdit*>(widget)) value = text->text();
        const bool dialogRow = grid_.rows()[static_cast<size_t>(row)].isDialog();
        // When the tagged widget is a dialog row's inner line editor, the box around it is the
        // editor the view knows, so that is the one closed.
        QWidget* outer = editor->parentWidget() != nullptr && editor->parentWidget()->property("row").isValid()
                             ? editor->parentWidget()
                             : editor;
        // The editor is closed before commitRow moves the current cell, so the editor of the next
        // row can open cleanly.
        emit const_cast<TInspectorDelegate*>(this)->closeEditor(outer, QAbstractItemDelegate::NoHint);
        if (!dialogRow) grid_.commitRow(row, value);
        else grid_.commitRow(row, grid_.item(row, 1)->text());
        return true;
      }
    }
    // Other keys on the inner part pass straight to the line editor; the base filter would treat
    // that part as if it were the view's editor.
    return inner ? false : QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  TObjectInspector& grid_;
};

}  // namespace

TObjectInspector::TObjectInspector(QWidget* parent) : QTableWidget(0, 2, parent) {
  setObjectName(QStringLiteral("oInspector"));
  setHorizontalHeaderLabels({qs(getMSG("OI_KEY")), qs(getMSG("OI_VALUE"))});
  horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  verticalHeader()->hide();
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setTabKeyNavigation(true);
  setMouseTracking(true);
  // With every edit trigger on, making a value cell current opens its editor; commitRow depends on
  // this.
  setEditTriggers(QAbstractItemView::AllEditTriggers);
  setItemDelegate(new TInspectorDelegate(*this));
  // The grid stays disabled until setRows gives it rows.
  setEnabled(false);
}

void TObjectInspector::setRows(std::vector<TInspectorRow> rows) {
  // Rows shown again while the user types (the module changed by the value
  // just entered) keep the keys coming to the grid.
  const bool typing = hasFocus() || isAncestorOf(QApplication::focusWidget());
  filling_ = true;
  const int current = currentRow();
  rows_ = std::move(rows);
  // Dropping to zero rows discards every old item and editor before the new ones are made.
  setRowCount(0);
  setRowCount(static_cast<int>(rows_.size()));
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const TInspectorRow& r = rows_[static_cast<size_t>(i)];
    auto* key = new QTableWidgetItem(qs(r.key));
    key->setFlags(Qt::ItemIsEnabled);
    auto* value = new QTableWidgetItem(qs(r.value));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!r.readOnly) flags |= Qt::ItemIsEditable;
    else value->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    value->setFlags(flags);
    for (auto* item : {key, value}) {
      item->setToolTip(qs(r.hint));
      item->setStatusTip(qs(r.hint));
    }
    setItem(i, 0, key);
    setItem(i, 1, value);
  }
  setEnabled(!rows_.empty());
  // The same module shown again keeps the row the user was on.
  if (current >= 0 && current < rowCount()) setCurrentCell(current, 1);
  filling_ = false;
  if (typing) focusCurrentRow();
}

void TObjectInspector::focusCurrentRow() {
  if (editor_ != nullptr && state() == QAbstractItemView::EditingState) editor_->setFocus();
  else setFocus();
}

void TObjectInspector::commitRow(int row, const QString& value) {
  if (filling_ || row < 0 || row >= static_cast<int>(rows_.size())) return;
  const QString key = qs(rows_[static_cast<size_t>(row)].key);
  // The last row stays on itself: with 5 rows, committing row 4 gives min(5, 4) = 4.
  const int next = std::min(row + 1, static_cast<int>(rows_.size()) - 1);
  setCurrentCell(next, 1);  // opens the next row's editor
  focusCurrentRow();
  // The signal is emitted last, so a handler that calls setRows finds the focus already back in
  // the grid.
  emit valueEntered(key, value);
}

}  // namespace kavrel
