/*
 * Makes the app's icons as pixmaps in two ways. appIcon() paints built-in shapes: it sets up a
 * transparent pixmap, a painter and a default pen, and hands them to one drawing function, whose
 * coordinates are fractions of the icon's size. symbolIcon() instead looks in a cache, and on a
 * miss loads a grey mask from the resources, brings it to the device pixel size and uses it as the
 * alpha of a solid colour. Missing masks end as transparent pixmaps.
 */
#include "presentation/widgets/icons.h"

#include "presentation/widgets/symbol_masks.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cstring>

namespace {

// A teardrop pin with a round hole, every point a fraction of the icon's size: from the tip up
// the left flank (two control points) to the head, round the head, and down the right flank.
struct Pin {
  QPointF tip;
  // `left` has to be the middle of the head's left side, where the arc starts; otherwise arcTo()
  // joins the two with a straight line. For the large pin that is x 0.16 and y 0.04 + 0.68 / 2 =
  // 0.38.
  QPointF left1, left2, left;
  QRectF head;
  QPointF right1, right2;
  QPointF hole;
  qreal holeRadius;
};

QPointF scaled(qreal s, const QPointF& u) { return {s * u.x(), s * u.y()}; }

void fillPin(QPainter& p, qreal s, const QColor& color, const Pin& shape) {
  QPainterPath pin;
  pin.moveTo(scaled(s, shape.tip));
  pin.cubicTo(scaled(s, shape.left1), scaled(s, shape.left2), scaled(s, shape.left));
  const QRectF& h = shape.head;
  // Qt counts angles counter-clockwise from three o'clock, so 180 with a sweep of -180 runs from
  // the left side over the top to the right side.
  pin.arcTo(QRectF(s * h.x(), s * h.y(), s * h.width(), s * h.height()), 180, -180);
  pin.cubicTo(scaled(s, shape.right1), scaled(s, shape.right2), scaled(s, shape.tip));
  pin.closeSubpath();
  pin.addEllipse(scaled(s, shape.hole), s * shape.holeRadius, s * shape.holeRadius);
  // The hole lies inside the pin, so odd-even filling counts it twice and leaves it open, with no
  // need to erase anything.
  pin.setFillRule(Qt::OddEvenFill);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(pin);
}

void drawHistory(QPainter& p, qreal s, const QColor&) {
  // A clock face with an arrow turning back round it.
  const QRectF face(s * 0.18, s * 0.16, s * 0.68, s * 0.68);
  // Angles are in sixteenths of a degree. The arc runs clockwise from 200 degrees for 310, which
  // leaves a gap of 50 at the lower left. It relies on the pen set by appIcon().
  p.drawArc(face, 200 * 16, -310 * 16);
  p.drawLine(QPointF(s * 0.52, s * 0.32), QPointF(s * 0.52, s * 0.52));
  p.drawLine(QPointF(s * 0.52, s * 0.52), QPointF(s * 0.66, s * 0.60));
  QPainterPath arrow;
  arrow.moveTo(s * 0.08, s * 0.44);
  arrow.lineTo(s * 0.20, s * 0.58);
  arrow.lineTo(s * 0.30, s * 0.42);
  p.drawPath(arrow);
}

void drawDiscount(QPainter& p, qreal s, const QColor& color) {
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
  // The pen stays on for the dots and widens them by half its width: a radius of 0.04 is seen as
  // 0.075.
  p.setBrush(color);
  p.drawEllipse(QPointF(s * 0.41, s * 0.43), s * 0.04, s * 0.04);
  p.drawEllipse(QPointF(s * 0.61, s * 0.60), s * 0.04, s * 0.04);
  p.drawEllipse(QPointF(s * 0.73, s * 0.27), s * 0.05, s * 0.05);
}

void drawMapPin(QPainter& p, qreal s, const QColor& color) {
  // A filled teardrop pin with a hole.
  fillPin(p, s, color, {{0.50, 0.94}, {0.34, 0.72}, {0.16, 0.56}, {0.16, 0.38}, {0.16, 0.04, 0.68, 0.68},
                       {0.84, 0.56}, {0.66, 0.72}, {0.50, 0.38}, 0.13});
}

void drawMapMarked(QPainter& p, qreal s, const QColor& color) {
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
  // The tip at y 0.50 reaches below the map's upper edge, which is at about 0.39 there, so pin and
  // outline join.
  fillPin(p, s, color, {{0.50, 0.50}, {0.42, 0.38}, {0.33, 0.30}, {0.33, 0.20}, {0.33, 0.03, 0.34, 0.34},
                       {0.67, 0.30}, {0.58, 0.38}, {0.50, 0.20}, 0.06});
}

void drawCloudDownload(QPainter& p, qreal s, const QColor& color) {
  QPainterPath cloud;
  cloud.addEllipse(QRectF(s * 0.10, s * 0.38, s * 0.34, s * 0.34));
  cloud.addEllipse(QRectF(s * 0.26, s * 0.18, s * 0.44, s * 0.44));
  cloud.addEllipse(QRectF(s * 0.56, s * 0.36, s * 0.34, s * 0.34));
  cloud.addRect(QRectF(s * 0.27, s * 0.50, s * 0.46, s * 0.22));
  // The circles and the bar overlap; winding fill keeps the overlaps solid, where odd-even would
  // punch holes in them. simplified() then merges them into one outline.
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
  // Shaft and head overlap between y 0.50 and 0.52, so this needs winding fill too.
  arrow.setFillRule(Qt::WindingFill);
  p.drawPath(arrow.simplified());
}

void drawDesktopAccessDisabled(QPainter& p, qreal s, const QColor& color) {
  // A monitor on its stand, struck through.
  p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(s * 0.10, s * 0.16, s * 0.80, s * 0.54), s * 0.05, s * 0.05);
  p.drawLine(QPointF(s * 0.50, s * 0.70), QPointF(s * 0.50, s * 0.84));
  p.drawLine(QPointF(s * 0.32, s * 0.86), QPointF(s * 0.68, s * 0.86));
  p.drawLine(QPointF(s * 0.10, s * 0.08), QPointF(s * 0.90, s * 0.92));
}

