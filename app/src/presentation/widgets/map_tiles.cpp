/*
 * Converts between coordinates and map pixels, and supplies map tiles from memory, disk or the
 * network, in that order. A request enters loading_ and is read from disk on a worker; a miss
 * joins a queue feeding a limited number of downloads, whose bytes are decoded on a worker,
 * delivered, then written to disk. The maps, the queue and the signals belong to the thread of the
 * store: workers get copies of plain data and post their results back as queued calls. A tile
 * leaves loading_ when it is delivered, fails or is dropped, and until then further requests for
 * it are ignored.
 */
#include "presentation/widgets/map_tiles.h"

#include "core/config/app_config.h"
#include "core/files/owner_files.h"
#include "core/http/no_cookie_jar.h"
#include "core/http/transfer_limits.h"
#include "core/picture_decoder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mercator {

QPointF project(const LatLng& point, double zoom) {
  const double size = kTileSize * std::exp2(zoom);
  // At a pole the sine is 1 or -1 and the logarithm below has no finite value, so the latitude is
  // limited first.
  const double lat = std::clamp(point.lat, -kMaxLatitude, kMaxLatitude);
  const double x = (point.lng + 180.0) / 360.0;
  const double s = std::sin(lat * M_PI / 180.0);
  const double y = 0.5 - std::log((1 + s) / (1 - s)) / (4 * M_PI);
  return {x * size, y * size};
}

// The inverse of project at the same zoom. In the middle of the world y is 0, atan(1) is a quarter
// of pi, and the latitude is 90 - 90 = 0.
LatLng unproject(const QPointF& pixel, double zoom) {
  const double size = kTileSize * std::exp2(zoom);
  const double x = pixel.x() / size - 0.5;
  const double y = 0.5 - pixel.y() / size;
  return {90.0 - 360.0 * std::atan(std::exp(-y * 2 * M_PI)) / M_PI, 360.0 * x};
}

}  // namespace mercator

// ---------------------------------------------------------------------------------------------

TileSource TileSource::fromSettings() {
  TileSource s;
  s.serverUrl = AppConfig::instance().tilesUrl();
  s.applicationId = AppConfig::instance().tilesUserAgent();
  return s;
}

// A given tile maps to the same letter each time: x = 5, y = 6 gives 11 % 4 = 3, so "d". The sum
// indexes the array and must not be negative.
QChar TileSource::subdomain(const TileKey& key) {
  static const char letters[] = {'a', 'b', 'c', 'd'};
  return QLatin1Char(letters[(key.x + key.y) % 4]);
}

QString TileSource::tileUrl(const TileKey& key) const {
  QString path = QString::fromLatin1(kPath);
  path.replace(QStringLiteral("{z}"), QString::number(key.z));
  path.replace(QStringLiteral("{x}"), QString::number(key.x));
  path.replace(QStringLiteral("{y}"), QString::number(key.y));
  path.replace(QStringLiteral("{r}"), QStringLiteral("@2x"));
  QString server = serverUrl;
  server.replace(QStringLiteral("{s}"), QString(subdomain(key)));
  return server + path;
}

QByteArray TileSource::userAgent() const {
  return QByteArrayLiteral("RasterMapView (") + applicationId.toUtf8() + ')';
}

// Hashes the address templates before anything is filled in, so all subdomains of a server share
// one folder while another server or path gets its own.
QString TileSource::cacheName() const {
  const QByteArray id = serverUrl.toUtf8() + '|' + kPath;
  return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16));
}

// ---------------------------------------------------------------------------------------------

namespace {

constexpr int kParallelDownloads = 6;
// Set on a reply by dropUnwanted and read by onReply, to tell a dropped download from a failed
// one.
constexpr const char* kDroppedProperty = "tileDropped";

QString cacheBase() {
  QString base = qEnvironmentVariable("RESTAURANT_CACHE_DIR");
  if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  return QDir(base).filePath(QStringLiteral("tiles"));
}

// Runs on a worker: the picture at the size the screens need, ready to draw, decoded at that
// size whatever size the server sent.
QImage decodeTile(const QByteArray& bytes, int size) {
  QImage image = pictures::decode(bytes, QSize(size, size), true);
  if (image.isNull()) return {};
  if (image.width() != size || image.height() != size)
    image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // A picture of twice kTileSize gets ratio 2 and so still covers kTileSize logical units when
  // painted.
  image.setDevicePixelRatio(double(size) / mercator::kTileSize);
  return image;
}

struct DiskFile {
  QString path;
  qint64 size;
  qint64 modified;
};

std::vector<DiskFile> listFiles(const QString& folder) {
  std::vector<DiskFile> files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info = it.fileInfo();
    files.push_back({info.filePath(), info.size(), info.lastModified().toMSecsSinceEpoch()});
  }
  return files;
}

}  // namespace

