/*
 * Paints a filled rounded rectangle with an optional outline. The setters only store their values
 * and schedule a repaint, so the next paint event picks them up.
 */
#include "presentation/ui/panels.h"

#include <QPainter>
#include <QPainterPath>

namespace ui {

RoundedPanel::RoundedPanel(int radius, QColor fill, QWidget* parent, Corners corners)
    : QWidget(parent), radius_(radius), fill_(fill), corners_(corners) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void RoundedPanel::setBorder(const QColor& color, qreal width) {
  border_ = color;
  borderWidth_ = width;
  update();
}

void RoundedPanel::setFill(const QColor& fill) {
  fill_ = fill;
  update();
}

void RoundedPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A pen straddles its path, so a border of width 2 needs the box pulled in by 1 to stay inside
  // the widget.
  const qreal inset = borderWidth_ / 2;
  QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
  // The lower corners of a sheet lie below its bottom edge.
  if (corners_ == Corners::Top) box.setHeight(box.height() + radius_);
  QPainterPath path;
  path.addRoundedRect(box, radius_, radius_);
  p.fillPath(path, fill_);
  if (borderWidth_ > 0) {
    p.setPen(QPen(border_, borderWidth_));
    p.drawPath(path);
  }
}

}  // namespace ui
