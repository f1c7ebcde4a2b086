// The property editor dialogs, one class per family of kinds, over TFormOIBase.
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/text_utils.h"
#include "desktop/editors/form_oi_base.h"
#include "desktop/logic/value_grids.h"
#include "desktop/qt_text.h"
#include "gpssModel/gpss_model.h"
#include "logicEngine/Macro/sna_table.h"

namespace kavrel {

namespace {

using K = TPropertyEditorKind;

// Not auto-default, so Enter in the value box or a list still reaches "&Aceptar".
QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

// A caption over the control it names (its "&" key gives it the focus).
void AddLabelled(QVBoxLayout* layout, const char* caption, QWidget* control) {
  // The label takes the control's parent, so the control must already have one.
  auto* label = new QLabel(QString::fromUtf8(caption), control->parentWidget());
  label->setBuddy(control);
  layout->addWidget(label);
  layout->addWidget(control, 1);
}

// Entity use and entity definition: the entities of the property's class
// that the model holds; choosing one copies it, a double click accepts it.
class TFormOIEntity : public TFormOIBase {
 public:
  TFormOIEntity(K kind, IMessageDialog& dialog, QWidget* parent) : TFormOIBase(kind, dialog, parent) {
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("entityList"));
    AddLabelled(body(), "&Entidades utilizadas:", list_);
    connect(list_, &QListWidget::currentTextChanged, this, [this](const QString& text) {
      // Empty text, as when the list loses its current item, leaves the value as it was.
      if (!text.isEmpty()) setValue(ss(text));
    });
    // A double click goes through the same checked accept() as "&Aceptar".
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    if (kind == K::EntityUse) {
      // A transaction parameter's value names the entity.
      auto* parameter = Button("Pa&rámetro", "parameterButton", this);
      connect(parameter, &QPushButton::clicked, this, [this] {
        // A chained entity-definition dialog of class "Parameter" gives the name, and the value
        // becomes "*" plus that name, e.g. "P1" gives "*P1"; a cancel keeps the value.
        if (const auto name = openChained(K::EntityDef, "", "Parameter")) setValue("*" + *name);
      });
      body()->addWidget(parameter, 0, Qt::AlignLeft);
    } else {
      unique_ = new QCheckBox(QStringLiteral("Unica"), this);
      unique_->setObjectName(QStringLiteral("uniqueBox"));
      // It only mirrors session().unique(); the user cannot change it.
      unique_->setEnabled(false);  // the class decides it
      body()->addWidget(unique_);
    }
  }

 protected:
  void loaded() override {
    // Blocking stops clear() and setCurrentItem() from emitting currentTextChanged, which would
    // overwrite the value being loaded.
    const QSignalBlocker block(list_);
    list_->clear();
    for (const std::string& name : session().entityChoices()) list_->addItem(qs(name));
    // MatchFixedString matches the whole text without regard to case; with no match no item is
    // current and the value box keeps its text.
    const auto same = list_->findItems(value(), Qt::MatchFixedString);
    list_->setCurrentItem(same.isEmpty() ? nullptr : same.front());
    if (unique_ != nullptr) unique_->setChecked(session().unique());
  }