TileStore& TileStore::instance() {
  // Parented to the application; its destructor waits for the workers.
  static TileStore* store = new TileStore;
  return *store;
}

// Create the store after the application object, which becomes its parent and whose primary screen
// sets the decoded size.
TileStore::TileStore() : QObject(QCoreApplication::instance()), folder_(cacheBase()) {
  memory_.setMaxCost(kMemoryLimitKb);
  clock_.start();
  readers_.setMaxThreadCount(2);
  // With a single thread, the first scan, the writes and the trims run one after another, so no
  // file is being written while a trim lists the folder.
  writer_.setMaxThreadCount(1);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* screen = app->primaryScreen())
      decodedSize_ = screen->devicePixelRatio() > 1.0 ? 2 * mercator::kTileSize : mercator::kTileSize;

  network_ = new QNetworkAccessManager(this);
  network_->setCookieJar(new http::NoCookieJar(network_));

  const QString folder = folder_;
  // Queued before any write, so the total holds just the files of earlier runs and each new write
  // is added once. written(0) then trims at once if the folder is already over the limit.
  writer_.start([this, folder] {
    qint64 total = 0;
    for (const DiskFile& f : listFiles(folder)) total += f.size;
    QMetaObject::invokeMethod(this, [this, total] {
      diskBytes_ += total;
      diskScanned_ = true;
      written(0);
    }, Qt::QueuedConnection);
  });
}

// The workers hold a pointer to the store and post to it, so they must end before its members go.
TileStore::~TileStore() {
  readers_.waitForDone();
  writer_.waitForDone();
}

// The first retry waits 500 ms, the second 750, the third 1125.
int TileStore::retryDelayMs(int retry) {
  // 500 ms, growing by half each time.
  double delay = 500;
  for (int i = 1; i < retry; ++i) delay *= 1.5;
  return int(std::lround(delay));
}

QString TileStore::id(const QString& cacheName, const TileKey& key) {
  return cacheName + QLatin1Char('/') + QString::number(key.z) + QLatin1Char('-') + QString::number(key.x) +
         QLatin1Char('-') + QString::number(key.y);
}

QString TileStore::filePath(const QString& cacheName, const TileKey& key) const {
  return folder_ + QLatin1Char('/') + id(cacheName, key) + QStringLiteral(".png");
}

// The cache owns the image and a later insert may evict it, so do not keep the pointer. Null when
// the tile is not in memory.
const QImage* TileStore::find(const QString& cacheName, const TileKey& key) {
  return memory_.object(id(cacheName, key));
}

bool TileStore::isLoading(const QString& cacheName, const TileKey& key) const {
  return loading_.contains(id(cacheName, key));
}

void TileStore::clearMemory() { memory_.clear(); }

// After the workers end, their posted results are run here. Those may start new writes, which this
// call does not wait for.
void TileStore::waitForDisk() {
  readers_.waitForDone();
  writer_.waitForDone();
  QCoreApplication::sendPostedEvents(this);
}

void TileStore::request(const TileSource& source, const TileKey& key, QObject* owner, const TileConsumer* consumer) {
  const QString cacheName = source.cacheName();
  const QString tileId = id(cacheName, key);
  if (memory_.contains(tileId) || loading_.contains(tileId)) return;
  if (auto it = failedAt_.constFind(tileId); it != failedAt_.constEnd() && clock_.elapsed() - *it < failurePauseMs_)
    return;
  loading_.insert(tileId);
  readFromDisk(Pending{source, key, QPointer<QObject>(owner), consumer, 0});
}

