#include "desktop/class_list.h"

#include <QMimeData>

namespace kavrel {

namespace {

// The payload: "system" or "model", a line break, the class name.
constexpr char kSystem[] = "system";
constexpr char kModel[] = "model";

}  // namespace

QMimeData* ClassDragData(const QString& name, bool systemClass) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kClassMimeType),
                (QString::fromLatin1(systemClass ? kSystem : kModel) + QLatin1Char('\n') + name).toUtf8());
  return data;
}

bool ReadClassDrag(const QMimeData* data, QString& name, bool& systemClass) {
  if (data == nullptr || !data->hasFormat(QString::fromLatin1(kClassMimeType))) return false;
  const QString text = QString::fromUtf8(data->data(QString::fromLatin1(kClassMimeType)));
  const qsizetype cut = text.indexOf(QLatin1Char('\n'));
  if (cut < 0) return false;
  const QString origin = text.left(cut);
  if (origin != QLatin1String(kSystem) && origin != QLatin1String(kModel)) return false;
  name = text.mid(cut + 1);
  systemClass = origin == QLatin1String(kSystem);
  return !name.isEmpty();
}

TClassList::TClassList(bool systemClasses, QWidget* parent) : QListWidget(parent), system_(systemClasses) {
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

QStringList TClassList::mimeTypes() const { return {QString::fromLatin1(kClassMimeType)}; }

QMimeData* TClassList::mimeData(const QList<QListWidgetItem*>& items) const {
  if (items.size() != 1) return nullptr;
  return ClassDragData(items.front()->text(), system_);
}

}  // namespace kavrel
