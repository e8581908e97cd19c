/*
 * Keeps a picture placed beneath a fixed frame and cuts out the part the frame covers.
 * CropGeometry does the arithmetic without any widget; CropView feeds it drags, wheel steps and
 * pinches, then repaints. A view point equals offset_ plus the picture point times scale_, and
 * drawing and cropping both rest on that relation. Changes of position or scale end in
 * clampOffset(), which keeps the frame covered.
 */
#include "presentation/widgets/crop_view.h"

#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A 600 x 460 view with margin 20 leaves 560 x 420, so an aspect of 1 gives a 420 x 420 frame at
// (90, 20). The floor of 1 keeps the sizes positive in a view smaller than its margins.
QRectF frameIn(QSizeF view, double aspect, double margin) {
  const double w = std::max(1.0, view.width() - 2 * margin);
  const double h = std::max(1.0, view.height() - 2 * margin);
  QSizeF size = w / h > aspect ? QSizeF(h * aspect, h) : QSizeF(w, w / aspect);
  return QRectF(QPointF((view.width() - size.width()) / 2, (view.height() - size.height()) / 2), size);
}

}  // namespace

CropGeometry::CropGeometry(QSize image, QSizeF view, double aspect, double margin)
    : image_(image), aspect_(aspect > 0 ? aspect : 1), margin_(margin) {
  frame_ = frameIn(view, aspect_, margin_);
  // Without a picture the scale stays 0, which is why the other methods check for an empty image
  // before dividing by it.
  if (image_.isEmpty()) return;
  // The larger ratio is the one that covers both directions: a 1000 x 500 picture under a 420 x
  // 420 frame needs max(0.42, 0.84) = 0.84 and is drawn 840 x 420.
  minScale_ = std::max(frame_.width() / image_.width(), frame_.height() / image_.height());
  scale_ = minScale_;
  offset_ = frame_.center() - QPointF(image_.width() * scale_ / 2, image_.height() * scale_ / 2);
}

QRectF CropGeometry::imageRect() const {
  return QRectF(offset_, QSizeF(image_.width() * scale_, image_.height() * scale_));
}

void CropGeometry::clampOffset() {
  const QRectF drawn = imageRect();
  // For that 840-wide picture and a frame from x = 90 to 510, the offset may run from -330 to 90;
  // at either end a picture edge meets the frame's.
  offset_.setX(std::clamp(offset_.x(), frame_.right() - drawn.width(), frame_.left()));
  offset_.setY(std::clamp(offset_.y(), frame_.bottom() - drawn.height(), frame_.top()));
}

void CropGeometry::pan(QPointF delta) {
  if (image_.isEmpty()) return;
  offset_ += delta;
  clampOffset();
}

void CropGeometry::setZoom(double zoom, QPointF anchor) {
  if (image_.isEmpty()) return;
  const double newScale = minScale_ * std::clamp(zoom, 1.0, kMaxZoom);
  // Must be computed with the old scale. With offset -120 and scale 0.84, an anchor at x = 300
  // marks picture column 500; at twice the zoom the offset becomes 300 - 500 * 1.68 = -540. Near
  // an edge the clamp may still move the point away from the anchor.
  const QPointF picturePoint = (anchor - offset_) / scale_;
  scale_ = newScale;
  offset_ = anchor - picturePoint * scale_;
  clampOffset();
}

void CropGeometry::resizeView(QSizeF view) {
  if (image_.isEmpty()) {
    frame_ = frameIn(view, aspect_, margin_);
    return;
  }
  // The picture point at the frame's centre and the zoom are read before frame_ and minScale_
  // change, since both are measured against the old values.
  const QPointF centre = (frame_.center() - offset_) / scale_;
  const double z = zoom();
  frame_ = frameIn(view, aspect_, margin_);
  minScale_ = std::max(frame_.width() / image_.width(), frame_.height() / image_.height());
  scale_ = minScale_ * z;
  offset_ = frame_.center() - centre * scale_;
  clampOffset();
}

