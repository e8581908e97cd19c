// The preferences store: every key's type and default, the session's end, the ready flags,
// the change signals, and persistence across a restart (a second process reads what the
// first wrote).
#include "core/preferences/user_preferences_repository_impl.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using testing_support::TempPreferences;

namespace {

int modeOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return int(st.st_mode & 07777);
}

UserPreferencesRepositoryImpl& p() { return UserPreferencesRepositoryImpl::instance(); }

class PreferencesTest : public QObject {
  Q_OBJECT

 private slots:
  void aFreshStoreAnswersEveryDefault() {
    TempPreferences store;
    QCOMPARE(p().getRestaurantId(), 0);
    QCOMPARE(p().getUserId(), 0);
    QCOMPARE(p().getCiudadId(), 0);
    QCOMPARE(p().getSubrole(), QString());
    QCOMPARE(p().getRestaurantName(), QString());
    QCOMPARE(p().getLatitud(), QStringLiteral("0"));
    QCOMPARE(p().getLongitud(), QStringLiteral("0"));
    QCOMPARE(p().getEstatusRestaurante(), false);
    QCOMPARE(p().getCapturaEmpaque(), false);
    QCOMPARE(p().getGPSAllowed(), false);
    QCOMPARE(p().getOnborded(), false);
    QCOMPARE(p().getMenuActivo(), 1);
    QCOMPARE(p().getTokenFB(), QString());
    QCOMPARE(p().getLastNotificationId(), 0);
    QCOMPARE(p().getLastCountHoliday(), 0);
    QVERIFY(!p().getLastTimingDisabled().has_value());
    QVERIFY(!p().getRawInt("saveClosingTime").has_value());
  }

  void aSetterIsVisibleAtOnce() {
    TempPreferences store;
    auto pending = p().setMenuActivo(0);  // not awaited
    QCOMPARE(p().getMenuActivo(), 0);
    QCoro::waitFor(p().setLastTimingDisabled(1234));
    QCOMPARE(p().getLastTimingDisabled().value(), 1234);
    QCoro::waitFor(p().resetLastTimingDisabled());
    QVERIFY(!p().getLastTimingDisabled().has_value());
    QCoro::waitFor(p().setLastCountHoliday(3));
    QCoro::waitFor(p().resetLastCountHoliday());
    QCOMPARE(p().getLastCountHoliday(), 0);
    // An empty text is a value, not an absent key.
    QCoro::waitFor(p().setLatitud(QString()));
    QCOMPARE(p().getLatitud(), QString());
  }

  void clearingTheSessionKeepsTheOtherKeys() {
    TempPreferences store;
    QCoro::waitFor(p().setRestaurantId(57));
    QCoro::waitFor(p().setUserId(301));
    QCoro::waitFor(p().setCiudadId(3));
    QCoro::waitFor(p().setCapturaEmpaque(true));
    QCoro::waitFor(p().setRestaurantName(QStringLiteral("Taquería El Fogón")));
    QCoro::waitFor(p().setEstatusRestaurante(true));
    QCoro::waitFor(p().setSubrole(QStringLiteral("cajero")));
    QCoro::waitFor(p().setMenuActivo(2));
    p().clearPreferences();
    QCOMPARE(p().getRestaurantId(), 0);
    QCOMPARE(p().getRestaurantName(), QString());
    QCOMPARE(p().getEstatusRestaurante(), false);
    QCOMPARE(p().getSubrole(), QString());
    QCOMPARE(p().getUserId(), 301);
    QCOMPARE(p().getCiudadId(), 3);
    QCOMPARE(p().getCapturaEmpaque(), true);
    QCOMPARE(p().getMenuActivo(), 2);
  }

  void readyFlagsAreOnePerOrderId() {
    TempPreferences store;
    QCoro::waitFor(p().setIsOrderReady(QStringLiteral("125")));
    QVERIFY(p().getIsOrderReady(QStringLiteral("125")));
    QVERIFY(!p().getIsOrderReady(QStringLiteral("12")));
    QVERIFY(!p().getIsOrderReady(QStringLiteral("1250")));

    // Only the flags of the orders still active stay, on disk too; the other keys stay.
    QCoro::waitFor(p().setIsOrderReady(QStringLiteral("12")));
    QCoro::waitFor(p().setLastNotificationId(9));
    QSignalSpy gone(&p(), &UserPreferencesRepositoryImpl::orderReadyChanged);
    p().keepOrderReadyFlagsOf({QStringLiteral("12"), QStringLiteral("99")});
    QVERIFY(!p().getIsOrderReady(QStringLiteral("125")));
    QVERIFY(p().getIsOrderReady(QStringLiteral("12")));
    QCOMPARE(p().ordersWithReadyFlag(), QStringList{QStringLiteral("12")});
    QCOMPARE(gone.size(), 1);
    QCOMPARE(gone.at(0).at(0).toString(), QStringLiteral("125"));
    p().keepOrderReadyFlagsOf({QStringLiteral("12")});
    QCOMPARE(gone.size(), 1);
    QCoreApplication::processEvents();  // the write to disk happens on the loop
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copia.ini"));
    QVERIFY(QFile::copy(store.path(), copy));
    QSettings back(copy, QSettings::IniFormat);
    QVERIFY(back.contains(QStringLiteral("order_ready_12")));
    QVERIFY(!back.contains(QStringLiteral("order_ready_125")));
    QCOMPARE(back.value(QStringLiteral("lastNotificationId")).toLongLong(), 9);
  }