void drawRefresh(QPainter& p, qreal s, const QColor& color) {
  p.setBrush(Qt::NoBrush);
  // From 40 degrees counter-clockwise to 320, open at the right. The start, at about (0.73, 0.31),
  // lies inside the arrowhead, which hides the arc's end. The arc must come before the pen is
  // switched off.
  p.drawArc(QRectF(s * 0.20, s * 0.20, s * 0.60, s * 0.60), 40 * 16, 280 * 16);
  QPainterPath head;
  head.moveTo(s * 0.86, s * 0.14);
  head.lineTo(s * 0.86, s * 0.40);
  head.lineTo(s * 0.60, s * 0.40);
  head.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPath(head);
}

void drawCheckCircle(QPainter& p, qreal s, const QColor& color) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  // In Clear mode only the shape of the stroke counts, not its colour: the tick becomes
  // transparent and shows whatever the icon is drawn on.
  p.setPen(QPen(theme::palette::black, s * 0.10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  tick.moveTo(s * 0.30, s * 0.52);
  tick.lineTo(s * 0.44, s * 0.66);
  tick.lineTo(s * 0.71, s * 0.38);
  p.drawPath(tick);
}

void drawArrowBack(QPainter& p, qreal s, const QColor&) {
  // The head is an open path; with a brush it would be filled as a triangle.
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(s * 0.20, s * 0.50), QPointF(s * 0.82, s * 0.50));
  QPainterPath head;
  head.moveTo(s * 0.46, s * 0.22);
  head.lineTo(s * 0.18, s * 0.50);
  head.lineTo(s * 0.46, s * 0.78);
  p.drawPath(head);
}

void drawEye(QPainter& p, qreal s, const QColor& color, bool struck) {
  QPainterPath eye;
  eye.moveTo(s * 0.06, s * 0.50);
  // A quadratic curve goes only halfway to its control point: the lid peaks at y 0.28, not 0.06,
  // and the lower one at 0.72.
  eye.quadTo(s * 0.50, s * 0.06, s * 0.94, s * 0.50);
  eye.quadTo(s * 0.50, s * 0.94, s * 0.06, s * 0.50);
  p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(eye);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawEllipse(QPointF(s * 0.50, s * 0.50), s * 0.14, s * 0.14);
  if (struck) {
    p.setPen(QPen(color, s * 0.08, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.16, s * 0.14), QPointF(s * 0.84, s * 0.86));
  }
}

void drawShoppingBag(QPainter& p, qreal s, const QColor& color) {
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
  // The handle ends at y 0.32, and its round caps reach 0.35, just into the bag's top edge at
  // 0.34.
  p.drawArc(QRectF(s * 0.36, s * 0.14, s * 0.28, s * 0.36), 0, 180 * 16);
  p.setCompositionMode(QPainter::CompositionMode_Clear);
  p.setPen(Qt::NoPen);
  p.setBrush(theme::palette::black);
  p.drawEllipse(QPointF(s * 0.36, s * 0.46), s * 0.035, s * 0.035);
  p.drawEllipse(QPointF(s * 0.64, s * 0.46), s * 0.035, s * 0.035);
}

}  // namespace

