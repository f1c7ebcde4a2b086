#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QImage>
#include <QString>
#include <vector>

#include "graphEngine/graph_model.h"

class QGraphicsSimpleTextItem;

namespace kavrel {

// The items of a diagram scene. Each mirrors one object of the diagram model
// by its graphic identity and is drawn from what the scene hands it; none
// changes the model.

inline constexpr int kPortSize = 10;  // a port is a box of this side centred on its point
inline const QColor kSelectionColour{Qt::red};
inline const QColor kProposalColour{0x0F, 0xFF, 0x0F};

// What a figure's Text part shows, by its ident.
struct TFigureText {
  QRectF box;
  QString text;
};

// One port of a figure: 10 x 10, centred on the port's point.
class TPortItem : public QGraphicsRectItem {
 public:
  enum { Type = UserType + 2 };
  TPortItem(TGraphID figure, const TGraphPort& port, QGraphicsItem* parent);
  int type() const override { return Type; }
  TGraphID figureID() const { return figure_; }
  TGraphID portID() const { return port_; }
  bool isInput() const { return input_; }
  // Highlighted as the output proposed for an automatic link.
  void setProposed(bool on);

 private:
  TGraphID figure_, port_;
  bool input_;
};

// A module figure, or a node of the shown module's own input or output.
class TModuleItem : public QGraphicsItem {
 public:
  enum { Type = UserType + 1 };
  explicit TModuleItem(TGraphID id);
  int type() const override { return Type; }
  TGraphID graphicID() const { return figure_.graphic_id; }
  const TGraphFigure& figure() const { return figure_; }

  // The figure as the diagram holds it, the parts of its class (none for
  // composed modules and nodes), the texts of its labels and, for a composed
  // module, its decoded picture (null for none). Ports are made again only
  // when they changed.
  void setFigure(const TGraphFigure& f, const TpartsList& parts, std::vector<TFigureText> texts, QString caption,
                 QImage picture = {});
  // The picture drawn in the figure's box; null when it draws none.
  const QImage& picture() const { return picture_; }
  // The mark's body colour and badge icon; an invalid colour and no icon
  // draw the figure plain.
  void setMark(const QColor& body, const QString& badge);
  // Simulation counters drawn under the figure; empty hides them.
  void setCounters(const QString& text);
  // The legend in a box beside the figure and the logic identifier above
  // it; empty hides each.
  void setLook(const QString& legend, const QString& idLabel);
  const QString& legend() const { return legend_; }
  const QString& idLabel() const { return idLabel_; }
  TPortItem* port(TGraphID id) const;
  const std::vector<TPortItem*>& ports() const { return ports_; }

  QRectF boundingRect() const override;
  QPainterPath shape() const override;  // the figure's box: picked only inside it
  void paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  void paintParts(QPainter* p) const;
  void paintBadge(QPainter* p) const;
  void paintLook(QPainter* p) const;
  QRectF legendBox() const;
  QRectF idLabelBox() const;

  TGraphFigure figure_;
  TpartsList parts_;
  std::vector<TFigureText> texts_;
  QString caption_;
  QImage picture_;
  QColor body_;
  QString badge_;
  QString counters_;
  QString legend_, idLabel_;
  std::vector<TPortItem*> ports_;
};

// A link: from its source port's centre through its break points to its
// target port's centre, with its caption.
class TLinkItem : public QGraphicsPathItem {
 public:
  enum { Type = UserType + 3 };
  explicit TLinkItem(TGraphID id);
  int type() const override { return Type; }
  TGraphID linkID() const { return id_; }
  // points[0] is the source end, the last one the target end, break points between.
  void setPoints(const std::vector<QPointF>& points, const QString& caption);
  const std::vector<QPointF>& points() const { return points_; }
  // The end (0 source, 1 target) whose handle is under `at`, -1 when none.
  int endAt(const QPointF& at) const;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* p, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  // A selected link comes above the figures, so that the handles at its ends show over the ports.
  QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

 private:
  TGraphID id_;
  std::vector<QPointF> points_;
  QPainterPath shape_;  // the path widened to the width a link is picked by
  QGraphicsSimpleTextItem* caption_;
};

// The font of link captions.
QFont LinkCaptionFont();
// Draws one graphic part of a class figure with the painter's pen and brush,
// in figure coordinates; the part must be drawable (isDrawablePart). The
// diagram's figures and the class editor's preview both draw through it.
void paintGraphicPart(QPainter* p, const TPartType& part);

}  // namespace kavrel