 private:
  QListWidget* list_ = nullptr;
  QCheckBox* unique_ = nullptr;
};

// SNA and MultiType: the entity kinds and the SNAs of the chosen kind; an
// SNA with an entity takes it from the entity-use dialog ("&Entidad").
class TFormOISNA : public TFormOIBase {
 public:
  TFormOISNA(K kind, IMessageDialog& dialog, QWidget* parent) : TFormOIBase(kind, dialog, parent) {
    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    entities_ = new QListWidget(this);
    entities_->setObjectName(QStringLiteral("entityKinds"));
    snas_ = new QListWidget(this);
    snas_->setObjectName(QStringLiteral("snaClasses"));
    AddLabelled(left, "&Tipo de entidad:", entities_);
    AddLabelled(right, "Clase de &SNA:", snas_);
    lists->addLayout(left, 1);
    lists->addLayout(right, 2);
    body()->addLayout(lists, 1);
    entity_ = Button("&Entidad", "entityButton", this);
    body()->addWidget(entity_, 0, Qt::AlignLeft);
    // Choosing another kind refills the SNA list and re-enables or disables "&Entidad".
    connect(entities_, &QListWidget::currentRowChanged, this, &TFormOISNA::showSNAsOfKind);
    connect(snas_, &QListWidget::itemClicked, this,
            [this] { setValue(snaValue(prefix(), hasEntity(), snaEntityPart(ss(value())))); });
    connect(snas_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(entity_, &QPushButton::clicked, this, [this] {
      // The entity-use dialog gets the current entity part and the kind's name as its class; its
      // answer becomes the entity part of an SNA value.
      if (const auto used = openChained(K::EntityUse, snaEntityPart(ss(value())), kindName()))
        setValue(snaValue(prefix(), true, *used));
    });
  }

 protected:
  void loaded() override {
    // Blocked so that filling the list does not run showSNAsOfKind early; it is called once,
    // directly, at the end.
    const QSignalBlocker block(entities_);
    entities_->clear();
    kinds_.clear();
    // Without a model kinds_ stays empty, so nothing is chosen and both lists stay empty.
    if (session().model() != nullptr)
      for (const auto& kind : session().model()->getLogicModel().env().SNATable.GetEntitiesList())
        kinds_.push_back({kind.key, kind.object});
    // The kind of the SNA the value starts with is shown chosen.
    const std::string shown = StrBefore(ss(value()) + ":", ":");
    // Defaults to the first kind. When several kinds hold an SNA whose prefix matches, the last of
    // them is chosen.
    int chosen = kinds_.empty() ? -1 : 0;
    for (size_t i = 0; i < kinds_.size(); ++i) {
      entities_->addItem(qs(kinds_[i].first));
      for (const auto& sna : kinds_[i].second)
        if (strLike(sna.second.Prefix, shown)) chosen = static_cast<int>(i);
    }
    entities_->setCurrentRow(chosen);
    // Called directly because the signals of entities_ are blocked.
    showSNAsOfKind(chosen);
  }

 private:
  void showSNAsOfKind(int row) {
    snas_->clear();
    if (row < 0 || row >= static_cast<int>(kinds_.size())) return;
    // The SNA the value starts with is shown chosen.
    const std::string shown = StrBefore(ss(value()) + ":", ":");
    for (const auto& [description, sna] : kinds_[static_cast<size_t>(row)].second) {
      snas_->addItem(qs(sna.Prefix + " - " + description));
      // The row whose prefix matches becomes current; a later match overrides an earlier one.
      if (strLike(sna.Prefix, shown)) snas_->setCurrentRow(snas_->count() - 1);
    }
    // "&Entidad" is enabled only for a kind whose name is neither empty nor "-".
    entity_->setEnabled(hasEntity());
  }
  const TSNATable::EntitySNAs* kindSNAs() const {
    const int row = entities_->currentRow();
    // nullptr when no kind row is current.
    return row < 0 || row >= static_cast<int>(kinds_.size()) ? nullptr : &kinds_[static_cast<size_t>(row)].second;
  }
  std::string kindName() const { return entities_->currentItem() ? ss(entities_->currentItem()->text()) : ""; }
  // A kind named "-", or no kind at all, counts as one with no entity.
  bool hasEntity() const { return !kindName().empty() && kindName() != "-"; }
  // The prefix of the chosen SNA, else the one the value starts with.
  std::string prefix() const {
    const TSNATable::EntitySNAs* snas = kindSNAs();
    const int row = snas_->currentRow();
    if (snas != nullptr && row >= 0 && row < static_cast<int>(snas->size()))
      return (*snas)[static_cast<size_t>(row)].second.Prefix;
    // Without a chosen SNA, the value's own prefix is kept, so "&Entidad" can still rebuild the
    // value.
    return StrBefore(ss(value()) + ":", ":");
  }

  // Each kind's name paired with its (description, SNA) list, copied from the model's SNA table;
  // row i of entities_ shows kinds_[i].
  std::vector<std::pair<std::string, TSNATable::EntitySNAs>> kinds_;
  QListWidget* entities_ = nullptr;
  QListWidget* snas_ = nullptr;
  QPushButton* entity_ = nullptr;
};

// An ordered pair: x a real number, y a MultiType, each from its dialog.
class TFormOIOrdenatedPair : public TFormOIBase {
 public:
  TFormOIOrdenatedPair(IMessageDialog& dialog, QWidget* parent) : TFormOIBase(K::OrderedPair, dialog, parent) {
    auto* row = new QHBoxLayout;
    auto* x = Button("&X", "xButton", this);
    auto* y = Button("&Y", "yButton", this);
    row->addWidget(x);
    row->addWidget(y);
    row->addStretch(1);
    body()->addLayout(row);
    connect(x, &QPushButton::clicked, this, [this] { editPart(true); });
    connect(y, &QPushButton::clicked, this, [this] { editPart(false); });
  }