QPixmap appIcon(AppIcon icon, int size, const QColor& color) {
  QPixmap pm(size * 2, size * 2);
  // Set before the painter opens, so that drawing is in logical units: size 24 gives 48 x 48
  // pixels, yet s stays 24.
  pm.setDevicePixelRatio(2.0);
  // A new pixmap's content is undefined, and the Clear mode of some icons needs an alpha channel.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  QPen pen(color, s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  // Drawing functions may leave pen, brush and composition mode changed, since the painter serves
  // one icon only.
  switch (icon) {
    case AppIcon::History:
      drawHistory(p, s, color);
      break;
    case AppIcon::Discount:
      drawDiscount(p, s, color);
      break;
    case AppIcon::MapPin:
      drawMapPin(p, s, color);
      break;
    case AppIcon::MapMarked:
      drawMapMarked(p, s, color);
      break;
    case AppIcon::CloudDownload:
      drawCloudDownload(p, s, color);
      break;
    case AppIcon::DesktopAccessDisabled:
      drawDesktopAccessDisabled(p, s, color);
      break;
    case AppIcon::Refresh:
      drawRefresh(p, s, color);
      break;
    case AppIcon::CheckCircle:
      drawCheckCircle(p, s, color);
      break;
    case AppIcon::ArrowBack:
      drawArrowBack(p, s, color);
      break;
    case AppIcon::Visibility:
    case AppIcon::VisibilityOff:
      drawEye(p, s, color, icon == AppIcon::VisibilityOff);
      break;
    case AppIcon::ShoppingBag:
      drawShoppingBag(p, s, color);
      break;
  }
  return pm;
}

namespace {

// For example "bell" at 48 gives ":/symbol-masks/bell/48.png".
QString maskPath(const QString& name, int px) {
  return QStringLiteral(":/symbol-masks/") + name + QLatin1Char('/') + QString::number(px) + QStringLiteral(".png");
}

// The coverage of `name` at px x px device pixels: its mask of that size, else the next larger
// one scaled down (or the largest, scaled up); null for a name the logic does not carry.
QImage symbolMask(const QString& name, int px) {
  int chosen = 0;
  for (int n = 0; n < symbol_masks::count(); ++n) {
    const int size = symbol_masks::pixelSize(n);
    const int best = symbol_masks::pixelSize(chosen);
    // Works for sizes in any order. With 16, 32 and 64, px 20 picks 32, px 40 picks 64, and px 100
    // falls back to 64.
    if ((size >= px && (best < px || size < best)) || (best < px && size > best)) chosen = n;
  }
  const int size = symbol_masks::pixelSize(chosen);
  QImage grey(maskPath(name, size));
  if (grey.isNull()) return {};
  grey = grey.convertToFormat(QImage::Format_Grayscale8);
  // The copy below reads px bytes from each of px rows, so the picture must be exactly square at
  // px. A mask used unscaled must have that size already.
  if (size != px) grey = grey.scaled(px, px, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The grey level is the alpha.
  QImage alpha(px, px, QImage::Format_Alpha8);
  // Row by row, because QImage pads each line to a multiple of four bytes: 30 pixels take 32.
  for (int y = 0; y < px; ++y) std::memcpy(alpha.scanLine(y), grey.constScanLine(y), size_t(px));
  return alpha;
}

}  // namespace

bool hasSymbolIcon(const QString& name) {
  // Looks for the first mask size only, which stands for the others.
  return QFile::exists(maskPath(name, symbol_masks::pixelSize(0)));
}

QPixmap symbolIcon(const QString& name, int size, const QColor& color) {
  // At least 2, even on a plain screen or before the application object exists.
  const qreal dpr = qMax<qreal>(2.0, qApp ? qApp->devicePixelRatio() : 1.0);
  // The alpha is part of the key, so a colour and its translucent variant get separate entries, as
  // in "bell/24/#ff000000".
  const QString key = name + QLatin1Char('/') + QString::number(size) + QLatin1Char('/') + color.name(QColor::HexArgb);
  // Entries stay until the program ends. There is no lock: call this from the GUI thread, as
  // QPixmap requires.
  static QHash<QString, QPixmap> cache;
  if (auto it = cache.constFind(key); it != cache.constEnd()) return *it;

  const int px = int(size * dpr);
  QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QImage mask = symbolMask(name, px);
  if (!mask.isNull()) {
    image.fill(color);
    QPainter p(&image);
    // Keeps the colour and multiplies its alpha by the mask's: a half-transparent colour under
    // half coverage ends at a quarter.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, mask);
  }
  // The painter has gone out of scope by now, so the image can be moved from.
  QPixmap pm = QPixmap::fromImage(std::move(image));
  pm.setDevicePixelRatio(dpr);
  // Unknown names are cached as well, so their transparent pixmap is made once per size and
  // colour.
  cache.insert(key, pm);
  return pm;
}
