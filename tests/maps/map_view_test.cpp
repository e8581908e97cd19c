// The tile map: Mercator arithmetic, tile addresses, the 503 retries, the disk cache, frames
// that never wait for the network, the gestures, and the route preview with its curve.
#include "fake_http_server.h"
#include "pages/fakes/maps_fixture.h"
#include "presentation/widgets/map_tiles.h"
#include "presentation/widgets/raduvere_preview_map_windows.h"
#include "presentation/widgets/raster_map_view.h"

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using namespace testing_support;

namespace {

QByteArray png(const QColor& color, int size = 512) {
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

ScriptedReply tileReply(const QColor& color = QColor(200, 220, 240)) {
  ScriptedReply r = ScriptedReply::json(200, png(color));
  r.contentType = "image/png";
  return r;
}

TileSource sourceAt(const QString& base) {
  TileSource s;
  s.serverUrl = base;
  s.applicationId = QStringLiteral("com.test.app");
  return s;
}

qint64 filesUnder(const QString& folder, int* count = nullptr) {
  qint64 total = 0;
  int n = 0;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
    ++n;
  }
  if (count) *count = n;
  return total;
}

// A tile server that answers the first request of the first `slow` tiles by trickling: the
// headers at once, then 10 bytes every 100 ms, so the transfer is never idle and never ends.
// Every other request is answered at once with a tile.
class TricklingTileServer : public QObject {
 public:
  explicit TricklingTileServer(int slow) : slow_(slow), picture_(png(QColor(200, 220, 240))) {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
  }
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
  const QList<QByteArray>& trickled() const { return trickled_; }
  int requestsFor(const QByteArray& path) const { return requests_.value(path); }
  int openTrickles() const { return *open_; }

 private:
  void onRequest(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) return;
    const QByteArray path = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
    buffer.remove(0, end + 4);
    const bool trickle = !requests_.contains(path) && trickled_.size() < slow_;
    ++requests_[path];
    // A trickle announces far more than it will ever send in a test's time.
    const qsizetype length = trickle ? 1000000 : picture_.size();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " + QByteArray::number(length) +
                  "\r\n\r\n");
    if (!trickle) {
      socket->write(picture_);
      return;
    }
    trickled_.append(path);
    ++*open_;
    auto* drip = new QTimer(socket);
    connect(drip, &QTimer::timeout, socket, [socket] { socket->write(QByteArray(10, 'x')); });
    connect(socket, &QTcpSocket::disconnected, socket, [open = open_] { --*open; });
    drip->start(100);
  }

  int slow_;
  QByteArray picture_;
  QTcpServer server_;
  QHash<QTcpSocket*, QByteArray> buffers_;
  QHash<QByteArray, int> requests_;
  QList<QByteArray> trickled_;
  std::shared_ptr<int> open_ = std::make_shared<int>(0);
};

const LatLng kRestaurant{19.0433, -98.1981};
const LatLng kMall{19.0306, -98.2330};

}  // namespace

class MapViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // The store reads its folder once: a private one for this run.
    qputenv("RESTAURANT_CACHE_DIR", cache_.path().toUtf8());
    QCOMPARE(TileStore::instance().diskFolder(), cache_.path() + QStringLiteral("/tiles"));
  }

  void mercator() {
    QCOMPARE(mercator::project({0, 0}, 0), QPointF(128, 128));
    const QPointF p = mercator::project(kRestaurant, 16);
    QCOMPARE(int(p.x() / 256), 14891);
    QCOMPARE(int(p.y() / 256), 29235);
    const LatLng back = mercator::unproject(p, 16);
    QVERIFY(std::abs(back.lat - kRestaurant.lat) < 1e-9);
    QVERIFY(std::abs(back.lng - kRestaurant.lng) < 1e-9);
    // Beyond the projection's limit the latitude is held at it.
    QCOMPARE(mercator::project({89.9, 0}, 0).y(), mercator::project({mercator::kMaxLatitude, 0}, 0).y());
  }

  void tileAddresses_data() {
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("url");
    const QString p = QStringLiteral("https://%1.basemaps.cartocdn.com/rastertiles/voyager/%2@2x.png");
    QTest::newRow("a") << 15 << 7445 << 14619 << p.arg(QStringLiteral("a"), QStringLiteral("15/7445/14619"));
    QTest::newRow("b") << 15 << 7446 << 14619 << p.arg(QStringLiteral("b"), QStringLiteral("15/7446/14619"));
    QTest::newRow("c") << 15 << 7446 << 14620 << p.arg(QStringLiteral("c"), QStringLiteral("15/7446/14620"));
    QTest::newRow("d") << 15 << 7447 << 14620 << p.arg(QStringLiteral("d"), QStringLiteral("15/7447/14620"));
    QTest::newRow("world") << 0 << 0 << 0 << p.arg(QStringLiteral("a"), QStringLiteral("0/0/0"));
  }
  void tileAddresses() {
    QFETCH(int, z);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, url);
    AppConfig::instance().reload();  // the documented defaults (the test run sets no tile server)
    const TileSource source = TileSource::fromSettings();
    QCOMPARE(source.tileUrl({z, x, y}), url);
    QCOMPARE(source.userAgent(), QByteArray("RasterMapView (com.zorpraduvere.restaurants)"));
    QCOMPARE(source.maxNativeZoom, 19);
  }

  void retryDelays() {
    QCOMPARE(TileStore::retryDelayMs(1), 500);
    QCOMPARE(TileStore::retryDelayMs(2), 750);
    QCOMPARE(TileStore::retryDelayMs(3), 1125);
  }

  // Two 503s, then the tile: asked three times, at the retry delays, with the User-Agent.
  void busyServerIsAskedAgain() {
    FakeHttpServer server;
    QList<qint64> at;
    QElapsedTimer clock;
    clock.start();
    server.setHandler([&](const RecordedRequest&) {
      at << clock.elapsed();
      return at.size() <= 2 ? ScriptedReply::json(503, "ocupado") : tileReply();
    });
    QObject owner;
    const TileSource source = sourceAt(server.baseUrl());
    QSignalSpy loaded(&TileStore::instance(), &TileStore::tileLoaded);
    TileStore::instance().request(source, {10, 1, 2}, &owner, nullptr);
    QVERIFY(waitUntil([&] { return loaded.count() == 1; }, 6000));
    QCOMPARE(at.size(), 3);
    QVERIFY2(at[1] - at[0] >= 480 && at[2] - at[1] >= 730, qPrintable(QStringLiteral("%1 %2 %3").arg(at[0]).arg(at[1]).arg(at[2])));
    QCOMPARE(server.requests()[0].header("User-Agent"), QByteArray("RasterMapView (com.test.app)"));
    QCOMPARE(server.requests()[0].path, QByteArray("/rastertiles/voyager/10/1/2@2x.png"));
    QVERIFY(TileStore::instance().find(source.cacheName(), {10, 1, 2}));

    // Always busy: the first request and three more, then the tile counts as failed.
    server.setHandler([](const RecordedRequest&) { return ScriptedReply::json(503, "ocupado"); });
    server.clear();
    QSignalSpy failed(&TileStore::instance(), &TileStore::tileFailed);
    TileStore::instance().request(source, {10, 3, 3}, &owner, nullptr);
    QVERIFY(waitUntil([&] { return failed.count() == 1; }, 6000));
    QCOMPARE(server.requests().size(), 4);
    // A failed tile is not asked for again at once.
    TileStore::instance().request(source, {10, 3, 3}, &owner, nullptr);
    QTest::qWait(100);
    QCOMPARE(server.requests().size(), 4);
  }

  // Six trickling tiles hold every download slot only until their deadline: then the other
  // tiles come, and the given-up ones are asked for again after their pause, with nobody
  // touching the map.
  void tricklingTilesAreGivenUpAndAskedAgain() {
    TileStore& store = TileStore::instance();
    store.setDownloadDeadlineMs(1500);
    store.setFailurePauseMs(300);
    const auto restore = qScopeGuard([&] {
      store.setDownloadDeadlineMs(TileStore::kDownloadDeadlineMs);
      store.setFailurePauseMs(TileStore::kFailurePauseMs);
    });
    TricklingTileServer server(6);
    RasterMapView view(nullptr, sourceAt(server.baseUrl()));
    view.resize(800, 500);
    view.move(kRestaurant, 15);
    QSignalSpy failed(&store, &TileStore::tileFailed);
    QSignalSpy shown(&view, &RasterMapView::tilesShown);
    QElapsedTimer clock;
    clock.start();
    view.show();
    QVERIFY(waitUntil([&] { return server.trickled().size() == 6; }));
    QVERIFY(waitUntil([&] { return failed.count() >= 6; }, 10000));
    QVERIFY2(clock.elapsed() >= 1500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(shown.count(), 0);
    QVERIFY(waitUntil([&] { return shown.count() == 1; }, 15000));
    QVERIFY(view.visibleTileCount() > 6);
    for (const QByteArray& path : server.trickled()) QCOMPARE(server.requestsFor(path), 2);
  }

  // Downloads that no view wants any more give their slots to the tiles that are wanted now,
  // long before their deadline.
  void downloadsNobodyWantsAreDropped() {
    TricklingTileServer server(6);
    RasterMapView view(nullptr, sourceAt(server.baseUrl()));
    view.resize(800, 500);
    view.move(kRestaurant, 15);
    view.show();
    QVERIFY(waitUntil([&] { return server.trickled().size() == 6 && server.openTrickles() == 6; }));
    QElapsedTimer clock;
    clock.start();
    QSignalSpy shown(&view, &RasterMapView::tilesShown);
    view.move(kMall, 12);
    QVERIFY(waitUntil([&] { return shown.count() == 1; }, 10000));
    QVERIFY2(clock.elapsed() < TileStore::kDownloadDeadlineMs / 2, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(waitUntil([&] { return server.openTrickles() == 0; }));
    // Back where it was: the dropped tiles are asked for at once, no pause.
    view.move(kRestaurant, 15);
    QVERIFY(waitUntil([&] { return shown.count() == 2; }, 10000));
    for (const QByteArray& path : server.trickled()) QCOMPARE(server.requestsFor(path), 2);
  }

  // Tiles are kept on disk across runs (here: memory emptied, server gone), within a bound.
  void diskCacheSurvivesAndStaysBounded() {
    TileStore& store = TileStore::instance();
    QObject owner;
    TileSource source;
    {
      FakeHttpServer server;
      server.setDefaultReply(tileReply(Qt::darkGreen));
      source = sourceAt(server.baseUrl());
      QSignalSpy loaded(&store, &TileStore::tileLoaded);
      for (int x = 0; x < 8; ++x) store.request(source, {12, 100 + x, 200}, &owner, nullptr);
      QVERIFY(waitUntil([&] { return loaded.count() == 8; }, 8000));
      store.waitForDisk();
      QCOMPARE(server.requests().size(), 8);
      QVERIFY(QFileInfo::exists(store.diskFolder() + QLatin1Char('/') + source.cacheName() + QStringLiteral("/12-100-200.png")));
    }
    store.clearMemory();
    QSignalSpy again(&store, &TileStore::tileLoaded);
    store.request(source, {12, 103, 200}, &owner, nullptr);
    QVERIFY(waitUntil([&] { return again.count() == 1; }, 3000));
    const QImage* image = store.find(source.cacheName(), {12, 103, 200});
    QVERIFY(image);
    QCOMPARE(image->pixelColor(10, 10), QColor(Qt::darkGreen));
    // No file of the cache names an address (nor could it hold a key).
    QDirIterator it(store.diskFolder(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) QVERIFY(!it.next().contains(QStringLiteral("127.0.0.1")));

    // Over its bound, the least recently used files go.
    int count = 0;
    const qint64 before = filesUnder(store.diskFolder(), &count);
    QVERIFY(count >= 8);
    store.setDiskLimit(before / 2);
    {
      FakeHttpServer server;
      server.setDefaultReply(tileReply(Qt::darkBlue));
      const TileSource other = sourceAt(server.baseUrl());
      QSignalSpy loaded(&store, &TileStore::tileLoaded);
      store.request(other, {12, 1, 1}, &owner, nullptr);
      QVERIFY(waitUntil([&] { return loaded.count() == 1; }, 3000));
      store.waitForDisk();
      store.waitForDisk();
    }
    QVERIFY2(filesUnder(store.diskFolder()) <= before / 2,
             qPrintable(QStringLiteral("%1 > %2").arg(filesUnder(store.diskFolder())).arg(before / 2)));
    QCOMPARE(store.diskBytes(), filesUnder(store.diskFolder()));
    // The tile read back last is among the survivors.
    QVERIFY(QFileInfo::exists(store.diskFolder() + QLatin1Char('/') + source.cacheName() + QStringLiteral("/12-103-200.png")));
    store.setDiskLimit(TileStore::kDefaultDiskLimit);
  }

  // A frame never waits: with every tile held by the server, it paints at once; the tiles
  // come in and fade in afterwards.
  void framesNeverWaitForTiles() {
    FakeHttpServer server;
    ScriptedReply held = tileReply();
    held.mode = ScriptedReply::Mode::hold;
    server.setDefaultReply(held);
    RasterMapView view(nullptr, sourceAt(server.baseUrl()));
    view.resize(800, 500);
    view.move(kRestaurant, 15);
    view.show();
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer clock;
    clock.start();
    view.render(&frame);
    QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(view.visibleTileCount() >= 8);
    QCOMPARE(view.shownTileCount(), 0);
    QCOMPARE(frame.pixelColor(400, 250), QColor(0xE0, 0xE0, 0xE0));  // the background meanwhile
    QVERIFY(waitUntil([&] { return server.heldCount() >= 6; }));

    server.setDefaultReply(tileReply());
    QSignalSpy shown(&view, &RasterMapView::tilesShown);
    server.releaseHeld();  // each held reply goes out as it is: the tile
    QVERIFY(waitUntil([&] { return shown.count() == 1; }, 8000));
    QVERIFY(view.allTilesShown());
    view.render(&frame);
    QCOMPARE(frame.pixelColor(400, 250), QColor(200, 220, 240));

    // One zoom deeper: the tiles above stand in, enlarged, until their own arrive.
    server.setDefaultReply(held);
    view.move(kRestaurant, 16);
    view.render(&frame);
    QCOMPARE(view.shownTileCount(), 0);
    QCOMPARE(frame.pixelColor(400, 250), QColor(200, 220, 240));
    server.setDefaultReply(tileReply());
    server.releaseHeld();
  }

  void gestures() {
    RasterMapView view(nullptr, sourceAt(QStringLiteral("http://127.0.0.1:9")));
    view.resize(600, 400);
    view.setZoomLimits(8, 20);
    view.move(kRestaurant, 15);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    view.move(kRestaurant, 25);
    QCOMPARE(view.zoom(), 20.0);
    view.move(kRestaurant, 2);
    QCOMPARE(view.zoom(), 8.0);
    view.move(kRestaurant, 15);

    // A drag moves the map with the pointer.
    const QPointF before = view.toScreen(kRestaurant);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 200));
    QTest::mouseMove(&view, QPoint(320, 210));
    QTest::mouseMove(&view, QPoint(360, 230));
    QTest::qWait(80);  // no glide after a slow drag
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(360, 230));
    const QPointF after = view.toScreen(kRestaurant);
    QVERIFY(std::abs(after.x() - before.x() - 60) < 0.01);
    QVERIFY(std::abs(after.y() - before.y() - 30) < 0.01);

    // The wheel zooms around the pointer: the point under it stays there.
    const QPointF pointer(150, 120);
    const LatLng under = view.toLatLng(pointer);
    QWheelEvent wheel(pointer, view.mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    QCOMPARE(view.zoom(), 15.5);
    const QPointF again = view.toScreen(under);
    QVERIFY(std::abs(again.x() - pointer.x()) < 0.01 && std::abs(again.y() - pointer.y()) < 0.01);

    // A double click zooms in one step.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, QPoint(300, 200));
    QVERIFY(waitUntil([&] { return view.zoom() == 17.0; }, 2000));

    // Held still: a long press at the point under the pointer; a drag is none.
    QSignalSpy pressed(&view, &RasterMapView::longPressed);
    const LatLng target = view.toLatLng(QPointF(100, 100));
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::qWait(RasterMapView::kLongPressMs + 100);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(pressed.count(), 1);
    const LatLng got = pressed.first().first().value<LatLng>();
    QVERIFY(std::abs(got.lat - target.lat) < 1e-9 && std::abs(got.lng - target.lng) < 1e-9);
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(&view, QPoint(140, 100));
    QTest::qWait(RasterMapView::kLongPressMs + 100);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(140, 100));
    QCOMPARE(pressed.count(), 1);

    // A hidden map wants no tiles.
    QVERIFY(view.visibleTileCount() > 0);
    view.hide();
    QVERIFY(!view.wantsTile(view.source().cacheName(), {17, 1, 1}));
  }

  // --- the route preview ----------------------------------------------------------------------

  void curveGeometry() {
    // A 3 km errand: the control point is the midpoint moved by 0.18 times the differences.
    const double k = curvatureForDistance(3);
    QCOMPARE(k, 0.18);
    const QList<LatLng> curve = generateCurvedLine(kMall, kRestaurant, k);
    QCOMPARE(curve.size(), 101);
    QCOMPARE(curve.first(), kRestaurant);
    QVERIFY(std::abs(curve.last().lat - kMall.lat) < 1e-12 && std::abs(curve.last().lng - kMall.lng) < 1e-12);
    const LatLng mid{(kRestaurant.lat + kMall.lat) / 2, (kRestaurant.lng + kMall.lng) / 2};
    const LatLng control{mid.lat + 0.18 * (kMall.lng - kRestaurant.lng), mid.lng - 0.18 * (kMall.lat - kRestaurant.lat)};
    const LatLng half = curve[50];
    QVERIFY(std::abs(half.lat - (0.25 * kRestaurant.lat + 0.5 * control.lat + 0.25 * kMall.lat)) < 1e-12);
    QVERIFY(std::abs(half.lng - (0.25 * kRestaurant.lng + 0.5 * control.lng + 0.25 * kMall.lng)) < 1e-12);

    // Swapped, the curve bends to the other side of the straight segment.
    auto side = [](const LatLng& a, const LatLng& b, const LatLng& p) {
      return (b.lat - a.lat) * (p.lng - a.lng) - (b.lng - a.lng) * (p.lat - a.lat);
    };
    const QList<LatLng> swapped = generateCurvedLine(kRestaurant, kMall, k);
    QVERIFY(side(kRestaurant, kMall, curve[50]) * side(kRestaurant, kMall, swapped[50]) < 0);
  }

  void curvatureByDistance_data() {
    QTest::addColumn<double>("km");
    QTest::addColumn<double>("k");
    for (auto [km, k] : {std::pair{0.0, 0.08}, {0.49, 0.08}, {0.5, 0.12}, {1.0, 0.12}, {2.0, 0.18}, {4.0, 0.18},
                         {5.0, 0.25}, {14.0, 0.25}, {15.0, 0.35}, {120.0, 0.35}})
      QTest::newRow(qPrintable(QString::number(km))) << km << k;
  }
  void curvatureByDistance() {
    QFETCH(double, km);
    QFETCH(double, k);
    QCOMPARE(curvatureForDistance(km), k);
  }

  void validPoints_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lng");
    QTest::addColumn<bool>("valid");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("puebla") << 19.04 << -98.2 << true;
    QTest::newRow("corners") << 90.0 << 180.0 << true;
    QTest::newRow("other corners") << -90.0 << -180.0 << true;
    QTest::newRow("zero latitude") << 0.0 << -98.2 << false;
    QTest::newRow("zero longitude") << 19.04 << 0.0 << false;
    QTest::newRow("latitude 91") << 91.0 << 10.0 << false;
    QTest::newRow("longitude 181") << 19.0 << 181.0 << false;
    QTest::newRow("not a number") << nan << -98.2 << false;
  }
  void validPoints() {
    QFETCH(double, lat);
    QFETCH(double, lng);
    QFETCH(bool, valid);
    QCOMPARE(isValidLatLng({lat, lng}), valid);
  }

  void previewWithOriginOnly() {
    RaduverePreviewMapWindows preview(kRestaurant, {0, 0}, 0, QStringLiteral("Distancia: 0.0 km"));
    preview.resize(400, RaduverePreviewMapWindows::kHeight);
    preview.show();
    QCOMPARE(preview.height(), 260);
    QCOMPARE(preview.map()->markers().size(), 2);  // the origin and the logo
    QVERIFY(preview.map()->lines().isEmpty());
    QCOMPARE(preview.map()->center(), kRestaurant);
    QCOMPARE(preview.map()->zoom(), 15.0);
    QCOMPARE(preview.chip()->text(), QStringLiteral("Distancia: 0.0 km"));
    QTest::mouseClick(preview.recentreButton(), Qt::LeftButton);
    QCOMPARE(preview.map()->center(), kRestaurant);
    QCOMPARE(preview.map()->zoom(), 14.0);
    const QPointF logo = AppConfig::instance().mapLogoPoint();
    QCOMPARE(preview.map()->markers().last().point, (LatLng{logo.x(), logo.y()}));
  }

  void previewDrawsTheRoute() {
    RaduverePreviewMapWindows preview(kRestaurant, {0, 0}, 0, QStringLiteral("Distancia: 0.0 km"));
    preview.resize(400, 260);
    preview.show();
    QElapsedTimer clock;
    clock.start();
    preview.setArguments(kRestaurant, kMall, 3, QStringLiteral("Distancia: 3.0 km"));
    QCOMPARE(preview.map()->markers().size(), 3);
    QCOMPARE(preview.curvePoints().size(), 101);
    QVERIFY(preview.visiblePoints().size() < 10);
    // Recentred on the middle of the two points.
    QVERIFY(std::abs(preview.map()->center().lat - (kRestaurant.lat + kMall.lat) / 2) < 1e-12);
    QCOMPARE(preview.map()->zoom(), 14.0);
    QVERIFY(waitUntil([&] { return clock.elapsed() >= 450; }));
    const qsizetype halfway = preview.visiblePoints().size();
    QVERIFY2(halfway > 25 && halfway < 85, qPrintable(QString::number(halfway)));
    QVERIFY(waitUntil([&] { return preview.visiblePoints().size() == 101; }, 3000));
    QVERIFY2(clock.elapsed() >= 850, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(preview.map()->lines().size(), 1);
    QCOMPARE(preview.map()->lines().first().points.first(), kRestaurant);
    QCOMPARE(preview.map()->lines().first().width, 4.0);

    // A new label alone keeps the line and the camera.
    preview.map()->move(kMall, 16);
    preview.setArguments(kRestaurant, kMall, 3, QStringLiteral("Distancia: 4.0 km"));
    QCOMPARE(preview.chip()->text(), QStringLiteral("Distancia: 4.0 km"));
    QCOMPARE(preview.map()->center(), kMall);
    QCOMPARE(preview.visiblePoints().size(), 101);

    // A point that is no longer valid takes the line away.
    preview.setArguments(kRestaurant, {0, -98.2}, 3, QStringLiteral("Distancia: 3.0 km"));
    QVERIFY(preview.map()->lines().isEmpty());
    QVERIFY(preview.curvePoints().isEmpty());
    QCOMPARE(preview.map()->markers().size(), 2);
  }

 private:
  QTemporaryDir cache_;
};

QTEST_MAIN(MapViewTest)
#include "map_view_test.moc"
