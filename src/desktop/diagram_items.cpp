/*
 * Draws the diagram scene's items from data the scene hands them: module figures with their child
 * port boxes, and links with a child caption. A module item keeps its own copy of its figure,
 * class parts, label texts, mark, counters and look, and its setters call prepareGeometryChange or
 * update so the scene repaints. Its bounding box grows to hold handles, badge, node caption,
 * counters, legend and identifier label. A link item keeps its point list and a widened stroke
 * that serves as its picking shape. Both item kinds draw their own selection as red handles, and
 * paintGraphicPart is shared with other painters of class parts.
 */
#include "desktop/diagram_items.h"

#include <QFontMetricsF>

#include <QBrush>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <cmath>

#include "desktop/qt_text.h"

namespace kavrel {

namespace {

constexpr qreal kHandle = 6;        // side of a selection handle
constexpr qreal kLinkReach = 4;     // half the width a link is picked by
// Height of one line of simulation counters, and also the height of the identifier label.
constexpr qreal kCounterHeight = 14;
// Diameter of the mark badge disc; half of it overhangs the figure's top right corner, which is
// why the boxes below reserve kBadge / 2.
constexpr qreal kBadge = 14;

// Legends and identifier labels.
QFont LookFont() {
  // Shared by legendBox, idLabelBox and paintLook, so the measured boxes match the drawn text.
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(7.5);
  return f;
}
const QColor kNavy{0x00, 0x00, 0x80};
const QColor kOutline{0x30, 0x30, 0x30};

// The badge of each mark icon: a glyph on a disc of a colour.
struct TBadgeLook {
  const char* icon;
  const char* glyph;
  QColor disc;
};
const TBadgeLook kBadges[] = {
    {"InfoImage", "i", QColor(0x20, 0x60, 0xC0)},   {"ErrorImage", "!", QColor(0xD0, 0x20, 0x20)},
    {"SearchImage", "?", QColor(0x20, 0x90, 0x30)}, {"TrCHAIN", "C", QColor(0x80, 0x50, 0x20)},
    {"TrFEC", "F", QColor(0x60, 0x30, 0xA0)},       {"TrFutura", "U", QColor(0x60, 0x80, 0x10)},
    {"TrCEC", "E", QColor(0x30, 0x60, 0x80)},       {"TrActive", "A", QColor(0x10, 0x50, 0xB0)},
    {"locateimage", "o", QColor(0x60, 0x90, 0x00)}, {"warningImage", "!", QColor(0xE0, 0x80, 0x00)}};

// Linear search by icon name; an unknown or empty name gives nullptr, and paintBadge then draws no
// badge.
const TBadgeLook* badgeOf(const QString& icon) {
  for (const TBadgeLook& b : kBadges)
    if (icon == QLatin1String(b.icon)) return &b;
  return nullptr;
}

// Red handles at the corners of a box, the selection marker.
void paintHandles(QPainter* p, const std::vector<QPointF>& at) {
  // No pen, so each handle is a filled square of side kHandle centred on its point; the painter's
  // pen and brush stay changed for the caller.
  p->setPen(Qt::NoPen);
  p->setBrush(kSelectionColour);
  for (const QPointF& c : at) p->drawRect(QRectF(c.x() - kHandle / 2, c.y() - kHandle / 2, kHandle, kHandle));
}

// Reads the numbers as x, y pairs and ignores a trailing odd number, so {0,0, 10,0, 5,8} gives a
// triangle.
QPolygonF polygonOf(const std::vector<int32_t>& v) {
  QPolygonF poly;
  for (size_t i = 0; i + 1 < v.size(); i += 2) poly << QPointF(v[i], v[i + 1]);
  return poly;
}

}  // namespace

// Chooses by the part's name; Rectangle, Ellipse and RoundRect take two corner points from the
// first four numbers, RoundRect halves the fifth and sixth into corner radii, and any other name,
// Text included, draws nothing here.
void paintGraphicPart(QPainter* p, const TPartType& part) {
  const std::vector<int32_t> v = partNumbers(part.value);
  if (part.name == "Polygonal") {
    p->drawPolygon(polygonOf(v));
  } else if (part.name == "Line") {
    p->drawLine(QPointF(v[0], v[1]), QPointF(v[2], v[3]));
  } else if (part.name == "Rectangle") {
    p->drawRect(QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])));
  } else if (part.name == "Ellipse") {
    p->drawEllipse(QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])));
  } else if (part.name == "RoundRect") {
    p->drawRoundedRect(QRectF(QPointF(v[0], v[1]), QPointF(v[2], v[3])), v[4] / 2.0, v[5] / 2.0);
  }
}

