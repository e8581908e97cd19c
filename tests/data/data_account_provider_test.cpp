// What RestaurantUserProvider adds to forwarding: the stored session at login, the switch's
// refusal and stored state, logout, account closing and the upload's re-read.
#include "core/http/transfer_limits.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "data_test_env.h"
#include "misbehaving_server.h"
#include "support/test_support.h"

#include <QScopeGuard>
#include <QTest>

namespace {

// Runs the account operations of env.user against a scripted server and checks two things: the
// result handed back and what is left in the stored preferences. A typical test makes a
// TempPreferences, then a DataEnv, queues the replies in the order the provider will ask for them,
// and only then awaits the task. storedAccount() flattens the preferences into one text, so a
// whole session is compared at once with kDemoAccount or kNoAccount. Where a test expects an
// exception, it then reads a value stored beforehand to show that nothing was cleared or
// overwritten.
ScriptedReply reply(int status, QByteArray body) { return ScriptedReply::json(status, std::move(body)); }

// The 17 keys a login writes, as one text.
QString storedAccount() {
  auto& p = prefs();
  QStringList v;
  // The order here is the order of the fields in both constants below, so a key added or moved
  // here has to be added or moved in each of them too.
  v << QString::number(p.getCiudadId()) << p.getCityName() << p.getCallCenter() << QString::number(p.getCapturaEmpaque())
    << QString::number(p.getUserId()) << QString::number(p.getRestaurantId()) << p.getRestaurantName()
    << p.getRestaurantPhone() << p.getRestaurantEmail() << p.getRestaurantProfileImg() << p.getRestaurantCoverImg()
    << QString::number(p.getEstatusRestaurante()) << p.getLatitud() << p.getLongitud()
    << QString::number(p.getCiudadPermitePagosOnline()) << QString::number(p.getHasAgreements()) << p.getSubrole();
  return v.join('|');
}

// The closing bar is followed by an empty 17th field, the subrole. User 301 and restaurant 57 are
// the ids that later tests pass to closeAccount and logout.
const QString kDemoAccount = QStringLiteral(
    "3|San Luis Potosí|4440001111|1|301|57|Taquería El Fogón|4441234567|demo@zorpraduvere.com|restaurants/fogon.png|"
    "restaurants/fogon_cover.png|1|22.1565|-100.9855|1|0|");
// The seven numeric keys read back as 0 and the ten texts as empty.
const QString kNoAccount = QStringLiteral("0|||0|0|0||||||0|||0|0|");

// The task is returned unawaited, so a caller can take its result or wrap the wait in an exception
// check. The credentials stay the same throughout: the queued reply decides whether the login
// succeeds.
QCoro::Task<ApiResult<bool>> loginDemo(DataEnv& env) {
  return env.user->login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("demo1234"), QString(),
                         QStringLiteral("hotel"));
}

}  // namespace

