#include "presentation/widgets/icons.h"

#include <QPainter>
#include <QPainterPath>

QPixmap appIcon(AppIcon icon, int size, const QColor& color) {
  QPixmap pm(size * 2, size * 2);
  pm.setDevicePixelRatio(2.0);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QPen pen(color, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  switch (icon) {
    case AppIcon::History: {
      // A clock face with an arrow turning back round it.
      const QRectF face(s * 0.18, s * 0.16, s * 0.68, s * 0.68);
      p.drawArc(face, 200 * 16, -310 * 16);
      p.drawLine(QPointF(s * 0.52, s * 0.32), QPointF(s * 0.52, s * 0.52));
      p.drawLine(QPointF(s * 0.52, s * 0.52), QPointF(s * 0.66, s * 0.60));
      QPainterPath arrow;
      arrow.moveTo(s * 0.08, s * 0.44);
      arrow.lineTo(s * 0.20, s * 0.58);
      arrow.lineTo(s * 0.30, s * 0.42);
      p.drawPath(arrow);
      break;
    }
    case AppIcon::Discount: {
      // A price tag with a percent sign.
      QPainterPath tag;
      tag.moveTo(s * 0.12, s * 0.50);
      tag.lineTo(s * 0.48, s * 0.14);
      tag.lineTo(s * 0.86, s * 0.14);
      tag.lineTo(s * 0.86, s * 0.52);
      tag.lineTo(s * 0.50, s * 0.88);
      tag.closeSubpath();
      p.drawPath(tag);
      p.setPen(QPen(color, s * 0.07, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(s * 0.40, s * 0.62), QPointF(s * 0.62, s * 0.40));
      p.setBrush(color);
      p.drawEllipse(QPointF(s * 0.41, s * 0.43), s * 0.04, s * 0.04);
      p.drawEllipse(QPointF(s * 0.61, s * 0.60), s * 0.04, s * 0.04);
      p.drawEllipse(QPointF(s * 0.73, s * 0.27), s * 0.05, s * 0.05);
      break;
    }
  }
  return pm;
}
