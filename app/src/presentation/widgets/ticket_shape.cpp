/*
 * Cuts and strokes notches at the heights given by notchCentres, so both line up when size, radius
 * and count agree. The clipper subtracts full circles centred on the side edges, while the painter
 * draws the same circles clipped to the rounded body.
 */
#include "presentation/widgets/ticket_shape.h"

#include <QPainter>

namespace ticket_shape {

QList<qreal> notchCentres(qreal height, int count) {
  QList<qreal> centres;
  // A spacing only between two or more notches: one notch sits 12 below the top.
  const qreal spacing = count > 1 ? (height - 22) / (count - 1) : 0;
  // Height 142 with 4 notches gives a spacing of 120 / 3 = 40 and centres at 12, 52, 92 and 132.
  for (int i = 0; i < count; ++i) centres << 12 + i * spacing;
  return centres;
}

}  // namespace ticket_shape

QPainterPath CouponClipper::outline(const QSizeF& size, qreal holeRadius, int holeCount) {
  QPainterPath body;
  body.addRoundedRect(QRectF(QPointF(0, 0), size), ticket_shape::kCornerRadius, ticket_shape::kCornerRadius);
  QPainterPath holes;
  for (qreal y : ticket_shape::notchCentres(size.height(), holeCount)) {
    holes.addEllipse(QPointF(0, y), holeRadius, holeRadius);
    holes.addEllipse(QPointF(size.width(), y), holeRadius, holeRadius);
  }
  return body.subtracted(holes);
}

const QPainterPath& CouponClipper::clip(const QSizeF& size) const {
  // size_ starts at -1 x -1, so a first call with a real size computes the path.
  if (size != size_) {
    size_ = size;
    path_ = outline(size, radius_, count_);
  }
  return path_;
}

void HoleBorderPainter::paint(QPainter& painter, const QSizeF& size) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath body;
  body.addRoundedRect(QRectF(QPointF(0, 0), size), ticket_shape::kCornerRadius, ticket_shape::kCornerRadius);
  painter.setClipPath(body);
  painter.setPen(QPen(color_, 1));
  painter.setBrush(Qt::NoBrush);
  for (qreal y : ticket_shape::notchCentres(size.height(), count_)) {
    painter.drawEllipse(QPointF(0, y), radius_, radius_);
    painter.drawEllipse(QPointF(size.width(), y), radius_, radius_);
  }
  painter.restore();
}
