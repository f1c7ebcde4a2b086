/*
 * Turns mouse, keyboard, wheel, drag-and-drop and context-menu input on the diagram into edits
 * sent to the model facade, with each result passed to onResult_ through showResult. A press picks
 * a gesture and stores it in gesture_, moves update it, and the release finishes it. The view
 * keeps only a gesture's passing state: hook ends, the dashed line, and the offset already
 * applied. The selection, zoom and link points live in the diagram model reached through
 * scene_->diagram(). A drag opens BeginMoveResize on its first real step, and endMoveResize closes
 * it on release. Without a model, most handlers fall back to QGraphicsView.
 */
#include "desktop/diagram_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

#include "common/error.h"
#include "desktop/class_list.h"
#include "desktop/diagram_scene.h"
#include "desktop/logic/main_commands.h"
#include "desktop/qt_text.h"

namespace kavrel {

TDiagramView::TDiagramView(QWidget* parent)
    : QGraphicsView(parent), scene_(new TDiagramScene(this)), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("diagramView"));
  setScene(scene_);
  setRenderHint(QPainter::Antialiasing);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setTransformationAnchor(QGraphicsView::AnchorViewCenter);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setDragMode(QGraphicsView::RubberBandDrag);
  viewport()->setMouseTracking(true);  // the pointer is reported without a button held
  setAcceptDrops(true);
  setBackgroundBrush(Qt::white);
  setFocusPolicy(Qt::StrongFocus);
  menu_->setObjectName(QStringLiteral("diagramMenu"));
  const auto& items = DiagramContextMenu();
  // menuItems_ gets one action per table entry, separators included, so an index in menuItems_ is
  // the table index that runMenuItem and prepareContextMenu use.
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const TContextItem& item = items[static_cast<size_t>(i)];
    QAction* a = item.id.empty() ? menu_->addSeparator() : menu_->addAction(qs(item.caption));
    a->setObjectName(qs(item.id));
    if (!item.hint.empty()) a->setStatusTip(qs(item.hint));
    // The lambda captures the table index; separators, which have an empty id, get no handler.
    if (!item.id.empty()) connect(a, &QAction::triggered, this, [this, i] { runMenuItem(i); });
    menuItems_.push_back(a);
  }
  // Another diagram starts at its own zoom, from its top-left corner.
  connect(scene_, &TDiagramScene::diagramShown, this, [this] {
    // The zoom is applied before the scroll bars are reset, because the new transform changes
    // their ranges and so their minimums.
    applyZoom();
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
  });
  connect(scene_, &TDiagramScene::selectionMirrored, this, &TDiagramView::selectionChanged);
}

TDiagramView::~TDiagramView() {
  scene_->disconnect(this);  // the scene outlives this object's own part
  // setModel(nullptr) hands null to the scene only while a model is still set.
  setModel(nullptr);
}

void TDiagramView::setModel(TgpssModel* model) {
  // The model already shown is not handed to the scene again.
  if (model != scene_->model()) scene_->setModel(model);
}

TgpssModel* TDiagramView::model() const { return scene_->model(); }

void TDiagramView::ModelChange(TgpssModel* model) {
  // The diagram shown may have been made anew (another module, a model read).
  if (model == scene_->model() && model != nullptr && model->getLogicIDOfActiveView() != shownModule()) rebuild();
}

void TDiagramView::rebuild() { scene_->rebuild(); }

void TDiagramView::selectionFromModel() { scene_->syncSelection(); }

bool TDiagramView::exportImage(const QString& path, TFileKind kind) { return scene_->exportImage(path, kind); }

QImage TDiagramView::selectionImage() { return scene_->selectionImage(); }

// ---- Zoom ----------------------------------------------------------------------

void TDiagramView::applyZoom() {
  // The diagram keeps the zoom as a percentage, so 150 becomes a scale of 1.5. Without a model the
  // scale is 1.
  const double z = model() != nullptr ? scene_->diagram().zoom() / 100.0 : 1.0;
  setTransform(QTransform::fromScale(z, z));
}