// Inverts the drawing: a 420-wide frame at x = 90, over a picture at offset -120 and scale 0.84,
// yields 500 columns from column 250. Clamping after rounding keeps the rectangle inside the
// picture.
QRect CropGeometry::sourceRect() const {
  if (image_.isEmpty() || scale_ <= 0) return {};
  // The width decides, the height follows from the aspect, so the cut keeps it exactly.
  int w = std::clamp(int(std::lround(frame_.width() / scale_)), 1, image_.width());
  int h = std::max(1, int(std::lround(w / aspect_)));
  // Rounding from the width can ask for more rows than there are; then the height decides and the
  // width follows.
  if (h > image_.height()) {
    h = image_.height();
    w = std::clamp(int(std::lround(h * aspect_)), 1, image_.width());
  }
  const int x = std::clamp(int(std::lround((frame_.left() - offset_.x()) / scale_)), 0, image_.width() - w);
  const int y = std::clamp(int(std::lround((frame_.top() - offset_.y()) / scale_)), 0, image_.height() - h);
  return QRect(x, y, w, h);
}

CropView::CropView(QImage image, double aspect, QWidget* parent)
    : QWidget(parent), image_(std::move(image)), aspect_(aspect > 0 ? aspect : 1) {
  setObjectName(QStringLiteral("cropView"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setCursor(Qt::OpenHandCursor);
  setAttribute(Qt::WA_AcceptTouchEvents);
  // Uses the size hint so that zoom and crop() work before the first resize, and image_ because
  // the parameter has been moved from.
  geometry_ = CropGeometry(image_.size(), QSizeF(sizeHint()), aspect_);
}

void CropView::setZoom(double zoom) { zoomTo(zoom, geometry_.frame().center()); }

void CropView::pan(QPointF delta) {
  geometry_.pan(delta);
  update();
}

void CropView::zoomTo(double zoom, QPointF anchor) {
  const double before = geometry_.zoom();
  geometry_.setZoom(zoom, anchor);
  update();
  // Compares the zoom after limiting, so a wheel step at the maximum emits nothing, and a listener
  // that sets the same zoom again does not start a loop.
  if (!qFuzzyCompare(before, geometry_.zoom())) emit zoomChanged(geometry_.zoom());
}

QImage CropView::crop() const {
  if (image_.isNull()) return {};
  return image_.copy(geometry_.sourceRect());
}

void CropView::resizeEvent(QResizeEvent*) {
  geometry_.resizeView(QSizeF(size()));
  update();
}

void CropView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), theme::palette::grey50);
  if (!image_.isNull()) p.drawImage(geometry_.imageRect(), image_);

  const QRectF frame = geometry_.frame();
  QPainterPath outside;
  outside.addRect(QRectF(rect()));
  QPainterPath inside;
  inside.addRect(frame);
  // Cutting the frame out of the mask leaves the picture inside it undimmed.
  p.fillPath(outside.subtracted(inside), mask_);

  // The frame and its thirds, to help place the picture.
  p.setPen(QPen(theme::light(90), 1));
  for (int i = 1; i < 3; ++i) {
    const double x = frame.left() + frame.width() * i / 3;
    const double y = frame.top() + frame.height() * i / 3;
    p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
  }
  p.setPen(QPen(theme::surface, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(frame);
}

void CropView::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = true;
  lastPos_ = e->position();
  setCursor(Qt::ClosedHandCursor);
}

void CropView::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  pan(e->position() - lastPos_);
  // Each move pans by the step since the last one, so movement past the picture's limit is not
  // stored up and dragging back takes effect at once.
  lastPos_ = e->position();
}

void CropView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  dragging_ = false;
  setCursor(Qt::OpenHandCursor);
}

void CropView::wheelEvent(QWheelEvent* e) {
  const double steps = e->angleDelta().y() / 120.0;
  if (steps == 0) return;
  // One wheel notch is 120 units and multiplies the zoom by 1.15, two by about 1.32; finer devices
  // give fractions of a step.
  zoomTo(zoom() * std::pow(1.15, steps), e->position());
  e->accept();
}

bool CropView::event(QEvent* e) {
  if (e->type() == QEvent::NativeGesture) {
    auto* g = static_cast<QNativeGestureEvent*>(e);
    if (g->gestureType() == Qt::ZoomNativeGesture) {
      // The gesture's value is a relative increment: 0.1 enlarges the current zoom by a tenth,
      // about the point between the fingers.
      zoomTo(zoom() * (1.0 + g->value()), g->position());
      return true;
    }
  }
  return QWidget::event(e);
}
