/*
 * Edits one model class in two tabs: a general tab for the name, description, icon and macro code,
 * and a graphic tab for the figure, its input and output positions and its text labels, with a
 * live preview. start loads the class into the boxes. Entering the graphic tab parses the code
 * into the class and restores lost inputs and outputs. From then on every graphic edit writes
 * straight into the class's part values and calls changed to repaint the preview. The three lists
 * keep part indexes rather than rows, so any deletion rebuilds all of them. aceptar parses again
 * and runs the acceptance rules, and only a clean result sets outMode.
 */
#include "desktop/edit_class.h"

#include <QBuffer>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/message_catalogue.h"
#include "common/text_utils.h"
#include "desktop/code_box.h"
#include "desktop/diagram_items.h"
#include "desktop/logic/edit_class_rules.h"
#include "desktop/macro_tester.h"
#include "desktop/qt_text.h"

namespace kavrel {

// ---- The preview -----------------------------------------------------------------

const QColor TClassPreview::kFill{0xFF, 0xFF, 0xF0};

// Stores the pointer without copying, so the class must outlive the preview or be replaced.
// updateGeometry is needed because sizeHint depends on the class size, and update repaints with
// the new parts.
void TClassPreview::setClass(const TClassClass* c) {
  class_ = c;
  updateGeometry();
  update();
}

QSize TClassPreview::sizeHint() const {
  if (!class_) return {200, 150};
  // The class size is raised to at least 184 x 134 and the margin is added on both sides, so the
  // hint is never below the 200 x 150 used with no class. For example, a 100 x 300 class asks for
  // 200 x 316.
  return QSize(class_->getWidth(), class_->getHeight()).expandedTo({184, 134}) + QSize(2 * kMargin, 2 * kMargin);
}

void TClassPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!class_) return;
  p.translate(kMargin, kMargin);
  p.setPen(QPen(Qt::black));
  p.setBrush(QBrush(kFill));
  const int w = class_->getWidth(), h = class_->getHeight();
  // Parts named "Text" are left out of this first pass. Labels are drawn in the next pass so their
  // text lands on top of the filled figures.
  for (const TPartType& part : class_->parts())
    if (part.name != "Text" && isDrawablePart(part, w, h)) paintGraphicPart(&p, part);
  for (int i = 0; i < class_->partsCount(); ++i) {
    if (!class_->isTextPart(i)) continue;
    // A label's value must hold exactly four numbers, the two corners of its box. For example,
    // "10,5,60,20" draws the ident left-aligned and vertically centred in the box from (10,5) to
    // (60,20), and it is not clipped if it runs longer.
    const std::vector<int32_t> v = partNumbers(class_->getPartValue(i));
    if (v.size() == 4)
      p.drawText(QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                 qs(class_->getPartIdent(i)));
  }
  for (int i = 0; i < class_->partsCount(); ++i) {
    if (!class_->isInputPart(i) && !class_->isOutputPart(i)) continue;
    const std::vector<int32_t> v = partNumbers(class_->getPartValue(i));
    // An input or output needs at least two numbers. Only its first point is used, and any numbers
    // after it are ignored.
    if (v.size() >= 2) p.drawEllipse(QPointF(v[0], v[1]), 4, 4);
  }
}

// ---- The dialog ------------------------------------------------------------------

namespace {

// Coordinates are typed as whole numbers; the rule for what was typed is
// applied when the value is taken back.
class TCoordinateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The editor accepts only whole numbers from -99999 to 99999 while typing. pointEdited converts
  // the final text back through typedCoordinate.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* e = new QLineEdit(parent);
    e->setValidator(new QIntValidator(-99999, 99999, e));
    return e;
  }
};

// Spin boxes for sizes and positions, capped at 2000. Sizes start at 1 and positions at 0.
QSpinBox* sizeBox(QWidget* parent, int min) {
  auto* b = new QSpinBox(parent);
  b->setRange(min, 2000);
  return b;
}