void TDiagramView::zoomIn() {
  // zoomIn returns false at its limit, and then the transform is left as it is.
  if (model() != nullptr && scene_->diagram().zoomIn()) applyZoom();
}

void TDiagramView::zoomOut() {
  if (model() != nullptr && scene_->diagram().zoomOut()) applyZoom();
}

void TDiagramView::zoomCancel() {
  if (model() == nullptr) return;
  scene_->diagram().zoomClear();
  applyZoom();
}

void TDiagramView::zoomToFit() {
  if (model() == nullptr) return;
  // The margin is 10 scene units on each side.
  const QRectF all = scene_->itemsBoundingRect().adjusted(-10, -10, 10, 10);
  if (all.isEmpty()) return zoomCancel();
  const QSize room = viewport()->size();
  // The fitting zoom is a percentage. For example, a viewport of 800×600 and a rect of 400×400
  // give min(2, 1.5)·100 = 150.
  const double fits = std::min(room.width() / all.width(), room.height() / all.height()) * 100;
  TGraphModel& view = scene_->diagram();
  view.zoomClear();
  // Starting from the cleared zoom, the first loop climbs while the next step still fits. The
  // second loop steps down when the cleared zoom was already above the fitting zoom. Either loop
  // also stops when the model refuses a step.
  while (view.zoom() + kZoomStep <= fits && view.zoomIn()) {
  }
  while (view.zoom() > fits && view.zoomOut()) {
  }
  applyZoom();
  // Centering comes after the transform changes, because the visible area depends on it.
  centerOn(all.center());
}

// ---- Helpers -------------------------------------------------------------------

