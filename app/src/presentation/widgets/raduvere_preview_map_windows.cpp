/*
 * Shows two points on a map with labelled markers and a curved line that grows from the origin to
 * the destination. The constructor and setArguments both build the markers and then the curve;
 * building the curve starts curvatureController_, and each of its ticks calls reveal, which hands
 * the map a longer stretch of curve_. Points that isValidLatLng refuses get no marker and no line
 * and do not count when recentring. The map, the button and the chip have no layout: resizeEvent
 * places them.
 */
#include "presentation/widgets/raduvere_preview_map_windows.h"

#include "core/assets.h"
#include "core/config/app_config.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include <cmath>

namespace {

constexpr double kInitialZoom = 15;
constexpr double kRecentreZoom = 14;
const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kBlue(0x21, 0x96, 0xF3);

// The white chip at the top: a rounded box (corner radius 20, at most half its height).
class Chip : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal r = std::min<qreal>(20, height() / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::surface);
    p.drawRoundedRect(QRectF(rect()), r, r);
    // Ended before the label paints, because QLabel opens its own painter on this widget and only
    // one may be active at a time.
    p.end();
    QLabel::paintEvent(e);
  }
};

qreal screenRatio() { return qApp ? qApp->devicePixelRatio() : 1.0; }

// The size is in logical pixels: 80x85 at a ratio of 2 holds 160x170 device pixels but is still
// painted in 80x85 coordinates. The fill is needed because a new pixmap's content is undefined.
QPixmap blank(const QSize& size) {
  const qreal ratio = screenRatio();
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QFont chipFont() {
  QFont f = QApplication::font();
  f.setPixelSize(12);
  f.setWeight(QFont::DemiBold);
  return f;
}

// The chip over `picture` (drawn `pictureSide` square), centred in a box of `box`.
QPixmap labelledMarker(const QSize& box, const QColor& dot, const QString& text, const QString& asset, int pictureSide,
                       bool centred) {
  QPixmap out = blank(box);
  const QPixmap chip = mapLabel(dot, text);
  const QSizeF chipSize = chip.deviceIndependentSize();
  // Chip, a gap of 4 and the picture, stacked. With a chip 34 high and a picture of 40, the stack
  // is 78, so in a box 80 high it starts at 1 when centred and at 0 otherwise.
  const qreal total = chipSize.height() + 4 + pictureSide;
  const qreal top = centred ? (box.height() - total) / 2 : 0;
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawPixmap(QPointF((box.width() - chipSize.width()) / 2, top), chip);
  const QImage picture(assetPath(asset));
  p.drawImage(QRectF((box.width() - pictureSide) / 2.0, top + chipSize.height() + 4, pictureSide, pictureSide), picture);
  return out;
}

}  // namespace

QPixmap mapLabel(const QColor& color, const QString& text) {
  const QFont font = chipFont();
  const QFontMetricsF fm(font);
  const qreal textWidth = std::ceil(fm.horizontalAdvance(text));
  const qreal inner = std::max<qreal>(10, std::ceil(fm.height()));
  // Across: margin 10, dot 10, gap 6, text, margin 10, which is why the text is drawn from 26. A
  // text 40 wide and 14 high gives a chip of 76x26 and, with 4 of shadow room on each side, a
  // pixmap of 84x34.
  const QSizeF chip(10 + 10 + 6 + textWidth + 10, 6 + inner + 6);
  const int shadow = 4;  // room for the soft shadow below and beside
  QPixmap out = blank(QSize(int(std::ceil(chip.width())) + 2 * shadow, int(std::ceil(chip.height())) + 2 * shadow));
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(shadow, shadow - 1, chip.width(), chip.height());
  // A soft shadow: black at 10 %, 2 down, spread over a few pixels.
  p.setPen(Qt::NoPen);
  // Widest layer first, grown by 2 pixels, down to half a pixel. The layers overlap, and the
  // integer division gives them strengths of 6, 8, 13 and 26, so the shadow darkens towards the
  // chip.
  for (int i = 4; i >= 1; --i) {
    p.setBrush(theme::shade(26 / i));
    p.drawRoundedRect(box.translated(0, 2).adjusted(-i / 2.0, -i / 2.0, i / 2.0, i / 2.0), 20, 20);
  }
  p.setBrush(theme::surface);
  p.drawRoundedRect(box, 20, 20);
  p.setBrush(color);
  p.drawEllipse(QRectF(box.left() + 10, box.center().y() - 5, 10, 10));
  p.setPen(theme::text);
  p.setFont(font);
  p.drawText(QRectF(box.left() + 26, box.top() + 6, textWidth + 2, inner), Qt::AlignLeft | Qt::AlignVCenter, text);
  return out;
}

