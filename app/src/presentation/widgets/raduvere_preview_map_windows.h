// The route preview of a courier request: a street map 260 high with the origin and the
// destination marked, the brand logo at its configured point, and a curved line from the
// origin to the destination that draws itself in 900 ms each time the points change. A
// chip at the top shows the label; the small button at the lower right recentres the map.
#pragma once

#include "presentation/widgets/raster_map_view.h"

#include <QList>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class QLabel;
class QToolButton;

// A point counts when neither coordinate is 0, both are numbers and within their ranges.
bool isValidLatLng(const LatLng& point);

// The quadratic curve from `start` to `end` (101 points, start first), bent by `curvature`
// to the side of the control point: the midpoint moved by curvature times the difference of
// the coordinates, turned a quarter (latitude and longitude taken as plane coordinates).
QList<LatLng> generateCurvedLine(const LatLng& end, const LatLng& start, double curvature);

// The bend for a distance in kilometres: the farther, the rounder.
double curvatureForDistance(double km);

class RaduverePreviewMapWindows : public QWidget {
  Q_OBJECT
 public:
  RaduverePreviewMapWindows(const LatLng& origin, const LatLng& destination, double distance, const QString& label,
                            QWidget* parent = nullptr);

  // The courier page's new arguments: new points rebuild the markers and the curve (which
  // draws itself again) and recentre the map; a new label or distance alone changes the chip.
  void setArguments(const LatLng& origin, const LatLng& destination, double distance, const QString& label);

  RasterMapView* map() const { return map_; }
  QLabel* chip() const { return chip_; }
  QToolButton* recentreButton() const { return recentre_; }
  const QList<LatLng>& curvePoints() const { return curve_; }
  const QList<LatLng>& visiblePoints() const { return visiblePoints_; }
  QVariantAnimation& curvatureController() { return curvatureController_; }

  // Moves the camera to the valid points at zoom 14 (the recentre button).
  void fitBounds();

  static constexpr int kHeight = 260;
  static constexpr int kRevealMs = 900;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void createMarkers();
  void createCurvedPolyline();
  void reveal(double progress);

  LatLng origin_;
  LatLng destination_;
  double distance_;
  RasterMapView* map_;
  QLabel* chip_;
  QToolButton* recentre_;
  QList<LatLng> curve_;
  QList<LatLng> visiblePoints_;
  QVariantAnimation curvatureController_;
};

// A white chip with a coloured dot and a short text, as the map's markers carry it.
QPixmap mapLabel(const QColor& color, const QString& text);