TPoint TDiagramView::scenePoint(const QPoint& viewPoint) const {
  const QPointF p = mapToScene(viewPoint);
  // floor rounds toward negative infinity, so -0.5 maps to -1 instead of 0.
  return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

QGraphicsItem* TDiagramView::itemUnder(const QPoint& viewPoint, int type) const {
  // items() lists the topmost item first, so the topmost item of the type wins.
  for (QGraphicsItem* item : items(viewPoint))
    if (item->type() == type) return item;
  return nullptr;
}

void TDiagramView::showResult(const TEditResult& r) {
  // Without a handler, the result is dropped.
  if (onResult_) onResult_(r);
}

int TDiagramView::shownModule() const { return scene_->shownModule(); }

// ---- Mouse ---------------------------------------------------------------------

void TDiagramView::mousePressEvent(QMouseEvent* e) {
  TgpssModel* m = model();
  const QPoint at = e->position().toPoint();
  if (m == nullptr) return QGraphicsView::mousePressEvent(e);
  if (e->button() == Qt::MiddleButton) {
    // The pan takes the press for itself, so no selection or rubber band starts.
    gesture_ = Gesture::Pan;
    panFrom_ = at;
    viewport()->setCursor(Qt::ClosedHandCursor);
    return;
  }
  const QPointF p = mapToScene(at);
  if (e->button() == Qt::RightButton) {
    // The menu acts on what was clicked: an object not selected becomes the selection.
    QGraphicsItem* hit = itemUnder(at, TModuleItem::Type);
    if (hit == nullptr) hit = itemUnder(at, TLinkItem::Type);
    if (hit == nullptr || !hit->isSelected()) {
      scene_->clearSelection();
      if (hit != nullptr) hit->setSelected(true);
    }
    return;
  }
  if (e->button() != Qt::LeftButton) return QGraphicsView::mousePressEvent(e);
  TGraphModel& view = scene_->diagram();
  // An end of the selected link is dragged to another port.
  if (const TGraphID link = view.activeLink(); link != 0)
    if (TLinkItem* item = scene_->linkItem(link); item != nullptr && item->endAt(p) >= 0) {
      gesture_ = Gesture::Reattach;
      reattachLink_ = link;
      // endAt returns 0 for the source end. The dragged end is the moving one, so the dashed line
      // is anchored at the opposite end's point.
      reattachSource_ = item->endAt(p) == 0;
      lineFrom_ = reattachSource_ ? item->points().back() : item->points().front();
      lineTo_ = p;
      return;
    }
  // The link hook starts on an output port.
  if (auto* port = static_cast<TPortItem*>(itemUnder(at, TPortItem::Type)); port != nullptr && !port->isInput()) {
    gesture_ = Gesture::Hook;
    hookFigure_ = port->figureID();
    hookPort_ = port->portID();
    lineFrom_ = port->sceneBoundingRect().center();
    lineTo_ = p;
    return;
  }
  // isSelected is read below after the default handling has applied this click to the selection.
  QGraphicsView::mousePressEvent(e);  // selection and rubber band
  QGraphicsItem* hit = itemUnder(at, TModuleItem::Type);
  if (hit == nullptr) hit = itemUnder(at, TLinkItem::Type);
  if (hit != nullptr && hit->isSelected()) {
    gesture_ = Gesture::Move;
    pressScene_ = p;
    applied_ = {};
    // The move command opens only on the first real step, so a click without motion records no
    // move.
    moveStarted_ = false;
  }
}

void TDiagramView::moveSelectionTo(const QPoint& at) {
  TgpssModel& m = *model();
  const QPointF d = mapToScene(at) - pressScene_;
  // The total offset from the press is rounded, so (12.6, -3.4) becomes (13, -3). With applied_ at
  // (10, 0), the step moved is (3, -3).
  const QPoint total(static_cast<int>(std::lround(d.x())), static_cast<int>(std::lround(d.y())));
  if (total == applied_) return;
  if (!moveStarted_) {
    m.BeginMoveResize();  // once per drag: the move command records where the objects were
    moveStarted_ = true;
  }
  TGraphModel& view = scene_->diagram();
  const TDiagramState before = view.state();
  const QPoint step = total - applied_;
  // applied_ advances only when the move is accepted, so a refused step is tried again as part of
  // the next one.
  if (view.moveSelection(step.x(), step.y())) applied_ = total;
  // The changes are reported against the state before the step, even when the step was refused.
  m.getCommandProcessor().reportDiagramChanges(view, before);
}

void TDiagramView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  const TPoint p = scenePoint(at);
  // The cursor position is reported even without a model.
  emit cursorMoved(p.x, p.y);
  TgpssModel* m = model();
  if (m == nullptr) return QGraphicsView::mouseMoveEvent(e);
  // The diagram model learns the pointer position on every move, before the gesture is handled.
  scene_->diagram().mouseMove(p);
  switch (gesture_) {
    case Gesture::Pan: {
      const QPoint d = at - panFrom_;
      panFrom_ = at;
      // Subtracting the pointer's travel makes the content follow the pointer.
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
      verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
      return;
    }
    case Gesture::Hook:
    case Gesture::Reattach:
      lineTo_ = mapToScene(at);
      // The repaint redraws the dashed line in drawForeground.
      viewport()->update();
      return;
    case Gesture::Move:
      if (e->buttons() & Qt::LeftButton) moveSelectionTo(at);
      break;
    case Gesture::None:
      // The link just drawn stays selected until the pointer moves on.
      if (linkJustCreated_ && e->buttons() == Qt::NoButton) {
        linkJustCreated_ = false;
        scene_->clearSelection();
      }
      break;
  }
  // Pan, Hook and Reattach return above. Move and None reach the default handling, so the rubber
  // band and hover go on.
  QGraphicsView::mouseMoveEvent(e);
}

