/*
 * Mirrors the active diagram of a model in a graphics scene and keeps both sides in step. setModel
 * registers the scene as observer and command listener, then rebuild creates one item per figure
 * and link, held by graphic id in figures_ and links_. diagramChanged applies the model's change
 * lists to those items, and marksChanged and refreshModule redraw marks and texts. Selection flows
 * both ways: syncSelection copies the model's selection onto the items, and selectionFromItems
 * copies user changes back. The mirroring_ flag is set around each change the scene makes itself,
 * so selectionFromItems ignores it.
 */
#include "desktop/diagram_scene.h"

#include <QBuffer>
#include <QGraphicsSceneHelpEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QToolTip>
#include <algorithm>

#include "common/atomic_file.h"
#include "common/error.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

constexpr qreal kMargin = 120;  // room kept right of and below the last object

// The picture goes through the program's one save routine: whole or not at all.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  // The reason for a failure is filled in but dropped; the caller only learns true or false.
  std::string why;
  return EscribirArchivoAtomico(path.toStdString(),
                                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), why);
}

}  // namespace

TDiagramScene::TDiagramScene(QObject* parent) : QGraphicsScene(parent) {
  setBackgroundBrush(Qt::white);
  // Items are only added and removed by id: no spatial index to keep up.
  setItemIndexMethod(QGraphicsScene::NoIndex);
  // Every selection change in the scene, the user's or the scene's own, reaches
  // selectionFromItems; mirroring_ filters out the scene's own.
  connect(this, &QGraphicsScene::selectionChanged, this, &TDiagramScene::selectionFromItems);
  // With no model yet, this shows the empty-workspace hint.
  rebuild();
}

TDiagramScene::~TDiagramScene() {
  mirroring_ = true;  // items going away are no user's selection
  detach();
}

void TDiagramScene::detach() {
  if (model_ != nullptr) {
    model_->removeObserver(this);
    model_->getCommandProcessor().removeListener(this);
  }
  model_ = nullptr;
}

void TDiagramScene::setModel(TgpssModel* model) {
  // Dropping the old model first means the scene never listens to two models at once.
  detach();
  model_ = model;
  if (model_ != nullptr) {
    model_->addObserver(this);
    model_->getCommandProcessor().addListener(this);
  }
  rebuild();
}

void TDiagramScene::removeAll() {
  // The flag is restored rather than cleared, so a caller that was already mirroring stays so.
  const bool was = mirroring_;
  mirroring_ = true;
  // The proposed port is a child of a figure that clear() deletes, so the pointer is dropped
  // first.
  proposed_ = nullptr;
  clear();
  figures_.clear();
  links_.clear();
  mirroring_ = was;
}

void TDiagramScene::rebuild() {
  removeAll();
  // Bounds restart tiny and grow back as each item is added.
  setSceneRect(QRectF(0, 0, 1, 1));
  if (model_ == nullptr) {
    shownID_ = -1;
    // An empty workspace says how to begin instead of showing a blank area.
    auto* hint = addSimpleText(QStringLiteral("Ningún modelo abierto: use Archivo → Nuevo o Abrir..."));
    hint->setBrush(QColor(0x70, 0x70, 0x70));
    hint->setPos(20, 20);
    grow(hint->sceneBoundingRect());
    emit diagramShown();
    return;
  }
  const TGraphModel& view = diagram();
  // Remembered so diagramChanged can tell that another diagram became active and rebuild.
  shownID_ = model_->getLogicIDOfActiveView();
  for (const TGraphFigure& f : view.figures()) addFigure(f);
  // Links come after all figures because their ends are read from the figures' port positions.
  for (const TGraphLink& l : view.links()) updateLink(l.id);
  syncSelection();
  emit diagramShown();
}

void TDiagramScene::addFigure(const TGraphFigure& f) {
  auto* item = new TModuleItem(f.graphic_id);
  addItem(item);
  figures_[f.graphic_id] = item;
  updateFigure(*item, f);
}

