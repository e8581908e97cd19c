// Raster map tiles: spherical-Mercator arithmetic, the tile server's addresses, and the one
// process-wide store that loads tiles for every map view.
//
// The store keeps decoded tiles in memory (bounded) and their files on disk (bounded in
// size, kept across restarts, under RESTAURANT_CACHE_DIR, else the user's cache folder,
// followed by "tiles"). Nothing of it blocks the UI thread: reading and decoding files,
// decoding downloads and writing files run on worker threads; downloads run on the network
// manager's own. A view asks for what it shows and paints what the memory holds.
#pragma once

#include <QByteArray>
#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// A point on the earth in degrees.
struct LatLng {
  double lat = 0;
  double lng = 0;
  bool operator==(const LatLng&) const = default;
};

namespace mercator {
inline constexpr int kTileSize = 256;
inline constexpr double kMaxLatitude = 85.05112878;
// The point in world pixels at `zoom` (the world is 256 * 2^zoom pixels square).
QPointF project(const LatLng& point, double zoom);
LatLng unproject(const QPointF& pixel, double zoom);
}  // namespace mercator

struct TileKey {
  int z = 0;
  int x = 0;
  int y = 0;
  bool operator==(const TileKey&) const = default;
  // Packed for hashing; z below 32, x and y below 2^24.
  quint64 packed() const { return (quint64(z) << 48) | (quint64(x) << 24) | quint64(y); }
  TileKey parent() const { return {z - 1, x >> 1, y >> 1}; }
};
inline size_t qHash(const TileKey& k, size_t seed = 0) { return ::qHash(k.packed(), seed); }

// Where tiles come from: the tile server's address with "{s}" for the subdomain, and the
// User-Agent every tile request carries.
struct TileSource {
  QString serverUrl;      // "https://{s}.example.com"
  QString applicationId;  // named in the User-Agent
  int minZoom = 0;
  int maxNativeZoom = 19;  // deeper zooms enlarge these tiles

  static TileSource fromSettings();
  // serverUrl + "/rastertiles/voyager/{z}/{x}/{y}@2x.png", the subdomain cycling over
  // "a" to "d" from tile to tile.
  QString tileUrl(const TileKey& key) const;
  QByteArray userAgent() const;
  // A short name of this source: tiles of two sources never mix, in memory or on disk.
  QString cacheName() const;

  static QChar subdomain(const TileKey& key);
  static constexpr const char* kPath = "/rastertiles/voyager/{z}/{x}/{y}{r}.png";
};

// What a view wants loaded; asked again before each queued request starts.
class TileConsumer {
 public:
  virtual ~TileConsumer() = default;
  virtual bool wantsTile(const QString& cacheName, const TileKey& key) const = 0;
};

class TileStore : public QObject {
  Q_OBJECT
 public:
  static TileStore& instance();

  // The decoded tile when the memory holds it, else null.
  const QImage* find(const QString& cacheName, const TileKey& key);
  // Loads the tile unless it is in memory, on its way, or failed a moment ago: from disk,
  // else from the server. `consumer` is asked before the request starts; a view that has
  // moved on by then costs nothing.
  void request(const TileSource& source, const TileKey& key, QObject* owner, const TileConsumer* consumer);
  bool isLoading(const QString& cacheName, const TileKey& key) const;

  // A tile request answered 503 is tried again, at most 3 times: 500 ms, 750 ms, 1125 ms.
  static constexpr int kRetries = 3;
  static int retryDelayMs(int retry);  // retry 1, 2, 3

  QString diskFolder() const { return folder_; }
  qint64 diskBytes() const { return diskBytes_; }
  qint64 diskLimit() const { return diskLimit_; }

  // A download that has not ended by then is given up, however steadily its bytes trickle.
  static constexpr int kDownloadDeadlineMs = 30000;
  // A tile that failed is not asked for again before this pause is over.
  static constexpr int kFailurePauseMs = 15000;

  // Tests and benchmarks.
  void setDiskLimit(qint64 bytes) { diskLimit_ = bytes; }
  void setDownloadDeadlineMs(int ms) { deadlineMs_ = ms; }
  void setFailurePauseMs(int ms) { failurePauseMs_ = ms; }
  void clearMemory();
  // Waits (on the calling thread) until queued disk work is done.
  void waitForDisk();
  int networkRequests() const { return networkRequests_; }

  static constexpr qint64 kDefaultDiskLimit = 150LL * 1024 * 1024;
  static constexpr qint64 kMemoryLimitKb = 96 * 1024;

 signals:
  void tileLoaded(const QString& cacheName, const TileKey& key);
  void tileFailed(const QString& cacheName, const TileKey& key);
  // The pause of a failed tile is over: a view that shows it asks again.
  void tileRetryAllowed(const QString& cacheName, const TileKey& key);

 private:
  TileStore();
  ~TileStore() override;

  struct Pending {
    TileSource source;
    TileKey key;
    QPointer<QObject> owner;
    const TileConsumer* consumer = nullptr;
    int retry = 0;
  };

  static QString id(const QString& cacheName, const TileKey& key);
  QString filePath(const QString& cacheName, const TileKey& key) const;
  bool stillWanted(const Pending& p) const;
  void readFromDisk(Pending p);
  void startNext();
  void fetch(Pending p);
  void onReply(QNetworkReply* reply);
  // Aborts the downloads that no view wants any more, so that their slots serve the tiles
  // waiting in the queue.
  void dropUnwanted();
  void deliver(const QString& cacheName, const TileKey& key, QImage image);
  void fail(const QString& cacheName, const TileKey& key);
  void store(const QString& cacheName, const TileKey& key, QImage image);
  void written(qint64 bytes);

  QString folder_;
  qint64 diskLimit_ = kDefaultDiskLimit;
  qint64 diskBytes_ = 0;
  bool diskScanned_ = false;
  bool evicting_ = false;
  int decodedSize_ = mercator::kTileSize;
  int deadlineMs_ = kDownloadDeadlineMs;
  int failurePauseMs_ = kFailurePauseMs;

  QCache<QString, QImage> memory_;  // least recently used go first
  QElapsedTimer clock_;
  QSet<QString> loading_;
  QHash<QString, qint64> failedAt_;
  std::deque<Pending> queue_;
  QHash<quint64, Pending> parked_;  // requests whose file a worker reads or decodes
  quint64 nextToken_ = 0;
  QHash<QNetworkReply*, Pending> downloads_;  // on their way, one per download slot
  int networkRequests_ = 0;
  QNetworkAccessManager* network_;
  QThreadPool readers_;
  QThreadPool writer_;  // one thread: writes, the size scan and eviction never overlap
};
