#pragma once

#include <QListWidget>

class QMimeData;

namespace kavrel {

// A class dragged from a class list carries its name and whether it is a
// system class in this private type; the diagram accepts nothing else.
inline constexpr char kClassMimeType[] = "application/x-kavrel-class";
QMimeData* ClassDragData(const QString& name, bool systemClass);
// False when the data is no class drag.
bool ReadClassDrag(const QMimeData* data, QString& name, bool& systemClass);

// The list of the system classes or of the model's classes; its items are
// dragged onto the diagram as classes.
class TClassList : public QListWidget {
  Q_OBJECT

 public:
  explicit TClassList(bool systemClasses, QWidget* parent = nullptr);
  bool holdsSystemClasses() const { return system_; }

 protected:
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

 private:
  bool system_;
};

}  // namespace kavrel