void TDiagramScene::updateFigure(TModuleItem& item, const TGraphFigure& f) {
  const TlogicModel& logic = model_->getLogicModel();
  TpartsList parts;
  std::vector<TFigureText> texts;
  QString caption;
  const Tmodule* module = nullptr;  // looked up once: a lookup walks the model
  try {
    if (f.isNode()) {
      caption = qs(logic.getIOCaption(diagram().getLogicModelID(), f.logic_id));
    } else {
      module = &logic.FindModule(f.logic_id);
      caption = qs(module->getCaption());
      // Only non-negative class ids are looked up; any other figure gets no parts.
      if (f.classID >= 0)
        if (const PClassClass cls = model_->getClasses().getClassByID(static_cast<uint32_t>(f.classID))) {
          parts = cls->parts();
          // One text per drawable Text part, in the parts' order (the item draws them so).
          for (const TPartType& part : parts) {
            if (part.name != "Text" || !isDrawablePart(part, f.width, f.height)) continue;
            const std::vector<int32_t> v = partNumbers(part.value);
            // The ident Clase shows the class name; any other ident shows the module's property of
            // that name.
            const std::string text = part.ident == "Clase" ? cls->getClassName()
                                                           : logic.getPropertyValueOfModule(f.logic_id, part.ident);
            // For Text parts the four numbers are x, y, width and height, unlike the two corners
            // other parts use.
            texts.push_back({QRectF(v[0], v[1], v[2], v[3]), qs(text)});
          }
        }
    }
  } catch (const Error&) {
    // A figure whose module the logic model lost is drawn without its texts.
  }
  // Only composed modules get a picture, looked up by the figure's image reference.
  item.setFigure(f, parts, std::move(texts), caption,
                 f.classID == kClassComposed ? pictures_.image(f.img) : QImage());
  updateLook(item, f);
  updateMark(item, module);
  // Each update may enlarge the scene bounds, never shrink them.
  grow(item.sceneBoundingRect());
}

void TDiagramScene::updateLook(TModuleItem& item, const TGraphFigure& f) {
  const TGraphModel& view = diagram();
  const bool module = !f.isNode();
  // Nodes never show a legend or identifier; for modules, each shows only while the diagram turns
  // it on.
  item.setLook(module && view.hasVisibleLeyends() ? qs(f.leyend) : QString(),
               module && view.idLabelsVisible() ? QString::number(f.logic_id) : QString());
}

void TDiagramScene::updateMark(TModuleItem& item, const Tmodule* module) {
  // A missing module counts as mark 0, so a figure whose module is gone is drawn plain.
  const int mark = module != nullptr ? module->getMark() : 0;
  if (mark == 0) {
    item.setMark(QColor(), QString());
  } else {
    const TMarkStyle& style = markStyle(mark);
    item.setMark(QColor(QString::fromLatin1(style.colour)), QString::fromLatin1(style.icon));
  }
  QStringList lines;
  // Counters appear only while simulation results are shown; otherwise the empty join hides them.
  if (module != nullptr && model_->simResultShown())
    for (const std::string& line : model_->refreshSimResult(module->getModuleID())) lines << qs(line);
  item.setCounters(lines.join(QLatin1Char('\n')));
}

void TDiagramScene::updateLink(TGraphID id) {
  const TGraphModel& view = diagram();
  const TGraphLink* l = view.link(id);
  if (l == nullptr) return;
  // operator[] inserts an empty slot for an unknown id, which the next lines fill with a new item.
  TLinkItem*& item = links_[id];
  if (item == nullptr) {
    item = new TLinkItem(id);
    addItem(item);
  }
  std::vector<QPointF> points;
  // The path runs from the source port's point, through the stored break points, to the target
  // port's point.
  const TPoint from = view.portXY(l->sourceModule, l->sourcePort);
  points.emplace_back(from.x, from.y);
  for (const auto& [x, y] : l->points) points.emplace_back(x, y);
  const TPoint to = view.portXY(l->targetModule, l->targetPort);
  points.emplace_back(to.x, to.y);
  item->setPoints(points, qs(l->caption));
  grow(item->sceneBoundingRect());
}