  // A setting's signal carries its new value once the getter answers it, and only when the
  // answer changed.
  void aChangedSettingIsSignalledOnce() {
    TempPreferences store;
    QSignalSpy id(&p(), &UserPreferencesRepositoryImpl::restaurantIdChanged);
    QSignalSpy logo(&p(), &UserPreferencesRepositoryImpl::restaurantProfileImgChanged);
    QSignalSpy open(&p(), &UserPreferencesRepositoryImpl::estatusRestauranteChanged);
    QSignalSpy tab(&p(), &UserPreferencesRepositoryImpl::menuActivoChanged);
    QSignalSpy ready(&p(), &UserPreferencesRepositoryImpl::orderReadyChanged);
    qint64 seenId = -1;
    QObject listener;  // the connection goes with the test's locals
    connect(&p(), &UserPreferencesRepositoryImpl::restaurantIdChanged, &listener, [&] { seenId = p().getRestaurantId(); });

    QCoro::waitFor(p().setRestaurantId(57));
    QCoro::waitFor(p().setRestaurantId(57));
    QCoro::waitFor(p().setRestaurantProfileImg(QStringLiteral("/images/logo.png")));
    QCoro::waitFor(p().setRestaurantProfileImg(QStringLiteral("/images/logo.png")));
    QCoro::waitFor(p().setEstatusRestaurante(false));  // false already: its default
    QCoro::waitFor(p().setEstatusRestaurante(true));
    QCoro::waitFor(p().setMenuActivo(1));  // 1 already: its default
    QCoro::waitFor(p().setMenuActivo(2));
    QCoro::waitFor(p().setIsOrderReady(QStringLiteral("125")));
    QCoro::waitFor(p().setIsOrderReady(QStringLiteral("125")));

    QCOMPARE(id.count(), 1);
    QCOMPARE(id.first().first().toLongLong(), 57);
    QCOMPARE(seenId, 57);  // the getter already answers it
    QCOMPARE(logo.count(), 1);
    QCOMPARE(logo.first().first().toString(), QStringLiteral("/images/logo.png"));
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.first().first().toBool(), true);
    QCOMPARE(tab.count(), 1);
    QCOMPARE(tab.first().first().toLongLong(), 2);
    QCOMPARE(ready.count(), 1);
    QCOMPARE(ready.first().first().toString(), QStringLiteral("125"));
  }

  // The session's end tells every listener of a setting it changed, once the whole session
  // is gone; the keys it keeps and the settings already empty say nothing. Opening the store
  // again is no change either.
  void theSessionsEndIsSignalledWhole() {
    TempPreferences store;
    QCoro::waitFor(p().setRestaurantId(57));
    QCoro::waitFor(p().setRestaurantName(QStringLiteral("Taquería El Fogón")));
    QCoro::waitFor(p().setEstatusRestaurante(true));
    QCoro::waitFor(p().setUserId(301));
    QSignalSpy id(&p(), &UserPreferencesRepositoryImpl::restaurantIdChanged);
    QSignalSpy name(&p(), &UserPreferencesRepositoryImpl::restaurantNameChanged);
    QSignalSpy open(&p(), &UserPreferencesRepositoryImpl::estatusRestauranteChanged);
    QSignalSpy logo(&p(), &UserPreferencesRepositoryImpl::restaurantProfileImgChanged);
    QSignalSpy user(&p(), &UserPreferencesRepositoryImpl::userIdChanged);
    QStringList seen;
    QObject listener;  // the connection goes with the test's locals
    connect(&p(), &UserPreferencesRepositoryImpl::restaurantIdChanged, &listener, [&] {
      seen << p().getRestaurantName() << QString::number(p().getEstatusRestaurante()) << p().getSubrole();
    });
    p().clearPreferences();
    QCOMPARE(id.count(), 1);
    QCOMPARE(id.first().first().toLongLong(), 0);
    QCOMPARE(name.count(), 1);
    QCOMPARE(name.first().first().toString(), QString());
    QCOMPARE(open.count(), 1);
    QCOMPARE(logo.count(), 0);
    QCOMPARE(user.count(), 0);
    QCOMPARE(seen, (QStringList{QString(), QStringLiteral("0"), QString()}));

    QSignalSpy anyId(&p(), &UserPreferencesRepositoryImpl::restaurantIdChanged);
    QCoro::waitFor(p().setRestaurantId(9));
    TempPreferences another;  // a fresh file: the id reads 0 again, silently
    QCOMPARE(p().getRestaurantId(), 0);
    QCOMPARE(anyId.count(), 1);
  }

  void usingTheStoreBeforeItIsOpenIsAnError() {
    // A new process: the store has not been opened yet.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--unopened")});
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitCode(), 3);
  }

  // The store holds the restaurant's name, e-mail and phone: its file is its owner's alone
  // from its first write, as is a folder made for it; a file an earlier run left readable by
  // everyone is narrowed, and keeps what it held.
  void theStoreFileIsItsOwnersAlone() {
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("nueva/preferences.ini"));
    const QString old = dir.filePath(QStringLiteral("preferences.ini"));
    {
      QFile f(old);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("[General]\ncity=Puebla\n");
      f.close();
      QVERIFY(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    for (const QString& path : {fresh, old}) {
      QProcess writer;
      writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write"), path});
      QVERIFY(writer.waitForFinished(10000));
      QCOMPARE(writer.exitCode(), 0);
      QCOMPARE(modeOf(path), 0600);
    }
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("nueva"))), 0700);
    QSettings back(old, QSettings::IniFormat);
    QCOMPARE(back.value(QStringLiteral("city")).toString(), QStringLiteral("Puebla"));
    QCOMPARE(back.value(QStringLiteral("restaurantId")).toLongLong(), 5000000000LL);
  }

  void valuesSurviveARestart() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.ini"));
    QProcess writer;
    writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write"), path});
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitCode(), 0);
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.exitCode(), 0);
    const QJsonObject got = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    QCOMPARE(got.value("restaurantId").toInteger(), 5000000000LL);
    QCOMPARE(got.value("restaurantName").toString(), QStringLiteral("Cocina \"Doña Lupe\" @ Centro; #1"));
    QCOMPARE(got.value("latitud").toString(), QStringLiteral("19.4326"));
    QCOMPARE(got.value("estatusrestaurante").toBool(), true);
    QCOMPARE(got.value("menuActivo").toInteger(), 0);
    QCOMPARE(got.value("ready").toBool(), true);
    QCOMPARE(got.value("saveClosingTime").toInteger(), 1700000000123LL);
  }
};

