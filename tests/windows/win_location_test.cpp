// The geolocation and permissions plugins on the Windows Location API, under wine, against our
// test location service (location_server.dll beside this test, registered here for the current
// user and told what to say through RESTAURANT_TEST_LOCATION): the service on, off, silent,
// refusing and asking, and no service at all.
#include "engine/channel.h"
#include "engine/engine_api.h"
#include "plugins/native_plugins.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <windows.h>

#include <memory>

namespace {

const QString kGeo = QStringLiteral("restaurant/geolocation");
const QString kPermissions = QStringLiteral("restaurant/permissions");

// The test service's fixed position and report.
constexpr double kLatitude = 19.0504;
constexpr double kLongitude = -98.2163;

struct Reply {
  int answers = 0;
  engine::MethodReply reply;
  qint64 afterMs = -1;
  bool ok() const { return answers == 1 && reply.isSuccess(); }
};

// Sends the call and waits for its answer, then a little longer so that a second one counts.
Reply call(const QString& channel, const QString& method, const QVariant& args = {}) {
  auto state = std::make_shared<Reply>();
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  engine::MethodChannel(channel).invokeMethod(method, args, [state, since](const engine::MethodReply& r) {
    if (++state->answers > 1) return;
    state->reply = r;
    state->afterMs = since->elapsed();
  });
  (void)QTest::qWaitFor([&] { return state->answers > 0; }, 30000);
  QTest::qWait(30);
  return *state;
}

QVariantMap location() { return {{QStringLiteral("permission"), QStringLiteral("location")}}; }

void say(const char* mode) { qputenv("RESTAURANT_TEST_LOCATION", mode); }

using ServerFunction = HRESULT(STDAPICALLTYPE*)();

HRESULT callServer(const char* name) {
  const QString path = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + "/location_server.dll");
  HMODULE server = LoadLibraryW(reinterpret_cast<const wchar_t*>(path.utf16()));
  if (!server) return E_FAIL;
  auto function = reinterpret_cast<ServerFunction>(reinterpret_cast<void*>(GetProcAddress(server, name)));
  const HRESULT hr = function ? function() : E_FAIL;
  FreeLibrary(server);
  return hr;
}

}  // namespace

class WinLocationTest : public QObject {
  Q_OBJECT
  EngineViewControllerRef controller_ = nullptr;

 private slots:
  void initTestCase() {
    EngineProject project{};
    project.assets_path = L"no-assets";
    project.icu_data_path = L"no-icudtl.dat";
    project.logic_library_path = L"no-such-logic-library.so";
    controller_ = EngineViewControllerCreate(200, 100, &project);
    QVERIFY(controller_);
    EngineRef engine = EngineViewControllerGetEngine(controller_);
    GeolocationPluginRegister(EngineGetPluginRegistrar(engine, GEOLOCATION_PLUGIN_NAME));
    PermissionsPluginRegister(EngineGetPluginRegistrar(engine, PERMISSIONS_PLUGIN_NAME));
  }
  void cleanupTestCase() {
    callServer("DllUnregisterServer");
    qunsetenv("RESTAURANT_TEST_LOCATION");
    EngineViewControllerDestroy(controller_);
  }
  void cleanup() { qunsetenv("RESTAURANT_TEST_LOCATION"); }

  // Runs first, before the service is registered: wine has none of its own.
  void withoutAServiceTheServiceIsOff() {
    QCOMPARE(call(kGeo, "isLocationServiceEnabled").reply.value, QVariant(false));
    QCOMPARE(call(kPermissions, "checkPermission", location()).reply.value, QVariant("denied"));
    QCOMPARE(call(kPermissions, "requestPermission", location()).reply.value, QVariant("denied"));
    const Reply position = call(kGeo, "getCurrentPosition");
    QCOMPARE(position.answers, 1);
    QCOMPARE(position.reply.errorCode, QStringLiteral("unavailable"));
    QVERIFY(call(kGeo, "getLastKnownPosition").reply.value.isNull());
    QCOMPARE(callServer("DllRegisterServer"), S_OK);
  }