void TDiagramScene::diagramChanged(const TGraphModel& changed, const TDiagramChanges& changes) {
  // Changes to any other diagram of the model are ignored.
  if (model_ == nullptr || &changed != &diagram()) return;
  // Another view became active, so the items are made again rather than patched.
  if (model_->getLogicIDOfActiveView() != shownID_) return rebuild();
  const bool was = mirroring_;
  mirroring_ = true;
  // Removals go first, links before figures; mirroring_ keeps the deselection of deleted items
  // from reaching the model.
  for (TGraphID id : changes.linksRemoved)
    if (auto it = links_.find(id); it != links_.end()) {
      delete it->second;
      links_.erase(it);
    }
  for (TGraphID id : changes.figuresRemoved)
    if (auto it = figures_.find(id); it != figures_.end()) {
      // The proposed port goes away with its figure, so the pointer is cleared before the delete.
      if (proposed_ != nullptr && proposed_->figureID() == id) proposed_ = nullptr;
      delete it->second;
      figures_.erase(it);
    }
  std::vector<TGraphID> moved;
  for (TGraphID id : changes.figuresAdded)
    if (const TGraphFigure* f = changed.figure(id)) addFigure(*f);
  for (TGraphID id : changes.figuresChanged)
    if (const TGraphFigure* f = changed.figure(id); f != nullptr && figures_.count(id) != 0) {
      updateFigure(*figures_[id], *f);
      // A changed figure may have moved, so its links are redrawn below.
      moved.push_back(id);
    }
  // Links follow the ports of the figures they join.
  std::vector<TGraphID> relink = changes.linksAdded;
  relink.insert(relink.end(), changes.linksChanged.begin(), changes.linksChanged.end());
  if (!moved.empty())
    for (TGraphID id : changed.getLinksDependencies(moved)) relink.push_back(id);
  // Sorting and removing duplicates updates each link once even when it was added, changed and
  // attached to a moved figure: ids {7, 3, 7} become {3, 7}.
  std::sort(relink.begin(), relink.end());
  relink.erase(std::unique(relink.begin(), relink.end()), relink.end());
  for (TGraphID id : relink) updateLink(id);
  if (changes.lookChanged)
    for (const TGraphFigure& f : changed.figures())
      if (auto it = figures_.find(f.graphic_id); it != figures_.end()) updateLook(*it->second, f);
  // Restored before syncSelection, which sets and restores the flag itself.
  mirroring_ = was;
  if (changes.selectionChanged) syncSelection();
}

void TDiagramScene::marksChanged() {
  if (model_ == nullptr) return;
  const TlogicModel& logic = model_->getLogicModel();
  for (auto& [id, item] : figures_) {
    const Tmodule* module = nullptr;
    // Nodes have no module; a module the logic model can't find is drawn plain.
    if (!item->figure().isNode()) try {
        module = &logic.FindModule(item->figure().logic_id);
      } catch (const Error&) {
      }
    updateMark(*item, module);
  }
}

void TDiagramScene::refreshModule(int logicID) {
  // Ignored while the active view differs from the one the items were built for.
  if (model_ == nullptr || model_->getLogicIDOfActiveView() != shownID_) return;
  for (auto& [id, item] : figures_)
    if (!item->figure().isNode() && item->figure().logic_id == logicID)
      if (const TGraphFigure* f = diagram().figure(id)) updateFigure(*item, *f);
}

void TDiagramScene::syncSelection() {
  if (model_ == nullptr) return;
  const bool was = mirroring_;
  mirroring_ = true;
  // The scene selection is cleared and rebuilt in full from the model's selected module and link
  // ids; ids without items are skipped.
  clearSelection();
  const TGraphModel& view = diagram();
  for (TGraphID id : view.getSelectedModules())
    if (TModuleItem* item = figureItem(id)) item->setSelected(true);
  for (TGraphID id : view.getSelectedLinks())
    if (TLinkItem* item = linkItem(id)) item->setSelected(true);
  mirroring_ = was;
  emit selectionMirrored();
}

void TDiagramScene::selectionFromItems() {
  if (mirroring_ || model_ == nullptr) return;
  TGraphModel& view = diagram();
  std::vector<TGraphID> modules, links;
  // What stays selected keeps its place; what was added comes after.
  for (TGraphID id : view.getSelectedModules())
    if (TModuleItem* item = figureItem(id); item != nullptr && item->isSelected()) modules.push_back(id);
  for (TGraphID id : view.getSelectedLinks())
    if (TLinkItem* item = linkItem(id); item != nullptr && item->isSelected()) links.push_back(id);
  for (QGraphicsItem* item : selectedItems()) {
    if (item->type() == TModuleItem::Type) {
      const TGraphID id = static_cast<TModuleItem*>(item)->graphicID();
      if (std::find(modules.begin(), modules.end(), id) == modules.end()) modules.push_back(id);
    } else if (item->type() == TLinkItem::Type) {
      const TGraphID id = static_cast<TLinkItem*>(item)->linkID();
      if (std::find(links.begin(), links.end(), id) == links.end()) links.push_back(id);
    }
  }
  // The model's selection is replaced as a whole, modules first, then links.
  view.unselectAll();
  view.selectModules(modules);
  view.selectLinks(links);
  emit selectionMirrored();
}

