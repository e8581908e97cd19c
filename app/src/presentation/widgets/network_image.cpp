/*
 * Turns an address into a painted picture in stages: setUrl resets the view, fetch or the memory
 * cache of files hands the bytes to receive, decodeForBox passes them to a worker thread, and
 * decoded takes the result and repaints. The caches, the waiting lists and the network manager are
 * shared by the views and used on the window's thread; a worker gets only copies. Replies are
 * matched by address and decodes by generation_, so a late result never replaces a newer picture.
 * The application object must exist before the manager or the pool is first used, because it
 * becomes their parent.
 */
#include "presentation/widgets/network_image.h"

#include "core/assets.h"
#include "core/config/app_config.h"
#include "core/files/owner_files.h"
#include "core/http/no_cookie_jar.h"
#include "core/http/transfer_limits.h"
#include "core/picture_decoder.h"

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
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kCacheBytes = 200LL * 1024 * 1024;
// Cache limits and costs are counted in KiB, so this is 64 MiB of decoded pixels.
constexpr int kMemoryKiB = 64 * 1024;
constexpr int kFilesKiB = 32 * 1024;

// Decoded pictures by address and box, so rows built again while scrolling need no decoding.
QCache<QString, QImage>& decodedPictures() {
  static QCache<QString, QImage> cache(kMemoryKiB);
  return cache;
}

QString decodedKey(const QString& url, const QSize& box, bool cover) {
  // The fit is part of the key because it changes the decoded size: a 120x80 box gives "|120x80c"
  // for cover and "|120x80f" for contain.
  return url + QStringLiteral("|%1x%2%3").arg(box.width()).arg(box.height()).arg(cover ? 'c' : 'f');
}

// Picture files by address, so a view of another size decodes without asking again.
QCache<QString, QByteArray>& pictureFiles() {
  static QCache<QString, QByteArray> cache(kFilesKiB);
  return cache;
}

// At least 1, so that small entries still count towards the limit: 500 bytes cost 1, and a 400x400
// picture at 4 bytes a pixel costs 625.
int costKiB(qsizetype bytes) { return int(std::max<qsizetype>(1, bytes / 1024)); }

// Two decodes at a time: a page of large pictures neither holds the window nor many
// full-size decodes at once.
QThreadPool& decoders() {
  static QThreadPool* pool = [] {
    auto* p = new QThreadPool(QCoreApplication::instance());
    p->setMaxThreadCount(2);
    return p;
  }();
  return *pool;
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
    files::makeOwnerFolder(cacheFolder());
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
  // The same address is skipped only while its picture is there. Without one, the call starts
  // over, which is how a failed load is tried again.
  if (url == url_ && (!image_.isNull() || url.isEmpty())) return;
  url_ = url;
  image_ = QImage();
  file_.clear();
  natural_ = QSize();
  loadedEmitted_ = false;
  // A decode still running carries the old number and is recognised as outdated when it ends.
  // decoding_ stays set until then, so a view never has two decodes at once.
  ++generation_;
  fetching_ = false;
  update();
  if (url_.isEmpty()) return;
  if (diskCache_) {
    if (const QByteArray* known = pictureFiles().object(url_)) {
      receive(url_, *known);
      return;
    }
  }
  fetch();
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

// With the address and file cleared, a pending reply no longer matches and a resize has nothing to
// decode; painting scales the given picture instead.
void NetworkImage::setImage(const QImage& image) {
  url_.clear();
  file_.clear();
  ++generation_;
  fetching_ = false;
  image_ = image;
  natural_ = image.size();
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
  fetching_ = true;
  // The first view in the list starts the request; later ones only wait for its reply.
  if (queue.size() > 1) return;  // already on its way

  const QString url = url_;
  const bool keep = diskCache_;
  QNetworkRequest request{QUrl(url)};
  if (diskCache_) {
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
  } else {
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  }
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  http::boundTransfer(request);
  QNetworkReply* reply = manager().get(request);
  http::capReplySize(reply, http::kMaxPictureBytes);
  // The reply is the context of this connection, not the view, so the download still serves the
  // other waiting views and the file cache when the view that began it is gone.
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, key, keep] {
    reply->deleteLater();
    QByteArray file;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Replies without an HTTP status, such as those for local files, read as 0 and are accepted.
    // Whatever is refused leaves the file empty, which receive reports as a failure.
    if (reply->error() == QNetworkReply::NoError && !http::replyTooLarge(reply) && (status == 0 || status == 200))
      file = http::replyBody(reply);
    if (keep && !file.isEmpty()) pictureFiles().insert(url, new QByteArray(file), costKiB(file.size()));
    // The list is taken out before the views are told, so a view that asks again from its failed
    // signal starts a new request instead of joining a finished one.
    const auto views = waiting().take(key);
    for (const QPointer<NetworkImage>& view : views)
      if (view) view->receive(url, file);
  });
}

