/*
 * Builds the desktop class lists: the drag payload of a class, its picture, the list widget with
 * its context menu, and the class information window. A TClassesListView creates one QAction per
 * Command from kCommands. The owner installs handlers, and updateCommands enables each action by
 * handler, edit capability and item count; a triggered action calls its handler with
 * currentClass(). Drags leave a list as ClassDragData and come in through ReadClassDrag: the
 * drag-over handler decides whether a drag is taken, and the drop handler does the work, while the
 * list itself never changes on a drop.
 */
#include "desktop/class_list.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionGraphicsItem>
#include <QVBoxLayout>

#include "common/message_catalogue.h"
#include "desktop/diagram_items.h"
#include "desktop/qt_text.h"
#include "logicEngine/Macro/module_class.h"

namespace kavrel {

namespace {

// The payload: "system" or "model", a line break, the class name.
constexpr char kSystem[] = "system";
// Example payload: "model\nMotor" for a model class named Motor.
constexpr char kModel[] = "model";

// ORDER: one row per TClassesListView::Command; its catalogue key (the hint
// is the key followed by INFO), whether it needs a class in the list, and
// whether it edits the classes.
struct TCommandRow {
  const char* key;
  bool needsClass;
  bool edits;
};
// Rows must follow the order of the Command enum; the static_assert below checks only that the
// counts agree.
constexpr TCommandRow kCommands[] = {
    {"MENU_IMPORTNEWCLASS", false, false}, {"MENU_EXPORTNEWCLASS", true, false},
    {"MENU_RENAMECLASS", true, true},      {"MENU_NEWCLASS", false, true},
    {"MENU_EDITCLASS", true, true},        {"MENU_DELETECLASS", true, false},
    {"MENU_INFOCLASSVIEW", false, false},  {"MENU_CHANGECLASSVIEW", false, false},
};
static_assert(std::size(kCommands) == TClassesListView::CommandCount);

constexpr int kIconSide = 40;
constexpr int kListIconSide = 20;

}  // namespace

QMimeData* ClassDragData(const QString& name, bool systemClass) {
  auto* data = new QMimeData;
  // The payload is stored as UTF-8 bytes, which ReadClassDrag decodes the same way.
  data->setData(QString::fromLatin1(kClassMimeType),
                (QString::fromLatin1(systemClass ? kSystem : kModel) + QLatin1Char('\n') + name).toUtf8());
  return data;
}

bool ReadClassDrag(const QMimeData* data, QString& name, bool& systemClass) {
  if (data == nullptr || !data->hasFormat(QString::fromLatin1(kClassMimeType))) return false;
  const QString text = QString::fromUtf8(data->data(QString::fromLatin1(kClassMimeType)));
  // Splits at the first line break only; everything after it, further breaks included, is the
  // name.
  const qsizetype cut = text.indexOf(QLatin1Char('\n'));
  if (cut < 0) return false;
  const QString origin = text.left(cut);
  if (origin != QLatin1String(kSystem) && origin != QLatin1String(kModel)) return false;
  name = text.mid(cut + 1);
  systemClass = origin == QLatin1String(kSystem);
  // "system\nCola" gives name "Cola" and systemClass true; "model\n" gives false (empty name); any
  // other origin word also gives false.
  return !name.isEmpty();
}

QPixmap ClassPicture(const TClassClass& c, int side) {
  QPixmap icon;
  // The icon is kept as hex text of BMP bytes; when it is empty or does not load as a BMP, the
  // figure is drawn instead.
  if (!c.getImage().empty() &&
      icon.loadFromData(QByteArray::fromHex(QByteArray::fromStdString(c.getImage())), "BMP"))
    return icon.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  // No icon: the figure as a diagram draws it, scaled to fit.
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  // Clamping to at least 1 keeps the scale below from dividing by zero.
  const int w = std::max(1, c.getWidth()), h = std::max(1, c.getHeight());
  TGraphFigure figure;
  figure.width = w;
  figure.height = h;
  // A throw-away diagram item given the class's figure and parts paints the figure as a diagram
  // would.
  TModuleItem item(0);
  item.setFigure(figure, c.parts(), {}, {});
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // A 1-pixel margin on each side keeps the figure inside; for side 40 and a 100x50 figure, scale
  // is 38/100 = 0.38, and the offset is (1, 10.5), which centres it.
  const qreal scale = (side - 2.0) / std::max(w, h);
  p.translate((side - w * scale) / 2, (side - h * scale) / 2);
  p.scale(scale, scale);
  QStyleOptionGraphicsItem option;
  item.paint(&p, &option, nullptr);
  return picture;
}

TClassesListView::TClassesListView(bool systemClasses, bool canEdit, QWidget* parent)
    : QListWidget(parent), system_(systemClasses), canEdit_(canEdit), menu_(new QMenu(this)) {
  setDefaultDropAction(Qt::CopyAction);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setResizeMode(QListView::Adjust);
  setWordWrap(true);
  setViewMode(QListView::IconMode);
  applyView();
  for (int i = 0; i < CommandCount; ++i) {
    const std::string key = kCommands[i].key;
    QAction* a = menu_->addAction(qs(getMSG(key)));
    a->setObjectName(QString::fromLatin1(kCommands[i].key));
    a->setStatusTip(qs(getMSG(key + "INFO")));
    a->setToolTip(a->statusTip());
    actions_[i] = a;
    // Changing the view needs no handler, so it is wired directly to toggleView.
    if (i == ChangeView) {
      connect(a, &QAction::triggered, this, &TClassesListView::toggleView);
      continue;
    }
    // The handler receives an empty name when no class is selected; with no handler installed, the
    // action does nothing.
    connect(a, &QAction::triggered, this, [this, i] {
      if (handlers_[i]) handlers_[i](currentClass());
    });
  }
  // Separators split the menu into the class commands, Info, and the view change.
  menu_->insertSeparator(actions_[Info]);
  menu_->insertSeparator(actions_[ChangeView]);
  // Enabling is recomputed each time the menu opens, so it reflects the current item count.
  connect(menu_, &QMenu::aboutToShow, this, &TClassesListView::updateCommands);
  updateCommands();
}

void TClassesListView::setHandler(Command c, Handler h) {
  handlers_[c] = std::move(h);
  updateCommands();
}

void TClassesListView::updateCommands() {
  for (int i = 0; i < CommandCount; ++i) {
    // For example, Rename in a list built with canEdit false stays disabled even with a handler;
    // Import needs only its handler, even in an empty list.
    const bool installed = i == ChangeView || static_cast<bool>(handlers_[i]);
    actions_[i]->setEnabled(installed && (canEdit_ || !kCommands[i].edits) && (!kCommands[i].needsClass || count() > 0));
  }
}

void TClassesListView::setClasses(const std::vector<TClassListItem>& items) {
  // The selection is carried over by name, since clear() deletes the old items.
  const QString selected = currentClass();
  clear();
  for (const TClassListItem& c : items) {
    auto* item = new QListWidgetItem(qs(c.name), this);
    item->setToolTip(qs(c.description.empty() ? c.name : c.description));
    if (c.classObject) item->setIcon(QIcon(ClassPicture(*c.classObject, kIconSide)));
    // A greyed class can be neither chosen nor dragged.
    if (c.greyed) item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    // A greyed class is not made current again, even when it was selected before.
    if (!selected.isEmpty() && item->text() == selected && !c.greyed) setCurrentItem(item);
  }
  applyView();
  updateCommands();
}

QString TClassesListView::currentClass() const {
  const QListWidgetItem* item = currentItem();
  // A current item that is not selected counts as no class.
  return item != nullptr && item->isSelected() ? item->text() : QString();
}

void TClassesListView::toggleView() {
  setViewMode(viewMode() == QListView::IconMode ? QListView::ListMode : QListView::IconMode);
  applyView();
}

void TClassesListView::applyView() {
  // Both modes keep a fixed order; a static list gives up dragging and
  // drops, which it takes back here.
  setMovement(QListView::Static);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDragEnabled(true);
  viewport()->setAcceptDrops(true);
  if (viewMode() == QListView::IconMode) {
    setIconSize(QSize(kIconSide, kIconSide));
    // A cell as wide as the longest name, so that no name is cut.
    int text = 0;
    for (int i = 0; i < count(); ++i) text = std::max(text, fontMetrics().horizontalAdvance(item(i)->text()));
    // Grid cells are at least 84 pixels wide: with a longest name of 100 pixels, a cell is 116
    // wide and 40 + font height + 12 high.
    setGridSize(QSize(std::max(84, text + 16), kIconSide + fontMetrics().height() + 12));
    setFlow(QListView::LeftToRight);
    setWrapping(true);
  } else {
    setIconSize(QSize(kListIconSide, kListIconSide));
    setGridSize(QSize());
    setFlow(QListView::TopToBottom);
    setWrapping(false);
  }
}

void TClassesListView::contextMenuEvent(QContextMenuEvent* e) {
  // A right click on an enabled item makes it current; on a greyed item or on empty space, the
  // current class stays as it was.
  if (QListWidgetItem* item = itemAt(e->pos()); item != nullptr && (item->flags() & Qt::ItemIsEnabled))
    setCurrentItem(item);
  menu_->popup(e->globalPos());
}

QStringList TClassesListView::mimeTypes() const { return {QString::fromLatin1(kClassMimeType)}; }

QMimeData* TClassesListView::mimeData(const QList<QListWidgetItem*>& items) const {
  // Only a single item can be dragged; a null result makes Qt start no drag.
  if (items.size() != 1) return nullptr;
  return ClassDragData(items.front()->text(), system_);
}

bool TClassesListView::acceptsDrag(const QMimeData* data) const {
  QString name;
  bool fromSystem = false;
  // With no drag-over handler installed, every drag is refused.
  return dragOver_ && ReadClassDrag(data, name, fromSystem) && dragOver_(name, fromSystem);
}

// A QDragEnterEvent is a QDragMoveEvent, so entering and moving follow one rule; an ignored enter
// gets no move or drop events.
void TClassesListView::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void TClassesListView::dragMoveEvent(QDragMoveEvent* e) {
  if (!acceptsDrag(e->mimeData())) {
    e->ignore();
    return;
  }
  e->setDropAction(Qt::CopyAction);
  e->accept();
}

void TClassesListView::dropEvent(QDropEvent* e) {
  QString name;
  bool fromSystem = false;
  // Acceptance is checked again at the drop, and a drop with no drop handler is ignored.
  if (!acceptsDrag(e->mimeData()) || !dragDrop_ || !ReadClassDrag(e->mimeData(), name, fromSystem)) {
    e->ignore();
    return;
  }
  // The list never moves its own items: the handler refills it.
  e->setDropAction(Qt::CopyAction);
  e->accept();
  dragDrop_(name, fromSystem);
}

TClassInfoDialog::TClassInfoDialog(const TClassClass& c, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Clase de módulo"));
  auto* form = new QFormLayout;
  auto* picture = new QLabel;
  picture->setPixmap(ClassPicture(c, kIconSide));
  // The name is HTML-escaped because the label renders rich text for the bold type.
  form->addRow(picture, new QLabel(QStringLiteral("<b>%1</b>").arg(qs(c.getClassName()).toHtmlEscaped())));
  auto* description = new QPlainTextEdit(qs(c.getDescription()));
  description->setReadOnly(true);
  description->setObjectName(QStringLiteral("description"));
  form->addRow(QStringLiteral("Descripción:"), description);
  // Joins n names with ", ", or gives "-" when there are none.
  auto names = [](int n, const std::function<std::string(int)>& name) {
    QStringList list;
    for (int i = 0; i < n; ++i) list << qs(name(i));
    return list.isEmpty() ? QStringLiteral("-") : list.join(QStringLiteral(", "));
  };
  const TModuleClass& mc = *c.getModuleClass();
  form->addRow(QStringLiteral("Entradas:"),
               new QLabel(names(mc.getInputsCount(), [&](int i) { return mc.getInputName(i); })));
  form->addRow(QStringLiteral("Salidas:"),
               new QLabel(names(mc.getOutputsCount(), [&](int i) { return mc.getOutputName(i); })));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  resize(380, 280);
}

}  // namespace kavrel
