#include "presentation/widgets/icons.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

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
    case AppIcon::MapPin: {
      // A filled teardrop pin with a hole.
      QPainterPath pin;
      pin.moveTo(s * 0.50, s * 0.94);
      pin.cubicTo(s * 0.34, s * 0.72, s * 0.16, s * 0.56, s * 0.16, s * 0.38);
      pin.arcTo(QRectF(s * 0.16, s * 0.04, s * 0.68, s * 0.68), 180, -180);
      pin.cubicTo(s * 0.84, s * 0.56, s * 0.66, s * 0.72, s * 0.50, s * 0.94);
      pin.closeSubpath();
      pin.addEllipse(QPointF(s * 0.50, s * 0.38), s * 0.13, s * 0.13);
      pin.setFillRule(Qt::OddEvenFill);
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawPath(pin);
      break;
    }
    case AppIcon::MapMarked: {
      // A folded map with a small pin above it.
      QPainterPath map;
      map.moveTo(s * 0.08, s * 0.42);
      map.lineTo(s * 0.36, s * 0.34);
      map.lineTo(s * 0.64, s * 0.44);
      map.lineTo(s * 0.92, s * 0.36);
      map.lineTo(s * 0.92, s * 0.88);
      map.lineTo(s * 0.64, s * 0.96);
      map.lineTo(s * 0.36, s * 0.86);
      map.lineTo(s * 0.08, s * 0.94);
      map.closeSubpath();
      p.setPen(QPen(color, s * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(map);
      p.drawLine(QPointF(s * 0.36, s * 0.34), QPointF(s * 0.36, s * 0.86));
      p.drawLine(QPointF(s * 0.64, s * 0.44), QPointF(s * 0.64, s * 0.96));
      QPainterPath pin;
      pin.moveTo(s * 0.50, s * 0.50);
      pin.cubicTo(s * 0.42, s * 0.38, s * 0.33, s * 0.30, s * 0.33, s * 0.20);
      pin.arcTo(QRectF(s * 0.33, s * 0.03, s * 0.34, s * 0.34), 180, -180);
      pin.cubicTo(s * 0.67, s * 0.30, s * 0.58, s * 0.38, s * 0.50, s * 0.50);
      pin.closeSubpath();
      pin.addEllipse(QPointF(s * 0.50, s * 0.20), s * 0.06, s * 0.06);
      pin.setFillRule(Qt::OddEvenFill);
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawPath(pin);
      break;
    }
    case AppIcon::CloudDownload: {
      QPainterPath cloud;
      cloud.addEllipse(QRectF(s * 0.10, s * 0.38, s * 0.34, s * 0.34));
      cloud.addEllipse(QRectF(s * 0.26, s * 0.18, s * 0.44, s * 0.44));
      cloud.addEllipse(QRectF(s * 0.56, s * 0.36, s * 0.34, s * 0.34));
      cloud.addRect(QRectF(s * 0.27, s * 0.50, s * 0.46, s * 0.22));
      cloud.setFillRule(Qt::WindingFill);
      cloud = cloud.simplified();
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawPath(cloud);
      // The arrow cut out of the cloud.
      p.setCompositionMode(QPainter::CompositionMode_Clear);
      QPainterPath arrow;
      arrow.addRect(QRectF(s * 0.455, s * 0.32, s * 0.09, s * 0.20));
      arrow.moveTo(s * 0.35, s * 0.50);
      arrow.lineTo(s * 0.65, s * 0.50);
      arrow.lineTo(s * 0.50, s * 0.66);
      arrow.closeSubpath();
      arrow.setFillRule(Qt::WindingFill);
      p.drawPath(arrow.simplified());
      break;
    }
    case AppIcon::DesktopAccessDisabled: {
      // A monitor on its stand, struck through.
      p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(s * 0.10, s * 0.16, s * 0.80, s * 0.54), s * 0.05, s * 0.05);
      p.drawLine(QPointF(s * 0.50, s * 0.70), QPointF(s * 0.50, s * 0.84));
      p.drawLine(QPointF(s * 0.32, s * 0.86), QPointF(s * 0.68, s * 0.86));
      p.drawLine(QPointF(s * 0.10, s * 0.08), QPointF(s * 0.90, s * 0.92));
      break;
    }
    case AppIcon::Refresh: {
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(s * 0.20, s * 0.20, s * 0.60, s * 0.60), 40 * 16, 280 * 16);
      QPainterPath head;
      head.moveTo(s * 0.86, s * 0.14);
      head.lineTo(s * 0.86, s * 0.40);
      head.lineTo(s * 0.60, s * 0.40);
      head.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawPath(head);
      break;
    }
    case AppIcon::CheckCircle: {
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
      p.setCompositionMode(QPainter::CompositionMode_Clear);
      p.setPen(QPen(Qt::black, s * 0.10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      QPainterPath tick;
      tick.moveTo(s * 0.30, s * 0.52);
      tick.lineTo(s * 0.44, s * 0.66);
      tick.lineTo(s * 0.71, s * 0.38);
      p.drawPath(tick);
      break;
    }
    case AppIcon::ArrowBack: {
      p.setBrush(Qt::NoBrush);
      p.drawLine(QPointF(s * 0.20, s * 0.50), QPointF(s * 0.82, s * 0.50));
      QPainterPath head;
      head.moveTo(s * 0.46, s * 0.22);
      head.lineTo(s * 0.18, s * 0.50);
      head.lineTo(s * 0.46, s * 0.78);
      p.drawPath(head);
      break;
    }
    case AppIcon::Visibility:
    case AppIcon::VisibilityOff: {
      QPainterPath eye;
      eye.moveTo(s * 0.06, s * 0.50);
      eye.quadTo(s * 0.50, s * 0.06, s * 0.94, s * 0.50);
      eye.quadTo(s * 0.50, s * 0.94, s * 0.06, s * 0.50);
      p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPath(eye);
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawEllipse(QPointF(s * 0.50, s * 0.50), s * 0.14, s * 0.14);
      if (icon == AppIcon::VisibilityOff) {
        p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.16, s * 0.14), QPointF(s * 0.84, s * 0.86));
      }
      break;
    }
    case AppIcon::ShoppingBag: {
      QPainterPath bag;
      bag.moveTo(s * 0.20, s * 0.34);
      bag.lineTo(s * 0.80, s * 0.34);
      bag.lineTo(s * 0.86, s * 0.90);
      bag.lineTo(s * 0.14, s * 0.90);
      bag.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawPath(bag);
      p.setPen(QPen(color, s * 0.06, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawArc(QRectF(s * 0.36, s * 0.14, s * 0.28, s * 0.36), 0, 180 * 16);
      p.setCompositionMode(QPainter::CompositionMode_Clear);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(s * 0.36, s * 0.46), s * 0.035, s * 0.035);
      p.drawEllipse(QPointF(s * 0.64, s * 0.46), s * 0.035, s * 0.035);
      break;
    }
  }
  return pm;
}

bool hasSymbolIcon(const QString& name) { return QFile::exists(QStringLiteral(":/symbols/") + name + QStringLiteral(".svg")); }

QPixmap symbolIcon(const QString& name, int size, const QColor& color) {
  const qreal dpr = qMax<qreal>(2.0, qApp ? qApp->devicePixelRatio() : 1.0);
  const QString key = name + QLatin1Char('/') + QString::number(size) + QLatin1Char('/') + color.name(QColor::HexArgb);
  static QHash<QString, QPixmap> cache;
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

  QPixmap pm(int(size * dpr), int(size * dpr));
  pm.setDevicePixelRatio(dpr);
  pm.fill(Qt::transparent);
  QFile file(QStringLiteral(":/symbols/") + name + QStringLiteral(".svg"));
  if (file.open(QIODevice::ReadOnly)) {
    // The set draws in "currentColor".
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(color.alphaF());
    renderer.render(&p, QRectF(0, 0, size, size));
  }
  cache.insert(key, pm);
  return pm;
}
