#include "presentation/widgets/raster_map_view.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDragStartPx = 4;
constexpr int kStandInDepth = 5;       // zooms above a missing tile searched for a stand-in
constexpr double kWheelStep = 0.5;     // zoom per wheel notch
constexpr int kDoubleClickZoomMs = 200;
constexpr int kFlingMs = 700;
constexpr double kFlingMinSpeed = 300;  // px/s

}  // namespace

RasterMapView::RasterMapView(QWidget* parent, TileSource source)
    : QWidget(parent), source_(std::move(source)), cacheName_(source_.cacheName()) {
  setObjectName(QStringLiteral("rasterMap"));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
  setCursor(Qt::OpenHandCursor);
  setFocusPolicy(Qt::ClickFocus);
  clock_.start();

  fadeTimer_.setInterval(16);
  connect(&fadeTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));

  longPress_.setSingleShot(true);
  longPress_.setInterval(kLongPressMs);
  connect(&longPress_, &QTimer::timeout, this, [this] {
    if (pressed_ && !dragging_) emit longPressed(toLatLng(pressPos_));
  });

  fling_.setStartValue(0.0);
  fling_.setEndValue(1.0);
  fling_.setDuration(kFlingMs);
  fling_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&fling_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    const qreal done = v.toReal();
    // Pans by the progress since the last step, not to an absolute place: from 0.5 to 0.6 of a 245
    // px glide it moves 24.5 px. Other camera moves in between are therefore kept.
    panBy(flingDistance_ * (done - flingDone_));
    flingDone_ = done;
  });

  zoomAnimation_.setStartValue(0.0);
  zoomAnimation_.setEndValue(1.0);
  zoomAnimation_.setDuration(kDoubleClickZoomMs);
  zoomAnimation_.setEasingCurve(QEasingCurve::OutCubic);
  connect(&zoomAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    zoomAround(zoomFocus_, zoomFrom_ + (zoomTo_ - zoomFrom_) * v.toReal());
  });

  connect(&TileStore::instance(), &TileStore::tileLoaded, this, &RasterMapView::onTileLoaded);
  // A repaint is enough in both cases, because drawTiles requests a tile again whenever it is in
  // view and not in memory.
  const auto repaintIfShown = [this](const QString& name, const TileKey& key) {
    if (name == cacheName_ && visible_.contains(key)) update();
  };
  connect(&TileStore::instance(), &TileStore::tileFailed, this, repaintIfShown);
  connect(&TileStore::instance(), &TileStore::tileRetryAllowed, this, repaintIfShown);
}

void RasterMapView::move(const LatLng& center, double zoom) {
  // Mercator runs to infinity at the poles, so the latitude is held within the projection's limit;
  // the longitude is taken as given.
  center_ = {std::clamp(center.lat, -mercator::kMaxLatitude, mercator::kMaxLatitude), center.lng};
  zoom_ = std::clamp(zoom, minZoom_, maxZoom_);
  update();
  emit cameraMoved();
}

void RasterMapView::setZoomLimits(double minZoom, double maxZoom) {
  minZoom_ = minZoom;
  maxZoom_ = maxZoom;
  // Passing the old camera through move() pulls the zoom into the new range, and emits cameraMoved
  // even if nothing changed. minZoom must not exceed maxZoom, or std::clamp is undefined.
  move(center_, zoom_);
}

void RasterMapView::setBackground(const QColor& color) {
  background_ = color;
  update();
}

void RasterMapView::setMarkers(QList<Marker> markers) {
  markers_ = std::move(markers);
  update();
}

void RasterMapView::setLines(QList<Line> lines) {
  lines_ = std::move(lines);
  update();
}

QPointF RasterMapView::toScreen(const LatLng& point) const {
  const QPointF c = mercator::project(center_, zoom_);
  return mercator::project(point, zoom_) - c + QPointF(width() / 2.0, height() / 2.0);
}

LatLng RasterMapView::toLatLng(const QPointF& screen) const {
  const QPointF c = mercator::project(center_, zoom_);
  return mercator::unproject(c + screen - QPointF(width() / 2.0, height() / 2.0), zoom_);
}