 private:
  // Splits the value into its two cells, edits x in the Float dialog or y in the Multi dialog, and
  // writes the rebuilt pair back only when that dialog was accepted.
  void editPart(bool x) {
    TPairCells pair = PairCells(ss(value()));
    std::string& part = x ? pair.first : pair.second;
    if (const auto answer = openChained(x ? K::Float : K::Multi, part, "")) {
      part = *answer;
      setValue(PairText(pair));
    }
  }
};

// Tables, lists and matrices: a grid of cells whose every change rewrites
// the value box in the value syntax of the kind; each cell is edited in the
// dialog of its element kind.
class TFormOIGrid : public TFormOIBase {
 public:
  TFormOIGrid(K kind, IMessageDialog& dialog, QWidget* parent)
      : TFormOIBase(kind, dialog, parent), shape_(propertyEditorGrid(kind)) {
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("valueGrid"));
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    AddLabelled(body(), shape_ == TEditorGrid::Pairs ? "Pares &ordenados:" : "&Elementos:", grid_);
    // User edits to a cell rewrite the value; fills by showRows are not reported because it blocks
    // the grid's signals.
    connect(grid_, &QTableWidget::itemChanged, this, [this] { gridChanged(); });
    // Typing in the value box reparses it into the grid. textEdited fires only for user typing and
    // not for setValue(), so gridChanged() does not loop back here.
    connect(valueBox(), &QLineEdit::textEdited, this, [this] { loaded(); });

    struct Action {
      const char* caption;
      const char* name;
      // matrix: shown for matrices; list: shown for lists and pair tables. So a matrix gets 10
      // buttons and a list or table gets 5.
      bool matrix;  // shown for matrices (else for lists and tables)
      bool list;
      void (TFormOIGrid::*run)();
    };
    static const Action actions[] = {
        {"A&gregar", "addButton", false, true, &TFormOIGrid::addItem},
        {"+ &Y", "addColumnButton", true, false, &TFormOIGrid::addColumn},
        {"- Y", "removeColumnButton", true, false, &TFormOIGrid::removeColumn},
        {"+ &Fila", "addRowButton", true, false, &TFormOIGrid::addRow},
        {"- Fila", "removeRowButton", true, false, &TFormOIGrid::removeRow},
        {"&Izquierda", "leftButton", true, false, &TFormOIGrid::moveLeft},
        {"&Derecha", "rightButton", true, false, &TFormOIGrid::moveRight},
        {"&Editar", "editButton", true, true, &TFormOIGrid::editCell},
        {"&Borrar", "deleteButton", true, true, &TFormOIGrid::deleteCell},
        {"A&rriba", "upButton", true, true, &TFormOIGrid::moveUp},
        {"Aba&jo", "downButton", true, true, &TFormOIGrid::moveDown},
    };
    auto* buttons = new QGridLayout;
    int n = 0;
    const bool matrix = shape_ == TEditorGrid::Matrix;
    for (const Action& a : actions) {
      // Skips the actions that do not belong to this shape.
      if (matrix ? !a.matrix : !a.list) continue;
      auto* b = Button(a.caption, a.name, this);
      connect(b, &QPushButton::clicked, this, [this, run = a.run] { (this->*run)(); });
      // Six buttons to a row: the 10 matrix buttons take a row of 6 and a row of 4.
      buttons->addWidget(b, n / 6, n % 6);
      ++n;
    }
    body()->addLayout(buttons);
  }