  void aRunningServiceGivesItsPosition() {
    QCOMPARE(call(kGeo, "isLocationServiceEnabled").reply.value, QVariant(true));
    QCOMPARE(call(kPermissions, "checkPermission", location()).reply.value, QVariant("granted"));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const Reply r = call(kGeo, "getCurrentPosition",
                         QVariantMap{{"timeLimitMs", 3000}, {"accuracy", "medium"}});
    QVERIFY2(r.ok(), qPrintable(r.reply.errorCode + ' ' + r.reply.errorMessage));
    QVERIFY2(r.afterMs < 3000, qPrintable(QString::number(r.afterMs)));
    const QVariantMap p = r.reply.value.toMap();
    QCOMPARE(p.value("latitude").toDouble(), kLatitude);
    QCOMPARE(p.value("longitude").toDouble(), kLongitude);
    QCOMPARE(p.value("accuracy").toDouble(), 25.0);
    QCOMPARE(p.value("altitude").toDouble(), 2135.0);
    // The report's own time, in UTC, to the millisecond the service keeps.
    const qint64 stamp = p.value("timestamp").toLongLong();
    QVERIFY2(stamp >= before - 1000 && stamp <= QDateTime::currentMSecsSinceEpoch() + 1000, qPrintable(QString::number(stamp - before)));

    QCOMPARE(call(kGeo, "getLastKnownPosition").reply.value.toMap().value("latitude").toDouble(), kLatitude);
    QCOMPARE(call(kPermissions, "requestPermission", location()).reply.value, QVariant("granted"));
  }

  void theServiceMovesThePosition() {
    qputenv("RESTAURANT_TEST_LOCATION_AT", "-34.6037,-58.3816");
    const Reply r = call(kGeo, "getCurrentPosition");
    qunsetenv("RESTAURANT_TEST_LOCATION_AT");
    QVERIFY(r.ok());
    QCOMPARE(r.reply.value.toMap().value("latitude").toDouble(), -34.6037);
    QCOMPARE(r.reply.value.toMap().value("longitude").toDouble(), -58.3816);
  }

  // Starting or silent: a timeout soon after the limit, never a hang.
  void noReportTimesOut() {
    say("silent");
    QCOMPARE(call(kGeo, "isLocationServiceEnabled").reply.value, QVariant(true));
    const Reply r = call(kGeo, "getCurrentPosition", QVariantMap{{"timeLimitMs", 400}});
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.reply.errorCode, QStringLiteral("timeout"));
    QVERIFY2(r.afterMs >= 350, qPrintable(QString::number(r.afterMs)));
  }

  void serviceOff() {
    QVERIFY(call(kGeo, "getCurrentPosition").ok());
    say("off");
    QCOMPARE(call(kGeo, "isLocationServiceEnabled").reply.value, QVariant(false));
    const Reply r = call(kGeo, "getCurrentPosition");
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.reply.errorCode, QStringLiteral("unavailable"));
    // The last position read stays known.
    QCOMPARE(call(kGeo, "getLastKnownPosition").reply.value.toMap().value("latitude").toDouble(), kLatitude);
  }

  // Refused in the system's settings: the service is on, the permission permanently denied,
  // asking changes nothing, and a read is unavailable.
  void accessRefused() {
    say("denied");
    QCOMPARE(call(kGeo, "isLocationServiceEnabled").reply.value, QVariant(true));
    QCOMPARE(call(kPermissions, "checkPermission", location()).reply.value, QVariant("permanentlyDenied"));
    QCOMPARE(call(kPermissions, "requestPermission", location()).reply.value, QVariant("permanentlyDenied"));
    const Reply r = call(kGeo, "getCurrentPosition");
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.reply.errorCode, QStringLiteral("unavailable"));
    // Allowed again in the settings: the next check says so.
    say("running");
    QCOMPARE(call(kPermissions, "checkPermission", location()).reply.value, QVariant("granted"));
  }

  // The system asks the user when the program requests access; allowed, the position comes.
  void requestAsksTheSystem() {
    say("ask");
    QCOMPARE(call(kPermissions, "checkPermission", location()).reply.value, QVariant("permanentlyDenied"));
    QCOMPARE(call(kPermissions, "requestPermission", location()).reply.value, QVariant("granted"));
    QCOMPARE(call(kPermissions, "checkPermission", location()).reply.value, QVariant("granted"));
    QVERIFY(call(kGeo, "getCurrentPosition").ok());
  }
};

QTEST_MAIN(WinLocationTest)
#include "win_location_test.moc"