// Zoom 15.4 uses tiles of 15 and 15.6 those of 16, which visibleCells scales to fit. Past the
// source's deepest native zoom the same tiles are just enlarged further.
int RasterMapView::tileZoom() const {
  return std::clamp(int(std::lround(zoom_)), source_.minZoom, source_.maxNativeZoom);
}

bool RasterMapView::wantsTile(const QString& cacheName, const TileKey& key) const {
  return cacheName == cacheName_ && isVisible() && visible_.contains(key);
}

void RasterMapView::onTileLoaded(const QString& cacheName, const TileKey& key) {
  if (cacheName != cacheName_ || !visible_.contains(key)) return;
  if (fadeMs_ > 0) {
    fadeStart_.insert(key, clock_.elapsed());
    if (!fadeTimer_.isActive()) fadeTimer_.start();
  }
  update();
}

// Tries the nearest ancestor first, since it is the sharpest, then the children. Returns false
// when nothing was drawn, which leaves the background.
bool RasterMapView::drawStandIn(QPainter& p, const TileKey& key, const QRectF& target, int tz) {
  TileStore& store = TileStore::instance();
  // A tile of a lower zoom, enlarged: the part of it that covers this tile.
  TileKey up = key;
  for (int depth = 1; depth <= kStandInDepth && up.z > source_.minZoom; ++depth) {
    up = up.parent();
    if (const QImage* image = store.find(cacheName_, up)) {
      const int parts = 1 << depth;
      const double side = double(image->width()) / parts;
      // The low bits of the key pick the part of the ancestor. Two levels up, parts is 4; with a
      // 256 px image side is 64, and x = 13 gives 13 & 3 = 1, the strip from 64 to 128.
      const QRectF from((key.x & (parts - 1)) * side, (key.y & (parts - 1)) * side, side, side);
      p.drawImage(target, *image, from);
      return true;
    }
  }
  // The four tiles of the next zoom, reduced (after zooming out).
  if (tz + 1 > source_.maxNativeZoom) return false;
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    const TileKey child{key.z + 1, key.x * 2 + (i & 1), key.y * 2 + (i >> 1)};
    if (const QImage* image = store.find(cacheName_, child)) {
      const QRectF quarter(target.x() + (i & 1) * target.width() / 2, target.y() + (i >> 1) * target.height() / 2,
                           target.width() / 2, target.height() / 2);
      p.drawImage(quarter, *image);
      any = true;
    }
  }
  return any;
}

void RasterMapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), background_);
  const int tz = tileZoom();
  // This must run before drawTiles, which drops fades by the visible_ set written here.
  const std::vector<TileCell> cells = visibleCells(tz);
  if (std::exp2(zoom_ - tz) != 1.0) p.setRenderHint(QPainter::SmoothPixmapTransform);
  drawTiles(p, cells, tz);
  p.setRenderHint(QPainter::Antialiasing);
  drawOverlays(p);

  // tilesShown goes out once per completed view: the flag holds it back on later repaints until a
  // frame with a tile missing or fading resets it.
  if (allTilesShown()) {
    if (!announcedShown_) {
      announcedShown_ = true;
      emit tilesShown();
    }
  } else {
    announcedShown_ = false;
  }
}

std::vector<RasterMapView::TileCell> RasterMapView::visibleCells(int tz) {
  const double scale = std::exp2(zoom_ - tz);
  const double side = mercator::kTileSize * scale;
  const QPointF c = mercator::project(center_, tz);
  // Screen position of the world's top left corner. With originX = -700, side 256 and a width of
  // 400, the columns run from floor(2.73) = 2 to floor(4.29) = 4; the clamps keep them inside the
  // world, which is not repeated sideways.
  const double originX = width() / 2.0 - c.x() * scale;
  const double originY = height() / 2.0 - c.y() * scale;
  const int last = (1 << tz) - 1;
  const int x0 = std::max(0, int(std::floor(-originX / side)));
  const int x1 = std::min(last, int(std::floor((width() - originX) / side)));
  const int y0 = std::max(0, int(std::floor(-originY / side)));
  const int y1 = std::min(last, int(std::floor((height() - originY) / side)));

  // Centre first: the tiles nearest the middle are asked for first.
  std::vector<TileCell> cells;
  QSet<TileKey> visible;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Edges rounded one by one, so that neighbours meet without a seam.
      const int left = int(std::lround(originX + x * side));
      const int right = int(std::lround(originX + (x + 1) * side));
      const int top = int(std::lround(originY + y * side));
      const int bottom = int(std::lround(originY + (y + 1) * side));
      const QRect target(left, top, right - left, bottom - top);
      const QPointF mid = QRectF(target).center() - QPointF(width() / 2.0, height() / 2.0);
      cells.push_back({TileKey{tz, x, y}, target, mid.x() * mid.x() + mid.y() * mid.y()});
      visible.insert(TileKey{tz, x, y});
    }
  }
  std::sort(cells.begin(), cells.end(), [](const TileCell& a, const TileCell& b) { return a.distance < b.distance; });
  visible_ = std::move(visible);
  return cells;
}