bool isValidLatLng(const LatLng& point) {
  if (std::isnan(point.lat) || std::isnan(point.lng)) return false;
  // A coordinate of exactly 0 counts as not set, which also refuses a default LatLng. The test is
  // per axis, so a point exactly on the equator or the zero meridian is refused too.
  return point.lat != 0 && point.lng != 0 && point.lat >= -90 && point.lat <= 90 && point.lng >= -180 &&
         point.lng <= 180;
}

// A quadratic Bézier curve in plain degrees. The control point is the midpoint pushed sideways by
// the curvature times the span: from (0, 0) to (0, 10) with 0.2 it is (2, 5), and the curve's
// middle is (1, 5). The end comes first in the parameters, yet the points run from start to end;
// swapping the two bends the line to the other side.
QList<LatLng> generateCurvedLine(const LatLng& end, const LatLng& start, double curvature) {
  const LatLng mid{(start.lat + end.lat) / 2, (start.lng + end.lng) / 2};
  const LatLng control{mid.lat + curvature * (end.lng - start.lng), mid.lng - curvature * (end.lat - start.lat)};
  QList<LatLng> points;
  points.reserve(101);
  // 101 points, both ends included: t is 0 at the start and 1 at the end.
  for (int i = 0; i <= 100; ++i) {
    const double t = i / 100.0;
    const double a = (1 - t) * (1 - t);
    const double b = 2 * (1 - t) * t;
    const double c = t * t;
    points.append({a * start.lat + b * control.lat + c * end.lat, a * start.lng + b * control.lng + c * end.lng});
  }
  return points;
}

double curvatureForDistance(double km) {
  // The limits are exclusive: 1.9 gives 0.12 and exactly 2 gives 0.18.
  if (km < 0.5) return 0.08;
  if (km < 2) return 0.12;
  if (km < 5) return 0.18;
  if (km < 15) return 0.25;
  return 0.35;
}

RaduverePreviewMapWindows::RaduverePreviewMapWindows(const LatLng& origin, const LatLng& destination, double distance,
                                                     const QString& label, QWidget* parent)
    : QWidget(parent), origin_(origin), destination_(destination), distance_(distance) {
  setObjectName(QStringLiteral("previewMap"));
  setFixedHeight(kHeight);

  map_ = new RasterMapView(this);
  map_->setZoomLimits(8, 20);
  map_->setBackground(theme::palette::grey300);
  map_->move(origin, kInitialZoom);

  recentre_ = new QToolButton(this);
  recentre_->setObjectName(QStringLiteral("recentre"));
  recentre_->setIcon(QIcon(symbolIcon(QStringLiteral("fullscreen"), 18, theme::text)));
  recentre_->setIconSize(QSize(18, 18));
  recentre_->setFixedSize(40, 40);
  recentre_->setCursor(Qt::PointingHandCursor);
  recentre_->setToolTip(QStringLiteral("Centrar"));
  recentre_->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 8px; }"
                                          "QToolButton:hover { background: %2; }")
                               .arg(theme::css(theme::surface), theme::css(theme::palette::grey100)));
  auto* buttonShadow = new QGraphicsDropShadowEffect(recentre_);
  buttonShadow->setBlurRadius(8);
  buttonShadow->setOffset(0, 2);
  buttonShadow->setColor(theme::shade(60));
  recentre_->setGraphicsEffect(buttonShadow);
  connect(recentre_, &QToolButton::clicked, this, &RaduverePreviewMapWindows::fitBounds);

  chip_ = new Chip(label, this);
  chip_->setObjectName(QStringLiteral("mapChip"));
  // Plain text, so that markup characters in the label appear as they are.
  chip_->setTextFormat(Qt::PlainText);
  QFont f = chip_->font();
  f.setPixelSize(14);
  f.setBold(true);
  chip_->setFont(f);
  chip_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::text)));
  chip_->setContentsMargins(16, 7, 16, 7);
  auto* chipShadow = new QGraphicsDropShadowEffect(chip_);
  chipShadow->setBlurRadius(6);
  chipShadow->setOffset(0, 1);
  chipShadow->setColor(theme::shade(50));
  chip_->setGraphicsEffect(chipShadow);

  curvatureController_.setStartValue(0.0);
  curvatureController_.setEndValue(1.0);
  curvatureController_.setDuration(kRevealMs);
  connect(&curvatureController_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& v) { reveal(v.toDouble()); });

  createMarkers();
  // Starts the animation, so it comes after the duration, the end values and the connection to
  // reveal are set.
  createCurvedPolyline();
}