 protected:
  // Makes "&Propiedad" ask before the grid's cells are replaced.
  bool holdsGrid() const override { return true; }

  // Parses the value by shape (lists one cell per row, pairs two, matrices as MatrixCells splits
  // them) and shows it with the first cell current.
  void loaded() override {
    const std::string v = ss(value());
    std::vector<TGridRow> rows;
    switch (shape_) {
      case TEditorGrid::List:
        for (std::string& cell : ListCells(v)) rows.push_back({std::move(cell)});
        break;
      case TEditorGrid::Pairs:
        for (auto& [x, y] : TableCells(v)) rows.push_back({x, y});
        break;
      default:
        rows = MatrixCells(v);
    }
    showRows(rows, 0, 0);
  }

 private:
  int cellsPerRow() const {
    // The width of a new row: the matrix's current column count (at least 1), 2 for pairs, 1 for
    // lists.
    return shape_ == TEditorGrid::Matrix ? std::max(1, grid_->columnCount()) : shape_ == TEditorGrid::Pairs ? 2 : 1;
  }

  std::vector<TGridRow> cells() const {
    std::vector<TGridRow> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
      TGridRow row;
      for (int c = 0; c < grid_->columnCount(); ++c)
        row.push_back(grid_->item(r, c) != nullptr ? ss(grid_->item(r, c)->text()) : "");
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // Shows the rows (all of the grid's width) and makes (row, column) current.
  void showRows(const std::vector<TGridRow>& rows, int row, int column) {
    const QSignalBlocker block(grid_);
    // A matrix never narrows on reload: its width is the larger of the current column count and
    // the first row's length. For example, 3 columns and rows of 2 give 3 columns, with the extra
    // cells blank.
    const int columns = shape_ == TEditorGrid::Matrix
                            ? std::max<int>(grid_->columnCount(), rows.empty() ? 0 : static_cast<int>(rows[0].size()))
                            : cellsPerRow();
    // Dropping to zero rows first removes every old item, so no stale cell outlives the new
    // contents.
    grid_->setRowCount(0);
    grid_->setColumnCount(columns);
    grid_->setRowCount(static_cast<int>(rows.size()));
    QStringList headers;
    for (int c = 0; c < columns; ++c)
      headers << (shape_ == TEditorGrid::Matrix  ? qs(matrixColumnName(c))
                  : shape_ == TEditorGrid::Pairs ? (c == 0 ? QStringLiteral("X") : QStringLiteral("Y"))
                                                 : QStringLiteral("Valor"));
    grid_->setHorizontalHeaderLabels(headers);
    QStringList rowNames;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
      rowNames << qs(matrixRowName(r));
      for (int c = 0; c < columns; ++c)
        grid_->setItem(r, c, new QTableWidgetItem(c < static_cast<int>(rows[r].size()) ? qs(rows[r][c]) : QString()));
    }
    grid_->setVerticalHeaderLabels(rowNames);
    // The wanted cell is clamped into range, e.g. deleting row 4 of 5 leaves row 3 current; an
    // empty grid gets no current cell.
    if (grid_->rowCount() > 0 && columns > 0)
      grid_->setCurrentCell(std::clamp(row, 0, grid_->rowCount() - 1), std::clamp(column, 0, columns - 1));
  }

  void gridChanged() {
    const std::vector<TGridRow> rows = cells();
    switch (shape_) {
      case TEditorGrid::List: {
        TGridRow items;
        // Only each row's first cell counts; a row with no cells gives "".
        for (const TGridRow& r : rows) items.push_back(r.empty() ? "" : r[0]);
        setValue(ListText(items));
        break;
      }
      case TEditorGrid::Pairs: {
        std::vector<TPairCells> pairs;
        // Pair grids always have two columns, so each row read by cells() has both cells.
        for (const TGridRow& r : rows) pairs.emplace_back(r.at(0), r.at(1));
        setValue(TableText(pairs));
        break;
      }
      default:
        setValue(MatrixText(rows));
    }
  }

