#include "presentation/widgets/network_image.h"

#include "core/assets.h"
#include "core/config/app_config.h"
#include "core/http/no_cookie_jar.h"

#include <QCoreApplication>
#include <QDir>
#include <QCache>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStandardPaths>

namespace {

constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;
constexpr int kMemoryKiB = 64 * 1024;

// Decoded pictures by address, so rows built again while scrolling need no decoding.
QCache<QString, QImage>& decoded() {
  static QCache<QString, QImage> cache(kMemoryKiB);
  return cache;
}

// The views waiting for each address; one request per address at a time.
QHash<QString, QList<QPointer<NetworkImage>>>& waiting() {
  static QHash<QString, QList<QPointer<NetworkImage>>> map;
  return map;
}

}  // namespace

NetworkImage::NetworkImage(QWidget* parent) : QWidget(parent) {}

QString NetworkImage::cacheFolder() {
  QString base = qEnvironmentVariable("RESTAURANT_CACHE_DIR");
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return QDir(base).filePath(QStringLiteral("images"));
}

QNetworkAccessManager& NetworkImage::manager() {
  static QNetworkAccessManager* manager = [] {
    auto* m = new QNetworkAccessManager(QCoreApplication::instance());
    m->setCookieJar(new http::NoCookieJar(m));
    auto* cache = new QNetworkDiskCache(m);
    cache->setCacheDirectory(cacheFolder());
    cache->setMaximumCacheSize(kCacheBytes);
    m->setCache(cache);
    return m;
  }();
  return *manager;
}

QString NetworkImage::backendImageUrl(const QString& relativePath) {
  return AppConfig::instance().imageUrl() + relativePath;
}

void NetworkImage::setUrl(const QString& url) {
  if (url == url_ && (!image_.isNull() || url.isEmpty())) return;
  url_ = url;
  image_ = QImage();
  if (diskCache_ && !url_.isEmpty()) {
    if (const QImage* known = decoded().object(url_)) {
      image_ = *known;
      update();
      QMetaObject::invokeMethod(this, &NetworkImage::loaded, Qt::QueuedConnection);
      return;
    }
  }
  update();
  if (!url_.isEmpty()) fetch();
}

void NetworkImage::setPlaceholderAsset(const QString& asset) {
  placeholder_ = asset.isEmpty() ? QImage() : QImage(assetPath(asset));
  update();
}

void NetworkImage::setShape(Shape shape, qreal radius) {
  shape_ = shape;
  radius_ = radius;
  update();
}

void NetworkImage::setFit(Fit fit) {
  fit_ = fit;
  update();
}

void NetworkImage::setBackground(const QColor& color) {
  background_ = color;
  update();
}

void NetworkImage::setImage(const QImage& image) {
  url_.clear();
  image_ = image;
  update();
}

void NetworkImage::setOpacity(qreal opacity) {
  opacity_ = opacity;
  update();
}

void NetworkImage::fetch() {
  // Views that skip the disk cache wait in a queue of their own.
  const QString key = diskCache_ ? url_ : QStringLiteral("nocache:") + url_;
  auto& queue = waiting()[key];
  queue.append(QPointer<NetworkImage>(this));
  if (queue.size() > 1) return;  // already on its way

  const QString url = url_;
  QNetworkRequest request{QUrl(url)};
  if (diskCache_) {
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
  } else {
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  }
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = manager().get(request);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, key] {
    reply->deleteLater();
    QImage image;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && (status == 0 || status == 200))
      image.loadFromData(reply->readAll());
    if (!image.isNull() && !key.startsWith(QLatin1String("nocache:")))
      decoded().insert(url, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
    const auto views = waiting().take(key);
    for (const QPointer<NetworkImage>& view : views)
      if (view) view->deliver(url, image);
  });
}

void NetworkImage::deliver(const QString& url, const QImage& image) {
  if (url != url_) return;  // the view moved on to another address
  if (image.isNull()) {
    emit failed();
    return;
  }
  image_ = image;
  update();
  emit loaded();
}

void NetworkImage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF box = rect();
  QPainterPath clip;
  switch (shape_) {
    case Shape::Rectangle: clip.addRect(box); break;
    case Shape::Rounded: clip.addRoundedRect(box, radius_, radius_); break;
    case Shape::Circle: {
      const qreal d = qMin(box.width(), box.height());
      clip.addEllipse(QRectF(box.center().x() - d / 2, box.center().y() - d / 2, d, d));
      break;
    }
  }
  p.setClipPath(clip);
  if (background_.alpha() > 0) p.fillPath(clip, background_);
  const QImage& picture = image_.isNull() ? placeholder_ : image_;
  if (picture.isNull()) return;
  p.setOpacity(opacity_);
  QSizeF size = picture.size();
  size.scale(box.size(), fit_ == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                      size.height());
  // Smooth scaling of a large picture at every paint is what makes a list of photos slow.
  const qreal dpr = devicePixelRatioF();
  if (scaled_.isNull() || scaledFrom_ != picture.cacheKey() || scaledSize_ != size * dpr) {
    scaledFrom_ = picture.cacheKey();
    scaledSize_ = size * dpr;
    scaled_ = QPixmap::fromImage(picture.scaled(scaledSize_.toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(dpr);
  }
  p.drawPixmap(target.topLeft(), scaled_);
}