// Blocking valueChanged lets the dialog show a value from the class without the handler writing it
// straight back into the class.
void setQuietly(QSpinBox* box, int value) {
  const QSignalBlocker block(box);
  box->setValue(value);
}

}  // namespace

TEditClass::TEditClass(const TMacroEnv& env, IMessageDialog& dialog, IFileDialogs& files, QWidget* parent)
    : QDialog(parent), env_(env), dialog_(dialog), files_(files) {
  setObjectName(QStringLiteral("editClass"));
  setWindowTitle(QStringLiteral("Edición de clase"));
  pages_ = new QTabWidget(this);
  pages_->addTab(buildGeneralPage(), QStringLiteral("General"));
  pages_->addTab(buildGraphicPage(), QStringLiteral("Grafica"));
  // Entering the graphic tab (index 1) parses the code first. If parsing fails, the dialog jumps
  // back to tab 0, which fires this handler again and runs rememberIO. Leaving the graphic tab
  // records the input and output positions so that a later code edit can give them back.
  connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == 1) {
      if (!enterGraphicPage()) pages_->setCurrentIndex(0);
    } else {
      rememberIO();
    }
  });
  auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
  ok->setObjectName(QStringLiteral("aceptar"));
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel->setObjectName(QStringLiteral("cancelar"));
  connect(ok, &QPushButton::clicked, this, &TEditClass::aceptar);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_);
  layout->addLayout(buttons);
  auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(f1, &QShortcut::activated, this, [this] {
    // help is optional, so F1 does nothing until the caller sets it.
    if (help) help(kHelpContext);
  });
  // The default bench is built on each call over the current code lines. Tests replace codificar
  // so no modal window opens.
  codificar = [this](const std::vector<std::string>& lines) {
    TMacroTester bench(env_, dialog_, files_, this);
    return bench.Codificar(lines);
  };
  resize(820, 600);
}

TEditClass::~TEditClass() = default;

QWidget* TEditClass::buildGeneralPage() {
  auto* page = new QWidget(this);
  icon_ = new QLabel(page);
  icon_->setFixedSize(44, 44);
  icon_->setFrameShape(QFrame::Box);
  icon_->setAlignment(Qt::AlignCenter);
  auto* importIconButton = new QPushButton(QStringLiteral("Importar icono..."), page);
  auto* clearIconButton = new QPushButton(QStringLiteral("Borrar icono"), page);
  connect(importIconButton, &QPushButton::clicked, this, &TEditClass::importIcon);
  connect(clearIconButton, &QPushButton::clicked, this, &TEditClass::clearIcon);
  name_ = new QLineEdit(page);
  name_->setObjectName(QStringLiteral("className"));
  // The filter checks the name on focus loss, Tab and Enter; see eventFilter.
  name_->installEventFilter(this);
  description_ = new QPlainTextEdit(page);
  description_->setObjectName(QStringLiteral("classDescription"));
  description_->setMaximumHeight(70);
  description_->setTabChangesFocus(true);
  auto* code = new QPlainTextEdit(page);
  code->setObjectName(QStringLiteral("classCode"));
  // The code box wraps the plain text edit. The load, save and font commands in the toolbar below
  // all go through it.
  codeBox_ = new TCodeBox(code, dialog_, files_, this);

  struct Command {
    const char* caption;
    std::function<void()> run;
  };
  const Command commands[] = {
      {"Cargar", [this] { codeBox_->cargar(); }},
      {"Guardar", [this] { codeBox_->guardar(); }},
      {"Guardar Como...", [this] { codeBox_->guardarComo(); }},
      {"Limpiar", [this] { codeBox_->limpiar(); }},
      {"Fuente", [this] { codeBox_->chooseFont(); }},
      {"Aumentar el Tamaño de la Fuente", [this] { codeBox_->largerFont(); }},
      {"Disminuir", [this] { codeBox_->smallerFont(); }},
      {"Editar y Probar", [this] { editarYProbar(); }},
  };
  auto* bar = new QToolBar(page);
  // Each action's triggered signal gets a copy of its lambda, so the local commands array can go
  // out of scope once the loop ends.
  for (const Command& c : commands) connect(bar->addAction(QString::fromUtf8(c.caption)), &QAction::triggered, this, c.run);

  auto* top = new QHBoxLayout;
  auto* iconButtons = new QVBoxLayout;
  iconButtons->addWidget(importIconButton);
  iconButtons->addWidget(clearIconButton);
  top->addWidget(icon_);
  top->addLayout(iconButtons);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Nombre"), name_);
  form->addRow(QStringLiteral("Descripción"), description_);
  top->addLayout(form, 1);
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(top);
  layout->addWidget(new QLabel(QStringLiteral("Código MGPSS"), page));
  layout->addWidget(bar);
  layout->addWidget(code, 1);
  return page;
}

