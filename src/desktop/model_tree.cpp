/*
 * Shows each open model as a tree root that carries a pointer to its model, with the model's
 * composed modules nested below and every node carrying its module id. addChildren builds the
 * nodes recursively. Each registered model gets an Observer that rebuilds, reselects or recolours
 * that model's nodes when the model reports a change. The registering_ flag silences nodeChanged
 * while the tree moves the current item itself, so that only the user's picks emit enableModel,
 * disableModel and moduleSelected. itemOf and modelOf walk the items instead of keeping an index,
 * so they stay correct after any rebuild.
 */
#include "desktop/model_tree.h"

#include <QMenu>

#include "common/message_catalogue.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

// Only roots carry the model pointer; child items have just an id, and modelOf climbs to the root
// to read the pointer.
constexpr int kModelRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;

}  // namespace

// Keeps the model's nodes in step with its composed modules.
class TTreeViewInspector::Observer : public TGPSSModelObserver {
 public:
  // The observer adds itself to the model when it is made and removes itself when it is destroyed,
  // so erasing it from observers_ detaches it. It holds references, so the model and the tree must
  // outlive it.
  Observer(TTreeViewInspector& tree, TgpssModel& model) : tree_(tree), model_(model) { model_.addObserver(this); }
  ~Observer() override { model_.removeObserver(this); }
  void compositeBlankModuleCreated(int, int, const std::string&) override { tree_.refreshModel(model_); }
  void compositeModuleDeleted(int) override { tree_.refreshModel(model_); }
  void setModuleCaption(int) override { tree_.refreshModel(model_); }
  void refreshTreeView() override { tree_.refreshModel(model_); }
  // Goes through selectModule, which holds registering_ set, so a selection made by the model does
  // not come back to it as moduleSelected.
  void CompositeModuleSelected(int id) override { tree_.selectModule(model_, id); }
  void marksChanged() override { tree_.highlightModel(model_); }

 private:
  TTreeViewInspector& tree_;
  TgpssModel& model_;
};

TTreeViewInspector::TTreeViewInspector(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("tvInsp"));
  setHeaderHidden(true);
  setColumnCount(1);
  setMouseTracking(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // The picked node stays visible when the tree loses the focus.
  QPalette p = palette();
  // Copying the active highlight colours into the inactive group keeps the picked node coloured
  // the same with or without focus.
  p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
  setPalette(p);
  // The lambda drops the previous-item argument; nodeChanged needs only the new current item.
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* c) { nodeChanged(c); });
  connect(this, &QWidget::customContextMenuRequested, this, &TTreeViewInspector::showMenu);
}

TTreeViewInspector::~TTreeViewInspector() = default;

void TTreeViewInspector::registerGPSSModel(TgpssModel& model, const QString& caption) {
  // Nodes are added while registering_ is set, so any current-item change caused by inserting them
  // reaches no listener.
  registering_ = true;
  auto* root = new QTreeWidgetItem(this, QStringList{caption});
  root->setData(0, kModelRole, QVariant::fromValue(static_cast<void*>(&model)));
  root->setData(0, kIdRole, model.getLogicModel().getMainModuleId());
  // Observers are keyed by the model's address; unregisterGPSSModel erases by that same key.
  observers_[&model] = std::make_unique<Observer>(*this, model);
  addChildren(model, root, model.getLogicModel().getMainModuleId());
  root->setExpanded(true);
  registering_ = false;
  // With the flag cleared, this pick goes through nodeChanged like a user pick and can make the
  // new model the active one.
  setCurrentItem(root);
}

void TTreeViewInspector::unregisterGPSSModel(TgpssModel& model) {
  registering_ = true;
  // Erasing the observer first stops the model from calling back into this tree while its nodes
  // are being deleted.
  observers_.erase(&model);
  // registering_ stays set here, so a current-item change caused by deleting the root does not
  // activate another model.
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (modelOf(topLevelItem(i)) == &model) delete takeTopLevelItem(i);
  // Clearing antRoot_ means the next pick emits enableModel with no disableModel for the model
  // being closed.
  if (antRoot_ == &model) antRoot_ = nullptr;
  registering_ = false;
}