void RasterMapView::drawTiles(QPainter& p, const std::vector<TileCell>& cells, int tz) {
  TileStore& store = TileStore::instance();
  const qint64 now = clock_.elapsed();
  int shown = 0;
  bool fading = false;
  for (const TileCell& s : cells) {
    const QImage* image = store.find(cacheName_, s.key);
    // Missing tiles are requested anew in each frame that lacks them, in the order of cells, and
    // do not count as shown.
    if (!image) {
      drawStandIn(p, s.key, s.target, tz);
      store.request(source_, s.key, this, this);
      continue;
    }
    qreal opacity = 1;
    if (auto it = fadeStart_.find(s.key); it != fadeStart_.end()) {
      // With a fade of 100 ms, 40 ms after arrival the opacity is 0.4. At 1 the entry goes and the
      // tile is drawn and counted normally.
      opacity = std::clamp(qreal(now - *it) / fadeMs_, 0.0, 1.0);
      if (opacity >= 1) fadeStart_.erase(it);
    }
    if (opacity < 1) {
      fading = true;
      drawStandIn(p, s.key, s.target, tz);
      p.setOpacity(opacity);
      p.drawImage(s.target, *image);
      p.setOpacity(1);
      continue;
    }
    p.drawImage(s.target, *image);
    ++shown;
  }
  for (auto it = fadeStart_.begin(); it != fadeStart_.end();) {
    if (!visible_.contains(it.key())) it = fadeStart_.erase(it);
    else ++it;
  }
  if (!fading) fadeTimer_.stop();
  shown_ = shown;
}

void RasterMapView::drawOverlays(QPainter& p) {
  for (const Line& line : lines_) {
    if (line.points.size() < 2) continue;
    QPainterPath path(toScreen(line.points.front()));
    for (qsizetype i = 1; i < line.points.size(); ++i) path.lineTo(toScreen(line.points[i]));
    QPen pen(line.color, line.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.strokePath(path, pen);
  }
  for (const Marker& m : markers_) {
    const QSizeF size = m.picture.deviceIndependentSize();
    const QPointF at = toScreen(m.point);
    const QPointF topLeft = m.anchor == Marker::Anchor::Centre ? at - QPointF(size.width() / 2, size.height() / 2)
                                                              : at - QPointF(size.width() / 2, size.height());
    p.drawPixmap(topLeft, m.picture);
  }
}

void RasterMapView::panBy(const QPointF& screenDelta) {
  const QPointF c = mercator::project(center_, zoom_) - screenDelta;
  LatLng next = mercator::unproject(c, zoom_);
  next.lat = std::clamp(next.lat, -mercator::kMaxLatitude, mercator::kMaxLatitude);
  center_ = next;
  update();
  emit cameraMoved();
}

void RasterMapView::zoomAround(const QPointF& screen, double newZoom) {
  newZoom = std::clamp(newZoom, minZoom_, maxZoom_);
  if (newZoom == zoom_) return;
  // Read the point before zoom_ changes; the new centre is then placed so that this point falls on
  // the same screen position.
  const LatLng under = toLatLng(screen);
  const QPointF offset = screen - QPointF(width() / 2.0, height() / 2.0);
  const QPointF c = mercator::project(under, newZoom) - offset;
  zoom_ = newZoom;
  center_ = mercator::unproject(c, newZoom);
  center_.lat = std::clamp(center_.lat, -mercator::kMaxLatitude, mercator::kMaxLatitude);
  update();
  emit cameraMoved();
}

void RasterMapView::stopMotion() {
  fling_.stop();
  zoomAnimation_.stop();
}

void RasterMapView::startFling(const QPointF& velocity) {
  // At 1000 px/s the glide covers 1000 * 0.7 * 0.35 = 245 px. flingDone_ has to be 0 before the
  // start, as the steps measure from it.
  flingDistance_ = velocity * (kFlingMs / 1000.0) * 0.35;
  flingDone_ = 0;
  fling_.start();
}

void RasterMapView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
  stopMotion();
  pressed_ = true;
  dragging_ = false;
  pressPos_ = lastPos_ = e->position();
  samples_ = {{clock_.elapsed(), e->position()}};
  longPress_.start();
  e->accept();
}

