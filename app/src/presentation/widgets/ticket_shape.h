// The shape of a ticket with notched edges: a rounded rectangle (corner radius 12) with
// semicircular notches cut into its left and right edges, the first notch centre 12 below the
// top, the last 10 above the bottom, the others evenly between them. CouponClipper gives the
// outline to clip a ticket's body with; HoleBorderPainter strokes the notches' edges so that
// they continue the ticket's border.
#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace ticket_shape {
inline constexpr qreal kCornerRadius = 12;
// The notch centres down one edge of a ticket `height` high (x is 0; mirror for the right).
QList<qreal> notchCentres(qreal height, int count);
}  // namespace ticket_shape

class CouponClipper {
 public:
  explicit CouponClipper(qreal holeRadius = 11, int holeCount = 4) : radius_(holeRadius), count_(holeCount) {}

  // The ticket's outline at a size; computed again only when the size changes.
  const QPainterPath& clip(const QSizeF& size) const;
  qreal holeRadius() const { return radius_; }
  int holeCount() const { return count_; }

  static QPainterPath outline(const QSizeF& size, qreal holeRadius, int holeCount);

 private:
  qreal radius_;
  int count_;
  mutable QSizeF size_{-1, -1};
  mutable QPainterPath path_;
};

class HoleBorderPainter {
 public:
  HoleBorderPainter(qreal holeRadius, int holeCount, QColor color)
      : radius_(holeRadius), count_(holeCount), color_(std::move(color)) {}

  // Strokes the notches' circles (1 wide), limited to the ticket's rounded rectangle.
  void paint(QPainter& painter, const QSizeF& size) const;
  const QColor& color() const { return color_; }

 private:
  qreal radius_;
  int count_;
  QColor color_;
};