void TDiagramView::finishHook(Gesture gesture, const QPoint& at) {
  TgpssModel& m = *model();
  TGraphModel& view = scene_->diagram();
  auto* port = static_cast<TPortItem*>(itemUnder(at, TPortItem::Type));
  // A release away from any port ends the gesture without an edit.
  if (port == nullptr) return;
  if (gesture == Gesture::Hook) {
    // The rules decide; a refused link is simply not drawn.
    if (!port->isInput() || !view.canLink(hookFigure_, hookPort_, port->figureID(), port->portID())) return;
    const TEditResult r = m.linkCreated(hookFigure_, hookPort_, port->figureID(), port->portID());
    // The flag keeps the new link selected until the pointer moves with no button held.
    linkJustCreated_ = r.ok();
    return showResult(r);
  }
  const TGraphLink* l = view.link(reattachLink_);
  // The port must match the dragged end: an output for the source end, an input for the target
  // end. Otherwise nothing happens.
  if (l == nullptr || port->isInput() == reattachSource_) return;
  // The link is copied because the edit may change or remove the original.
  const TGraphLink before = *l;
  if (reattachSource_) {
    if (port->portID() == before.sourcePort ||
        !view.canLink(port->figureID(), port->portID(), before.targetModule, before.targetPort, before.id))
      return;
    showResult(m.linkSourceChanged(before.sourceModule, before.sourcePort, port->figureID(), port->portID()));
  } else {
    if (port->portID() == before.targetPort ||
        !view.canLink(before.sourceModule, before.sourcePort, port->figureID(), port->portID(), before.id))
      return;
    showResult(m.linkTargetChanged(before.targetModule, before.targetPort, port->figureID(), port->portID()));
  }
}

void TDiagramView::mouseReleaseEvent(QMouseEvent* e) {
  const Gesture was = gesture_;
  // The gesture is cleared before the switch, so every branch leaves none pending, and
  // drawForeground stops drawing the line.
  gesture_ = Gesture::None;
  switch (was) {
    case Gesture::Pan:
      viewport()->unsetCursor();
      return;
    case Gesture::Hook:
    case Gesture::Reattach:
      viewport()->update();
      finishHook(was, e->position().toPoint());
      return;
    case Gesture::Move:
      QGraphicsView::mouseReleaseEvent(e);
      // endMoveResize is called only when BeginMoveResize was, which is on the drag's first real
      // step.
      if (moveStarted_) showResult(model()->endMoveResize());
      moveStarted_ = false;
      return;
    case Gesture::None:
      QGraphicsView::mouseReleaseEvent(e);
      return;
  }
}

void TDiagramView::exploreParent() {
  TgpssModel& m = *model();
  const Tmodule& shown = m.getLogicModel().FindModule(m.getLogicIDOfActiveView());
  // A module without an owner leaves the view unchanged.
  if (const TComposedModule* owner = shown.getOwnerModule()) m.treeViewNodeSelected(owner->getModuleID());
}

void TDiagramView::mouseDoubleClickEvent(QMouseEvent* e) {
  TgpssModel* m = model();
  if (m == nullptr || e->button() != Qt::LeftButton) return QGraphicsView::mouseDoubleClickEvent(e);
  const QPoint at = e->position().toPoint();
  TGraphModel& view = scene_->diagram();
  try {
    if (auto* figure = static_cast<TModuleItem*>(itemUnder(at, TModuleItem::Type))) {
      // A double click on a figure that is not composed does nothing; it does not go up to the
      // owner.
      if (figure->figure().classID == kClassComposed) m->treeViewNodeSelected(figure->figure().logic_id);
      return;
    }
    if (auto* link = static_cast<TLinkItem*>(itemUnder(at, TLinkItem::Type))) {
      // The break point under the pointer goes; elsewhere a new one comes.
      const TPoint p = scenePoint(at);
      // The pointer position is given first, because the active link and the point index are read
      // right after it.
      view.mouseMove(p);
      // The link becomes the selection, so the point commands act on it.
      if (view.activeLink() != link->linkID()) {
        scene_->clearSelection();
        link->setSelected(true);
      }
      const int index = view.getLinkPointIndex(link->linkID(), p);
      const TGraphLink* l = view.link(link->linkID());
      // An index from 1 to the number of points counts as on a break point, which is deleted. Any
      // other index adds a new point.
      const bool onBreakPoint = l != nullptr && index > 0 && index <= static_cast<int>(l->points.size());
      return showResult(onBreakPoint ? m->deleteLinkPoint(true) : m->newLinkPoint(true));
    }
    // A double click on empty space goes up to the owner module.
    exploreParent();
  } catch (const Error& err) {
    // An Error from the model becomes a Failed result instead of leaving the event handler.
    showResult(TEditResult::error(EditCode::Failed, err.what()));
  }
}

