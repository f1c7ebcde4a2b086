#pragma once

#include <QDialog>
#include <QListWidget>
#include <array>
#include <functional>
#include <vector>

#include "desktop/logic/class_lists.h"

class QMenu;
class QMimeData;

namespace kavrel {

// A class dragged from a class list carries its name and whether it is a
// system class in this private type; the diagram accepts nothing else.
inline constexpr char kClassMimeType[] = "application/x-kavrel-class";
QMimeData* ClassDragData(const QString& name, bool systemClass);
// False when the data is no class drag.
bool ReadClassDrag(const QMimeData* data, QString& name, bool& systemClass);

// The picture a class list shows for a class: its icon, or, without one,
// its figure drawn to fit; `side` pixels square.
QPixmap ClassPicture(const TClassClass& c, int side);

// The list of the system classes or of the model's classes: icons or a
// list, greyed classes (not dragged), the description as tooltip, and a
// context menu whose commands call the handlers the owner installs. Its
// classes are dragged onto diagrams and onto the other list; a class
// dropped on it goes to the drop handler when the drag-over handler takes it.
class TClassesListView : public QListWidget {
  Q_OBJECT

 public:
  // The context menu's commands, in menu order.
  enum Command { Import, Export, Rename, Create, Edit, Delete, Info, ChangeView, CommandCount };
  using Handler = std::function<void(const QString& className)>;
  using DragOverHandler = std::function<bool(const QString& className, bool fromSystem)>;
  using DragDropHandler = std::function<void(const QString& className, bool fromSystem)>;

  // `canEdit` false: a list without rename, edit or create capability.
  TClassesListView(bool systemClasses, bool canEdit, QWidget* parent = nullptr);
  bool holdsSystemClasses() const { return system_; }

  void setImportClass(Handler h) { setHandler(Import, std::move(h)); }
  void setExportClass(Handler h) { setHandler(Export, std::move(h)); }
  void setRenameClass(Handler h) { setHandler(Rename, std::move(h)); }
  void setCreateClass(Handler h) { setHandler(Create, std::move(h)); }
  void setEditClass(Handler h) { setHandler(Edit, std::move(h)); }
  void setDeleteClass(Handler h) { setHandler(Delete, std::move(h)); }
  void setInfoClass(Handler h) { setHandler(Info, std::move(h)); }
  void setDragOver(DragOverHandler h) { dragOver_ = std::move(h); }
  void setDragDrop(DragDropHandler h) { dragDrop_ = std::move(h); }

  // Fills the list; the selected class stays selected when it is still there.
  void setClasses(const std::vector<TClassListItem>& items);
  // The current class's name; empty when none.
  QString currentClass() const;
  // "Cambiar vista de clases": icons <-> list.
  void toggleView();

  QMenu* commandMenu() const { return menu_; }
  QAction* commandAction(Command c) const { return actions_[c]; }
  // Enables each command: installed handler, editing capability, and for
  // export, rename, edit and delete a list that is not empty.
  void updateCommands();

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void setHandler(Command c, Handler h);
  bool acceptsDrag(const QMimeData* data) const;
  void applyView();

  bool system_;
  bool canEdit_;
  QMenu* menu_;
  std::array<QAction*, CommandCount> actions_{};
  std::array<Handler, CommandCount> handlers_{};
  DragOverHandler dragOver_;
  DragDropHandler dragDrop_;
};

// The class description window "Clase de módulo": name, icon,
// description, inputs and outputs.
class TClassInfoDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TClassInfoDialog(const TClassClass& c, QWidget* parent = nullptr);
};

}  // namespace kavrel
