/*
 * Defines reply cases as data: a row joins one service call with the scripted replies it meets,
 * the outcome text expected and the number of requests expected. The small coroutines fix the
 * arguments of a call and turn its result into text, so rows that share a coroutine differ in
 * their replies or in being online. Replies stand in the order the call makes its requests, which
 * matters for uploads and mode switches, where a second request depends on the first. build()
 * fills the vector, lets addFamilyReplyRows() append to it, and replyTable() keeps the result for
 * the life of the program.
 */
#include "reply_table.h"

namespace {

ScriptedReply reply(int status, QByteArray body) { return ScriptedReply::json(status, std::move(body)); }
// Starts from the JSON reply and overwrites its content type alone, so status and body are set the
// same way for both helpers.
ScriptedReply typed(int status, QByteArray body, QByteArray contentType) {
  ScriptedReply r = reply(status, std::move(body));
  r.contentType = std::move(contentType);
  return r;
}
ScriptedReply misbehave(ScriptedReply::Mode mode, int status = 200) { return ScriptedReply::withMode(mode, status); }

// The coroutine holds a reference to the DataEnv, not a copy, so the environment must outlive the
// returned task.
QCoro::Task<QString> orders(DataEnv& e) { co_return summary(co_await e.orders->getOrders(57)); }
QCoro::Task<QString> account(DataEnv& e) { co_return summary(co_await e.user->getRestaurant(57, QStringLiteral("Lunes"))); }
QCoro::Task<QString> owning(DataEnv& e) { co_return summary(co_await e.user->isOweningMoney(57)); }
QCoro::Task<QString> summaryOf(DataEnv& e) { co_return summary(co_await e.user->getPaymentSummary(57, false)); }
QCoro::Task<QString> billing(DataEnv& e) { co_return summary(co_await e.user->getBillingInfo(57)); }
// Accepts the order with a null reason. The outcome is "sent:" plus the status, or "not sent" when
// the request did not go out.
QCoro::Task<QString> respond(DataEnv& e) {
  co_return summary(co_await e.orders->restaurantResponseOrder(QStringLiteral("1201"), true, QString()));
}
// The file is written before the call in the offline row too, so the "0" there comes from being
// offline and not from a missing file.
QCoro::Task<QString> upload(DataEnv& e) {
  const QString path = e.writeFile(QStringLiteral("logo.png"), "PNG");
  co_return QString::number(co_await e.user->uploadPhoto(path, 57, true));
}
QCoro::Task<QString> windowsVersion(DataEnv& e) { co_return summary(co_await e.versions->getActualWindowsVersion()); }
QCoro::Task<QString> notify(DataEnv& e) {
  co_return summary(co_await e.notifications->createNotification(QStringLiteral("Lista"), 3, 512));
}
QCoro::Task<QString> login(DataEnv& e) {
  co_return summary(co_await e.user->login(QStringLiteral("demo@zorpraduvere.com"), QStringLiteral("x"), QString(),
                                           QStringLiteral("hotel")));
}
QCoro::Task<QString> switchOn(DataEnv& e) { co_return summary(co_await e.user->switchMode(57, true)); }
QCoro::Task<QString> switchOff(DataEnv& e) { co_return summary(co_await e.user->switchMode(57, false)); }
// The result is a plain yes or no without a message. A 400 and being offline both read "false",
// and just the request count (1 against 0) tells them apart.
QCoro::Task<QString> closeAccount(DataEnv& e) {
  co_return (co_await e.user->closeAccount(301)) ? QStringLiteral("true") : QStringLiteral("false");
}
QCoro::Task<QString> changePass(DataEnv& e) {
  co_return summary(co_await e.user->changePass(301, QStringLiteral("a"), QStringLiteral("b")));
}
QCoro::Task<QString> price(DataEnv& e) {
  co_return summary(co_await e.orders->calculateServicePrice(3, 57, QStringLiteral("COBRAR AL CLIENTE"), 2.5));
}
QCoro::Task<QString> closePickup(DataEnv& e) { co_return summary(co_await e.orders->closePickupOrder(QStringLiteral("9"))); }
// Asks for order 9, while the row below expects order 1201: the summary shows what the reply body
// holds, not the id that was asked for.
QCoro::Task<QString> detail(DataEnv& e) { co_return summary(co_await e.orders->getOrder(QStringLiteral("9"))); }

std::vector<ReplyRow> build() {
  // A readable, non-empty list. It proves that a 400 or a 201 wins over a good body, and it makes
  // the mode switch see active orders.
  const QByteArray twoOrders = "{\"data\":[{\"id\":1},{\"id\":2}]}";
  const QByteArray noOrders = "{\"data\":[]}";
  const QByteArray detailBody = fixture(QStringLiteral("order_detail.json"));
  // The "fail:" prefix marks a failure value returned by the call; "error:" marks a task that
  // ended with an error. Moving a case from one to the other changes what callers must handle.
  const QString refused = QStringLiteral("fail:No puedes cerrar sesión hasta finalizar los servicios que tienes en bandeja.");
  const QString loginFailed = QStringLiteral("fail:Usuario y/o Contraseña incorrecta. Por favor intenta nuevamente.");
  const QString adeudos = QStringLiteral("fail:Sin registros de adeudos que mostrar");
  std::vector<ReplyRow> t;

  // ---- the common mapping
  t.push_back({"200 empty list", true, orders, {reply(200, noOrders)}, "ok:0 orders []", 1});
  t.push_back({"400 whatever the body", true, orders, {reply(400, twoOrders)}, "fail:No se encontraron datos", 1});
  // The body would give two orders under a 200, so success here means exactly 200 and not the
  // whole 2xx range.
  t.push_back({"201", true, orders, {reply(201, twoOrders)}, "fail:Error de servidor", 1});
  t.push_back({"404", true, orders, {reply(404, "")}, "fail:Error de servidor", 1});
  t.push_back({"500 not JSON", true, orders, {reply(500, "<html>")}, "fail:Error de servidor", 1});
  // The byte e9 is é in ISO-8859-1 and is not valid UTF-8 before a quote, so "Café" can come out
  // only if the named charset is used. The hex escape ends at the backslash; a hex digit placed
  // right after it would be taken into the escape. Eight bars separate nine fields, of which just
  // the name is filled.
  t.push_back({"charset named by the reply", true, billing,
               {typed(200, "{\"data\":{\"name\":\"Caf\xe9\"}}", "application/json; charset=ISO-8859-1")},
               "ok:Café||||||||", 1});
  t.push_back({"another type without charset is Latin-1", true, billing,
               {typed(200, "{\"data\":{\"name\":\"Caf\xe9\"}}", "text/html")}, "ok:Café||||||||", 1});

  // ---- departures
  t.push_back({"account 404 is the empty account", true, account, {reply(404, "")},
               "ok:restaurant 0 user 0  block false", 1});
  // Unlike the 404 above, which gives an account of zeros and empty text, a 400 stays a failure.
  t.push_back({"account 400", true, account, {reply(400, "")}, "fail:No se encontraron datos", 1});
  // 900 is accepted for a figure printed as 900.0, and debe 1 becomes true, although the status is
  // 500.
  t.push_back({"debt read whatever the status", true, owning,
               {reply(500, "{\"data\":{\"debe\":1,\"comisiones\":900,\"limite\":700}}")},
               "ok:comisiones 900.0 limite 700 debe true", 1});
  t.push_back({"payment summary 400", true, summaryOf, {reply(400, "")}, adeudos, 1});
  t.push_back({"payment summary 500", true, summaryOf, {reply(500, "")}, "fail:Error de servidor", 1});
  // Here a 500 gives the "no debts" text, while the payment summary gives that text for a 400 and
  // keeps the server error for a 500.
  t.push_back({"billing data 500", true, billing, {reply(500, "")}, adeudos, 1});
  t.push_back({"billing data empty object", true, billing, {reply(200, "{\"data\":{}}")}, "ok:||||||||", 1});
  t.push_back({"order answer: status reported, body unread", true, respond, {reply(500, "<html>")}, "sent:500", 1});
  // The account is read again only after a 200, so a 201 ends the upload with one request.
  t.push_back({"upload 201", true, upload, {reply(201, "")}, "0", 1});
  // The image was accepted, but the account read that follows fails and the whole call reports 0.
  // The count of 2 shows that the second step was reached.
  t.push_back({"upload 200, account read fails", true, upload, {reply(200, ""), reply(400, "")}, "0", 2});
  t.push_back({"version text 404", true, windowsVersion, {reply(404, "2.0.1")}, "fail:Error de servidor", 1});
  t.push_back({"version text 400", true, windowsVersion, {reply(400, "")}, "fail:No se encontraron datos", 1});
  // An empty body is a success with empty text, since the version is plain text and is not parsed
  // as JSON.
  t.push_back({"version text empty", true, windowsVersion, {typed(200, "", "text/plain")}, "ok:", 1});
  t.push_back({"notice 500", true, notify, {reply(500, "{\"error\":\"x\"}")}, "fail:Error de servidor", 1});
  t.push_back({"login 400", true, login, {reply(400, "")}, loginFailed, 1});
  t.push_back({"login 500 is a server error", true, login, {reply(500, "")}, "fail:Error de servidor", 1});
  // -1 cannot be a real count; it stands in the rows whose connection closes without an answer.
  // Two such endings are scripted, so a repeated attempt would get no answer either.
  t.push_back({"login closed without an answer", true, login,
               {misbehave(ScriptedReply::Mode::closeWithoutAnswer), misbehave(ScriptedReply::Mode::closeWithoutAnswer)},
               "error:transport", -1});
  // The first reply serves the read of active orders, the second the switch itself. A 0 is a
  // successful call whose value is false, not a failure.
  t.push_back({"switch answered 0", true, switchOn, {reply(200, noOrders), reply(200, "{\"data\":0}")}, "ok:false", 2});
  t.push_back({"switch answered without data", true, switchOn, {reply(200, noOrders), reply(200, "{}")}, "ok:false", 2});
  t.push_back({"switch 500", true, switchOff, {reply(200, noOrders), reply(500, "")}, "fail:Error de servidor", 2});
  // The refusal is decided from the order list, before the switch request: with two orders listed,
  // one request is made and no second reply is needed.
  t.push_back({"switch refused opening with active orders", true, switchOn, {reply(200, twoOrders)}, refused, 1});
  t.push_back({"switch refused closing with active orders", true, switchOff, {reply(200, twoOrders)}, refused, 1});
  // A failed order read does not block the switch; the call goes on as it does for an empty list.
  t.push_back({"switch goes on when the order read fails", true, switchOff,
               {reply(400, ""), reply(200, "{\"data\":0}")}, "ok:false", 2});
  t.push_back({"close account 400", true, closeAccount, {reply(400, "")}, "false", 1});
  // Only a 400 blames the old password.
  t.push_back({"change password 400", true, changePass, {reply(400, "")},
               "fail:No se pudo cambiar la contraseña, posiblemente tu contraseña anterior esta incorrecta.", 1});
  t.push_back({"change password 500", true, changePass, {reply(500, "")}, "fail:Error de servidor", 1});
  // A 200 is the backend's only as its JSON object: a captive portal's page is no change.
  t.push_back({"change password 200", true, changePass, {reply(200, "{\"data\":1}")}, "ok:true", 1});
  t.push_back({"change password 200 not JSON", true, changePass, {typed(200, "<html>Inicia sesión</html>", "text/html")},
               "error:format", 1});
  // An empty 200 is not enough here, whereas closing an account accepts one as done.
  t.push_back({"change password 200 empty", true, changePass, {reply(200, "")}, "error:format", 1});

  // ---- offline: nothing is sent
  t.push_back({"offline: a result", false, orders, {}, "fail:Actualmente no tienes conexion a internet", 0});
  t.push_back({"offline: no result", false, respond, {}, "not sent", 0});
  t.push_back({"offline: upload", false, upload, {}, "0", 0});
  t.push_back({"offline: version text", false, windowsVersion, {}, "fail:Actualmente no tienes conexion a internet", 0});
  t.push_back({"offline: login", false, login, {}, "fail:Actualmente no tienes conexion a internet", 0});
  t.push_back({"offline: switch", false, switchOn, {}, "fail:Actualmente no tienes conexion a internet", 0});
  t.push_back({"offline: close account", false, closeAccount, {}, "false", 0});
  t.push_back({"offline: change password", false, changePass, {}, "fail:Actualmente no tienes conexion a internet", 0});

  // ---- errors of the task
  t.push_back({"closed without an answer", true, orders,
               {misbehave(ScriptedReply::Mode::closeWithoutAnswer), misbehave(ScriptedReply::Mode::closeWithoutAnswer)},
               "error:transport", -1});
  // The request counts as 1 because the server did receive it; the answer just could not be read
  // to its end.
  t.push_back({"body cut short", true, orders, {misbehave(ScriptedReply::Mode::cutBodyShort)}, "error:transport", 1});
  t.push_back({"order answer cut short", true, respond, {misbehave(ScriptedReply::Mode::closeWithoutAnswer),
                                                          misbehave(ScriptedReply::Mode::closeWithoutAnswer)},
               "error:transport", -1});
  // The same body under a 500 is a server failure: the status is judged first, and the body is
  // parsed only once the status allows it.
  t.push_back({"200 not JSON", true, orders, {reply(200, "<html>")}, "error:format", 1});
  t.push_back({"200 data null", true, orders, {reply(200, "{\"data\":null}")}, "error:format", 1});
  t.push_back({"200 data not a list of objects", true, orders, {reply(200, "{\"data\":[1]}")}, "error:format", 1});
  t.push_back({"200 reply not an object", true, orders, {reply(200, "[]")}, "error:format", 1});
  // Missing data under a 200 is an error; the empty account is reserved for a 404.
  t.push_back({"200 account without data", true, account, {reply(200, "{}")}, "error:format", 1});
  // The byte ff occurs nowhere in UTF-8. Decoding stops with an error instead of putting a
  // replacement character in the name.
  t.push_back({"200 invalid UTF-8", true, billing, {reply(200, "{\"data\":{\"name\":\"\xff\"}}")}, "error:format", 1});
  // 100 nested lists inside the outer object make 101 levels.
  t.push_back({"nested too deeply", true, orders,
               {reply(200, "{\"data\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}")}, "error:format", 1});
  // The limit must be written as an integer: 700 passes in the earlier debt row, 700.0 does not.
  t.push_back({"debt limit as a decimal", true, owning,
               {reply(200, "{\"data\":{\"debe\":1,\"comisiones\":900,\"limite\":700.0}}")}, "error:format", 1});
  // Ignoring the status does not excuse the body: this 500 ends as a format error, not as "Error
  // de servidor".
  t.push_back({"debt error page not JSON", true, owning, {reply(500, "<html>")}, "error:format", 1});
  t.push_back({"price as a string", true, price, {reply(200, "{\"data\":{\"costo_servicio\":\"45\"}}")},
               "error:format", 1});
  t.push_back({"price as an integer", true, price, {reply(200, "{\"data\":{\"costo_servicio\":45}}")}, "ok:45", 1});
  t.push_back({"pickup close data not a string", true, closePickup, {reply(200, "{\"data\":1}")}, "error:format", 1});
  // The details list is required even when empty; the next row shows that an empty one gives a
  // summary of zeros.
  t.push_back({"summary without details", true, summaryOf, {reply(200, "{\"data\":{}}")}, "error:format", 1});
  t.push_back({"summary with empty details", true, summaryOf, {reply(200, "{\"data\":{\"details\":[]}}")},
               "ok: servicios 0 comision 0.00 details 0", 1});
  t.push_back({"detail read", true, detail, {reply(200, detailBody)}, "ok:order 1201 lines 2 rider 7", 1});

  // Appended last, so the rows above keep their positions when the families gain or lose rows.
  addFamilyReplyRows(t);
  return t;
}

}  // namespace

const std::vector<ReplyRow>& replyTable() {
  // Built on the first call, not at program start, so the fixture is read only when a test asks
  // for the table. Later calls return the same vector, and references into it stay valid.
  static const std::vector<ReplyRow> table = build();
  return table;
}