void RasterMapView::mouseMoveEvent(QMouseEvent* e) {
  if (!pressed_) return QWidget::mouseMoveEvent(e);
  const QPointF pos = e->position();
  if (!dragging_ && (pos - pressPos_).manhattanLength() > kDragStartPx) {
    dragging_ = true;
    longPress_.stop();
    setCursor(Qt::ClosedHandCursor);
  }
  if (dragging_) {
    // On the first pan lastPos_ is still the press position, so the map catches up the pixels
    // spent on the threshold.
    panBy(pos - lastPos_);
    lastPos_ = pos;
    const qint64 now = clock_.elapsed();
    // Keeps about the last 100 ms but at least two samples, so the speed is that of the end of the
    // drag.
    samples_.append({now, pos});
    while (samples_.size() > 2 && now - samples_.front().first > 100) samples_.removeFirst();
  }
  e->accept();
}

void RasterMapView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(e);
  longPress_.stop();
  pressed_ = false;
  setCursor(Qt::OpenHandCursor);
  if (dragging_ && samples_.size() >= 2) {
    const qint64 now = clock_.elapsed();
    const auto& first = samples_.front();
    const auto& lastSample = samples_.back();
    const double dt = (lastSample.first - first.first) / 1000.0;
    // No glide if the pointer rested 50 ms or more before the release, or if the samples share one
    // millisecond, which would divide by zero. 60 px within 100 ms is 600 px/s, over the limit.
    if (dt > 0 && now - lastSample.first < 50) {
      const QPointF velocity = (lastSample.second - first.second) / dt;
      if (std::hypot(velocity.x(), velocity.y()) > kFlingMinSpeed) startFling(velocity);
    }
  }
  dragging_ = false;
  e->accept();
}

// Qt sends the second press here instead of to mousePressEvent, so pressed_ stays false and moving
// with the button still down does not drag.
void RasterMapView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(e);
  longPress_.stop();
  stopMotion();
  zoomFocus_ = e->position();
  zoomFrom_ = zoom_;
  // 15.4 goes to 16 and 15.6 to 17, so the step ends on a whole zoom unless maxZoom_ cuts it
  // short.
  zoomTo_ = std::min(maxZoom_, std::round(zoom_) + 1);
  zoomAnimation_.start();
  e->accept();
}

void RasterMapView::wheelEvent(QWheelEvent* e) {
  const QPoint delta = e->angleDelta();
  if (delta.y() == 0) return QWidget::wheelEvent(e);
  stopMotion();
  zoomAround(e->position(), zoom_ + delta.y() / 120.0 * kWheelStep);
  e->accept();
}

bool RasterMapView::event(QEvent* e) {
  if (e->type() == QEvent::NativeGesture) {
    auto* g = static_cast<QNativeGestureEvent*>(e);
    if (g->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture's value is a relative change of scale: 0.1 means 1.1 times as large, which is
      // log2(1.1), about 0.14 zoom levels.
      zoomAround(g->position(), zoom_ + std::log2(1 + g->value()));
      return true;
    }
  }
  if (e->type() == QEvent::Hide) visible_.clear();  // a hidden map wants no tiles
  return QWidget::event(e);
}
