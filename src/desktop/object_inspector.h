#pragma once

#include <QPointer>
#include <QTableWidget>
#include <vector>

#include "graphEngine/object_inspector.h"

namespace kavrel {

// The grid "Propiedades": one row per property of the inspected module,
// "Clave" and "Valor". A value is committed with Enter, Tab, Ctrl+K or
// Escape (Escape commits too: the grid never throws typed text away), which
// reports it and moves to the next row's value. A dialog row has a button
// that asks for its editor.
class TObjectInspector : public QTableWidget {
  Q_OBJECT

 public:
  explicit TObjectInspector(QWidget* parent = nullptr);

  // Shows these rows (none: an empty, disabled grid). Nothing is reported
  // while they are put in.
  void setRows(std::vector<TInspectorRow> rows);
  const std::vector<TInspectorRow>& rows() const { return rows_; }

  // Reports the value in row `row` and moves to the next row.
  void commitRow(int row, const QString& value);
  // The delegate tells the grid of each editor it opens.
  void editorOpened(QWidget* editor) { editor_ = editor; }

 signals:
  void valueEntered(const QString& key, const QString& value);
  void formOpen(const QString& key);

 private:
  // Gives the keys that follow to the current row's editor, or to the grid
  // when the row has none.
  void focusCurrentRow();

  std::vector<TInspectorRow> rows_;
  bool filling_ = false;
  QPointer<QWidget> editor_;
};

}  // namespace kavrel
