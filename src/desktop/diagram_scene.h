#pragma once

#include <QGraphicsScene>
#include <unordered_map>

#include "desktop/diagram_items.h"
#include "desktop/logic/file_dialogs.h"
#include "desktop/picture_cache.h"
#include "gpssModel/gpss_model.h"

namespace kavrel {

// The shown diagram of a model as graphics items: one TModuleItem per
// figure (with its ports), one TLinkItem per link. The diagram model is the
// truth; the scene follows the command processor's diagram changes and
// updates only the items they name, and is built anew only when another
// diagram is shown. The user's selection (clicks, rubber band) is written
// back into the diagram model as it happens.
class TDiagramScene : public QGraphicsScene, private ICommandProcessorListener, private TGPSSModelObserver {
  Q_OBJECT

 public:
  explicit TDiagramScene(QObject* parent = nullptr);
  ~TDiagramScene() override;

  void setModel(TgpssModel* model);
  TgpssModel* model() const { return model_; }
  // The diagram shown; only while a model is set.
  TGraphModel& diagram() const { return model_->getActiveView(); }
  // Makes every item again from the diagram shown.
  void rebuild();
  // The composed module whose diagram the items show; -1 with no model.
  int shownModule() const { return shownID_; }
  // The items' selection as the diagram model has it now.
  void syncSelection();

  TModuleItem* figureItem(TGraphID id) const;
  TLinkItem* linkItem(TGraphID id) const;
  TPortItem* portItem(TGraphID figure, TGraphID port) const;
  // The output port highlighted as the proposal of an automatic link; 0 for none.
  void setProposedPort(TGraphID figure, TGraphID port);
  TPortItem* proposedPort() const { return proposed_; }
  // The composed modules' pictures, decoded once per text.
  const TPictureCache& pictures() const { return pictures_; }

  // The whole diagram as SVG, PNG, PDF or BMP (the kind decides), written
  // whole or not at all; a bitmap has the scene's size. False when it could
  // not be written.
  bool exportImage(const QString& path, TFileKind kind);
  // A bitmap of the selected figures (of the whole diagram when none is).
  QImage selectionImage();

 signals:
  // Another diagram is shown (the view applies its zoom).
  void diagramShown();
  // The selection changed, by the user or by an edit.
  void selectionMirrored();
  // A module's name or caption changed (any module: the shown one's owners too).
  void moduleRenamed();

 protected:
  // A figure's tooltip (its module's class and property values) is made
  // when the pointer rests on it, never while the scene is built.
  void helpEvent(QGraphicsSceneHelpEvent* e) override;

 private:
  // ICommandProcessorListener
  void diagramChanged(const TGraphModel& diagram, const TDiagramChanges& changes) override;
  // TGPSSModelObserver
  void CompositeModuleSelected(int) override { rebuild(); }
  void refreshTreeView() override { rebuild(); }
  void marksChanged() override;
  void setModuleCaption(int id) override {
    refreshModule(id);
    emit moduleRenamed();
  }
  void modulePropertiesChanged(int id) override { refreshModule(id); }

  void addFigure(const TGraphFigure& f);
  void updateFigure(TModuleItem& item, const TGraphFigure& f);
  // The mark and counters of the module the figure stands for (none for a node).
  void updateLook(TModuleItem& item, const TGraphFigure& f);
  void updateMark(TModuleItem& item, const Tmodule* module);
  void updateLink(TGraphID id);
  void refreshModule(int logicID);
  // Grows the scene's rect to hold r with a margin; it never starts left
  // of or above 0, where no object may be.
  void grow(const QRectF& r);
  void removeAll();
  // Stops listening to the model.
  void detach();
  // The user's selection into the diagram model, keeping the order of
  // what was selected before.
  void selectionFromItems();

  TgpssModel* model_ = nullptr;
  int shownID_ = -1;
  std::unordered_map<TGraphID, TModuleItem*> figures_;
  std::unordered_map<TGraphID, TLinkItem*> links_;
  TPortItem* proposed_ = nullptr;
  TPictureCache pictures_;
  bool mirroring_ = false;  // items follow the model: not a user's selection
};

}  // namespace kavrel