QWidget* TEditClass::buildGraphicPage() {
  auto* page = new QWidget(this);
  width_ = sizeBox(page, 1);
  height_ = sizeBox(page, 1);
  // Width and height edits go straight into the class and repaint the preview. The null check
  // covers changes made before start has set a class.
  connect(width_, &QSpinBox::valueChanged, this, [this](int v) {
    if (objCC) objCC->setWidth(v);
    changed();
  });
  connect(height_, &QSpinBox::valueChanged, this, [this](int v) {
    if (objCC) objCC->setHeight(v);
    changed();
  });

  partKinds_ = new QComboBox(page);
  for (const std::string& k : graphicPartKinds()) partKinds_->addItem(qs(k));
  parts_ = new QListWidget(page);
  parts_->setObjectName(QStringLiteral("graphicParts"));
  auto* addPartButton = new QPushButton(QStringLiteral("Agregar"), page);
  auto* deletePartButton = new QPushButton(QStringLiteral("Eliminar"), page);
  connect(addPartButton, &QPushButton::clicked, this, &TEditClass::addPart);
  connect(deletePartButton, &QPushButton::clicked, this, &TEditClass::deletePart);
  points_ = new QTableWidget(0, 2, page);
  points_->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y")});
  points_->setItemDelegate(new TCoordinateDelegate(points_));
  addPoint_ = new QPushButton(QStringLiteral("Agregar punto"), page);
  removePoint_ = new QPushButton(QStringLiteral("Quitar punto"), page);
  connect(addPoint_, &QPushButton::clicked, this, &TEditClass::addPoint);
  connect(removePoint_, &QPushButton::clicked, this, &TEditClass::removePoint);
  // Choosing another graphic part reloads the point grid from that part's value.
  connect(parts_, &QListWidget::currentRowChanged, this, [this] { fillPoints(); });
  connect(points_, &QTableWidget::cellChanged, this, &TEditClass::pointEdited);

  io_ = new QListWidget(page);
  ioX_ = sizeBox(page, 0);
  ioY_ = sizeBox(page, 0);
  // Loads the selected input or output's first point into the X and Y boxes without firing
  // ioEdited. A value with no points shows as 0, 0.
  connect(io_, &QListWidget::currentRowChanged, this, [this] {
    const auto p = partPoints(objCC ? objCC->getPartValue(selectedPart(io_)) : std::string());
    setQuietly(ioX_, p.empty() ? 0 : p[0].first);
    setQuietly(ioY_, p.empty() ? 0 : p[0].second);
  });
  connect(ioX_, &QSpinBox::valueChanged, this, &TEditClass::ioEdited);
  connect(ioY_, &QSpinBox::valueChanged, this, &TEditClass::ioEdited);

  labelIdent_ = new QComboBox(page);
  labels_ = new QListWidget(page);
  auto* addLabelButton = new QPushButton(QStringLiteral("Agregar"), page);
  auto* deleteLabelButton = new QPushButton(QStringLiteral("Eliminar"), page);
  connect(addLabelButton, &QPushButton::clicked, this, &TEditClass::addLabel);
  connect(deleteLabelButton, &QPushButton::clicked, this, &TEditClass::deleteLabel);
  // The loop takes the array element by reference so that each slot receives its new box.
  for (QSpinBox*& b : labelBox_) {
    b = sizeBox(page, 0);
    connect(b, &QSpinBox::valueChanged, this, &TEditClass::labelEdited);
  }
  // The four boxes show the label's first point and its box size, taken as the second point minus
  // the first. For example, points (10,5) and (60,20) show 10, 5, 50, 15. Any missing point gives
  // 0.
  connect(labels_, &QListWidget::currentRowChanged, this, [this] {
    const auto p = partPoints(objCC ? objCC->getPartValue(selectedPart(labels_)) : std::string());
    const int v[4] = {p.size() > 0 ? p[0].first : 0, p.size() > 0 ? p[0].second : 0,
                      p.size() > 1 ? p[1].first - p[0].first : 0, p.size() > 1 ? p[1].second - p[0].second : 0};
    for (int i = 0; i < 4; ++i) setQuietly(labelBox_[i], v[i]);
  });
  preview_ = new TClassPreview(page);
  preview_->setObjectName(QStringLiteral("classPreview"));

  auto* size = new QFormLayout;
  size->addRow(QStringLiteral("Ancho"), width_);
  size->addRow(QStringLiteral("Alto"), height_);

  auto* partsBox = new QGroupBox(QStringLiteral("Partes graficas"), page);
  auto* pl = new QGridLayout(partsBox);
  pl->addWidget(partKinds_, 0, 0);
  pl->addWidget(addPartButton, 0, 1);
  pl->addWidget(deletePartButton, 0, 2);
  pl->addWidget(parts_, 1, 0, 1, 3);
  pl->addWidget(points_, 2, 0, 1, 3);
  pl->addWidget(addPoint_, 3, 0);
  pl->addWidget(removePoint_, 3, 1);

  auto* ioBox = new QGroupBox(QStringLiteral("Entradas y salidas"), page);
  auto* il = new QFormLayout(ioBox);
  il->addRow(io_);
  il->addRow(QStringLiteral("Eje X"), ioX_);
  il->addRow(QStringLiteral("Eje Y"), ioY_);

  auto* labelsBox = new QGroupBox(QStringLiteral("Etiquetas inteligentes"), page);
  auto* ll = new QFormLayout(labelsBox);
  auto* labelTop = new QHBoxLayout;
  labelTop->addWidget(labelIdent_, 1);
  labelTop->addWidget(addLabelButton);
  labelTop->addWidget(deleteLabelButton);
  ll->addRow(labelTop);
  ll->addRow(labels_);
  const char* captions[] = {"Eje X", "Eje Y", "Ancho", "Alto"};
  for (int i = 0; i < 4; ++i) ll->addRow(QString::fromUtf8(captions[i]), labelBox_[i]);

  auto* left = new QVBoxLayout;
  left->addLayout(size);
  left->addWidget(partsBox);
  auto* middle = new QVBoxLayout;
  middle->addWidget(ioBox);
  middle->addWidget(labelsBox);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("Vista previa"), page));
  right->addWidget(preview_, 1);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(middle, 1);
  layout->addLayout(right, 1);
  return page;
}

