// The network image view against servers of the test's own: a 5600 x 5600 picture (125 MB
// decoded) shown as a thumbnail is decoded at the thumbnail's size, device pixel ratio
// included, and again larger when the view grows; a picture file past 20 MiB is refused as
// it arrives; a picture whose server says nothing ends as a failure. Run also at a scale
// factor of 2 (EXPECT_DPR=2).
#include "core/config/app_config.h"
#include "core/http/transfer_limits.h"
#include "core/picture_decoder.h"
#include "fake_http_server.h"
#include "misbehaving_server.h"
#include "presentation/widgets/network_image.h"
#include "support/test_support.h"

#include <QApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

#include <cmath>

using namespace testing_support;

namespace {

const QColor kOrange(0xFF, 0x98, 0x00);

void chunk(QByteArray& png, const char* type, const QByteArray& data) {
  uchar length[4];
  qToBigEndian<quint32>(quint32(data.size()), length);
  png.append(reinterpret_cast<const char*>(length), 4);
  const QByteArray typed = QByteArray(type, 4) + data;
  png += typed;
  uchar crc[4];
  qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))), crc);
  png.append(reinterpret_cast<const char*>(crc), 4);
}

// An orange RGB picture of any size as PNG bytes, compressed row by row: the test never holds
// its pixels.
QByteArray orangePng(int width, int height) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header(13, '\0');
  qToBigEndian<quint32>(quint32(width), reinterpret_cast<uchar*>(header.data()));
  qToBigEndian<quint32>(quint32(height), reinterpret_cast<uchar*>(header.data() + 4));
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  chunk(png, "IHDR", header);

  QByteArray row(1 + 3 * width, '\0');  // filter 0, then the pixels
  for (int x = 0; x < width; ++x) {
    row[1 + 3 * x] = char(kOrange.red());
    row[2 + 3 * x] = char(kOrange.green());
    row[3 + 3 * x] = char(kOrange.blue());
  }
  z_stream z{};
  deflateInit(&z, 9);
  QByteArray compressed;
  char out[64 * 1024];
  for (int y = 0; y < height; ++y) {
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = uInt(row.size());
    const int flush = y == height - 1 ? Z_FINISH : Z_NO_FLUSH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      compressed.append(out, int(sizeof out - z.avail_out));
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk(png, "IDAT", compressed);
  chunk(png, "IEND", {});
  return png;
}

qint64 residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

int devicePixels(int logical, qreal dpr) { return int(std::ceil(logical * dpr)); }

}  // namespace

class PictureBoundsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    http::setTransferTimeoutMsForTesting(500);
    huge_ = orangePng(5600, 5600);
    QVERIFY(huge_.size() < 1024 * 1024);
    QCOMPARE(pictures::naturalSize(huge_), QSize(5600, 5600));
  }

  void aHugePictureIsDecodedAtTheSizeShown_data() {
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("cover");
    QTest::addColumn<QSize>("expected");  // logical pixels
    QTest::newRow("a 60-pixel thumbnail") << QSize(60, 60) << true << QSize(60, 60);
    QTest::newRow("a banner, covered") << QSize(300, 200) << true << QSize(300, 300);
    QTest::newRow("a box it fits in") << QSize(300, 200) << false << QSize(200, 200);
  }
  void aHugePictureIsDecodedAtTheSizeShown() {
    QFETCH(QSize, box);
    QFETCH(bool, cover);
    QFETCH(QSize, expected);
    FakeHttpServer server;
    ScriptedReply reply = ScriptedReply::json(200, huge_);
    reply.contentType = "image/png";
    server.setDefaultReply(reply);

    const qint64 before = residentKiB();
    auto* view = new NetworkImage;
    view->setFixedSize(box);
    view->setFit(cover ? NetworkImage::Fit::Cover : NetworkImage::Fit::Contain);
    view->show();
    const qreal dpr = view->devicePixelRatioF();
    const qreal wantedDpr = qEnvironmentVariableIsSet("EXPECT_DPR") ? qEnvironmentVariable("EXPECT_DPR").toDouble() : 1.0;
    QCOMPARE(dpr, wantedDpr);
    QSignalSpy loaded(view, &NetworkImage::loaded);
    view->setUrl(server.baseUrl() + QStringLiteral("/images/huge-%1.png").arg(QTest::currentDataTag()));
    QVERIFY(waitUntil([&] { return loaded.count() == 1; }, 30000));
    QCOMPARE(view->naturalSize(), QSize(5600, 5600));
    QCOMPARE(view->image().size(), QSize(devicePixels(expected.width(), dpr), devicePixels(expected.height(), dpr)));
    QCOMPARE(view->image().pixelColor(view->image().width() / 2, view->image().height() / 2).rgb(), kOrange.rgb());
    // The full-size decode is gone once the view has its picture.
    const qint64 after = residentKiB();
    if (before > 0 && after > 0) QVERIFY2(after - before < 48 * 1024, qPrintable(QStringLiteral("+%1 KiB").arg(after - before)));

    // A view that grows decodes again, at its new size.
    view->setFixedSize(box * 2);
    QVERIFY(waitUntil([&] {
      return view->image().size() == QSize(devicePixels(2 * expected.width(), dpr), devicePixels(2 * expected.height(), dpr));
    }, 30000));
    delete view;
  }

  void aPictureFileTooLongIsRefused_data() {
    QTest::addColumn<bool>("announced");
    QTest::newRow("announced") << true;
    QTest::newRow("unannounced") << false;
  }
  void aPictureFileTooLongIsRefused() {
    QFETCH(bool, announced);
    MisbehavingServer server(MisbehavingServer::Mode::stream,
                             {.contentType = "image/png", .streamBytes = 400LL * 1024 * 1024, .announceLength = announced});
    NetworkImage view;
    QSignalSpy failed(&view, &NetworkImage::failed);
    view.setUrl(server.baseUrl() + QStringLiteral("/images/long-%1.png").arg(announced));
    QVERIFY(waitUntil([&] { return failed.count() == 1; }, 30000));
    QVERIFY(!view.hasImage());
    QVERIFY(waitUntil([&] { return server.disconnects() >= 1; }));
    // Past the refusal the view reads no more than its read-ahead window, however late this
    // thread is: the server gave away that and what the kernel's buffers hold.
    const qint64 taken = server.bytesWritten();
    const qint64 bound = (announced ? 0 : http::kMaxPictureBytes) + 3 * http::kReadAheadBytes + server.kernelBufferBytes();
    qInfo("%lld bytes taken, %lld at most", taken, bound);
    QVERIFY2(taken <= bound, qPrintable(QStringLiteral("%1 taken, %2 at most").arg(taken).arg(bound)));
    if (!announced) QVERIFY(taken > http::kMaxPictureBytes);
  }

  // However far behind the main thread is, the view's reply reads no further ahead of it than
  // its window (the kernel's buffers aside): held from the turn after the view asked, before it
  // took a byte, the client reads no more than that from the server.
  void aLateMainThreadStopsTheReading() {
    http::setTransferTimeoutMsForTesting(0);  // the hold is no silence of the server
    auto restore = qScopeGuard([] { http::setTransferTimeoutMsForTesting(500); });
    MisbehavingServer server(MisbehavingServer::Mode::stream, {.contentType = "image/png", .announceLength = false});
    NetworkImage view;
    QSignalSpy failed(&view, &NetworkImage::failed);
    view.setUrl(server.baseUrl() + QStringLiteral("/images/late.png"));
    QCoreApplication::processEvents();  // the turn after the request: the bound is handed on again
    QVERIFY(server.holdUntilStill());
    const QString beyond = server.heldReadBeyondWindow(http::kReadAheadBytes);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
    QVERIFY(waitUntil([&] { return failed.count() == 1; }, 30000));
    QVERIFY(!view.hasImage());
  }

  void aPictureWhoseServerSaysNothingFails() {
    for (auto mode : {MisbehavingServer::Mode::silent, MisbehavingServer::Mode::headersThenStop}) {
      MisbehavingServer server(mode, {.contentType = "image/png", .body = orangePng(10, 10)});
      NetworkImage view;
      QSignalSpy failed(&view, &NetworkImage::failed);
      view.setUrl(server.baseUrl() + QStringLiteral("/images/silent-%1.png").arg(int(mode)));
      QVERIFY(waitUntil([&] { return failed.count() == 1; }, 10000));
      QVERIFY(!view.hasImage());
    }
  }

 private:
  QByteArray huge_;
};

QTEST_MAIN(PictureBoundsTest)
#include "picture_bounds_test.moc"