void TDiagramScene::helpEvent(QGraphicsSceneHelpEvent* e) {
  // Hit-testing uses the first view's transform so shapes match what is on screen; the topmost
  // item decides.
  const QList<QGraphicsItem*> under = items(e->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder,
                                            views().isEmpty() ? QTransform() : views().first()->transform());
  // Ports, link captions and the rest keep the tooltips they carry.
  if (model_ == nullptr || under.isEmpty() || under.first()->type() != TModuleItem::Type)
    return QGraphicsScene::helpEvent(e);
  QString text;
  try {
    text = qs(model_->figureTooltip(static_cast<TModuleItem*>(under.first())->graphicID()));
  } catch (const Error&) {
    // A figure whose module the logic model lost has no tooltip.
  }
  QToolTip::showText(e->screenPos(), text, e->widget());
  // An empty tooltip leaves the event unaccepted.
  e->setAccepted(!text.isEmpty());
}

TModuleItem* TDiagramScene::figureItem(TGraphID id) const {
  const auto it = figures_.find(id);
  return it == figures_.end() ? nullptr : it->second;
}

TLinkItem* TDiagramScene::linkItem(TGraphID id) const {
  const auto it = links_.find(id);
  return it == links_.end() ? nullptr : it->second;
}

TPortItem* TDiagramScene::portItem(TGraphID figure, TGraphID port) const {
  const TModuleItem* f = figureItem(figure);
  return f == nullptr ? nullptr : f->port(port);
}

void TDiagramScene::setProposedPort(TGraphID figure, TGraphID port) {
  // An unknown figure or port gives nullptr, which just clears the highlight.
  TPortItem* next = portItem(figure, port);
  if (next == proposed_) return;
  if (proposed_ != nullptr) proposed_->setProposed(false);
  proposed_ = next;
  if (proposed_ != nullptr) proposed_->setProposed(true);
}

void TDiagramScene::grow(const QRectF& r) {
  // The rectangle stays anchored at the origin and only grows: an item ending at (300, 200) asks
  // for (0, 0) to (420, 320).
  const QRectF wanted = sceneRect() | QRectF(QPointF(0, 0), r.bottomRight() + QPointF(kMargin, kMargin));
  if (wanted != sceneRect()) setSceneRect(wanted);
}

bool TDiagramScene::exportImage(const QString& path, TFileKind kind) {
  // The whole scene rectangle is rendered, origin and margins included, at one scene unit per
  // output unit.
  const QRectF area = sceneRect();
  const QRectF target(QPointF(0, 0), area.size());
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (kind == TFileKind::Svg) {
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(area.size().toSize());
    svg.setViewBox(target);
    QPainter p(&svg);
    render(&p, target, area);
  } else if (kind == TFileKind::Pdf) {
    QPdfWriter pdf(&buffer);
    // The page has the area's size in points at 72 dpi, so one scene unit is one point, and the
    // page has no margin.
    pdf.setPageSize(QPageSize(area.size(), QPageSize::Point));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(72);
    QPainter p(&pdf);
    render(&p, target, area);
  } else {
    // Raster formats get a white background and antialiasing; a failed encode returns false before
    // anything is written.
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      render(&p, QRectF(image.rect()), area);
    }
    if (!image.save(&buffer, kind == TFileKind::Png ? "PNG" : "BMP")) return false;
  }
  buffer.close();
  // The file is written only once the whole picture is in memory.
  return WriteWhole(path, bytes);
}

QImage TDiagramScene::selectionImage() {
  const QList<QGraphicsItem*> selected = selectedItems();
  QRectF area;
  for (QGraphicsItem* item : selected) area |= item->sceneBoundingRect();
  // With nothing selected, the area is the bounds of every item.
  if (area.isEmpty()) area = itemsBoundingRect();
  // A 4-unit border keeps outlines at the edge from being cut.
  area.adjust(-4, -4, 4, 4);
  // The selected objects alone, without their selection handles.
  const bool was = mirroring_;
  mirroring_ = true;
  std::vector<QGraphicsItem*> hidden;
  // Only top-level items are hidden; ports and captions follow their parent's visibility.
  if (!selected.isEmpty())
    for (QGraphicsItem* item : items())
      if (item->parentItem() == nullptr && !item->isSelected() && item->isVisible()) {
        item->hide();
        hidden.push_back(item);
      }
  // Deselecting removes the handles and dotted box from the picture; mirroring_ keeps these
  // toggles from reaching the model.
  for (QGraphicsItem* item : selected) item->setSelected(false);
  QImage image(area.size().toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    render(&p, QRectF(image.rect()), area);
  }
  // Selection and visibility are put back before the flag is, so the restore is not taken for a
  // user change either.
  for (QGraphicsItem* item : selected) item->setSelected(true);
  for (QGraphicsItem* item : hidden) item->show();
  mirroring_ = was;
  return image;
}

}  // namespace kavrel