QFont LinkCaptionFont() { return QFont(QStringLiteral("Arial"), 9); }

// ---- Ports ---------------------------------------------------------------------

TPortItem::TPortItem(TGraphID figure, const TGraphPort& port, QGraphicsItem* parent)
    : QGraphicsRectItem(port.dx - kPortSize / 2.0, port.dy - kPortSize / 2.0, kPortSize, kPortSize, parent),
      figure_(figure),
      port_(port.graphic_id),
      input_(port.input) {
  // The outline is fixed here; setProposed only changes the fill.
  setPen(QPen(kOutline, 1));
  setProposed(false);
  // The hint is preferred over the name as tooltip; with both empty the port has none.
  const std::string& tip = port.hint.empty() ? port.name : port.hint;
  if (!tip.empty()) setToolTip(qs(tip));
}

void TPortItem::setProposed(bool on) {
  // The proposal colour overrides the normal fill; otherwise inputs are white and outputs are
  // filled dark.
  setBrush(on ? kProposalColour : input_ ? QColor(Qt::white) : QColor(0x1F, 0x3F, 0x8F));
}

// ---- Figures -------------------------------------------------------------------

TModuleItem::TModuleItem(TGraphID id) {
  figure_.graphic_id = id;
  setFlag(ItemIsSelectable);
}

void TModuleItem::setFigure(const TGraphFigure& f, const TpartsList& parts, std::vector<TFigureText> texts,
                            QString caption, QImage picture) {
  prepareGeometryChange();
  // Ports are kept when the input and output lists compare equal and some already exist; the first
  // call, with no ports yet, always builds them, and rebuilding deletes the old port children.
  const bool samePorts = f.inputs == figure_.inputs && f.outputs == figure_.outputs && !ports_.empty();
  picture_ = std::move(picture);
  figure_ = f;
  parts_ = parts;
  texts_ = std::move(texts);
  caption_ = std::move(caption);
  // Position is in scene coordinates; everything the item draws is relative to the figure's top
  // left corner.
  setPos(f.x, f.y);
  if (!samePorts) {
    for (TPortItem* p : ports_) delete p;
    ports_.clear();
    // Inputs are created before outputs, so ports() lists them in that order.
    for (const auto* list : {&f.inputs, &f.outputs})
      for (const TGraphPort& p : *list) ports_.push_back(new TPortItem(f.graphic_id, p, this));
  }
  update();
}

void TModuleItem::setMark(const QColor& body, const QString& badge) {
  if (body == body_ && badge == badge_) return;
  body_ = body;
  badge_ = badge;
  update();
}

void TModuleItem::setCounters(const QString& text) {
  if (text == counters_) return;
  // The counters move the bounding rectangle's bottom, so the geometry change is announced before
  // the text changes.
  prepareGeometryChange();
  counters_ = text;
}

TPortItem* TModuleItem::port(TGraphID id) const {
  for (TPortItem* p : ports_)
    if (p->portID() == id) return p;
  return nullptr;
}

void TModuleItem::setLook(const QString& legend, const QString& idLabel) {
  if (legend == legend_ && idLabel == idLabel_) return;
  prepareGeometryChange();
  legend_ = legend;
  idLabel_ = idLabel;
}

// Placed right of the figure, past the badge's overhang plus 4; the text is measured inside a 400
// x 400 box and padded by 8 across and 4 down, which paintLook takes back with adjusted(4, 2, -4,
// -2).
QRectF TModuleItem::legendBox() const {
  if (legend_.isEmpty()) return {};
  const QRectF text = QFontMetricsF(LookFont()).boundingRect(QRectF(0, 0, 400, 400), Qt::AlignLeft, legend_);
  return QRectF(figure_.width + kBadge / 2 + 4, 0, text.width() + 8, text.height() + 4);
}

// Sits above the figure, clear of the badge and handles: the 14-high label's top is at -7 - 6 - 14
// = -27 and its bottom at -13, the top of the handle area.
QRectF TModuleItem::idLabelBox() const {
  if (idLabel_.isEmpty()) return {};
  const qreal w = QFontMetricsF(LookFont()).horizontalAdvance(idLabel_) + 6;
  return QRectF(0, -kBadge / 2 - kHandle - kCounterHeight, w, kCounterHeight);
}

