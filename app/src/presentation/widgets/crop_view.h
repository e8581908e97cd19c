// The crop view: a picture under a fixed crop frame of a given aspect ratio (width / height).
// The picture is dragged and zoomed beneath the frame (mouse drag, wheel, pinch, setZoom) and
// always covers it; outside the frame a mask darkens the picture. crop() cuts out what lies
// under the frame, at the picture's own resolution.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

// Where the picture lies under the frame. View coordinates are the widget's; the picture is
// drawn at `offset` (its top-left corner) scaled by `scale` view pixels per picture pixel.
class CropGeometry {
 public:
  static constexpr double kMaxZoom = 8.0;

  CropGeometry() = default;
  // The largest frame of `aspect` inside the view less `margin` on every side, centred; the
  // picture at the smallest scale that covers it, centred on it.
  CropGeometry(QSize image, QSizeF view, double aspect, double margin = 20);

  QRectF frame() const { return frame_; }
  double scale() const { return scale_; }
  QPointF offset() const { return offset_; }
  // The scale over the smallest one: 1 (the whole frame just covered) to kMaxZoom.
  double zoom() const { return minScale_ > 0 ? scale_ / minScale_ : 1; }
  QRectF imageRect() const;  // where the picture is drawn

  // Moves the picture by a drag of `delta` view pixels, never uncovering the frame.
  void pan(QPointF delta);
  // Zooms keeping the picture point under `anchor` (view coordinates) in place.
  void setZoom(double zoom, QPointF anchor);
  void setZoom(double zoom) { setZoom(zoom, frame_.center()); }
  // The same part of the picture under the frame of a view of another size.
  void resizeView(QSizeF view);

  // The part of the picture under the frame, in picture pixels, with the frame's aspect.
  QRect sourceRect() const;

 private:
  void clampOffset();

  QSize image_;
  double aspect_ = 1;
  double margin_ = 20;
  QRectF frame_;
  double minScale_ = 0;
  double scale_ = 0;
  QPointF offset_;
};

class CropView : public QWidget {
  Q_OBJECT
 public:
  CropView(QImage image, double aspect, QWidget* parent = nullptr);

  const QImage& image() const { return image_; }
  double aspect() const { return aspect_; }
  const CropGeometry& cropGeometry() const { return geometry_; }
  double zoom() const { return geometry_.zoom(); }
  void setZoom(double zoom);
  void pan(QPointF delta);

  // What lies under the frame; a null image when there is no picture.
  QImage crop() const;

  QSize sizeHint() const override { return {600, 460}; }
  QSize minimumSizeHint() const override { return {160, 120}; }

 signals:
  void zoomChanged(double zoom);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  bool event(QEvent*) override;

 private:
  void zoomTo(double zoom, QPointF anchor);

  QImage image_;
  double aspect_;
  CropGeometry geometry_;
  bool dragging_ = false;
  QPointF lastPos_;
  QColor mask_ = theme::shade(128);
};