// The owner is tested first: the consumer is a bare pointer and is asked only while its owner
// lives. Without a consumer, a living owner is enough.
bool TileStore::stillWanted(const Pending& p) const {
  if (!p.owner) return false;
  return !p.consumer || p.consumer->wantsTile(p.source.cacheName(), p.key);
}

void TileStore::readFromDisk(Pending p) {
  const QString path = filePath(p.source.cacheName(), p.key);
  const int size = decodedSize_;
  // The workers get plain data only; the request itself waits here, under a number.
  const quint64 token = ++nextToken_;
  parked_.insert(token, p);
  readers_.start([this, token, path, size] {
    QImage image;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      image = decodeTile(file.readAll(), size);
      if (image.isNull()) {
        file.close();
        QFile::remove(path);  // a damaged file is fetched again
      } else {
        // Recently used files are the last to go when the cache is trimmed.
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
      }
    }
    QMetaObject::invokeMethod(this, [this, token, image] {
      const Pending p = parked_.take(token);
      if (!image.isNull()) {
        deliver(p.source.cacheName(), p.key, image);
        return;
      }
      // A missing or damaged file both end here with a null image. When the download places are
      // full, those of tiles nobody wants now are freed before the queue moves.
      queue_.push_back(p);
      if (downloads_.size() >= kParallelDownloads) dropUnwanted();
      startNext();
    }, Qt::QueuedConnection);
  });
}

void TileStore::dropUnwanted() {
  QList<QNetworkReply*> unwanted;
  for (auto it = downloads_.cbegin(); it != downloads_.cend(); ++it)
    if (!stillWanted(it.value())) unwanted.append(it.key());
  // abort() finishes the reply at once: collected first, aborted after.
  for (QNetworkReply* reply : unwanted) {
    // Marked before the abort, because onReply runs inside abort() and reads the mark.
    reply->setProperty(kDroppedProperty, true);
    reply->abort();
  }
}

void TileStore::startNext() {
  while (downloads_.size() < kParallelDownloads && !queue_.empty()) {
    Pending p = queue_.front();
    queue_.pop_front();
    if (!stillWanted(p)) {
      // Nobody shows it any more; a view that wants it later asks again.
      const QString cacheName = p.source.cacheName();
      // Leaves loading_ without an entry in failedAt_, so nothing holds back the next request for
      // it.
      loading_.remove(id(cacheName, p.key));
      emit tileFailed(cacheName, p.key);
      continue;
    }
    fetch(p);
  }
}

void TileStore::fetch(Pending p) {
  ++networkRequests_;
  QNetworkRequest request{QUrl(p.source.tileUrl(p.key))};
  request.setRawHeader("User-Agent", p.source.userAgent());
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = network_->get(request);
  http::capReplySize(reply, http::kMaxPictureBytes);
  downloads_.insert(reply, p);
  // One limit for the whole download: a limit on silence alone never ends a server that
  // sends a few bytes now and then.
  auto* deadline = new QTimer(reply);
  deadline->setSingleShot(true);
  // A coarse timer may fire up to 5 % early; a tile still arriving gets its whole time.
  deadline->setTimerType(Qt::PreciseTimer);
  // This abort carries no dropped mark, so onReply does not take it for a tile nobody wants. The
  // timer is a child of the reply and goes with it.
  connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
  deadline->start(deadlineMs_);
  connect(reply, &QNetworkReply::finished, this, [this, reply] { onReply(reply); });
}