void TDiagramView::wheelEvent(QWheelEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return QGraphicsView::wheelEvent(e);
  // Each wheel event is one zoom step, whatever the size of its delta.
  if (e->angleDelta().y() > 0) zoomIn();
  else if (e->angleDelta().y() < 0) zoomOut();
  e->accept();
}

void TDiagramView::keyPressEvent(QKeyEvent* e) {
  TgpssModel* m = model();
  // Any modifier but the keypad sends the key to the default handling, so keypad arrows and Enter
  // still count here.
  if (m == nullptr || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return QGraphicsView::keyPressEvent(e);
  TGraphModel& view = scene_->diagram();
  const std::vector<TGraphID>& selected = view.getSelectedModules();
  try {
    switch (e->key()) {
      case Qt::Key_Delete: return showResult(m->deleteSelectedObjects());
      case Qt::Key_Left: return nudge(-kGridSize, 0);
      case Qt::Key_Right: return nudge(kGridSize, 0);
      case Qt::Key_Up: return nudge(0, -kGridSize);
      case Qt::Key_Down: return nudge(0, kGridSize);
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Only exactly one selected figure and no selected link opens a module.
        if (selected.size() == 1 && view.getSelectedLinks().empty())
          if (const TGraphFigure* f = view.figure(selected.front()); f != nullptr && f->classID == kClassComposed)
            m->treeViewNodeSelected(f->logic_id);
        return;
      case Qt::Key_Backspace: return exploreParent();
      case Qt::Key_F: return zoomToFit();
      default: break;
    }
  } catch (const Error& err) {
    return showResult(TEditResult::error(EditCode::Failed, err.what()));
  }
  // Keys not handled above reach QGraphicsView.
  QGraphicsView::keyPressEvent(e);
}

void TDiagramView::nudge(int dx, int dy) {
  TgpssModel& m = *model();
  TGraphModel& view = scene_->diagram();
  // With nothing selected, no command is opened.
  if (view.getSelectedModules().empty() && view.getSelectedLinks().empty()) return;
  // Each key press is a move of its own.
  view.newDrag();
  m.BeginMoveResize();
  const TDiagramState before = view.state();
  // Begin and end are always paired here, even when the move is refused.
  view.moveSelection(dx, dy);
  m.getCommandProcessor().reportDiagramChanges(view, before);
  showResult(m.endMoveResize());
}

bool TDiagramView::focusNextPrevChild(bool next) {
  TgpssModel* m = model();
  if (m == nullptr) return QGraphicsView::focusNextPrevChild(next);
  // Tab walks the figures in the diagram's order, one selected at a time.
  const std::vector<TGraphFigure>& figures = scene_->diagram().figures();
  // The key is still taken when the diagram is empty, so focus stays in the view.
  if (figures.empty()) return true;
  const std::vector<TGraphID>& selected = scene_->diagram().getSelectedModules();
  const int n = static_cast<int>(figures.size());
  // With nothing selected, the start lies one place outside the list, so Tab picks the first
  // figure and Shift+Tab the last.
  int at = next ? -1 : n;
  for (int i = 0; i < n && !selected.empty(); ++i)
    if (figures[static_cast<size_t>(i)].graphic_id == selected.front()) at = i;
  // The index wraps in both directions. With n=4, going back from 0 gives (-1%4+4)%4 = 3, and
  // going on from 3 gives 0.
  const TGraphID target = figures[static_cast<size_t>(((next ? at + 1 : at - 1) % n + n) % n)].graphic_id;
  scene_->clearSelection();
  if (TModuleItem* item = scene_->figureItem(target)) {
    item->setSelected(true);
    ensureVisible(item);
  }
  // Returning true keeps focus in the view instead of moving it to another widget.
  return true;
}

void TDiagramView::drawForeground(QPainter* p, const QRectF& /*rect*/) {
  if (gesture_ != Gesture::Hook && gesture_ != Gesture::Reattach) return;
  p->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  p->drawLine(lineFrom_, lineTo_);
}

// ---- Context menu --------------------------------------------------------------

void TDiagramView::prepareContextMenu(const QPoint& at) {
  const bool any = model() != nullptr;
  TContextMenuState on{};
  // Without a model, the state stays value-initialized.
  if (any) on = scene_->diagram().contextMenu(scenePoint(at));
  // Only the items present in both the menu and the state are set.
  for (size_t i = 0; i < menuItems_.size() && i < on.size(); ++i) menuItems_[i]->setEnabled(on[i]);
}

void TDiagramView::contextMenuEvent(QContextMenuEvent* e) {
  if (model() == nullptr) return;
  prepareContextMenu(e->pos());
  menu_->exec(e->globalPos());
}

void TDiagramView::runMenuItem(int index) {
  TgpssModel* m = model();
  if (m == nullptr) return;
  // The diagram's own items; the rest are the window's commands.
  switch (index) {
    // The diagram's own items are handled here by table index.
    case kMenuNewComposite: return showResult(m->CreateCompositeBlankModule(false));
    case kMenuAddInput: return showResult(m->NewActiveModuleInput(false));
    case kMenuAddOutput: return showResult(m->NewActiveModuleOutput(false));
    case kMenuNewPoint: return showResult(m->newLinkPoint(false));
    case kMenuDeletePoint: return showResult(m->deleteLinkPoint(false));
    case kMenuDeleteSelected: return showResult(m->deleteSelectedObjects());
    // Any other item goes to the window by its table id, stored as the action's object name.
    default: emit menuCommand(menuItems_[static_cast<size_t>(index)]->objectName());
  }
}

// ---- Dropping classes ----------------------------------------------------------

bool TDiagramView::acceptsDrag(const QMimeData* data, QString* name) const {
  QString className;
  bool system = false;
  // Data that is not a class drag is refused before the model is asked.
  if (model() == nullptr || !ReadClassDrag(data, className, system)) return false;
  if (name != nullptr) *name = className;
  // The model decides whether the class may be dropped.
  return model()->CanDragOver(ss(className), system);
}

void TDiagramView::dragEnterEvent(QDragEnterEvent* e) {
  if (!acceptsDrag(e->mimeData(), nullptr)) return e->ignore();
  e->acceptProposedAction();
}

void TDiagramView::dragMoveEvent(QDragMoveEvent* e) {
  if (!acceptsDrag(e->mimeData(), nullptr)) return e->ignore();
  e->acceptProposedAction();
  // The free output an automatic link would start from.
  const auto [figure, port] = scene_->diagram().proposedOutput(scenePoint(e->position().toPoint()));
  scene_->setProposedPort(figure, port);
}

void TDiagramView::dragLeaveEvent(QDragLeaveEvent* e) {
  scene_->setProposedPort(0, 0);
  e->accept();
}

void TDiagramView::dropEvent(QDropEvent* e) {
  QString name;
  // The highlight is cleared before the checks, so it goes even when the drop is refused.
  scene_->setProposedPort(0, 0);
  if (!acceptsDrag(e->mimeData(), &name)) return e->ignore();
  e->acceptProposedAction();
  const TPoint p = scenePoint(e->position().toPoint());
  showResult(model()->dragDrop(ss(name), p.x, p.y));
  // Focus is given to the view so the keyboard acts on the diagram right after a drop.
  setFocus();
}

}  // namespace kavrel
