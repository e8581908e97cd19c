// The real program (launcher, engine, logic, the real plugins) started on a stored session
// while the platform answers 500 to everything for its first 20 s (the stand-in's outage):
// without a touch it reaches the dashboard once the platform is back, and the next new order
// is heard on the null sink of a PulseAudio server of the test's own.
#include "../plugins/pulse_fixture.h"
#include "support/child_process.h"
#include "support/demo_backend.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;
using pulse_testing::kRate;
using pulse_testing::PulseServer;
using pulse_testing::Recorder;

namespace {

constexpr int kOutageSeconds = 20;

QByteArray sentence(const QByteArray& body) {
  char sum = 0;
  for (char c : body) sum ^= c;
  return '$' + body + '*' + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper() + "\r\n";
}

}  // namespace

class StartOutageTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  PulseServer pulse_;
  std::unique_ptr<Recorder> recorder_;
  DemoBackend standIn_;

  // A signed-in main account of restaurant 57 on the dashboard's tab, no start-up reminder due.
  QString storedSession() {
    const QString path = dir_.filePath(QStringLiteral("prefs.ini"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QSettings s(path, QSettings::IniFormat);
    const QList<std::pair<const char*, QVariant>> values{
        {"restaurantId", 57}, {"userId", 301}, {"ciudadId", 3}, {"estatusrestaurante", true}, {"menuActivo", 1},
        {"onborded", true}, {"lastShownMenuAndTiming", now}, {"lastShownHoliday", now}, {"lastCountHoliday", 2},
        {"installTime", now}, {"nextTipsReminder", now + 30LL * 86400000}, {"lastNotificationId", 9999},
        {"restaurantProfileImg", QStringLiteral("/images/restaurants/57/logo.png")},
    };
    for (const auto& [k, v] : values) s.setValue(QString::fromLatin1(k), v);
    s.sync();
    return path;
  }

  // Positions from a short NMEA log: the location service is on and the location step passes
  // by itself (there is no one to press "OMITIR" here).
  QString positions() {
    const QString path = dir_.filePath(QStringLiteral("position.nmea"));
    QFile nmea(path);
    if (!nmea.open(QIODevice::WriteOnly)) return {};
    for (int i = 0; i < 5; ++i) {
      const QByteArray time = "1200" + QByteArray::number(i).rightJustified(2, '0') + ".00";
      nmea.write(sentence("GPRMC," + time + ",A,1902.4840,N,09812.3780,W,0.0,0.0,010124,,,A"));
      nmea.write(sentence("GPGGA," + time + ",1902.4840,N,09812.3780,W,1,08,0.9,2160.0,M,0.0,M,,"));
    }
    return path;
  }

  // The channel's clients, asked with the event of an order nobody has (it changes nothing).
  int channelClients() {
    const QJsonObject probe{{"event", "closeOrder"}, {"order_id", 999999}};
    return standIn_.call(QStringLiteral("/demo/emit"), probe).value(QStringLiteral("clients")).toInt();
  }

  // The requests of a path, refused by the outage or answered.
  std::pair<int, int> refusedAndAnswered(const QString& path) {
    int refused = 0, answered = 0;
    for (const auto& r : standIn_.requests(path)) ++(r.toObject().value(QStringLiteral("outage")).toBool() ? refused : answered);
    return {refused, answered};
  }

 private slots:
  void initTestCase() {
    if (const QString missing = DemoBackend::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(dir_.isValid());
    QString why;
    QVERIFY2(pulse_.start(&why), qPrintable(why));
    recorder_ = std::make_unique<Recorder>();
    QVERIFY2(recorder_->start(pulse_), "parec records nothing from the null sink");
    QVERIFY2(standIn_.start(), qPrintable(standIn_.skipReason()));
  }

  void cleanupTestCase() {
    recorder_.reset();
    standIn_.stop();
  }

  void aStartDuringAnOutageReachesTheDashboardByItselfAndTheNextOrderIsHeard() {
    QVERIFY(standIn_.reset());
    QElapsedTimer clock;
    QVERIFY(standIn_.post(QStringLiteral("/demo/outage"), QJsonObject{{"seconds", kOutageSeconds}}));
    clock.start();

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString base = standIn_.base();
    const QList<std::pair<QString, QString>> vars{
        {"QT_QPA_PLATFORM", "offscreen"},
        {"RESTAURANT_PREFS_FILE", storedSession()},
        {"XDG_RUNTIME_DIR", dir_.path()},
        {"RESTAURANT_CACHE_DIR", dir_.filePath(QStringLiteral("cache"))},
        {"RESTAURANT_NMEA_FILE", positions()},
        {"RESTAURANT_BACKEND_URL", base},
        {"RESTAURANT_IMAGE_URL", base},
        {"RESTAURANT_MAKER_URL", base},
        {"RESTAURANT_REACHABILITY_HOST", "localhost"},
    };
    for (const auto& [k, v] : vars) env.insert(k, v);
    app.setProcessEnvironment(env);  // PULSE_SERVER: the test's own server
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.setStandardOutputFile(dir_.filePath(QStringLiteral("app.log")));
    endWithThisProcess(app);
    app.start(QStringLiteral(BUNDLE_DIR "/restaurant"));
    QVERIFY(app.waitForStarted(kHelperStartGuardMs));
    auto log = [&] {
      QFile f(dir_.filePath(QStringLiteral("app.log")));
      f.open(QIODevice::ReadOnly);
      return QString::fromUtf8(f.readAll().right(4000));
    };

    // The start meets the outage: its check of the restaurant is refused.
    QVERIFY2(waitUntil([&] { return refusedAndAnswered(QStringLiteral("/restaurant/getRestaurantInfo")).first >= 1; }, 15000),
             qPrintable(log()));
    // Nothing is done to it: once the platform answers, the dashboard reads its orders and the
    // channel listens.
    QVERIFY2(waitUntil([&] { return refusedAndAnswered(QStringLiteral("/order/getRestaurantOrders")).second >= 1 && channelClients() >= 1; },
                       90000),
             qPrintable(log()));
    QVERIFY2(clock.elapsed() >= kOutageSeconds * 1000, "the dashboard was reached during the outage");
    const auto [refused, answered] = refusedAndAnswered(QStringLiteral("/restaurant/getRestaurantInfo"));
    QVERIFY(refused >= 2);  // read again by itself
    QCOMPARE(answered, 1);
    qInfo("dashboard %.1f s after the start, outage %d s", clock.elapsed() / 1000.0, kOutageSeconds);

    // Nothing sounds until an order comes; then the alert is heard.
    QTest::qWait(1500);
    const qsizetype before = recorder_->mark();
    QVERIFY(recorder_->peak(kRate / 5, before) < Recorder::kSilent * 4);
    QVERIFY(standIn_.post(QStringLiteral("/demo/emit"), QJsonObject{{"event", "newOrder"}}));
    QVERIFY2(waitUntil([&] { return recorder_->peak(before, recorder_->mark()) > 0.05f; }, 20000), qPrintable(log()));

    app.terminate();
    if (!app.waitForFinished(10000)) app.kill();
    app.waitForFinished(3000);
  }
};

QTEST_GUILESS_MAIN(StartOutageTest)
#include "start_outage_test.moc"
