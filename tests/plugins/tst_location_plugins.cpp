// Geolocation and permissions over NMEA logs that Qt's NMEA reader replays
// (RESTAURANT_NMEA_FILE): a log with fixes, a log without any, and no log at all.
#include "plugin_harness.h"

#include "core/async/platform_channel.h"
#include "plugins/native_plugins.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Replays NMEA logs from a temporary folder and checks what the geolocation and permissions
// plugins answer over their channels. A test picks its source by pointing an environment variable
// at a log with fixes, a log without any or a path where no file exists, and cleanup unsets it
// afterwards. Some state outlasts a test, namely the last position read and a recorded refusal of
// access. The order therefore matters: the check that no position is known yet has to come before
// the tests that read one.
const QString kGeo = QString::fromLatin1(channels::kGeolocation);
const QString kPermissions = QString::fromLatin1(channels::kPermissions);

// Frames a body as an NMEA sentence. The checksum is the XOR of the bytes between '$' and '*', as
// two uppercase hex digits: for the body "AB", 0x41 ^ 0x42 = 3, which gives "$AB*03" and the line
// end. Without the padding it would be a single digit, and Qt's reader drops sentences whose
// checksum does not match.
QByteArray sentence(const QByteArray& body) {
  quint8 sum = 0;
  for (char c : body) sum ^= static_cast<quint8>(c);
  return '$' + body + '*' + QByteArray::number(sum, 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// Fixes in Mexico City (19.4326 N, 99.1332 W) on 2024-01-01 from 12:00:00 UTC, one a second.
QByteArray fixes(int count) {
  QByteArray log;
  for (int i = 0; i < count; ++i) {
    // The index fills the last digit of hhmmss, so i = 2 gives 120002.00. This holds for counts up
    // to 10; an index of 10 would make the time seven digits long.
    const QByteArray time = "12000" + QByteArray::number(i) + ".00";
    // Coordinates are degrees followed by minutes: 1925.9560 is 19 + 25.9560 / 60 = 19.4326, and
    // 09907.9920 is 99 + 7.9920 / 60 = 99.1332, negative for W. The date 010124 is day, month,
    // year.
    log += sentence("GPRMC," + time + ",A,1925.9560,N,09907.9920,W,0.0,0.0,010124,,,A");
    // The same second and place again; this sentence type carries altitude and fix quality but no
    // date, which comes from the RMC sentence before it.
    log += sentence("GPGGA," + time + ",1925.9560,N,09907.9920,W,1,08,0.9,2240.0,M,0.0,M,,");
  }
  return log;
}

// Sentences without a fix: the receiver is searching.
QByteArray noFix() {
  QByteArray log;
  // Status V marks the data as not valid, and the coordinate fields are empty; time and date are
  // still there.
  for (int i = 0; i < 3; ++i)
    log += sentence("GPRMC,12000" + QByteArray::number(i) + ".00,V,,,,,,,010124,,,N");
  return log;
}

// The variable belongs to the whole process. Tests switch logs between two calls, so this must run
// before the call it is meant for.
void useLog(const QString& path) { qputenv("RESTAURANT_NMEA_FILE", path.toLocal8Bit()); }

QVariantMap permission(const char* name) { return {{QStringLiteral("permission"), QString::fromLatin1(name)}}; }

}  // namespace

class LocationPluginsTest : public QObject {
  Q_OBJECT
  plugin_tests::EngineHarness engine_;
  QTemporaryDir dir_;
  // missingLog_ is only a path: its file is never written, and that is how a test gets no source
  // at all.
  QString fixLog_, noFixLog_, missingLog_;

  // A failed QVERIFY returns from this helper only; the caller goes on, though the test is already
  // marked as failed.
  static void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
  }

 private slots:
  void initTestCase() {
    engine_.registerPlugin(&GeolocationPluginRegister, GEOLOCATION_PLUGIN_NAME);
    engine_.registerPlugin(&PermissionsPluginRegister, PERMISSIONS_PLUGIN_NAME);
    fixLog_ = dir_.filePath(QStringLiteral("cdmx.nmea"));
    noFixLog_ = dir_.filePath(QStringLiteral("searching.nmea"));
    missingLog_ = dir_.filePath(QStringLiteral("missing.nmea"));
    write(fixLog_, fixes(3));
    write(noFixLog_, noFix());
  }
  // Runs after each test and each data row, so no log carries over to the next one.
  void cleanup() { qunsetenv("RESTAURANT_NMEA_FILE"); }

  // Runs first: nothing has been read yet in this process.
  void noLastKnownPositionBeforeAnyRead() {
    // A log with fixes is in place, so the null below shows that asking for the last position does
    // not itself read the source.
    useLog(fixLog_);
    const auto r = plugin_tests::call(kGeo, QStringLiteral("getLastKnownPosition"));
    QVERIFY(r.ok());
    QVERIFY(r.value().isNull());
  }

  void serviceIsEnabledOnlyWithASource_data() {
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("log with fixes") << "fix" << true;
    QTest::newRow("no log") << "missing" << false;
  }
  void serviceIsEnabledOnlyWithASource() {
    QFETCH(QString, log);
    QFETCH(bool, enabled);
    useLog(log == QLatin1String("fix") ? fixLog_ : missingLog_);
    const auto r = plugin_tests::call(kGeo, QStringLiteral("isLocationServiceEnabled"));
    QVERIFY(r.ok());
    QCOMPARE(r.value(), QVariant(enabled));
  }

  void currentPositionThenLastKnown() {
    useLog(fixLog_);
    QVariantMap args{{QStringLiteral("timeLimitMs"), 3000}, {QStringLiteral("accuracy"), QStringLiteral("medium")}};
    const auto r = plugin_tests::call(kGeo, QStringLiteral("getCurrentPosition"), args);
    QVERIFY2(r.ok(), qPrintable(r.reply.errorCode + QLatin1Char(' ') + r.reply.errorMessage));
    const QVariantMap pos = r.value().toMap();
    // 1e-4 degrees of latitude is about 11 m, enough to absorb the rounding of the minutes.
    QVERIFY(qAbs(pos.value(QStringLiteral("latitude")).toDouble() - 19.4326) < 1e-4);
    // West is negative: -99.1332 + 99.1332 is near zero.
    QVERIFY(qAbs(pos.value(QStringLiteral("longitude")).toDouble() + 99.1332) < 1e-4);
    // The first of the three fixes is the one answered: 12:00:00, not 12:00:01 or 12:00:02.
    QCOMPARE(pos.value(QStringLiteral("timestamp")).toLongLong(),
             QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
    QVERIFY(pos.contains(QStringLiteral("accuracy")));
    QVERIFY(qIsFinite(pos.value(QStringLiteral("accuracy")).toDouble()));

    // Remembered even when the source is gone.
    useLog(missingLog_);
    const auto last = plugin_tests::call(kGeo, QStringLiteral("getLastKnownPosition"));
    QVERIFY(last.ok());
    // The whole map must match, timestamp and accuracy included, not just the coordinates.
    QCOMPARE(last.value().toMap(), pos);
  }

  void defaultArgumentsReadAPosition() {
    useLog(fixLog_);
    const auto r = plugin_tests::call(kGeo, QStringLiteral("getCurrentPosition"));
    QVERIFY(r.ok());
    QVERIFY(r.value().toMap().contains(QStringLiteral("latitude")));
  }

  // No fix within the limit answers "timeout" soon after the limit, never hangs: before a
  // 2.5 s timer of the test started with the call, which a loaded machine delays as much.
  void noFixTimesOut() {
    useLog(noFixLog_);
    QElapsedTimer t;
    QTimer soon;
    soon.setSingleShot(true);
    // Stays -1 if the answer comes before the timer fires, which is the normal case with a 400 ms
    // limit.
    qint64 soonFired = -1;
    connect(&soon, &QTimer::timeout, this, [&] { soonFired = t.elapsed(); });
    t.start();
    soon.start(2500);
    const auto r = plugin_tests::call(kGeo, QStringLiteral("getCurrentPosition"),
                                      QVariantMap{{QStringLiteral("timeLimitMs"), 400}});
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), QStringLiteral("timeout"));
    // Compares the two delays instead of using a fixed bound. If the timer fired late at 2700 ms,
    // an answer after 2600 ms still passes and one after 2900 ms fails.
    QVERIFY2(soonFired < 0 || r.answeredAfterMs <= soonFired,
             qPrintable(QStringLiteral("answered after %1 ms, the 2.5 s timer fired at %2 ms")
                            .arg(r.answeredAfterMs)
                            .arg(soonFired)));
  }

  void noSourceIsUnavailable() {
    useLog(missingLog_);
    const auto r = plugin_tests::call(kGeo, QStringLiteral("getCurrentPosition"));
    // A missing source has its own code, distinct from the timeout of a source that is there but
    // finds no fix.
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), QStringLiteral("unavailable"));
  }

  // Several reads at once each get their own answer.
  void concurrentReadsAllAnswer() {
    useLog(fixLog_);
    // Shared with the callbacks, so an answer that arrives after a failed wait does not write to a
    // dead local.
    auto answers = std::make_shared<int>(0);
    // All three calls are sent before the test waits, so none is held back until an earlier one
    // has answered.
    for (int i = 0; i < 3; ++i)
      engine::MethodChannel(kGeo).invokeMethod(QStringLiteral("getCurrentPosition"), {},
                                               [answers](const engine::MethodReply& r) {
                                                 // Errors are not counted: a single failed read keeps
                                                 // the count below 3 and the wait runs out.
                                                 if (r.isSuccess()) ++*answers;
                                               });
    QVERIFY(testing_support::waitUntil([&] { return *answers == 3; }, 20000));
    // Time for a surplus answer, which would raise the count to 4.
    QTest::qWait(50);
    QCOMPARE(*answers, 3);
  }

  void badTimeLimitIsRefused_data() {
    QTest::addColumn<QVariant>("limit");
    // Text is refused even when it spells a valid number.
    QTest::newRow("text") << QVariant(QStringLiteral("3000"));
    QTest::newRow("zero") << QVariant(0);
    QTest::newRow("negative") << QVariant(-5);
    // Not rounded to 1 or 2: the limit must be a whole number above zero.
    QTest::newRow("decimal") << QVariant(1.5);
  }
  void badTimeLimitIsRefused() {
    QFETCH(QVariant, limit);
    // With a working source in place, the error can only be about the argument.
    useLog(fixLog_);
    const auto r = plugin_tests::call(kGeo, QStringLiteral("getCurrentPosition"),
                                      QVariantMap{{QStringLiteral("timeLimitMs"), limit}});
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), QStringLiteral("invalid_args"));
  }

  void permissionFollowsTheSource_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<QString>("status");
    QTest::newRow("check with source") << "checkPermission" << true << "granted";
    QTest::newRow("check without source") << "checkPermission" << false << "denied";
    QTest::newRow("request with source") << "requestPermission" << true << "granted";
    QTest::newRow("request without source") << "requestPermission" << false << "denied";
  }
  void permissionFollowsTheSource() {
    QFETCH(QString, method);
    QFETCH(bool, withSource);
    QFETCH(QString, status);
    // Check and request follow the same rule: granted with a source, denied without one.
    useLog(withSource ? fixLog_ : missingLog_);
    const auto r = plugin_tests::call(kPermissions, method, permission("location"));
    QVERIFY(r.ok());
    QCOMPARE(r.value().toString(), status);
  }

  // A request whose source gives no position within its limit still answers, by the rule.
  void requestWithoutFixAnswersGranted() {
    // The source exists though it never gives a fix, and its existence is enough for the status.
    useLog(noFixLog_);
    const auto r = plugin_tests::call(kPermissions, QStringLiteral("requestPermission"), permission("location"));
    QVERIFY(r.ok());
    QCOMPARE(r.value().toString(), QStringLiteral("granted"));
  }

  // The system's refusal (recorded process-wide by either plugin) stays until a position
  // arrives through a new request.
  void refusalIsPermanentUntilAPositionArrives() {
    // Sets the recorded refusal by hand, as no real system refuses anything here.
    QCoreApplication::instance()->setProperty("restaurant.location.accessDenied", true);
    useLog(fixLog_);
    // The refusal outweighs a source that works, and a check does not lift it.
    QCOMPARE(plugin_tests::call(kPermissions, QStringLiteral("checkPermission"), permission("location")).value(),
             QVariant(QStringLiteral("permanentlyDenied")));
    QCOMPARE(plugin_tests::call(kPermissions, QStringLiteral("requestPermission"), permission("location")).value(),
             QVariant(QStringLiteral("granted")));
    // Checked once more because the request could have answered granted and left the refusal
    // recorded. This also leaves no refusal behind for later tests.
    QCOMPARE(plugin_tests::call(kPermissions, QStringLiteral("checkPermission"), permission("location")).value(),
             QVariant(QStringLiteral("granted")));
  }

  void badPermissionCalls_data() {
    QTest::addColumn<QVariant>("args");
    QTest::addColumn<QString>("code");
    QTest::newRow("no arguments") << QVariant() << "invalid_args";
    // Well-formed arguments with a permission the plugin does not handle get their own code, not
    // invalid_args.
    QTest::newRow("camera") << QVariant(permission("camera")) << "unknown_permission";
  }
  void badPermissionCalls() {
    QFETCH(QVariant, args);
    QFETCH(QString, code);
    const auto r = plugin_tests::call(kPermissions, QStringLiteral("checkPermission"), args);
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), code);
  }
};

QTEST_MAIN(LocationPluginsTest)
#include "tst_location_plugins.moc"
