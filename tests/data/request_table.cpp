/*
 * Pins down what the calls put on the wire and what they make of a good reply. A row holds a name,
 * a lambda that runs the call and turns its result into text, the expected requests in order
 * (method, path, body), the scripted replies, and the expected text. build() writes the first rows
 * and lets addMenuRows() and addCustomerRows() append theirs; requestTable() keeps the finished
 * vector. addRequestTableRows() gives Qt Test one data row per entry that carries just an index,
 * so the test has to look the entry up in the same table.
 */
#include "request_table.h"

#include <QTest>

namespace {

// Reads the fixture while the table is being built, not when the row runs. The name is converted
// as Latin-1, which suits plain ASCII file names.
ScriptedReply ok(const char* fixtureName) { return ScriptedReply::json(200, fixture(QString::fromLatin1(fixtureName))); }
// For replies short enough to show in the row, or ones that are deliberately empty or not JSON.
ScriptedReply okBody(QByteArray body) { return ScriptedReply::json(200, std::move(body)); }

std::vector<RequestRow> build() {
  std::vector<RequestRow> t;

  // ---- orders
  t.push_back({"getOrders",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.orders->getOrders(57)); },
               {{"POST", "/order/getRestaurantOrders", "{\"restaurant_id\":57}"}},
               {ok("orders_active.json")},
               "ok:3 orders [1201,1202,1203]"});
  // The date goes out as it was given: "2025/1/5" gets no leading zeros.
  t.push_back({"getRecord",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The lambdas in this table capture nothing. That matters for coroutines: a
                 // capture lives in the lambda object and would dangle if that object went away
                 // before the task finished.
                 co_return summary(co_await e.orders->getRecord(57, QStringLiteral("2025/1/5")));
               },
               {{"POST", "/order/getRestaurantRecordbyDate", "{\"restaurant_id\":57,\"date\":\"2025/1/5\"}"}},
               {ok("orders_active.json")},
               "ok:3 orders [1201,1202,1203]"});
  // The order id is text and stays quoted in the body, while restaurant ids passed as numbers are
  // written without quotes.
  t.push_back({"getOrder",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.orders->getOrder(QStringLiteral("1201")));
               },
               {{"POST", "/order/getRiderRecordbyOrderId", "{\"order_id\":\"1201\"}"}},
               {ok("order_detail.json")},
               "ok:order 1201 lines 2 rider 7"});
  // The expected body has restaurant_id before order_id, the reverse of the argument order.
  t.push_back({"getOrderFromRestaurant",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.orders->getOrderFromRestaurant(QStringLiteral("1201"), 57));
               },
               {{"POST", "/order/getRiderRecordbyRestaurantOrderId", "{\"restaurant_id\":57,\"order_id\":\"1201\"}"}},
               {ok("order_detail.json")},
               "ok:order 1201 lines 2 rider 7"});
  // Accepting writes 1 and puts the reason in accepted_reason, leaving rejected_reason present but
  // empty. The reply is not JSON, and the call still reports its status.
  t.push_back({"restaurantResponseOrder accept",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(
                     co_await e.orders->restaurantResponseOrder(QStringLiteral("1201"), true, QStringLiteral("En 20 min")));
               },
               {{"POST", "/order/restaurantResponseOrder",
                 "{\"order_id\":\"1201\",\"hotel_accepted\":1,\"accepted_reason\":\"En 20 min\",\"rejected_reason\":\"\"}"}},
               {okBody("not even JSON")},
               "sent:200"});
  // Rejecting writes 2, not 0, and moves the reason to the other field. The quotes inside the
  // reason must be escaped in JSON, so each appears as a backslash and a quote on the wire, and as
  // three backslashes and a quote in the C++ literal.
  t.push_back({"restaurantResponseOrder reject",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.orders->restaurantResponseOrder(QStringLiteral("1201"), false,
                                                                              QStringLiteral("Sin gas \"hoy\"")));
               },
               {{"POST", "/order/restaurantResponseOrder",
                 "{\"order_id\":\"1201\",\"hotel_accepted\":2,\"accepted_reason\":\"\",\"rejected_reason\":\"Sin gas \\\"hoy\\\"\"}"}},
               {okBody("{}")},
               "sent:200"});
  // The text under "data" is the result itself, so the outcome repeats it.
  t.push_back({"closePickupOrder",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.orders->closePickupOrder(QStringLiteral("1202")));
               },
               {{"POST", "/restaurant/closePickupOrder", "{\"order_id\":\"1202\"}"}},
               {okBody("{\"data\":\"Orden cerrada\"}")},
               "ok:Orden cerrada"});
  // The whole amount 15 is written as 15.0: the field keeps a decimal part even when there are no
  // cents. An empty body under a 200 is enough for true.
  t.push_back({"restaurantAddingEmpaque whole pesos",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.orders->restaurantAddingEmpaque(QStringLiteral("1201"), 15));
               },
               {{"POST", "/order/restaurantAddingEmpaque", "{\"order_id\":\"1201\",\"monto_empaque\":15.0}"}},
               {okBody("")},
               "ok:true"});
  t.push_back({"restaurantAddingEmpaque with cents",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.orders->restaurantAddingEmpaque(QStringLiteral("1201"), 12.5));
               },
               {{"POST", "/order/restaurantAddingEmpaque", "{\"order_id\":\"1201\",\"monto_empaque\":12.5}"}},
               {okBody("")},
               "ok:true"});
  t.push_back({"restaurantPlaceOrder",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.orders->restaurantPlaceOrder(
                     QStringLiteral("301"), QStringLiteral("57"), QStringLiteral("Tocar el timbre"),
                     QStringLiteral("Mandado a Av. Juárez"), 4, 45, QStringLiteral("4449876543"),
                     QStringLiteral("Ana López"), QStringLiteral("Taquería El Fogón"), QStringLiteral("Av. Juárez 20"),
                     QStringLiteral("22.1565"), QStringLiteral("-100.9855"), QStringLiteral("EL COMERCIO PAGA")));
               },
               {{"POST", "/order/restaurantPlaceOrder",
                 "{\"price\":45.0,\"user_id\":\"301\",\"restaurant_id\":\"57\",\"instructions\":\"Tocar el timbre\","
                 "\"accepted_reason\":\"Mandado a Av. Juárez\",\"total_distance_between_user_and_restaurant\":4,"
                 "\"mandado_tel\":\"4449876543\",\"mandado_nombre\":\"Ana López\",\"mandado_origen\":\"Taquería El Fogón\","
                 "\"mandado_destino\":\"Av. Juárez 20\",\"restaurant_lat\":\"22.1565\",\"restaurant_long\":\"-100.9855\","
                 "\"tipo_cobro\":2}"}},
               {okBody("{}")},
               "ok:true"});
  // The distance 3 is written 3.0 like the amounts, while tax_id stays an integer. The charge text
  // is again turned into a number, here 3.
  t.push_back({"calculateServicePrice",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(
                     co_await e.orders->calculateServicePrice(3, 57, QStringLiteral("CONVENIO ZORP RADUVERE"), 3));
               },
               {{"POST", "/order/calculateServicePrice", "{\"tax_id\":3,\"km\":3.0,\"restaurant_id\":57,\"tipo_cobro\":3}"}},
               {okBody("{\"data\":{\"costo_servicio\":45}}")},
               "ok:45"});

  // ---- account and session
  t.push_back({"login",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The null third argument is sent as an empty device_token, not as null and not
                 // left out. The body also has lat and long, both the text "0", which the caller
                 // does not pass.
                 co_return summary(co_await e.user->login(QStringLiteral("demo@zorpraduvere.com"),
                                                          QStringLiteral("demo1234"), QString(), QStringLiteral("hotel")));
               },
               {{"POST", "/login",
                 "{\"email\":\"demo@zorpraduvere.com\",\"password\":\"demo1234\",\"device_token\":\"\",\"role\":\"hotel\","
                 "\"lat\":\"0\",\"long\":\"0\"}"}},
               {ok("account.json")},
               "ok:true"});
  // The same fixture answers the login, this read and the account read after an upload, so a
  // change to it touches all of these rows.
  t.push_back({"getRestaurant",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.user->getRestaurant(57, QStringLiteral("Lunes")));
               },
               {{"POST", "/restaurant/getRestaurantInfo", "{\"restaurant_id\":57,\"day\":\"Lunes\"}"}},
               {ok("account.json")},
               "ok:restaurant 57 user 301 Taquería El Fogón block false"});
  // Two requests in a fixed order: the active orders are read first, and the empty list lets the
  // switch go ahead. The flag true is sent as 1, and the 1 that comes back is read as true.
  t.push_back({"switchMode",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.user->switchMode(57, true)); },
               {{"POST", "/order/getRestaurantOrders", "{\"restaurant_id\":57}"},
                {"POST", "/restaurant/switchMode", "{\"restaurant_id\":57,\"online\":1}"}},
               {okBody("{\"data\":[]}"), okBody("{\"data\":1}")},
               "ok:true"});
  t.push_back({"closeAccount",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The call gives a plain truth value, so the row turns it into text itself. An
                 // empty body under a 200 counts as closed.
                 co_return (co_await e.user->closeAccount(301)) ? QStringLiteral("true") : QStringLiteral("false");
               },
               {{"POST", "/user/closeAccount", "{\"user_id\":301}"}},
               {okBody("")},
               "true"});
  // The new password holds one backslash. JSON doubles it, and the C++ literal of the expected
  // body doubles it again, which makes four.
  t.push_back({"changePass",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 const ApiResult<bool> changed =
                     co_await e.user->changePass(301, QStringLiteral("demo1234"), QStringLiteral("nueva\\clave"));
                 // Success is checked before the value is read, and the short circuit keeps
                 // value() from being called on a failure. A failure and a false value both come
                 // out as "false".
                 co_return changed.isSuccess() && changed.value() ? QStringLiteral("true") : QStringLiteral("false");
               },
               {{"POST", "/user/changePass", "{\"user_id\":301,\"old_password\":\"demo1234\",\"new_password\":\"nueva\\\\clave\"}"}},
               {okBody("{\"data\":1}")},
               "true"});
  // The multipart body has three parts in order: id, folderPath and the image. The restaurant id
  // 57 fills both of the first two. A blank line ends the headers of each part, and the last
  // boundary line carries two extra dashes. The account read comes second, and its day is not an
  // argument of the upload.
  t.push_back({"uploadPhoto logo",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The upload takes both the file name and the content from disk: "logo.png"
                 // reappears in the part header and the seven bytes PNGDATA as its content.
                 const QString path = e.writeFile(QStringLiteral("logo.png"), "PNGDATA");
                 co_return QString::number(co_await e.user->uploadPhoto(path, 57, true));
               },
               {{"PUT", "/image/restaurantImage",
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n57\r\n"
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"folderPath\"\r\n\r\n57\r\n"
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"image\"; filename=\"logo.png\"\r\n"
                 "Content-Type: application/octet-stream\r\n\r\nPNGDATA\r\n--BOUNDARY--\r\n"},
                {"POST", "/restaurant/getRestaurantInfo", "{\"restaurant_id\":57,\"day\":\"{TODAY}\"}"}},
               {okBody("{}"), ok("account.json")},
               "1"});
  // The name holds a quote, a carriage return and a line feed, which go out as %22, %0D and %0A.
  // Left as they are, the quote would end the filename value and the line break would start a
  // header of its own. The colon and the space need no change and stay. The flag false selects the
  // cover path and the part name "cover".
  t.push_back({"uploadPhoto banner with a hostile file name",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 const QString path = e.writeFile(QStringLiteral("a\"\r\nX-Evil: 1.png"), "JPG");
                 co_return QString::number(co_await e.user->uploadPhoto(path, 57, false));
               },
               {{"PUT", "/image/restaurantImageCover",
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n57\r\n"
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"folderPath\"\r\n\r\n57\r\n"
                 "--BOUNDARY\r\nContent-Disposition: form-data; name=\"cover\"; filename=\"a%22%0D%0AX-Evil: 1.png\"\r\n"
                 "Content-Type: application/octet-stream\r\n\r\nJPG\r\n--BOUNDARY--\r\n"},
                {"POST", "/restaurant/getRestaurantInfo", "{\"restaurant_id\":57,\"day\":\"{TODAY}\"}"}},
               {okBody("{}"), ok("account.json")},
               "1"});

  // ---- figures
  t.push_back({"getTodayIndicators",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.user->getTodayIndicators(57)); },
               {{"POST", "/restaurant/getTodayIndicators", "{\"restaurant_id\":57}"}},
               {ok("indicators.json")},
               "ok:57|3|1250|4.5|1235|98765"});
  // The reply has no figures, so the five of them are 0. The leading 57 is not in the reply
  // either; it comes from the argument of the call.
  t.push_back({"getProfileIndicators",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.user->getProfileIndicators(57)); },
               {{"POST", "/restaurant/getProfileIndicators", "{\"restaurant_id\":57}"}},
               {okBody("{\"data\":{}}")},
               "ok:57|0|0|0|0|0"});
  t.push_back({"isOweningMoney",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.user->isOweningMoney(57)); },
               {{"POST", "/restaurant/isOweningMoney", "{\"restaurant_id\":57}"}},
               {ok("owning.json")},
               "ok:comisiones 900.0 limite 700 debe true"});
  // The flag true goes out as the number 1, like the online flag of the mode switch.
  t.push_back({"getPaymentSummary",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.user->getPaymentSummary(57, true));
               },
               {{"POST", "/restaurant/getPaymentSummary", "{\"restaurant_id\":57,\"include_convenios\":1}"}},
               {ok("payment_summary.json")},
               "ok:Taquería El Fogón servicios 38 comision 942.06 details 2"});
  // Nine fields joined by bars, in a fixed order. An empty field would still keep its bar, so the
  // position tells which one is missing.
  t.push_back({"getBillingInfo",
               [](DataEnv& e) -> QCoro::Task<QString> { co_return summary(co_await e.user->getBillingInfo(57)); },
               {{"POST", "/restaurant/getBillingInfo", "{\"restaurant_id\":57}"}},
               {ok("billing_info.json")},
               "ok:Taquería El Fogón|facturas@elfogon.mx|FOG010101AB1|El Fogón SA de CV|Av. Carranza 1500|78000|"
               "San Luis Potosí|contador@elfogon.mx|601"});

  // ---- versions and notifications
  t.push_back({"getActualVersion",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.versions->getActualVersion(QStringLiteral("com.zorpraduvere.restaurants")));
               },
               {{"POST", "/versions/getActualVersion", "{\"app_name\":\"com.zorpraduvere.restaurants\"}"}},
               {ok("version.json")},
               "ok:4 com.zorpraduvere.restaurants code 63 required 0"});
  // A GET without a body that answers with plain text. The leading space and tab and the trailing
  // line break are trimmed, which leaves 2.0.64.
  t.push_back({"getActualWindowsVersion",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.versions->getActualWindowsVersion());
               },
               {{"GET", "/descargas/comercios/latest_version.txt", ""}},
               {[] {
                 // A lambda called on the spot builds the reply, because its content type has to
                 // be changed after json() has made it and an initializer list has no room for
                 // statements.
                 ScriptedReply r = ScriptedReply::json(200, " \t2.0.64\r\n");
                 r.contentType = "text/plain";
                 return r;
               }()},
               "ok:2.0.64"});
  t.push_back({"getNotifications",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 co_return summary(co_await e.notifications->getNotifications(3, 301));
               },
               {{"POST", "/notifications/getNotifications", "{\"tax_id\":3,\"user_id\":301}"}},
               {ok("notifications.json")},
               "ok:2 notifications [88,87]"});
  t.push_back({"createNotification",
               [](DataEnv& e) -> QCoro::Task<QString> {
                 // The caller gives the body text, the tax id and the user id. The title, the tag
                 // and the three audience flags are filled in by the call, with isRider the one
                 // set to 1.
                 co_return summary(
                     co_await e.notifications->createNotification(QStringLiteral("Tu pedido 1201 está listo"), 3, 512));
               },
               {{"POST", "/notifications/createNotification",
                 "{\"tax_id\":3,\"user_id\":512,\"title\":\"¡Orden Lista! ✅\",\"body\":\"Tu pedido 1201 está listo\","
                 "\"isUser\":0,\"isRider\":1,\"isRestaurant\":0,\"tag\":\"dashboard\"}"}},
               {ok("notification_created.json")},
               "ok:notification 90 ¡Orden Lista! ✅ tag dashboard"});

  // Rows are appended in this order, and a row's index is its place in the finished vector, so
  // changing the order changes the indexes.
  addMenuRows(t);
  addCustomerRows(t);
  return t;
}

}  // namespace

const std::vector<RequestRow>& requestTable() {
  // Built once, on first use, and constant from then on. An index handed to Qt Test therefore
  // still points at the same entry when the test body looks it up.
  static const std::vector<RequestRow> table = build();
  return table;
}

// Meant to be called from the data function of a test, since Qt Test accepts columns and rows only
// there.
void addRequestTableRows() {
  // The test must fetch this column by the same name and type. An int is a type Qt Test already
  // knows, so RequestRow needs no meta-type registration.
  QTest::addColumn<int>("row");
  const auto& table = requestTable();
  // The size is cast to int to match the index and the column type; an unsigned value streamed
  // here would not match the column. The row's name becomes the data tag, so unique names keep
  // failures easy to trace and let one row be run alone.
  for (int i = 0; i < static_cast<int>(table.size()); ++i) QTest::newRow(table[i].name) << i;
}