void TTreeViewInspector::addChildren(TgpssModel& model, QTreeWidgetItem* parent, int ownerID) {
  const TlogicModel& logic = model.getLogicModel();
  for (int id : logic.getChildsIDs(ownerID)) {
    // Skips the owner itself, in case it is listed among its own children, and any module that is
    // not composite. Only composed modules get nodes.
    if (id == ownerID || !logic.isCompositeModel(id)) continue;
    auto* item = new QTreeWidgetItem(parent, QStringList{captionOf(model, id)});
    item->setData(0, kIdRole, id);
    addChildren(model, item, id);
  }
}

void TTreeViewInspector::refreshModel(TgpssModel& model) {
  // A null root means the model is not registered, so there is nothing to rebuild.
  QTreeWidgetItem* root = itemOf(model, model.getLogicModel().getMainModuleId());
  if (root == nullptr) return;
  const QTreeWidgetItem* picked = currentItem();
  // -1 marks "nothing to pick again": no current item, or the current item belongs to another
  // model. Module ids are therefore taken to be non-negative.
  const int pickedId = picked != nullptr && modelOf(picked) == &model ? idOf(picked) : -1;
  // The old flag is restored rather than cleared, so a caller that already suppresses nodeChanged
  // keeps that suppression.
  const bool wasRegistering = registering_;
  registering_ = true;
  setUpdatesEnabled(false);
  // Only the children are deleted; the root survives with its model pointer, id and registered
  // caption.
  qDeleteAll(root->takeChildren());
  addChildren(model, root, model.getLogicModel().getMainModuleId());
  root->setExpanded(true);
  // expandAll opens the nodes of every model in the tree, not only this one.
  expandAll();
  if (pickedId >= 0) {
    // If the picked module no longer exists, nothing is picked again, and no signal is emitted
    // because the flag is set.
    if (QTreeWidgetItem* again = itemOf(model, pickedId)) setCurrentItem(again);
  }
  setUpdatesEnabled(true);
  registering_ = wasRegistering;
  // Newly built items have no colour, so the marks are applied again after each rebuild.
  highlightModel(model);
}

void TTreeViewInspector::selectModule(TgpssModel& model, int id) {
  QTreeWidgetItem* item = itemOf(model, id);
  // An item that is already current needs no change. An unknown id is ignored.
  if (item == nullptr || item == currentItem()) return;
  const bool wasRegistering = registering_;
  registering_ = true;  // the model already shows that module
  setCurrentItem(item);
  registering_ = wasRegistering;
}

void TTreeViewInspector::highlightModel(TgpssModel& model) {
  QTreeWidgetItem* root = itemOf(model, model.getLogicModel().getMainModuleId());
  if (root == nullptr) return;
  std::vector<QTreeWidgetItem*> stack{root};
  while (!stack.empty()) {
    QTreeWidgetItem* item = stack.back();
    stack.pop_back();
    // Every node is looked up, the root included, which carries the main module's id.
    const int mark = model.getLogicModel().FindModule(idOf(item)).getMark();
    switch (mark) {
      // Mark 0 clears the foreground role, so the palette's default text colour returns. Any mark
      // other than 0, 1, 3 or 4 (2 included) takes the default colour below.
      case 0: item->setData(0, Qt::ForegroundRole, QVariant()); break;
      case 1: item->setForeground(0, QColor(0x00, 0x00, 0x80)); break;
      case 3: item->setForeground(0, QColor(0x80, 0x00, 0x00)); break;
      case 4: item->setForeground(0, QColor(0x00, 0x80, 0x00)); break;
      default: item->setForeground(0, QColor(0x80, 0x80, 0x00)); break;
    }
    for (int i = 0; i < item->childCount(); ++i) stack.push_back(item->child(i));
  }
}

