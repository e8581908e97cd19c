// Every request ends and every reply is bounded, against loopback servers that misbehave: one
// that accepts and says nothing, one that stops after its headers, one that drips its body,
// one that reads an upload slowly, and one that streams 400 MB. The wait is shortened from its
// 30 s for the test.
#include "core/config/app_config.h"
#include "core/http/http_client.h"
#include "core/http/transfer_limits.h"
#include "core/services/card_payment_service.h"
#include "core/services/geolocation_service.h"
#include "data/datasources/order_remote_ds_impl.h"
#include "data/datasources/versions_remote_ds_impl.h"
#include "misbehaving_server.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QFile>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;
using Mode = MisbehavingServer::Mode;

namespace {

constexpr int kWaitMs = 500;  // the shortened transfer time-out

// What a call came to, in a word: "no answer", "unreadable", "too large", a card outcome's
// message, or the answer's status.
using Call = std::function<QCoro::Task<QString>(QString base)>;

QCoro::Task<QString> orderList(QString base) {
  OrderRemoteDSImpl remote(std::make_shared<backend::BackendApi>(std::make_shared<http::HttpClient>(), base));
  const auto result = co_await remote.getOrders(57);
  co_return result.isFailure() ? result.failure() : QStringLiteral("%1 orders").arg(result.value().size());
}

QCoro::Task<QString> versionFile(QString base) {
  VersionsRemoteDSImpl remote(std::make_shared<backend::BackendApi>(std::make_shared<http::HttpClient>(), base), base);
  const auto result = co_await remote.getActualWindowsVersion();
  co_return result.isFailure() ? result.failure() : result.value();
}

QCoro::Task<QString> cardPayment(QString base) {
  StripeService service(base, QStringLiteral("sk_test_boundsKey0000000000000000000001"));
  const CardDetails card{QStringLiteral("4242424242424242"), 12, 30, QStringLiteral("123")};
  const StripeCustomResponse outcome = co_await service.payit(QStringLiteral("150.0"), card);
  co_return outcome.message.value_or(QStringLiteral("paid"));
}

QCoro::Task<QString> mapsGeocode(QString base) {
  AppConfig::instance().setOverride(QStringLiteral("maps_url"), base);
  AppConfig::instance().setOverride(QStringLiteral("maps_key"), QStringLiteral("k"));
  const jsonread::Json answer = co_await GeolocationService::geocodeAddress(QStringLiteral("Av. Juárez 10"));
  co_return QString::fromStdString(answer.dump());
}

QCoro::Task<QString> plainPost(QString base) {
  auto client = std::make_shared<http::HttpClient>();
  const http::HttpReply reply = co_await client->post(base + QStringLiteral("/x"), {}, "{}");
  co_return QStringLiteral("%1 %2").arg(reply.status).arg(QString::fromUtf8(reply.body));
}

QString describe(const Call& call, const QString& base, int timeoutMs = 20000) {
  try {
    return await(call(base), timeoutMs);
  } catch (const http::TransportError&) {
    return QStringLiteral("no answer");
  } catch (const http::ReplyTooLargeError&) {
    return QStringLiteral("too large");
  } catch (const jsonread::ReplyFormatError&) {
    return QStringLiteral("unreadable");
  } catch (const MapsServiceError&) {
    return QStringLiteral("maps error");
  }
}

Call callNamed(const QString& name) {
  if (name == "order list") return orderList;
  if (name == "version file") return versionFile;
  if (name == "card service") return cardPayment;
  if (name == "maps") return mapsGeocode;
  return plainPost;
}

// The process's peak resident memory in KiB, after restarting the count when asked.
qint64 peakKiB(bool restart = false) {
  if (restart) {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return -1;
  }
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
  return -1;
}

}  // namespace

class HttpBoundsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    http::setTransferTimeoutMsForTesting(kWaitMs);
  }
  void cleanupTestCase() { http::setTransferTimeoutMsForTesting(0); }

  void everyRequestEnds_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("outcome");
    const QString cardText = QStringLiteral("No se pudo conectar con el servicio de pagos.");
    for (const auto& [mode, name] : {std::pair{Mode::silent, "silent"}, std::pair{Mode::headersThenStop, "headers, then nothing"}}) {
      QTest::addRow("order list, %s", name) << "order list" << int(mode) << "no answer";
      QTest::addRow("version file, %s", name) << "version file" << int(mode) << "no answer";
      QTest::addRow("card service, %s", name) << "card service" << int(mode) << cardText;
      QTest::addRow("maps, %s", name) << "maps" << int(mode) << "maps error";
    }
  }
  void everyRequestEnds() {
    QFETCH(QString, call);
    QFETCH(int, mode);
    QFETCH(QString, outcome);
    MisbehavingServer server(Mode(mode), {.body = "{\"data\":[{\"id\":1}]}"});
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(describe(callNamed(call), server.baseUrl()), outcome);
    // It waited for the time-out, and not for much longer.
    QVERIFY2(clock.elapsed() >= kWaitMs - 50, qPrintable(QString::number(clock.elapsed())));
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(server.requests() >= 1);
  }

  // The answer lost after the request arrived: Qt 6.4 would send it again by itself. A POST
  // that changes something (the default, the card service's among them) arrives once and is
  // no answer; one marked as a read may be sent again.
  void aLostAnswerIsNoAnswerAndAChangeArrivesOnce_data() {
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("read");
    QTest::newRow("a change") << "plain post" << false;
    QTest::newRow("the card service") << "card service" << false;
    QTest::newRow("a read") << "plain read" << true;
  }
  void aLostAnswerIsNoAnswerAndAChangeArrivesOnce() {
    QFETCH(QString, call);
    QFETCH(bool, read);
    MisbehavingServer server(Mode::closeAfterRequest);
    Call run = call == QLatin1String("plain read") ? Call([](QString base) -> QCoro::Task<QString> {
      auto client = std::make_shared<http::HttpClient>();
      const http::HttpReply reply = co_await client->post(base + QStringLiteral("/x"), {}, "{}", http::Resend::allowed);
      co_return QString::number(reply.status);
    })
                                                    : callNamed(call);
    const QString outcome = describe(run, server.baseUrl());
    QCOMPARE(outcome, call == QLatin1String("card service") ? QStringLiteral("No se pudo conectar con el servicio de pagos.")
                                                             : QStringLiteral("no answer"));
    if (read)
      QVERIFY2(server.requests() > 1, "Qt no longer sends a read again: the read's marking can go");
    else
      QCOMPARE(server.requests(), 1);
  }

  // A connection is kept for the next request only briefly, and then closed by us: never one
  // that the server may be closing as a change is written into it.
  void anIdleConnectionIsClosedByUs() {
    MisbehavingServer server(Mode::closeAfterRequest, {.answered = {"/x"}});
    auto client = std::make_shared<http::HttpClient>();
    auto post = [&] {
      return await([](std::shared_ptr<http::HttpClient> c, QString url) -> QCoro::Task<int> {
        http::Headers headers;
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        const QByteArray body = "{}";
        const http::HttpReply reply = co_await c->post(url, headers, body);
        co_return reply.status;
      }(client, server.baseUrl() + QStringLiteral("/x")));
    };
    QCOMPARE(post(), 200);
    QCOMPARE(post(), 200);
    QCOMPARE(server.connections(), 1);  // one after the other: the same connection
    QElapsedTimer idle;
    idle.start();
    QTRY_COMPARE_WITH_TIMEOUT(server.disconnects(), 1, 15000);
    QVERIFY2(idle.elapsed() >= http::HttpClient::kIdleConnectionSeconds * 1000 - 500, qPrintable(QString::number(idle.elapsed())));
    QCOMPARE(post(), 200);
    QCOMPARE(server.connections(), 2);
  }

  // The wait is for silence: a body that keeps coming, or an upload the server keeps taking,
  // goes on for as long as it moves.
  void aTransferThatKeepsMovingIsNotCut() {
    {
      // 51 bytes, 40 ms apart: 2 s
      MisbehavingServer server(Mode::drip, {.body = "{\"data\":\"" + QByteArray(40, 'a') + "\"}"});
      QElapsedTimer clock;
      clock.start();
      QCOMPARE(describe(plainPost, server.baseUrl()), QStringLiteral("200 ") + QString::fromUtf8(server.options().body));
      QVERIFY2(clock.elapsed() > 3 * kWaitMs, qPrintable(QString::number(clock.elapsed())));
    }
    {
      // The file waits in the sending side's buffers (megabytes on the loopback) until the
      // server takes it: the wait is longer than a buffer's worth of reading, and ten times the
      // server's pace, which a loaded machine may hold up for a second or more.
      constexpr int kSilenceMs = 3000;
      http::setTransferTimeoutMsForTesting(kSilenceMs);
      QTemporaryDir dir;
      const QString path = dir.filePath(QStringLiteral("foto.jpg"));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      const QByteArray megabyte(1024 * 1024, 'j');
      for (int i = 0; i < 96; ++i) file.write(megabyte);
      file.close();
      MisbehavingServer server(Mode::slowReader);  // 4 MB every 300 ms: seconds for the file
      auto client = std::make_shared<http::HttpClient>();
      QElapsedTimer clock;
      clock.start();
      const http::HttpReply reply = await(client->putMultipart(server.baseUrl() + QStringLiteral("/image/restaurantImage"),
                                                               {{QStringLiteral("id"), QStringLiteral("57")}},
                                                               http::FilePart::fromFile(QStringLiteral("image"), path)),
                                          60000);
      http::setTransferTimeoutMsForTesting(kWaitMs);
      QCOMPARE(reply.status, 200);
      QVERIFY(server.bytesRead() > 96LL * 1024 * 1024);
      QVERIFY2(clock.elapsed() > 2 * kSilenceMs, qPrintable(QString::number(clock.elapsed())));
    }
  }

  // A 400 MB reply is refused as it arrives: at its announced length, else once past 64 MiB.
  // From there on the client reads no more than its read-ahead window, however late its main
  // thread is (the server writes from a thread of its own): what the server gave away is that
  // and what the kernel's socket buffers hold. Nowhere near 400 MB is held in memory.
  void aLongReplyIsRefusedAsItArrives_data() {
    QTest::addColumn<bool>("announced");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("announced, the order list") << true << "order list" << "unreadable";
    QTest::newRow("unannounced, the order list") << false << "order list" << "unreadable";
    QTest::newRow("unannounced, the client itself") << false << "post" << "too large";
    QTest::newRow("announced, maps") << true << "maps" << "maps error";
  }
  void aLongReplyIsRefusedAsItArrives() {
    QFETCH(bool, announced);
    QFETCH(QString, call);
    QFETCH(QString, outcome);
    MisbehavingServer server(Mode::stream, {.announceLength = announced});
    // The body flows all along: the short silence bound of the other cases would end it on a
    // machine busy enough to hold the reading thread up for half a second.
    http::setTransferTimeoutMsForTesting(0);
    auto restore = qScopeGuard([] { http::setTransferTimeoutMsForTesting(kWaitMs); });
    const qint64 peakBefore = peakKiB(true);
    QCOMPARE(describe(callNamed(call), server.baseUrl(), 60000), outcome);
    QVERIFY(waitUntil([&] { return server.disconnects() >= 1; }));
    const qint64 taken = server.bytesWritten();
    const qint64 refusedAt = announced ? 0 : http::kMaxReplyBytes;
    const qint64 bound = refusedAt + 3 * http::kReadAheadBytes + server.kernelBufferBytes();
    qInfo("%lld bytes taken, %lld at most", taken, bound);
    QVERIFY2(taken <= bound, qPrintable(QStringLiteral("%1 taken, %2 at most").arg(taken).arg(bound)));
    if (!announced) QVERIFY(taken > http::kMaxReplyBytes);
    const qint64 peakAfter = peakKiB();
    if (peakBefore > 0 && peakAfter > 0)
      QVERIFY2(peakAfter - peakBefore < 256 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(peakAfter - peakBefore)));
  }

  // However far behind the main thread is, Qt's network thread reads no further ahead of it
  // than its window (the kernel's buffers aside): a main thread held from the turn after it
  // asked, before it took a byte, leaves the client reading no more than that from the
  // server, nowhere near the cap; let go, it refuses the reply.
  void aLateMainThreadStopsTheReading() {
    http::setTransferTimeoutMsForTesting(0);  // the hold is no silence of the server
    auto restore = qScopeGuard([] { http::setTransferTimeoutMsForTesting(kWaitMs); });
    MisbehavingServer server(Mode::stream, {.announceLength = false});
    auto client = std::make_shared<http::HttpClient>();
    QCoro::Task<http::HttpReply> call = client->get(server.baseUrl() + QStringLiteral("/x"), {});
    QCoreApplication::processEvents();  // the turn after the request: the bound is handed on again
    QVERIFY(server.holdUntilStill());
    const QString beyond = server.heldReadBeyondWindow(http::kReadAheadBytes);
    QVERIFY2(beyond.isEmpty(), qPrintable(beyond));
    QVERIFY_THROWS_EXCEPTION(http::ReplyTooLargeError, await(std::move(call), 60000));
  }

 private:
  TempPreferences store_;  // the card service reads the city from it
};

QTEST_GUILESS_MAIN(HttpBoundsTest)
#include "http_bounds_test.moc"