void RaduverePreviewMapWindows::setArguments(const LatLng& origin, const LatLng& destination, double distance,
                                             const QString& label) {
  const bool moved = !(origin == origin_) || !(destination == destination_);
  origin_ = origin;
  destination_ = destination;
  distance_ = distance;
  chip_->setText(label);
  chip_->adjustSize();
  // The new text changes the chip's width, so it has to be centred again. The handler does not use
  // its event, which makes the null pointer acceptable here.
  resizeEvent(nullptr);
  // Markers and curve depend on the points, so a new label leaves a running reveal undisturbed. A
  // new distance is stored, but bends the line only when a point next changes.
  if (!moved) return;
  createMarkers();
  createCurvedPolyline();
  fitBounds();
}

void RaduverePreviewMapWindows::createMarkers() {
  QList<RasterMapView::Marker> markers;
  if (isValidLatLng(origin_))
    markers.append({origin_,
                    labelledMarker(QSize(80, 85), kOrange, QStringLiteral("Origen"),
                                   QStringLiteral("lib/src/assets/repartidor.png"), 45, false),
                    RasterMapView::Marker::Anchor::Above});
  if (isValidLatLng(destination_))
    markers.append({destination_,
                    labelledMarker(QSize(80, 80), kBlue, QStringLiteral("Destino"),
                                   QStringLiteral("lib/src/assets/destino.png"), 40, true),
                    RasterMapView::Marker::Anchor::Centre});
  {
    // The logo marker is added whether or not the two points are valid.
    QPixmap logo = blank(QSize(80, 80));
    QPainter p(&logo);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage image(assetPath(QStringLiteral("lib/src/assets/logo.png")));
    QSizeF size = image.size();
    // Fitted into 80x80 with its proportions kept: a 200x100 logo becomes 80x40 and is drawn from
    // y 20.
    size.scale(80, 80, Qt::KeepAspectRatio);
    p.drawImage(QRectF((80 - size.width()) / 2, (80 - size.height()) / 2, size.width(), size.height()), image);
    p.end();
    const QPointF at = AppConfig::instance().mapLogoPoint();
    // The configured point carries the latitude in x and the longitude in y.
    markers.append({LatLng{at.x(), at.y()}, logo, RasterMapView::Marker::Anchor::Centre});
  }
  map_->setMarkers(std::move(markers));
}

void RaduverePreviewMapWindows::createCurvedPolyline() {
  if (!isValidLatLng(origin_) || !isValidLatLng(destination_)) {
    // Stopped first, so that no further tick draws a line after it has been cleared.
    curvatureController_.stop();
    curve_.clear();
    visiblePoints_.clear();
    map_->setLines({});
    return;
  }
  curve_ = generateCurvedLine(destination_, origin_, curvatureForDistance(distance_));
  curvatureController_.stop();
  // Takes the previous line off the map at once; the new one then grows from nothing.
  reveal(0);
  curvatureController_.start();
}

void RaduverePreviewMapWindows::reveal(double progress) {
  // Rounded to whole points: of 101, a progress of 0.25 shows 25, 0.5 shows 51 and 1 shows them
  // all.
  const int n = int(std::lround(curve_.size() * progress));
  visiblePoints_ = curve_.mid(0, n);
  RasterMapView::Line line;
  line.points = visiblePoints_;
  line.width = 4;
  line.color = theme::shade(222);  // black at 87 %
  map_->setLines({line});
}

// Centres at a fixed zoom, whatever the distance between the points. With both valid it takes
// their midpoint, (11, 22) for (10, 20) and (12, 24); with one it takes that point, and with none
// the map stays where it is.
void RaduverePreviewMapWindows::fitBounds() {
  const bool o = isValidLatLng(origin_);
  const bool d = isValidLatLng(destination_);
  if (!o && !d) return;
  LatLng centre = o ? origin_ : destination_;
  if (o && d) centre = {(origin_.lat + destination_.lat) / 2, (origin_.lng + destination_.lng) / 2};
  map_->move(centre, kRecentreZoom);
}

void RaduverePreviewMapWindows::resizeEvent(QResizeEvent*) {
  map_->setGeometry(rect());
  recentre_->move(width() - 16 - recentre_->width(), height() - 16 - recentre_->height());
  // Sized before it is moved, since centring uses its width: a chip of 120 in a view of 360 goes
  // to x 120.
  chip_->adjustSize();
  chip_->move((width() - chip_->width()) / 2, 16);
}
