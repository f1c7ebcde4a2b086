#pragma once

#include <QTreeWidget>
#include <map>
#include <memory>

#include "gpssModel/gpss_model.h"

namespace kavrel {

// The tree "Modelos y Módulos": one root per open model, below it the
// composed modules as they nest. Picking a node makes its model the active
// one (enableModel before disableModel of the former one) and shows that
// module's diagram (moduleSelected).
class TTreeViewInspector : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TTreeViewInspector(QWidget* parent = nullptr);
  ~TTreeViewInspector() override;

  void registerGPSSModel(TgpssModel& model, const QString& caption);
  void unregisterGPSSModel(TgpssModel& model);
  // Builds the model's nodes anew from its composed modules, keeping the
  // picked node when it still exists.
  void refreshModel(TgpssModel& model);
  // Picks the node of module `id` of the model.
  void selectModule(TgpssModel& model, int id);
  // Colours the model's composed modules by their marks.
  void highlightModel(TgpssModel& model);

  QTreeWidgetItem* itemOf(const TgpssModel& model, int id) const;
  // What the tree shows for a module of the model: the model's name for its
  // main module, else the module's caption, or its name when it has none.
  QString captionOf(TgpssModel& model, int id) const;
  TgpssModel* modelOf(const QTreeWidgetItem* item) const;
  static int idOf(const QTreeWidgetItem* item);

 signals:
  void enableModel(kavrel::TgpssModel* model);
  void disableModel(kavrel::TgpssModel* model);
  void moduleSelected(kavrel::TgpssModel* model, int id);
  void closeModelRequested(kavrel::TgpssModel* model);
  void exportModuleRequested(kavrel::TgpssModel* model, int id);

 private:
  class Observer;
  void nodeChanged(QTreeWidgetItem* current);
  void addChildren(TgpssModel& model, QTreeWidgetItem* parent, int ownerID);
  void showMenu(const QPoint& at);

  std::map<TgpssModel*, std::unique_ptr<Observer>> observers_;
  TgpssModel* antRoot_ = nullptr;
  bool registering_ = false;
};

}  // namespace kavrel