// Resets all per-run state: the class pointer, the services copy, the original name used by the
// name check, the accepted flag and the last error. The signal blocker at the end returns the
// dialog to tab 0 without parsing code or remembering inputs and outputs.
void TEditClass::start(TClassClass& c, const TClassAcceptance& services) {
  objCC = &c;
  gpssModel = services;
  originalClassName = c.getClassName();
  gpssModel.originalName = originalClassName;
  outMode = false;
  errorString_.clear();
  // The boxes show the class being edited: accepting must not wipe its description.
  name_->setText(qs(c.getClassName()));
  // Line breaks are edited as LF. aceptar turns them back into CRLF.
  description_->setPlainText(qs(c.getDescription()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  codeBox_->setLines(c.getModuleClass()->getMacroCode());
  // Remembered positions belong to the previous class, so they are dropped before this class's
  // positions are recorded.
  ioPositions_.clear();
  rememberIO();
  partKinds_->setCurrentIndex(0);
  showIcon();
  preview_->setClass(objCC);
  const QSignalBlocker block(pages_);
  pages_->setCurrentIndex(0);
}

// Returns true only when aceptar succeeded. Cancel or closing the window leaves outMode false, as
// start set it.
bool TEditClass::open(TClassClass& c, const TClassAcceptance& services) {
  start(c, services);
  exec();
  return outMode;
}

void TEditClass::showError(const char* titleKey, const std::string& text) {
  dialog_.showGDlg(getMSG(titleKey), text, DialogKind::Error, buttonBit(DialogButton::OK), DialogButton::OK);
}

// Checks the typed name against the model's class names carried in gpssModel. An empty answer
// means the name is acceptable. The answer is also kept in errorString_.
std::string TEditClass::checkName() {
  TClassAcceptance in = gpssModel;
  in.name = ss(name_->text());
  errorString_ = classNameMessage(in);
  return errorString_;
}

// Losing focus only records the name check. Tab, Return and Enter also show any error. Enter is
// swallowed so it cannot trigger the default button, while Tab passes through so focus still
// moves.
bool TEditClass::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_) {
    if (event->type() == QEvent::FocusOut) {
      checkName();
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (const std::string m = checkName(); !m.empty()) showError("DLG_ERROR_ON_DATA", m);
        if (key != Qt::Key_Tab) return true;  // Enter checks the name, it does not accept the dialog
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The class's module is replaced only when the code builds without error. A failure leaves the
// class unchanged and shows the exception text after its first TAB, or the whole text when there
// is no TAB.
bool TEditClass::parseCode() {
  PModuleClass code;
  try {
    code = TModuleClass::create(env_, codeBox_->lines());
  } catch (const std::exception& e) {
    // The number before the TAB places the build's cursor; the user reads the rest.
    const std::string text = e.what();
    const size_t tab = text.find('\t');
    showError("DLG_ERROR_ON_VALIDATE", tab == std::string::npos ? text : text.substr(tab + 1));
    return false;
  }
  // A class that already has a name keeps it on the new module.
  if (!objCC->getClassName().empty()) code->setName(objCC->getClassName());
  objCC->setModuleClass(code);
  return true;
}

// Records or overwrites the value of every input and output part, keyed by its ident in capitals.
// Entries are never removed, so names deleted from the code stay remembered.
void TEditClass::rememberIO() {
  if (!objCC) return;
  for (int i = 0; i < objCC->partsCount(); ++i)
    if (objCC->isInputPart(i) || objCC->isOutputPart(i))
      ioPositions_[upperCase(objCC->getPartIdent(i))] = objCC->getPartValue(i);
}

// Runs after parsing. Any remembered name with no matching input or output part, compared through
// strLike, is added back as an "Input" part at its old value. The class then refreshes its input
// and output parts.
void TEditClass::deriveIO() {
  // A remembered name the figure lost comes back where it was.
  for (const auto& [name, value] : ioPositions_) {
    bool present = false;
    for (int i = 0; i < objCC->partsCount(); ++i)
      present = present || ((objCC->isInputPart(i) || objCC->isOutputPart(i)) && strLike(objCC->getPartIdent(i), name));
    if (!present) objCC->addPart("Input", value, name);
  }
  objCC->refreshInputOutputParts();
}

// The order matters. Parsing comes first so the figure reflects the current code. The sizes are
// set quietly so their handlers do not write back. Lost inputs and outputs are restored and stray
// labels removed before the lists are filled from the result.
bool TEditClass::enterGraphicPage() {
  if (!objCC || !parseCode()) return false;
  setQuietly(width_, objCC->getWidth());
  setQuietly(height_, objCC->getHeight());
  deriveIO();
  removeStrayLabels(*objCC);
  fillGraphicPage();
  return true;
}

// Returns the part index stored in the item's UserRole, not the row.
int TEditClass::selectedPart(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Each list starts from its first row, and the preview is repainted once at the end.
void TEditClass::fillGraphicPage() {
  fillParts(0);
  fillIO(0);
  fillLabels(0);
  changed();
}

// Each list shows one group of parts; its items carry their part indexes.
void TEditClass::fillParts(int select) {
  // Signals are blocked while rebuilding so the clear and the refill do not run fillPoints on a
  // half-built list; fillPoints is called once at the end instead.
  const QSignalBlocker block(parts_);
  parts_->clear();
  for (int i = 0; i < objCC->partsCount(); ++i) {
    if (!objCC->isGraphPart(i)) continue;
    auto* item = new QListWidgetItem(qs(objCC->getPartName(i)), parts_);
    item->setData(Qt::UserRole, i);
  }
  // The requested row is clamped to the last row. For example, asking for row 5 in a list of 3
  // selects row 2. An empty list gets row -1, which leaves nothing selected.
  parts_->setCurrentRow(std::min(select, parts_->count() - 1));
  fillPoints();
}

void TEditClass::fillPoints() {
  // While this flag is set, pointEdited ignores the cellChanged signals that setItem raises.
  fillingGridXY = true;
  const int part = selectedPart(parts_);
  const TPartPoints points = part < 0 ? TPartPoints{} : partPoints(objCC->getPartValue(part));
  points_->setRowCount(static_cast<int>(points.size()));
  for (size_t r = 0; r < points.size(); ++r) {
    points_->setItem(static_cast<int>(r), 0, new QTableWidgetItem(QString::number(points[r].first)));
    points_->setItem(static_cast<int>(r), 1, new QTableWidgetItem(QString::number(points[r].second)));
  }
  fillingGridXY = false;
  const std::string kind = part < 0 ? std::string() : objCC->getPartName(part);
  // With no part selected the kind is empty, and the point buttons follow the rules for that empty
  // kind.
  addPoint_->setEnabled(canAddPoint(kind));
  removePoint_->setEnabled(canRemovePoint(kind, static_cast<int>(points.size())));
}

// The edited coordinate is written into the flat number list of the part's value at index row * 2
// + column, so any numbers after the points survive. For example, row 1, column 1 is index 3, the
// second point's Y. The parsed points serve only to check that the row exists.
void TEditClass::pointEdited(int row, int column) {
  const int part = selectedPart(parts_);
  if (fillingGridXY || part < 0) return;
  TPartPoints points = partPoints(objCC->getPartValue(part));
  if (row >= static_cast<int>(points.size())) return;
  const int v = typedCoordinate(ss(points_->item(row, column)->text()));
  (column == 0 ? points[static_cast<size_t>(row)].first : points[static_cast<size_t>(row)].second) = v;
  // A RoundRect keeps its corner numbers after the two points.
  std::vector<int32_t> numbers = partNumbers(objCC->getPartValue(part));
  numbers[static_cast<size_t>(row * 2 + column)] = v;
  std::string value;
  // Joins the numbers back with commas, for example {10, 5, 60, 20} becomes "10,5,60,20".
  for (size_t i = 0; i < numbers.size(); ++i) value += (i ? "," : "") + std::to_string(numbers[i]);
  objCC->updatePartValue(part, value);
  // The cell is rewritten with the converted number under the flag, so the grid shows what was
  // stored and the edit does not fire pointEdited again.
  fillingGridXY = true;
  points_->item(row, column)->setText(QString::number(v));
  fillingGridXY = false;
  changed();
}

void TEditClass::addPart() {
  if (!objCC) return;
  const std::string kind = ss(partKinds_->currentText());
  // The new part gets a default value sized to the class and an empty ident. Asking for the old
  // row count, one past the old last row, is clamped by fillParts to the last row.
  objCC->addPart(kind, newGraphicPartValue(kind, objCC->getWidth(), objCC->getHeight()), "");
  fillParts(parts_->count());
  changed();
}

// Clearing a part can change other parts' indexes. That is why all three lists are rebuilt, each
// keeping its current row where it still exists.
void TEditClass::deletePart() {
  const int part = selectedPart(parts_);
  if (part < 0) return;
  const int row = parts_->currentRow();
  objCC->clearPart(part);
  fillParts(row);  // the same place, or the last when it was the last
  fillIO(io_->currentRow());
  fillLabels(labels_->currentRow());
  changed();
}

void TEditClass::addPoint() {
  const int part = selectedPart(parts_);
  if (part < 0 || !canAddPoint(objCC->getPartName(part))) return;
  TPartPoints points = partPoints(objCC->getPartValue(part));
  // A new point copies the last point, or starts at 0, 0 when the part has none.
  points.push_back(points.empty() ? std::pair{0, 0} : points.back());
  objCC->updatePartValue(part, pointsValue(points));
  fillPoints();
  changed();
}

void TEditClass::removePoint() {
  const int part = selectedPart(parts_);
  if (part < 0) return;
  TPartPoints points = partPoints(objCC->getPartValue(part));
  if (!canRemovePoint(objCC->getPartName(part), static_cast<int>(points.size()))) return;
  const int row = points_->currentRow();
  // Removes the grid's current row. When no valid row is selected, the last point is removed
  // instead.
  points.erase(points.begin() + (row >= 0 && row < static_cast<int>(points.size()) ? row : static_cast<int>(points.size()) - 1));
  objCC->updatePartValue(part, pointsValue(points));
  fillPoints();
  changed();
}

// Rebuilds the list with signals blocked, then emits currentRowChanged once by hand so the X and Y
// boxes load the chosen entry. The row is clamped to 0 and the last row; an empty list ends with
// row -1.
void TEditClass::fillIO(int select) {
  {
    const QSignalBlocker block(io_);
    io_->clear();
    for (int i = 0; i < objCC->partsCount(); ++i) {
      if (!objCC->isInputPart(i) && !objCC->isOutputPart(i)) continue;
      auto* item = new QListWidgetItem(qs(objCC->getPartIdent(i)), io_);
      item->setData(Qt::UserRole, i);
    }
    io_->setCurrentRow(std::max(0, std::min(select, io_->count() - 1)));
  }
  emit io_->currentRowChanged(io_->currentRow());
}

// Stores the boxes as a single point and updates the remembered position too, so a later code edit
// restores the edited place rather than the old one.
void TEditClass::ioEdited() {
  const int part = selectedPart(io_);
  if (part < 0) return;
  const std::string value = pointsValue({{ioX_->value(), ioY_->value()}});
  objCC->updatePartValue(part, value);
  ioPositions_[upperCase(objCC->getPartIdent(part))] = value;
  changed();
}

// Works like fillIO. Afterwards the ident box is refilled with the idents that freeLabelIdents
// offers for the class as it now stands.
void TEditClass::fillLabels(int select) {
  {
    const QSignalBlocker block(labels_);
    labels_->clear();
    for (int i = 0; i < objCC->partsCount(); ++i) {
      if (!objCC->isTextPart(i)) continue;
      auto* item = new QListWidgetItem(qs(objCC->getPartIdent(i)), labels_);
      item->setData(Qt::UserRole, i);
    }
    labels_->setCurrentRow(std::max(0, std::min(select, labels_->count() - 1)));
  }
  emit labels_->currentRowChanged(labels_->currentRow());
  labelIdent_->clear();
  for (const std::string& ident : freeLabelIdents(*objCC)) labelIdent_->addItem(qs(ident));
}

void TEditClass::addLabel() {
  if (!objCC || labelIdent_->currentText().isEmpty()) return;
  // The new label's box comes from newLabelValue for the class width, and its ident is the one
  // chosen in the box. Refilling selects the row one past the old last row, clamped to the last
  // row.
  objCC->addPart("Text", newLabelValue(objCC->getWidth()), ss(labelIdent_->currentText()));
  fillLabels(labels_->count());
  changed();
}

// Clearing a label part can shift the indexes of every part, so every list is rebuilt.
void TEditClass::deleteLabel() {
  const int part = selectedPart(labels_);
  if (part < 0) return;
  const int row = labels_->currentRow();
  objCC->clearPart(part);
  fillParts(parts_->currentRow());
  fillIO(io_->currentRow());
  fillLabels(row);
  changed();
}

// The class stores the label from x, y, width and height as labelValue converts them.
void TEditClass::labelEdited() {
  const int part = selectedPart(labels_);
  if (part < 0) return;
  objCC->updatePartValue(part, labelValue(labelBox_[0]->value(), labelBox_[1]->value(), labelBox_[2]->value(),
                                          labelBox_[3]->value()));
  changed();
}

// Resetting the same pointer recomputes the preview size and repaints it.
void TEditClass::changed() {
  preview_->setClass(objCC);
}

void TEditClass::editarYProbar() {
  if (!codificar) return;
  // An empty answer, meaning the user did not accept, leaves the code as it was. Otherwise the
  // bench's lines replace the code and mark it modified.
  if (const auto lines = codificar(codeBox_->lines())) {
    codeBox_->setLines(*lines);
    codeBox_->setModified(true);
  }
}

// The class keeps its icon as hex text of BMP bytes. With no image, or no class, an empty pixmap
// clears the label.
void TEditClass::showIcon() {
  QPixmap pixmap;
  if (objCC && !objCC->getImage().empty())
    pixmap.loadFromData(QByteArray::fromHex(QByteArray::fromStdString(objCC->getImage())), "BMP");
  icon_->setPixmap(pixmap);
}

// Returns false when no file was chosen, no class is loaded, or the image cannot be read; in the
// last case the reader's error is shown.
bool TEditClass::importIcon() {
  const auto path = files_.openFile(TFileKind::Icon);
  if (!path || !objCC) return false;
  QImageReader reader(qs(*path));
  const QImage image = reader.read();
  if (image.isNull()) {
    showError("DLG_ERROR", *path + ": " + ss(reader.errorString()));
    return false;
  }
  // As a class file keeps icons: 40 x 40, through JPEG at full quality, as a bitmap.
  QByteArray jpeg;
  QBuffer jpegBuffer(&jpeg);
  jpegBuffer.open(QIODevice::WriteOnly);
  image.scaled(40, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(&jpegBuffer, "JPEG", 100);
  QImage icon;
  icon.loadFromData(jpeg, "JPEG");
  QByteArray bmp;
  QBuffer bmpBuffer(&bmp);
  bmpBuffer.open(QIODevice::WriteOnly);
  icon.save(&bmpBuffer, "BMP");
  // Stored as upper-case hex, which showIcon decodes back to BMP bytes.
  objCC->setImage(bmp.toHex().toUpper().toStdString());
  showIcon();
  return true;
}

void TEditClass::clearIcon() {
  if (!objCC) return;
  objCC->clearImage();
  showIcon();
}

// Parses the code again so the class matches the code box before the rules run. Positions are
// remembered, then lost names are restored. On failure, all messages are joined by line breaks and
// shown, and the graphic tab is refilled if it is showing, since parsing replaced its parts. Only
// success sets outMode and closes the dialog.
void TEditClass::aceptar() {
  if (!objCC || !parseCode()) return;
  TClassAcceptance in = gpssModel;
  in.code = codeBox_->lines();
  in.name = ss(name_->text());
  // Line breaks go back to CRLF, as the class keeps its description.
  in.description = ss(description_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
  rememberIO();
  deriveIO();
  const std::vector<std::string> msgs = acceptClassDefinition(*objCC, in);
  if (!msgs.empty()) {
    std::string text;
    for (const std::string& m : msgs) text += (text.empty() ? "" : "\n") + m;
    errorString_ = text;
    showError("DLG_ERROR_ON_VALIDATE", text);
    if (pages_->currentIndex() == 1) fillGraphicPage();
    return;
  }
  outMode = true;
  accept();
}

}  // namespace kavrel