  // Rows changed by a button: shown, and the value rewritten.
  void change(const std::vector<TGridRow>& rows, int row, int column) {
    showRows(rows, row, column);
    gridChanged();
  }

  int row() const { return grid_->currentRow(); }
  // With no current column (-1) the first column is used.
  int column() const { return std::max(0, grid_->currentColumn()); }

  void addItem() {
    // The collection's element kind picks the dialog. The answer is appended as a new last row,
    // which becomes current, and a pair answer is split into x and y.
    const K element = propertyElementKind(session().kind());
    const auto answer = openChained(element, "", session().entityClass());
    if (!answer) return;
    std::vector<TGridRow> rows = cells();
    if (shape_ == TEditorGrid::Pairs) {
      const TPairCells pair = PairCells(*answer);
      rows.push_back({pair.first, pair.second});
    } else {
      rows.push_back({*answer});
    }
    change(rows, static_cast<int>(rows.size()) - 1, 0);
  }
  void editCell() {
    const int r = row();
    // Without a current row the button does nothing.
    if (r < 0) return;
    std::vector<TGridRow> rows = cells();
    const K element = propertyElementKind(session().kind());
    if (shape_ == TEditorGrid::Pairs) {
      // A pair row is edited as one pair text in the element's dialog and split back into its two
      // cells.
      const auto answer = openChained(element, PairText({rows[r][0], rows[r][1]}), "");
      if (!answer) return;
      const TPairCells pair = PairCells(*answer);
      rows[r] = {pair.first, pair.second};
    } else {
      const auto answer = openChained(element, rows[r][column()], session().entityClass());
      if (!answer) return;
      rows[r][column()] = *answer;
    }
    change(rows, r, column());
  }
  void deleteCell() {
    const int r = row();
    if (r < 0) return;
    std::vector<TGridRow> rows = cells();
    // In a matrix only the cell is emptied, so the matrix keeps its shape; in lists and tables the
    // whole row goes.
    if (shape_ == TEditorGrid::Matrix)
      rows[r][column()].clear();
    else
      rows.erase(rows.begin() + r);
    change(rows, r, column());
  }
  void moveRow(int by) {
    const int r = row();
    std::vector<TGridRow> rows = cells();
    // Moving the first row up or the last row down does nothing.
    if (r < 0 || r + by < 0 || r + by >= static_cast<int>(rows.size())) return;
    std::swap(rows[r], rows[r + by]);
    change(rows, r + by, column());
  }
  void moveUp() { moveRow(-1); }
  void moveDown() { moveRow(1); }
  void moveColumn(int by) {
    const int c = column();
    // Needs a current row; the first column cannot move left and the last cannot move right.
    if (row() < 0 || c + by < 0 || c + by >= grid_->columnCount()) return;
    std::vector<TGridRow> rows = cells();
    for (TGridRow& r : rows) std::swap(r[c], r[c + by]);
    change(rows, row(), c + by);
  }
  void moveLeft() { moveColumn(-1); }
  void moveRight() { moveColumn(1); }
  void addRow() {
    std::vector<TGridRow> rows = cells();
    // The new row holds cellsPerRow() empty cells.
    rows.emplace_back(cellsPerRow());
    change(rows, static_cast<int>(rows.size()) - 1, column());
  }
  void addColumn() {
    // The column count grows before the cells are read, so every row gains an empty last cell; an
    // empty grid gets one row so the new column shows.
    grid_->setColumnCount(grid_->columnCount() + 1);
    std::vector<TGridRow> rows = cells();
    if (rows.empty()) rows.emplace_back(cellsPerRow());
    change(rows, row(), grid_->columnCount() - 1);
  }
  void removeRow() {
    const int r = row();
    // Asks with the row's displayed name; No leaves the grid unchanged.
    if (r < 0 || !confirm(removeMatrixRowQuestion(matrixRowName(r)), "DLG_WARNING")) return;
    std::vector<TGridRow> rows = cells();
    rows.erase(rows.begin() + r);
    change(rows, r, column());
  }
  void removeColumn() {
    // Uses currentColumn() directly, so with no current column (-1) nothing is removed, unlike
    // column().
    const int c = grid_->currentColumn();
    if (c < 0 || !confirm(removeMatrixColumnQuestion(matrixColumnName(c)), "DLG_WARNING")) return;
    std::vector<TGridRow> rows = cells();
    for (TGridRow& r : rows) r.erase(r.begin() + c);
    // The grid narrows before showRows, which keeps the larger of columnCount() and the first
    // row's length; otherwise the removed column would come back blank.
    grid_->setColumnCount(grid_->columnCount() - 1);
    change(rows, row(), c);
  }