void NetworkImage::receive(const QString& url, const QByteArray& file) {
  if (url != url_) return;  // the view moved on to another address
  fetching_ = false;
  if (file.isEmpty()) {
    emit failed();
    return;
  }
  file_ = file;
  natural_ = pictures::naturalSize(file);
  decodeForBox();
}

QSize NetworkImage::deviceBox() const {
  const qreal dpr = devicePixelRatioF();
  // Rounded up so that no device pixel lacks picture data: 41 wide at a ratio of 1.5 gives 62. The
  // minimum of 1x1 keeps an empty view from asking for an empty decode.
  return QSize(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr))).expandedTo(QSize(1, 1));
}

void NetworkImage::decodeForBox() {
  // A call during a decode is not lost: when that decode ends, decoded compares its box with the
  // current one and comes back here.
  if (file_.isEmpty() || decoding_) return;
  const QSize box = deviceBox();
  const bool cover = fit_ == Fit::Cover;
  if (!image_.isNull() && natural_.isValid()) {
    // What is there serves unless the box needs more pixels, or far fewer.
    const QSize wanted = pictures::decodeSize(natural_, box, cover);
    const QSize have = image_.size();
    const bool tooSmall = wanted.width() > have.width() || wanted.height() > have.height();
    // One short side is enough to decode again, but both must be over twice the need to count as
    // too large. For a wanted 100x100, a picture of 200x200 stays and one of 201x201 is replaced.
    const bool tooLarge = have.width() > 2 * wanted.width() && have.height() > 2 * wanted.height();
    if (!tooSmall && !tooLarge) return;
  }
  // An empty key keeps views without the disk cache out of the decoded pictures too, both for
  // reading and for storing.
  const QString key = diskCache_ ? decodedKey(url_, box, cover) : QString();
  if (!key.isEmpty()) {
    if (const QImage* known = decodedPictures().object(key)) {
      decoded(generation_, box, *known);
      return;
    }
  }
  decoding_ = true;
  const int generation = generation_;
  const QByteArray file = file_;
  QPointer<NetworkImage> self(this);
  decoders().start([self, generation, file, box, cover, key] {
    QImage image = pictures::decode(file, box, cover);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;  // the program is ending
    // Posted to the application rather than the view, so the result reaches the cache even if the
    // view is gone; self is tested on the window's thread, where widgets are destroyed.
    QMetaObject::invokeMethod(app, [self, generation, box, key, image = std::move(image)] {
      if (!key.isEmpty() && !image.isNull())
        decodedPictures().insert(key, new QImage(image), costKiB(image.sizeInBytes()));
      if (!self) return;
      self->decoding_ = false;
      self->decoded(generation, box, image);
    }, Qt::QueuedConnection);
  });
}

void NetworkImage::decoded(int generation, const QSize& box, const QImage& image) {
  if (generation != generation_) {
    decodeForBox();  // the view has another file by now
    return;
  }
  if (image.isNull()) {
    // A failed decode at a new size keeps the picture already shown and reports nothing; only a
    // view with no picture emits failed.
    if (image_.isNull()) emit failed();
    return;
  }
  image_ = image;
  update();
  // Emitted once per address; decodes for another size stay silent.
  if (!loadedEmitted_) {
    loadedEmitted_ = true;
    // On a later turn, also for a picture decoded before: whoever set the address has
    // connected by then.
    QMetaObject::invokeMethod(this, &NetworkImage::loaded, Qt::QueuedConnection);
  }
  // The view may have changed size while it decoded.
  if (box != deviceBox()) decodeForBox();
}

void NetworkImage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  decodeForBox();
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
      // The circle takes the shorter side and sits in the middle: in a 100x60 box it is 60 across,
      // from x 20 to 80.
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
  // A 120x80 picture in a 60x60 box becomes 90x60 for cover, starting at x -15 with the overhang
  // clipped, and 60x40 for contain, starting at y 10.
  size.scale(box.size(), fit_ == Fit::Cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
  const QRectF target(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                      size.height());
  // Smooth scaling of a large picture at every paint is what makes a list of photos slow.
  const qreal dpr = devicePixelRatioF();
  // cacheKey changes with the picture's content, so a new picture of the same size also renews the
  // scaled copy. The size is compared in device pixels, which covers a move to a screen of another
  // ratio.
  if (scaled_.isNull() || scaledFrom_ != picture.cacheKey() || scaledSize_ != size * dpr) {
    scaledFrom_ = picture.cacheKey();
    scaledSize_ = size * dpr;
    scaled_ = QPixmap::fromImage(picture.scaled(scaledSize_.toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation));
    scaled_.setDevicePixelRatio(dpr);
  }
  p.drawPixmap(target.topLeft(), scaled_);
}
