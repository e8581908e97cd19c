// A street map of raster tiles (spherical Mercator) with lines and markers on top.
//
// The camera is a centre and a zoom, limited to the view's zoom range. Dragging moves the
// map (a quick release keeps it gliding), the wheel and a pinch zoom around the pointer, a
// double click zooms in one step, and holding the button still reports a long press. A frame
// never waits for a tile: it paints the tiles the memory holds, enlarged or reduced tiles of
// other zooms in place of missing ones, and asks the tile store for the rest; each tile that
// arrives fades in.
#pragma once

#include "presentation/ui/theme.h"
#include "presentation/widgets/map_tiles.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QSet>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <vector>

class RasterMapView : public QWidget, public TileConsumer {
  Q_OBJECT
 public:
  struct Marker {
    enum class Anchor { Centre, Above };  // Above: the picture stands on the point
    LatLng point;
    QPixmap picture;  // its logical size is the marker's size
    Anchor anchor = Anchor::Centre;
  };
  struct Line {
    QList<LatLng> points;
    qreal width = 4;
    QColor color = theme::shade(222);
  };

  explicit RasterMapView(QWidget* parent = nullptr, TileSource source = TileSource::fromSettings());

  LatLng center() const { return center_; }
  double zoom() const { return zoom_; }
  // Moves the camera at once (the zoom within the limits).
  void move(const LatLng& center, double zoom);
  void setZoomLimits(double minZoom, double maxZoom);
  double minZoom() const { return minZoom_; }
  double maxZoom() const { return maxZoom_; }
  void setBackground(const QColor& color);
  // Milliseconds a new tile takes to appear.
  void setFadeInMs(int ms) { fadeMs_ = ms; }

  void setMarkers(QList<Marker> markers);
  const QList<Marker>& markers() const { return markers_; }
  void setLines(QList<Line> lines);
  const QList<Line>& lines() const { return lines_; }

  // Screen position of a point and the point under a screen position.
  QPointF toScreen(const LatLng& point) const;
  LatLng toLatLng(const QPointF& screen) const;

  // The tiles of the last frame, and how many of them were drawn themselves (not a
  // stand-in) and fully faded in.
  int visibleTileCount() const { return visible_.size(); }
  int shownTileCount() const { return shown_; }
  bool allTilesShown() const { return !visible_.isEmpty() && shown_ == visible_.size(); }
  const TileSource& source() const { return source_; }

  bool wantsTile(const QString& cacheName, const TileKey& key) const override;

  // Gestures, also for tests and keys.
  void panBy(const QPointF& screenDelta);
  void zoomAround(const QPointF& screen, double newZoom);

  static constexpr int kLongPressMs = 500;

 signals:
  void cameraMoved();
  void longPressed(const LatLng& point);
  // Every tile of the frame is drawn and faded in.
  void tilesShown();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  bool event(QEvent*) override;

 private:
  // A tile of the frame: where it goes and how far its middle lies from the view's.
  struct TileCell {
    TileKey key;
    QRect target;
    double distance;
  };

  int tileZoom() const;
  // The tiles the view shows at tile zoom `tz`, nearest the middle first (kept as visible_).
  std::vector<TileCell> visibleCells(int tz);
  // Draws them, a stand-in for those not loaded yet (and asks for those), fading in the new.
  void drawTiles(QPainter& p, const std::vector<TileCell>& cells, int tz);
  // The lines, then the markers.
  void drawOverlays(QPainter& p);
  void onTileLoaded(const QString& cacheName, const TileKey& key);
  bool drawStandIn(QPainter& p, const TileKey& key, const QRectF& target, int tileZoom);
  void startFling(const QPointF& velocity);
  void stopMotion();

  TileSource source_;
  QString cacheName_;
  LatLng center_;
  double zoom_ = 15;
  double minZoom_ = 0;
  double maxZoom_ = 20;
  QColor background_ = theme::palette::grey300;
  int fadeMs_ = 100;
  QList<Marker> markers_;
  QList<Line> lines_;

  QSet<TileKey> visible_;  // tiles of the last frame
  int shown_ = 0;
  bool announcedShown_ = false;
  QHash<TileKey, qint64> fadeStart_;  // tiles that arrived while shown
  QElapsedTimer clock_;
  QTimer fadeTimer_;

  // Gestures.
  bool pressed_ = false;
  bool dragging_ = false;
  QPointF pressPos_;
  QPointF lastPos_;
  QList<QPair<qint64, QPointF>> samples_;  // recent pointer positions, for the glide
  QTimer longPress_;
  QVariantAnimation fling_;
  QPointF flingDistance_;  // what the glide covers in all
  qreal flingDone_ = 0;
  QVariantAnimation zoomAnimation_;
  QPointF zoomFocus_;
  double zoomFrom_ = 0;
  double zoomTo_ = 0;
};