QRectF TModuleItem::boundingRect() const {
  // Room for the selection handles, the badge, a node's caption below and the counters.
  QRectF r(-kHandle, -kBadge / 2 - kHandle, figure_.width + 2 * kHandle + kBadge / 2,
           figure_.height + 2 * kHandle + kBadge / 2);
  // A node's caption is drawn below its box, so the bottom moves to height + 18: a 40 x 30 node's
  // base box, (-6, -13) to (53, 36), gets a bottom of 48.
  if (figure_.isNode()) r.setBottom(figure_.height + 18);
  // One kCounterHeight per line: two lines on a 30-high figure give 30 + 2 + 14 * 2 = 60, and this
  // value replaces the bottom set above.
  if (!counters_.isEmpty()) r.setBottom(figure_.height + 2 + kCounterHeight * (counters_.count(QLatin1Char('\n')) + 1));
  // An empty legend or label box is a null rectangle and adds nothing to the union.
  return r | legendBox() | idLabelBox();
}

void TModuleItem::paintLook(QPainter* p) const {
  p->setFont(LookFont());
  if (const QRectF box = legendBox(); !box.isEmpty()) {
    p->setPen(QColor(0x80, 0x80, 0x80));
    p->setBrush(QColor(0xFF, 0xFF, 0xE1));
    p->drawRect(box);
    p->setPen(Qt::black);
    p->drawText(box.adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop, legend_);
  }
  if (const QRectF box = idLabelBox(); !box.isEmpty()) {
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0xF7, 0xF7, 0xF7));
    p->drawRect(box);
    p->setPen(Qt::blue);
    p->drawText(box, Qt::AlignCenter, idLabel_);
  }
}

QPainterPath TModuleItem::shape() const {
  QPainterPath box;
  box.addRect(QRectF(0, 0, figure_.width, figure_.height));
  return box;
}

void TModuleItem::paintParts(QPainter* p) const {
  // An invalid mark colour means no mark, so the body stays white.
  const QBrush body(body_.isValid() ? body_ : QColor(Qt::white));
  p->setPen(QPen(kOutline, 1));
  p->setBrush(body);
  const QRectF box(0, 0, figure_.width, figure_.height);
  // Composed modules draw a plain box with their picture inset by 2 and the caption over it, and
  // never use class parts.
  if (figure_.classID == kClassComposed) {
    p->drawRect(box);
    if (!picture_.isNull()) p->drawImage(box.adjusted(2, 2, -2, -2), picture_);
    p->drawText(box, Qt::AlignCenter | Qt::TextWordWrap, caption_);
    return;
  }
  if (figure_.isNode()) {
    p->drawEllipse(box);
    p->setPen(kNavy);
    // The node caption goes below the circle in a strip 30 wider on each side, so names longer
    // than the node still fit on one line.
    p->drawText(QRectF(-30, figure_.height + 2, figure_.width + 60, 16), Qt::AlignHCenter | Qt::AlignTop, caption_);
    return;
  }
  // Index into texts_, moved on once per drawable Text part; it matches because updateFigure
  // builds texts_ from the same parts, in the same order, with the same drawability test.
  size_t text = 0;
  for (const TPartType& part : parts_) {
    if (!isDrawablePart(part, figure_.width, figure_.height)) continue;
    if (part.name == "Text") {
      if (text < texts_.size()) {
        p->setPen(Qt::black);
        p->drawText(texts_[text].box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, texts_[text].text);
        // Restores the outline pen so the graphic parts after a text keep it.
        p->setPen(QPen(kOutline, 1));
      }
      // Advanced even when no text exists for this part, so later texts stay matched to their own
      // parts.
      ++text;
    } else {
      paintGraphicPart(p, part);
    }
  }
}

void TModuleItem::paintBadge(QPainter* p) const {
  const TBadgeLook* look = badgeOf(badge_);
  if (look == nullptr) return;
  // The disc is centred on the figure's top right corner, half outside the box, which is the
  // overhang boundingRect reserves.
  const QRectF disc(figure_.width - kBadge / 2, -kBadge / 2, kBadge, kBadge);
  p->setPen(QPen(Qt::white, 1));
  p->setBrush(look->disc);
  p->drawEllipse(disc);
  QFont f = p->font();
  f.setBold(true);
  f.setPixelSize(10);
  p->setFont(f);
  p->drawText(disc, Qt::AlignCenter, QString::fromLatin1(look->glyph));
}