void TileStore::onReply(QNetworkReply* reply) {
  reply->deleteLater();
  // Taking the reply out first frees its download place, so the startNext calls below can fill it.
  Pending p = downloads_.take(reply);
  const QString cacheName = p.source.cacheName();
  if (reply->property(kDroppedProperty).toBool()) {
    // Not a failure of the tile: a view that wants it again asks again, without a pause.
    loading_.remove(id(cacheName, p.key));
    emit tileFailed(cacheName, p.key);
    startNext();
    return;
  }
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status == 503 && p.retry < kRetries) {
    ++p.retry;
    // While it waits the tile holds no download place but stays in loading_, so it is not
    // requested twice. It then goes to the front of the queue, ahead of tiles not yet tried.
    QTimer::singleShot(retryDelayMs(p.retry), this, [this, p] {
      queue_.push_front(p);
      startNext();
    });
    startNext();
    return;
  }
  if (status != 200 || reply->error() != QNetworkReply::NoError || http::replyTooLarge(reply)) {
    fail(cacheName, p.key);
    startNext();
    return;
  }
  const QByteArray bytes = http::replyBody(reply);
  const QString path = filePath(cacheName, p.key);
  const int size = decodedSize_;
  const quint64 token = ++nextToken_;
  parked_.insert(token, p);
  readers_.start([this, token, bytes, path, size] {
    const QImage image = decodeTile(bytes, size);
    QMetaObject::invokeMethod(this, [this, token, bytes, path, image] {
      const Pending p = parked_.take(token);
      const QString name = p.source.cacheName();
      if (image.isNull()) {
        fail(name, p.key);
        return;
      }
      // Shown before it is saved, so a slow or failing disk delays nothing. The bytes go to disk
      // as the server sent them, and only once they have proved decodable.
      deliver(name, p.key, image);
      writer_.start([this, bytes, path] {
        bool ok = files::makeOwnerFolder(QFileInfo(path).path());
        try {
          if (ok) files::replaceFile(path, bytes);
        } catch (const files::FileWriteError&) {
          ok = false;
        }
        const qint64 size = ok ? bytes.size() : 0;
        QMetaObject::invokeMethod(this, [this, size] { written(size); }, Qt::QueuedConnection);
      });
    }, Qt::QueuedConnection);
  });
  startNext();
}

void TileStore::deliver(const QString& cacheName, const TileKey& key, QImage image) {
  const QString tileId = id(cacheName, key);
  loading_.remove(tileId);
  failedAt_.remove(tileId);
  // Cost is in kilobytes, at least 1: 512 by 512 pixels of 4 bytes cost 1024. Inserting may push
  // out older tiles.
  const qint64 costKb = std::max<qint64>(1, image.sizeInBytes() / 1024);
  memory_.insert(tileId, new QImage(std::move(image)), costKb);
  emit tileLoaded(cacheName, key);
}

void TileStore::fail(const QString& cacheName, const TileKey& key) {
  const QString tileId = id(cacheName, key);
  loading_.remove(tileId);
  const qint64 at = clock_.elapsed();
  // The time serves twice: request() refuses the tile until the pause is over, and the timer below
  // recognises its own failure by it.
  failedAt_.insert(tileId, at);
  emit tileFailed(cacheName, key);
  // A view asks for what it paints, and a map nobody touches paints no more: it is told.
  QTimer::singleShot(failurePauseMs_, this, [this, cacheName, key, tileId, at] {
    if (failedAt_.value(tileId, -1) != at) return;  // loaded meanwhile, or failed again since
    // Removed before the signal, so that a request made from a slot is not refused by the old
    // entry.
    failedAt_.remove(tileId);
    emit tileRetryAllowed(cacheName, key);
  });
}

// Adds a finished write to the running total and starts a trim above the limit, one at a time and
// not before the first scan is in. A limit of 100 MB trims down to 80. Damaged files removed by
// readers are not subtracted, so the total may run high until a trim counts again.
void TileStore::written(qint64 bytes) {
  diskBytes_ += bytes;
  if (!diskScanned_ || evicting_ || diskBytes_ <= diskLimit_) return;
  evicting_ = true;
  const QString folder = folder_;
  const qint64 target = diskLimit_ * 8 / 10;  // room for a while before the next trim
  writer_.start([this, folder, target] {
    std::vector<DiskFile> files = listFiles(folder);
    qint64 total = 0;
    for (const DiskFile& f : files) total += f.size;
    // Oldest first; readFromDisk renews the time of each file it uses, so this is the order of
    // last use.
    std::sort(files.begin(), files.end(), [](const DiskFile& a, const DiskFile& b) { return a.modified < b.modified; });
    for (const DiskFile& f : files) {
      if (total <= target) break;
      if (QFile::remove(f.path)) total -= f.size;
    }
    QMetaObject::invokeMethod(this, [this, total] {
      // Set, not added: results arrive in the order the single writer posted them, so earlier
      // writes are already in this total and later ones are added after it.
      diskBytes_ = total;
      evicting_ = false;
    }, Qt::QueuedConnection);
  });
}