// For the main module the root's text is used, which is the caption given at registration. While
// the root does not exist yet, the module name is used instead.
QString TTreeViewInspector::captionOf(TgpssModel& model, int id) const {
  const TlogicModel& logic = model.getLogicModel();
  if (id == logic.getMainModuleId()) {
    const QTreeWidgetItem* root = itemOf(model, id);
    return root != nullptr ? root->text(0) : qs(logic.getModuleName(id));
  }
  const std::string caption = logic.getModuleCaption(id);
  return qs(caption.empty() ? logic.getModuleName(id) : caption);
}

// A depth-first search over this model's roots only. Children are pushed in reverse, so nodes are
// visited in display order and the first match wins. The cost grows with the number of nodes.
QTreeWidgetItem* TTreeViewInspector::itemOf(const TgpssModel& model, int id) const {
  for (int i = 0; i < topLevelItemCount(); ++i) {
    QTreeWidgetItem* root = topLevelItem(i);
    if (modelOf(root) != &model) continue;
    std::vector<QTreeWidgetItem*> stack{root};
    while (!stack.empty()) {
      QTreeWidgetItem* item = stack.back();
      stack.pop_back();
      if (idOf(item) == id) return item;
      for (int c = item->childCount() - 1; c >= 0; --c) stack.push_back(item->child(c));
    }
  }
  return nullptr;
}

// A null item, or a top-level item without a model pointer, gives nullptr.
TgpssModel* TTreeViewInspector::modelOf(const QTreeWidgetItem* item) const {
  while (item != nullptr && item->parent() != nullptr) item = item->parent();
  return item != nullptr ? static_cast<TgpssModel*>(item->data(0, kModelRole).value<void*>()) : nullptr;
}

// The item must not be null. An item without an id reads as 0 through toInt.
int TTreeViewInspector::idOf(const QTreeWidgetItem* item) { return item->data(0, kIdRole).toInt(); }

// When the pick moves to another model, enableModel for the new model comes before disableModel
// for the former one. moduleSelected is emitted on every pick, including picks within the same
// model.
void TTreeViewInspector::nodeChanged(QTreeWidgetItem* current) {
  if (registering_ || current == nullptr) return;
  TgpssModel* model = modelOf(current);
  if (model == nullptr) return;
  if (model != antRoot_) {
    TgpssModel* former = antRoot_;
    antRoot_ = model;
    emit enableModel(model);
    if (former != nullptr) emit disableModel(former);
  }
  emit moduleSelected(model, idOf(current));
}

// Right-clicking first makes the item current, so its model is activated through nodeChanged
// before the menu opens.
void TTreeViewInspector::showMenu(const QPoint& at) {
  QTreeWidgetItem* item = itemAt(at);
  if (item == nullptr) return;
  setCurrentItem(item);
  TgpssModel* model = modelOf(item);
  const int id = idOf(item);
  QMenu menu(this);
  QAction* exportModule = menu.addAction(qs(getMSG("TREE_MENU_EXPORTMODULE")));
  exportModule->setStatusTip(qs(getMSG("TREE_MENU_EXPORTMODULEINFO")));
  // Export is disabled on roots, which stand for the main module.
  exportModule->setEnabled(item->parent() != nullptr);
  menu.addSeparator();
  QAction* close = menu.addAction(qs(getMSG("TREE_MENU_CLOSEMODEL")));
  close->setStatusTip(qs(getMSG("TREE_MENU_CLOSEMODELINFO")));
  // exec blocks until the menu closes and returns null when it is dismissed, in which case neither
  // signal is emitted.
  QAction* chosen = menu.exec(viewport()->mapToGlobal(at));
  if (chosen == exportModule) emit exportModuleRequested(model, id);
  if (chosen == close) emit closeModelRequested(model);
}

}  // namespace kavrel