// The test slots share no members. Each declares its TempPreferences before its DataEnv, so the
// environment is destroyed first and the preferences outlive it.
class DataAccountProviderTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useNoProxy(); }

  void loginStoresTheAccount() {
    testing_support::TempPreferences p;
    DataEnv env;
    env.server.enqueue(ScriptedReply::json(200, fixture(QStringLiteral("account.json"))));
    QCOMPARE(summary(awaitTask(loginDemo(env))), QStringLiteral("ok:true"));
    QCOMPARE(storedAccount(), kDemoAccount);
  }

  // Any failure, offline included, leaves no part of an older session behind, and says what
  // it was: the wrong-password text only for the backend's refusal (400).
  void failedLoginResetsTheAccount_data() {
    // One row is one run of failedLoginResetsTheAccount(); "text" is the part expected after
    // "fail:" in the summary.
    QTest::addColumn<bool>("online");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("400") << true << 400 << "Usuario y/o Contraseña incorrecta. Por favor intenta nuevamente.";
    QTest::newRow("500") << true << 500 << "Error de servidor";
    QTest::newRow("offline") << false << 0 << "Actualmente no tienes conexion a internet";
  }
  void failedLoginResetsTheAccount() {
    QFETCH(bool, online);
    QFETCH(int, status);
    QFETCH(QString, text);
    testing_support::TempPreferences p;
    DataEnv env;
    // A good login comes first, to give the failing one a session to wipe. Without it kNoAccount
    // could match merely because nothing had ever been stored.
    env.server.enqueue(ScriptedReply::json(200, fixture(QStringLiteral("account.json"))));
    awaitTask(loginDemo(env));
    QCOMPARE(storedAccount(), kDemoAccount);
    // Set only after the first login, which needs the connection. In the offline row the reply
    // queued next is never asked for, which is why the request count stays at 1.
    env.network->online = online;
    env.server.enqueue(reply(status, ""));
    QCOMPARE(summary(awaitTask(loginDemo(env))), QStringLiteral("fail:") + text);
    QCOMPARE(storedAccount(), kNoAccount);
    // Offline nothing was sent.
    QCOMPARE(env.server.requests().size(), online ? 2 : 1);
  }

  // An error (no answer) stores nothing.
  void loginErrorStoresNothing() {
    testing_support::TempPreferences p;
    DataEnv env;
    // A marker value: it must survive the failed login below.
    awaitTask(prefs().setRestaurantName(QStringLiteral("Antes")));
    // The status is a good 200 and only the body is not JSON, so the login ends in a
    // ReplyFormatError instead of a "fail:" result.
    env.server.enqueue(reply(200, "<html>"));
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, awaitTask(loginDemo(env)));
    QCOMPARE(prefs().getRestaurantName(), QStringLiteral("Antes"));
  }

  // A server that takes the login and never answers: the request ends (no answer) and the
  // stored session stays as it was.
  void loginUnansweredStoresNothing() {
    testing_support::TempPreferences p;
    MisbehavingServer silent(MisbehavingServer::Mode::silent);
    // The environment is pointed at the silent server, so no reply is queued here.
    DataEnv env(silent.baseUrl());
    awaitTask(prefs().setRestaurantName(QStringLiteral("Antes")));
    http::setTransferTimeoutMsForTesting(600);
    // The guard also runs when a failed check returns early, so the 600 ms limit is not left in
    // place for the slots after this one.
    auto restore = qScopeGuard([] { http::setTransferTimeoutMsForTesting(0); });
    QVERIFY_THROWS_EXCEPTION(http::TransportError, awaitTask(loginDemo(env)));
    QCOMPARE(prefs().getRestaurantName(), QStringLiteral("Antes"));
  }

  void switchStoresTheState_data() {
    QTest::addColumn<bool>("online");         // connectivity
    // In every row storedBefore is the opposite of storedAfter, so a switch that stored nothing
    // would fail each of them.
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<QByteArray>("orders");   // reply of the active-order read
    QTest::addColumn<QByteArray>("switched"); // reply of the switch ("": not asked)
    QTest::addColumn<bool>("storedAfter");
    // One active order is enough for the refusal, and the switch itself is then not requested: a
    // single reply is queued.
    QTest::newRow("refused: stored open") << true << false << QByteArray("{\"data\":[{\"id\":1}]}") << QByteArray() << true;
    QTest::newRow("confirmed open") << true << false << QByteArray("{\"data\":[]}") << QByteArray("{\"data\":1}") << true;
    // The test asks for true here as well, yet the reply's 0 is what gets stored: the backend's
    // answer wins over the requested state.
    QTest::newRow("confirmed closed") << true << true << QByteArray("{\"data\":[]}") << QByteArray("{\"data\":0}") << false;
    QTest::newRow("offline: stored closed") << false << true << QByteArray() << QByteArray() << false;
  }
  void switchStoresTheState() {
    QFETCH(bool, online);
    QFETCH(bool, storedBefore);
    QFETCH(QByteArray, orders);
    QFETCH(QByteArray, switched);
    QFETCH(bool, storedAfter);
    testing_support::TempPreferences p;
    DataEnv env;
    env.network->online = online;
    awaitTask(prefs().setEstatusRestaurante(storedBefore));
    // The active orders are read before the switch is sent, so the replies must be queued in this
    // order. An empty column queues nothing.
    if (!orders.isEmpty()) env.server.enqueue(reply(200, orders));
    if (!switched.isEmpty()) env.server.enqueue(reply(200, switched));
    // The result is dropped on purpose of the table: only the stored state is compared.
    awaitTask(env.user->switchMode(57, true));
    QCOMPARE(prefs().getEstatusRestaurante(), storedAfter);
  }

  // The profile page tells the refusal and leaves for "login" (profile_page_test); here the
  // provider's own part: the answer and the stored session.
  void logoutRefusedKeepsTheSession() {
    testing_support::TempPreferences p;
    DataEnv env;
    awaitTask(prefs().setRestaurantId(57));
    // A non-empty order list ends the logout at its first request, so no reply for the switch is
    // needed.
    env.server.enqueue(reply(200, "{\"data\":[{\"id\":1}]}"));
    const ApiResult<bool> result = awaitTask(env.user->logout(57));
    QVERIFY(result.isFailure());
    QCOMPARE(result.failure(), QStringLiteral("No puedes cerrar sesión hasta finalizar los servicios que tienes en bandeja."));
    QCOMPARE(prefs().getRestaurantId(), 57);
  }

  void logoutEndsTheSession() {
    testing_support::TempPreferences p;
    DataEnv env;
    env.server.enqueue(ScriptedReply::json(200, fixture(QStringLiteral("account.json"))));
    awaitTask(loginDemo(env));
    // Logout goes through the same two requests as the switch: the order list, here empty, then
    // the switch, answered with 0 for closed.
    env.server.enqueue(reply(200, "{\"data\":[]}"));
    env.server.enqueue(reply(200, "{\"data\":0}"));
    // This is a success whose value is false, the closed state taken from the reply's 0; a refused
    // logout would read "fail:" instead.
    QCOMPARE(summary(awaitTask(env.user->logout(57))), QStringLiteral("ok:false"));
    QCOMPARE(prefs().getRestaurantId(), 0);
    QCOMPARE(prefs().getRestaurantName(), QString());
    QCOMPARE(prefs().getEstatusRestaurante(), false);
  }

  // An error of the switch ends logout before anything is cleared.
  void logoutErrorClearsNothing() {
    testing_support::TempPreferences p;
    DataEnv env;
    awaitTask(prefs().setRestaurantId(57));
    env.server.enqueue(reply(200, "{\"data\":[]}"));
    // The order list passes and the second reply breaks, so the error comes from the switch and
    // not from the read before it.
    env.server.enqueue(reply(200, "not json"));
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, awaitTask(env.user->logout(57)));
    QCOMPARE(prefs().getRestaurantId(), 57);
  }

  void closeAccount_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("closed");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("400") << 400 << false;
  }
  void closeAccount() {
    QFETCH(int, status);
    QFETCH(bool, closed);
    testing_support::TempPreferences p;
    DataEnv env;
    env.server.enqueue(ScriptedReply::json(200, fixture(QStringLiteral("account.json"))));
    awaitTask(loginDemo(env));
    env.server.enqueue(reply(status, ""));
    // Closing takes the user id, 301, while the check below reads the restaurant id, 57. Only the
    // 200 clears the session; after a 400 the login's values are all expected to remain.
    QCOMPARE(awaitTask(env.user->closeAccount(301)), closed);
    QCOMPARE(prefs().getRestaurantId(), closed ? 0 : 57);
    QCOMPARE(prefs().getRestaurantName(), closed ? QString() : QStringLiteral("Taquería El Fogón"));
  }

  void uploadStoresBothImages() {
    testing_support::TempPreferences p;
    DataEnv env;
    awaitTask(prefs().setRestaurantProfileImg(QStringLiteral("old.png")));
    const QString path = env.writeFile(QStringLiteral("banner.jpg"), "JPG");
    env.server.enqueue(reply(200, ""));
    // The second reply answers the re-read after the upload and carries both image names.
    env.server.enqueue(reply(200, "{\"data\":{\"image\":\"logo2.png\",\"cover_image\":\"banner2.jpg\"}}"));
    // Only a banner is sent (the last argument is false), but the logo changes from "old.png" to
    // "logo2.png" too, because both names are stored from the re-read.
    QCOMPARE(awaitTask(env.user->uploadPhoto(path, 57, false)), 1);
    QCOMPARE(prefs().getRestaurantProfileImg(), QStringLiteral("logo2.png"));
    QCOMPARE(prefs().getRestaurantCoverImg(), QStringLiteral("banner2.jpg"));
  }

  void uploadOfAMissingFileFails() {
    testing_support::TempPreferences p;
    DataEnv env;
    // The path lies in the test's own directory, where no such file was written. The task throws
    // before it sends anything, as the request count of 0 shows.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             awaitTask(env.user->uploadPhoto(env.dir.filePath(QStringLiteral("nada.png")), 57, true)));
    QCOMPARE(env.server.requests().size(), 0);
  }
};

QTEST_MAIN(DataAccountProviderTest)
#include "data_account_provider_test.moc"