  TEditorGrid shape_;
  QTableWidget* grid_ = nullptr;
};

// An expression, typed or built on the keypad.
class TFormOIExpresion : public TFormOIBase {
 public:
  TFormOIExpresion(IMessageDialog& dialog, QWidget* parent) : TFormOIBase(K::Expresion, dialog, parent) {
    auto* pad = new QGridLayout;
    int n = 0;
    // Keys are laid out five to a row; each button passes its own key text to press().
    for (const TKeypadKey& key : expresionKeypad()) {
      auto* b = new QToolButton(this);
      b->setText(QString::fromUtf8(key.key));
      b->setToolTip(QString::fromUtf8(key.hint));
      b->setObjectName(QStringLiteral("key%1").arg(n));
      b->setMinimumSize(44, 32);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      const std::string k = key.key;
      connect(b, &QToolButton::clicked, this, [this, k] { press(k); });
      pad->addWidget(b, n / 5, n % 5);
      ++n;
    }
    body()->addLayout(pad);
    body()->addStretch(1);
  }

 private:
  void press(const std::string& key) {
    // The "&SNA" key appends the answer of a chained SNA dialog to the value; a cancel changes
    // nothing.
    if (key == "&SNA") {
      if (const auto sna = openChained(K::Sna, "", "")) setValue(ss(value()) + *sna);
      return;
    }
    // Every other key's effect on the text is worked out by keypadPress from the current value.
    setValue(keypadPress(ss(value()), key));
  }
};

// "Definición de propiedad": the value box holds the name; the hint is optional.
class TFormOIProperty : public TFormOIBase {
 public:
  TFormOIProperty(IMessageDialog& dialog, QWidget* parent) : TFormOIBase(K::Property, dialog, parent) {
    hint_ = new QLineEdit(this);
    hint_->setObjectName(QStringLiteral("hintBox"));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Hint:"), this);
    label->setBuddy(hint_);
    row->addWidget(label);
    row->addWidget(hint_, 1);
    body()->addLayout(row);
    body()->addStretch(1);
    // Hidden because a property definition cannot itself take a property reference.
    propertyButton()->hide();
  }

  // What openChained callers receive: the session's value (the name) joined with the trimmed hint
  // by propertyDefinitionAnswer.
  std::string answer() const override { return propertyDefinitionAnswer(session().value(), trim(ss(hint_->text()))); }

 private:
  QLineEdit* hint_ = nullptr;
};

}  // namespace

// Float and FloatPercent get the bare base dialog with only the value box; every kind not listed
// here gets the grid dialog.
std::unique_ptr<TFormOIBase> makeFormOI(TPropertyEditorKind kind, IMessageDialog& dialog, QWidget* parent) {
  switch (kind) {
    case K::EntityUse:
    case K::EntityDef:
      return std::make_unique<TFormOIEntity>(kind, dialog, parent);
    case K::Sna:
    case K::Multi:
      return std::make_unique<TFormOISNA>(kind, dialog, parent);
    case K::OrderedPair:
      return std::make_unique<TFormOIOrdenatedPair>(dialog, parent);
    case K::Expresion:
      return std::make_unique<TFormOIExpresion>(dialog, parent);
    case K::Property:
      return std::make_unique<TFormOIProperty>(dialog, parent);
    case K::Float:
    case K::FloatPercent:
      return std::make_unique<TFormOIBase>(kind, dialog, parent);
    default:
      return std::make_unique<TFormOIGrid>(kind, dialog, parent);
  }
}

}  // namespace kavrel
