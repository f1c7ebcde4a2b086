#include "desktop/diagram_view.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QMouseEvent>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>

#include "common/atomic_file.h"
#include "desktop/qt_text.h"

namespace kavrel {

namespace {

constexpr int kLogicIdKey = 0;
const QColor kMarkColours[] = {QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00), QColor(0x00, 0x80, 0x00),
                               QColor(0x80, 0x80, 0x00)};

QColor MarkColour(int mark) {
  switch (mark) {
    case 1: return kMarkColours[0];
    case 3: return kMarkColours[1];
    case 4: return kMarkColours[2];
    default: return kMarkColours[3];
  }
}

// The picture goes through the program's one save routine: whole or not at all.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  std::string why;
  return EscribirArchivoAtomico(path.toStdString(), std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                why);
}

}  // namespace

TDiagramView::TDiagramView(QWidget* parent) : QGraphicsView(parent) {
  setObjectName(QStringLiteral("diagramView"));
  setScene(new QGraphicsScene(this));
  setRenderHint(QPainter::Antialiasing);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMouseTracking(true);
  setBackgroundBrush(Qt::white);
  rebuild();
}

TDiagramView::~TDiagramView() { setModel(nullptr); }

void TDiagramView::setModel(TgpssModel* model) {
  if (model_ != nullptr) model_->removeObserver(this);
  model_ = model;
  if (model_ != nullptr) model_->addObserver(this);
  rebuild();
}

void TDiagramView::ModelChange(TgpssModel* model) {
  if (model == model_) rebuild();
}

void TDiagramView::rebuild() {
  QGraphicsScene* s = scene();
  s->clear();
  if (model_ == nullptr) {
    // An empty workspace says how to begin instead of showing a blank area.
    auto* hint = s->addSimpleText(QStringLiteral("Ningún modelo abierto: use Archivo → Nuevo o Abrir..."));
    hint->setBrush(QColor(0x70, 0x70, 0x70));
    hint->setPos(20, 20);
    s->setSceneRect(s->itemsBoundingRect().adjusted(-20, -20, 20, 20));
    return;
  }
  const TGraphModel& view = model_->getActiveView();
  const TlogicModel& logic = model_->getLogicModel();
  const auto& selected = view.getSelectedModules();
  QFont small = font();
  small.setPointSizeF(font().pointSizeF() * 0.85);
  for (const TGraphFigure& f : view.figures()) {
    const bool isSelected = std::find(selected.begin(), selected.end(), f.graphic_id) != selected.end();
    int mark = 0;
    if (!f.isNode()) mark = logic.FindModule(f.logic_id).getMark();
    QPen pen(mark != 0 ? MarkColour(mark) : QColor(0x40, 0x40, 0x40), mark != 0 ? 2.5 : 1.2);
    if (isSelected) pen.setStyle(Qt::DashLine);
    const QRectF r(f.x, f.y, f.width, f.height);
    QGraphicsItem* body = nullptr;
    if (f.isNode()) body = s->addEllipse(r, pen, QColor(0xee, 0xf3, 0xfa));
    else body = s->addRect(r, pen, isSelected ? QColor(0xdd, 0xe8, 0xf8) : QColor(0xf7, 0xf7, 0xf2));
    body->setData(kLogicIdKey, f.isNode() ? -1 : f.logic_id);
    body->setToolTip(qs(f.hint));
    auto* text = s->addSimpleText(qs(f.caption), small);
    const QRectF tr = text->boundingRect();
    text->setPos(r.center().x() - tr.width() / 2, f.isNode() ? r.bottom() + 2 : r.center().y() - tr.height() / 2);
    text->setData(kLogicIdKey, body->data(kLogicIdKey));
    for (const auto* ports : {&f.inputs, &f.outputs})
      for (const TGraphPort& p : *ports) {
        const TPoint at = view.portXY(f.graphic_id, p.graphic_id);
        s->addRect(at.x - 3, at.y - 3, 6, 6, QPen(Qt::black), p.input ? QColor(0x30, 0x90, 0x30) : QColor(0xc0, 0x40, 0x30))
            ->setToolTip(qs(p.name));
      }
  }
  for (const TGraphLink& l : view.links()) {
    const TPoint from = view.portXY(l.sourceModule, l.sourcePort);
    const TPoint to = view.portXY(l.targetModule, l.targetPort);
    QPainterPath path(QPointF(from.x, from.y));
    for (const auto& [x, y] : l.points) path.lineTo(x, y);
    path.lineTo(to.x, to.y);
    s->addPath(path, QPen(QColor(0x20, 0x20, 0x60), 1.2));
    if (!l.caption.empty()) s->addSimpleText(qs(l.caption), small)->setPos(path.pointAtPercent(0.5));
  }
  s->setSceneRect(s->itemsBoundingRect().adjusted(-20, -20, 40, 40));
}

bool TDiagramView::exportImage(const QString& path, TFileKind kind) {
  QGraphicsScene* s = scene();
  const QRectF area = s->sceneRect();
  QByteArray bytes;
  if (kind == TFileKind::Svg) {
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(area.size().toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), area.size()));
    svg.setTitle(windowTitle());
    QPainter p(&svg);
    s->render(&p, QRectF(QPointF(0, 0), area.size()), area);
  } else {
    QImage image(area.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      s->render(&p, QRectF(image.rect()), area);
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP")) return false;
  }
  return WriteWhole(path, bytes);
}

QImage TDiagramView::selectionImage() {
  QRectF area;
  if (model_ != nullptr) {
    const TGraphModel& view = model_->getActiveView();
    for (TGraphID id : view.getSelectedModules())
      if (const TGraphFigure* f = view.figure(id)) area |= QRectF(f->x, f->y, f->width, f->height);
  }
  if (area.isEmpty()) area = scene()->itemsBoundingRect();
  area.adjust(-4, -4, 4, 4);
  QImage image(area.size().toSize(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  scene()->render(&p, QRectF(image.rect()), area);
  return image;
}

int TDiagramView::logicIdAt(const QPoint& at) const {
  for (QGraphicsItem* item : items(at)) {
    const QVariant id = item->data(kLogicIdKey);
    if (id.isValid() && id.toInt() >= 0) return id.toInt();
  }
  return -1;
}

void TDiagramView::mousePressEvent(QMouseEvent* e) {
  if (model_ != nullptr && e->button() == Qt::LeftButton) {
    const int id = logicIdAt(e->pos());
    model_->selectModulesByLogicID(id >= 0 ? std::vector<int>{id} : std::vector<int>{});
    rebuild();
    emit selectionChanged();
  }
  QGraphicsView::mousePressEvent(e);
}

void TDiagramView::mouseDoubleClickEvent(QMouseEvent* e) {
  const int id = model_ != nullptr ? logicIdAt(e->pos()) : -1;
  if (id >= 0 && model_->getLogicModel().isCompositeModel(id)) {
    model_->treeViewNodeSelected(id);
    rebuild();
    emit selectionChanged();
    return;
  }
  QGraphicsView::mouseDoubleClickEvent(e);
}

void TDiagramView::mouseMoveEvent(QMouseEvent* e) {
  const QPointF p = mapToScene(e->pos());
  emit cursorMoved(static_cast<int>(p.x()), static_cast<int>(p.y()));
  QGraphicsView::mouseMoveEvent(e);
}

}  // namespace kavrel