// The two halves of the restart test, and the unopened store, each in a process of its own.
int child(const QStringList& args) {
  auto& store = UserPreferencesRepositoryImpl::instance();
  if (args.value(1) == QLatin1String("--unopened")) {
    try {
      store.getRestaurantId();
    } catch (const std::logic_error&) {
      return 3;
    }
    return 1;
  }
  QCoro::waitFor(store.initPrefs(args.value(2)));
  if (args.value(1) == QLatin1String("--write")) {
    QCoro::waitFor(store.setRestaurantId(5000000000LL));
    QCoro::waitFor(store.setRestaurantName(QStringLiteral("Cocina \"Doña Lupe\" @ Centro; #1")));
    QCoro::waitFor(store.setLatitud(QStringLiteral("19.4326")));
    QCoro::waitFor(store.setEstatusRestaurante(true));
    QCoro::waitFor(store.setMenuActivo(0));
    QCoro::waitFor(store.setIsOrderReady(QStringLiteral("77")));
    store.setRawInt(QStringLiteral("saveClosingTime"), 1700000000123LL);
    QCoreApplication::processEvents();  // the write to disk happens on the loop
    return 0;
  }
  QJsonObject out{{"restaurantId", store.getRestaurantId()},
                  {"restaurantName", store.getRestaurantName()},
                  {"latitud", store.getLatitud()},
                  {"estatusrestaurante", store.getEstatusRestaurante()},
                  {"menuActivo", store.getMenuActivo()},
                  {"ready", store.getIsOrderReady(QStringLiteral("77"))},
                  {"saveClosingTime", store.getRawInt(QStringLiteral("saveClosingTime")).value_or(-1)}};
  std::fputs(QJsonDocument(out).toJson().constData(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() > 1 && args[1].startsWith(QLatin1String("--"))) return child(args);
  PreferencesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "preferences_test.moc"
