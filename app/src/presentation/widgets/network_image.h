// The network image view: a picture loaded from an address through one process-wide disk
// cache (bounded in size, kept across restarts), drawn to fill or fit its box, as a rectangle,
// a rounded rectangle or a circle. Until it has loaded, and when it fails, it shows its
// placeholder (an asset) or nothing. Requests for one address are shared by every view that
// waits for it; a request that stalls ends, and a file past 20 MiB is refused as it arrives.
// The picture is decoded off the window's thread at the size the view shows it (its device
// pixel ratio included), again when the view grows, and the decoded pictures and the files
// are kept in bounded memory caches.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QNetworkAccessManager;

class NetworkImage : public QWidget {
  Q_OBJECT
 public:
  enum class Shape { Rectangle, Rounded, Circle };
  enum class Fit { Cover, Contain };

  explicit NetworkImage(QWidget* parent = nullptr);

  // An empty address shows the placeholder. The same address again does nothing.
  void setUrl(const QString& url);
  QString url() const { return url_; }
  // An asset name such as "lib/src/assets/user_avatar.png", shown until the picture is there;
  // an empty name shows none.
  void setPlaceholderAsset(const QString& asset);
  void setShape(Shape shape, qreal radius = 0);
  void setFit(Fit fit);
  void setBackground(const QColor& color);
  // A picture from memory (a file just picked, say) in place of the address.
  void setImage(const QImage& image);
  // Drawn at this opacity over the background (1 by default).
  void setOpacity(qreal opacity);
  // Off: the picture comes from the network every time and is not kept on disk (a preview
  // that must show the backend's current picture). On by default. Set it before the address.
  void setDiskCache(bool use) { diskCache_ = use; }

  bool hasImage() const { return !image_.isNull(); }
  // The picture is on its way or being decoded for the view's box (what shows may still be
  // the placeholder, or the picture at another size).
  bool isLoading() const { return fetching_ || decoding_; }
  // The picture as decoded for the view's box (or as set).
  const QImage& image() const { return image_; }
  // The picture's own size, as its file gives it.
  QSize naturalSize() const { return natural_; }

  QSize sizeHint() const override { return {60, 60}; }

  // The process-wide manager behind every view, with the disk cache. Its folder is
  // RESTAURANT_CACHE_DIR, else the user's cache folder, followed by "images".
  static QNetworkAccessManager& manager();
  static QString cacheFolder();
  // The backend's image base address followed by a relative path.
  static QString backendImageUrl(const QString& relativePath);

 signals:
  void loaded();
  void failed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  void fetch();
  void receive(const QString& url, const QByteArray& file);
  // The box the picture is decoded for: the view's size in device pixels.
  QSize deviceBox() const;
  // Decodes the file for the box unless what is there serves it.
  void decodeForBox();
  void decoded(int generation, const QSize& box, const QImage& image);

  QString url_;
  QImage image_;
  QByteArray file_;  // the picture's file, kept to decode again at another size
  QSize natural_;
  int generation_ = 0;  // a decode for an earlier address or file is dropped
  bool decoding_ = false;
  bool fetching_ = false;
  bool loadedEmitted_ = false;
  QImage placeholder_;
  QColor background_ = Qt::transparent;
  // The picture scaled to the box, made again only when the box or the picture changes.
  QPixmap scaled_;
  qint64 scaledFrom_ = 0;
  QSizeF scaledSize_;
  Shape shape_ = Shape::Rectangle;
  qreal radius_ = 0;
  Fit fit_ = Fit::Cover;
  qreal opacity_ = 1.0;
  bool diskCache_ = true;
};