void TModuleItem::paint(QPainter* p, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) {
  // The selection is drawn as red handles, never as Qt's dashed rectangle.
  p->save();
  // Saved and restored around the parts so their pens, brushes and fonts don't carry into the
  // counters, badge and look.
  paintParts(p);
  p->restore();
  if (!counters_.isEmpty()) {
    p->setPen(QColor(0x80, 0x00, 0x00));
    // The strip runs from just under the figure down to the bounding box bottom, the height
    // setCounters made room for.
    p->drawText(QRectF(0, figure_.height + 2, figure_.width, boundingRect().bottom() - figure_.height - 2),
                Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, counters_);
  }
  paintBadge(p);
  paintLook(p);
  if (isSelected()) {
    const qreal w = figure_.width, h = figure_.height;
    p->setPen(QPen(kSelectionColour, 1, Qt::DotLine));
    p->setBrush(Qt::NoBrush);
    p->drawRect(QRectF(0, 0, w, h));
    // Eight handles: the four corners and the midpoint of each side.
    paintHandles(p, {{0, 0}, {w / 2, 0}, {w, 0}, {0, h / 2}, {w, h / 2}, {0, h}, {w / 2, h}, {w, h}});
  }
}

// ---- Links ---------------------------------------------------------------------

TLinkItem::TLinkItem(TGraphID id) : id_(id), caption_(new QGraphicsSimpleTextItem(this)) {
  setFlag(ItemIsSelectable);
  setPen(QPen(Qt::black, 1));
  caption_->setFont(LinkCaptionFont());
  caption_->setBrush(kNavy);
  setZValue(-1);  // under the figures, so that a port is picked before the link ending on it
}

QVariant TLinkItem::itemChange(GraphicsItemChange change, const QVariant& value) {
  if (change == ItemSelectedHasChanged) setZValue(value.toBool() ? 1 : -1);
  return QGraphicsPathItem::itemChange(change, value);
}

void TLinkItem::setPoints(const std::vector<QPointF>& points, const QString& caption) {
  prepareGeometryChange();
  points_ = points;
  QPainterPath path;
  // An empty point list gives an empty path and shape, and the caption is not moved.
  if (!points_.empty()) path.moveTo(points_.front());
  for (size_t i = 1; i < points_.size(); ++i) path.lineTo(points_[i]);
  setPath(path);
  QPainterPathStroker stroker;
  // Picking width is 2 * kLinkReach = 8, so a click within 4 units of any segment hits the link.
  stroker.setWidth(2 * kLinkReach);
  shape_ = stroker.createStroke(path);
  caption_->setText(caption);
  // Just past the output it leaves, outside the figure: drawn under the
  // figures, a caption in the middle of a short link would hide under the next one.
  if (!points_.empty()) caption_->setPos(points_.front() + QPointF(kPortSize / 2 + 2, 1));
}

int TLinkItem::endAt(const QPointF& at) const {
  if (points_.size() < 2) return -1;
  // The target end is tested first, so on a link short enough that both handles cover `at`, the
  // target wins.
  for (int end : {1, 0}) {
    const QPointF c = end == 0 ? points_.front() : points_.back();
    // The tolerance is a square of half-side kHandle = 6 around the end, wider than the drawn
    // handle.
    if (std::abs(c.x() - at.x()) <= kHandle && std::abs(c.y() - at.y()) <= kHandle) return end;
  }
  return -1;
}

// Padded by kHandle so the handles drawn over the path's points fall inside the repainted area.
QRectF TLinkItem::boundingRect() const { return shape_.boundingRect().adjusted(-kHandle, -kHandle, kHandle, kHandle); }

QPainterPath TLinkItem::shape() const { return shape_; }

void TLinkItem::paint(QPainter* p, const QStyleOptionGraphicsItem* /*option*/, QWidget* /*widget*/) {
  p->setPen(pen());
  p->setBrush(Qt::NoBrush);
  p->drawPath(path());
  if (points_.size() >= 2) {
    // An arrow head at the target end.
    const QPointF tip = points_.back(), from = points_[points_.size() - 2];
    // The head's sides are 8 long at 0.4 rad either side of the last segment's direction: for a
    // segment pointing right (a = 0) the corners are at tip + (-7.37, ±3.12).
    const double a = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const QPointF left = tip - QPointF(std::cos(a - 0.4) * 8, std::sin(a - 0.4) * 8);
    const QPointF right = tip - QPointF(std::cos(a + 0.4) * 8, std::sin(a + 0.4) * 8);
    p->setBrush(Qt::black);
    p->drawPolygon(QPolygonF({tip, left, right}));
  }
  // Handles sit on both ends and on each break point.
  if (isSelected()) paintHandles(p, points_);
}

}  // namespace kavrel
