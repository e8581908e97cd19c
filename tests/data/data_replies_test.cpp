// How replies become values: the value kinds, the model readers, the status mapping with its
// departures, offline, and the errors that end a task.
#include "core/async/task_utils.h"
#include "data/datasources/order_remote_ds_impl.h"
#include "core/json/json_reader.h"
#include "data/models/notifications_model_impl.h"
#include "data/models/order_detail_model_impl.h"
#include "data/models/order_model_impl.h"
#include "data/models/payment_summary_model_impl.h"
#include "data/models/restaurant_indicators_model_impl.h"
#include "data/models/restaurant_user_model_impl.h"
#include "data/models/versions_model_impl.h"
#include "data/repositories/order_repository_impl.h"
#include "reply_table.h"
#include "support/test_support.h"

#include <QTest>
#include <QThread>

#include <time.h>

#include <atomic>

using jsonread::Json;

namespace {

// Counts only the CPU time of the calling thread, so time spent blocked or work done by other
// threads does not show. A reading of 1 s and 500000 ns gives 1000.5. Only the difference between
// two readings taken on the same thread means anything.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

Json parsed(const QByteArray& bytes) { return jsonread::parse(bytes); }
Json fixtureJson(const char* name) { return parsed(fixture(QString::fromLatin1(name))); }

// The read of member "m" of {"m": member} (or of {} when member is empty) by a kind.
QString readKind(const QString& kind, const QByteArray& member) {
  // The member's bytes are pasted in as written, so spellings such as 12, 12.0 and 1e2 reach the
  // parser unchanged. An absent member ({}) and an explicit null ({"m":null}) stay two separate
  // cases.
  const Json object = parsed(member.isEmpty() ? QByteArray("{}") : "{\"m\":" + member + "}");
  try {
    if (kind == "integer") return QString::number(jsonread::integer(object, "m"));
    if (kind == "text") return jsonread::text(object, "m");
    // The fallback "D" is a text none of the rows has as its member, so a read of "D" can only
    // mean that the default was taken.
    if (kind == "valueText") return jsonread::valueText(object, "m", QStringLiteral("D"));
    if (kind == "decimal") return QString::number(jsonread::decimal(object, "m"));
    if (kind == "strictDecimal") return QString::number(jsonread::strictDecimal(object, "m"));
    if (kind == "flag") return jsonread::flag(object, "m") ? QStringLiteral("true") : QStringLiteral("false");
    if (kind == "wholeNumberText") return jsonread::wholeNumberText(object, "m", QStringLiteral("D"));
    if (kind == "requiredDecimal") return QString::number(jsonread::requiredDecimal(object, "m"));
    // The element reader accepts whatever it is given, so the "!" expected for [1] has to come
    // from list itself refusing an element that is no object.
    if (kind == "list")
      return QString::number(jsonread::list(object, "m", [](const Json& j) { return j.size(); }).size());
  } catch (const jsonread::ReplyFormatError&) {
    // Only ReplyFormatError turns into "!". Another exception type leaves this function and fails
    // the test, which keeps the rows strict about how a read may fail.
    return QStringLiteral("!");
  }
  // Aborts the run, so a misspelt kind in the table cannot pass unnoticed; it also ends the
  // function without a return value.
  qFatal("unknown kind");
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot of the same name then runs once per row, taking its columns with QFETCH by name.
class DataRepliesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useNoProxy(); }

  void valueKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("member");  // empty: absent
    QTest::addColumn<QString>("read");       // "!": the read fails
    struct Row { const char* kind; const char* member; const char* read; };
    // The kinds differ in what they tolerate. integer refuses 3.0, while wholeNumberText rounds
    // halves away from zero: 1234.5 gives 1235 and -2.5 gives -3. strictDecimal wants a number
    // written as a decimal, so 12 fails but 12.0 and 1e2 pass. flag never fails here: the number 1
    // is true and everything else in the table is false. 9.2e18 still fits below 2^63 (about
    // 9.223e18), 9.3e18 does not.
    const Row rows[] = {
        {"integer", "", "0"}, {"integer", "null", "0"}, {"integer", "12", "12"}, {"integer", "-3", "-3"},
        {"integer", "3.0", "!"}, {"integer", "\"12\"", "!"}, {"integer", "true", "!"},
        // 64 bits signed: the edges exact, beyond them refused (never wrapped); ids past 2^53 exact.
        {"integer", "9223372036854775807", "9223372036854775807"}, {"integer", "9223372036854775808", "!"},
        {"integer", "18446744073709551615", "!"}, {"integer", "-9223372036854775808", "-9223372036854775808"},
        {"integer", "-9223372036854775809", "!"}, {"integer", "9007199254740993", "9007199254740993"},
        {"text", "", ""}, {"text", "null", ""}, {"text", "\"Taquería\"", "Taquería"}, {"text", "12", "!"},
        {"valueText", "", "D"}, {"valueText", "null", "D"}, {"valueText", "\"x\"", "x"}, {"valueText", "12", "12"},
        {"valueText", "12.5", "12.5"}, {"valueText", "12.0", "12.0"}, {"valueText", "true", "true"},
        {"valueText", "false", "false"},
        {"decimal", "", "0"}, {"decimal", "12", "12"}, {"decimal", "12.5", "12.5"}, {"decimal", "\"12\"", "!"},
        {"strictDecimal", "", "!"}, {"strictDecimal", "12", "!"}, {"strictDecimal", "12.0", "12"},
        {"strictDecimal", "1e2", "100"},
        {"flag", "", "false"}, {"flag", "1", "true"}, {"flag", "1.0", "true"}, {"flag", "0", "false"},
        {"flag", "2", "false"}, {"flag", "\"1\"", "false"}, {"flag", "true", "false"},
        {"wholeNumberText", "", "D"}, {"wholeNumberText", "1234.5", "1235"}, {"wholeNumberText", "80", "80"},
        {"wholeNumberText", "-2.5", "-3"}, {"wholeNumberText", "0.4", "0"}, {"wholeNumberText", "\"5\"", "!"},
        {"wholeNumberText", "9223372036854775807", "9223372036854775807"},
        {"wholeNumberText", "9223372036854775808", "!"}, {"wholeNumberText", "18446744073709551615", "!"},
        {"wholeNumberText", "-9223372036854775808", "-9223372036854775808"},
        {"wholeNumberText", "9007199254740993", "9007199254740993"},
        {"wholeNumberText", "9.2e18", "9200000000000000000"}, {"wholeNumberText", "9.3e18", "!"},
        {"wholeNumberText", "-9.3e18", "!"},
        // A value text keeps any number's digits as they came.
        {"valueText", "18446744073709551615", "18446744073709551615"},
        {"valueText", "9007199254740993", "9007199254740993"},
        {"requiredDecimal", "45", "45"}, {"requiredDecimal", "\"45\"", "!"}, {"requiredDecimal", "", "!"},
        {"list", "[]", "0"}, {"list", "[{},{}]", "2"}, {"list", "", "!"}, {"list", "[1]", "!"}, {"list", "{}", "!"},
    };
    // The expected text is decoded as UTF-8 because of "Taquería"; the member stays raw bytes for
    // the parser. An absent member is empty, so the row name spells it out to stay readable.
    for (const Row& r : rows)
      QTest::addRow("%s %s", r.kind, *r.member ? r.member : "absent")
          << QString::fromLatin1(r.kind) << QByteArray(r.member) << QString::fromUtf8(r.read);
  }
  void valueKinds() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, member);
    QFETCH(QString, read);
    QCOMPARE(readKind(kind, member), read);
  }

  void orderRows() {
    // readOrderList takes the whole reply and finds the list under "data" itself, whereas the
    // detail reader is handed the value of "data".
    const auto list = OrderRemoteDSImpl::readOrderList(fixtureJson("orders_active.json"));
    QCOMPARE(list.size(), 3);
    const OrderModel& a = list[0];
    QCOMPARE(a.name, QStringLiteral("Ana López"));
    QCOMPARE(a.id, QStringLiteral("1201"));
    // Amounts are texts and are not brought to one format: 185.5, 20 and 15.00 stand side by side
    // in the same row.
    QCOMPARE(a.price, QStringLiteral("185.5"));
    QCOMPARE(a.riderTip, QStringLiteral("20"));
    QCOMPARE(a.raduvereFee, QStringLiteral("15.00"));
    QCOMPARE(a.walletPayment, QStringLiteral("0"));
    QCOMPARE(a.hotelAccepted, false);
    QCOMPARE(a.delivery, true);
    QCOMPARE(a.paymentMethodId, QStringLiteral("0"));
    // The default is compared as exact text: a row without a tip says 0.0, while the minimal
    // detail below says 0.00.
    QCOMPARE(list[1].riderTip, QStringLiteral("0.0"));  // null
    QCOMPARE(list[1].hotelAccepted, true);
    QCOMPARE(list[1].delivery, false);
    // Only an id: every other field takes its default.
    OrderModel defaults;
    // Comparing with a default-built model ties the reader's defaults to those of OrderModel:
    // changing one without the other fails here, for the fields its equality covers.
    defaults.id = QStringLiteral("1203");
    QCOMPARE(list[2], defaults);
    // Shows that the equality can say no; if it were true for any two orders, the comparison above
    // would prove nothing.
    QVERIFY(!(list[0] == list[1]));
  }

  void orderAcceptanceKinds() {
    // Rejected and a text "1" both read as not accepted in a row; the detail keeps the code
    // and refuses a text.
    QCOMPARE(OrderModelImpl::fromJson(parsed("{\"hotel_accepted\":2}")).hotelAccepted, false);
    QCOMPARE(OrderModelImpl::fromJson(parsed("{\"hotel_accepted\":\"1\"}")).hotelAccepted, false);
    // Starts from a detail that reads well and changes one member, so the outcome can only come
    // from that member.
    Json d = fixtureJson("order_detail.json")["data"];
    d["hotel_accepted"] = 2;
    QCOMPARE(OrderDetailModelImpl::fromJson(d).hotelAccepted, qint64(OrderAcceptance::rejected));
    d["hotel_accepted"] = "1";
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, OrderDetailModelImpl::fromJson(d));
  }

  void orderDetail() {
    const OrderDetailModel m = OrderDetailModelImpl::fromJson(fixtureJson("order_detail.json")["data"]);
    QCOMPARE(m.id, QStringLiteral("1201"));
    QCOMPARE(m.restaurantName, QStringLiteral("Taquería El Fogón"));
    QCOMPARE(m.restaurantLat, QStringLiteral("22.1565"));
    QCOMPARE(m.restaurantLong, QStringLiteral("-100.9855"));
    QCOMPARE(m.userFirstName, QStringLiteral("Ana"));
    QCOMPARE(m.addressStreet, QStringLiteral("Av. Carranza 1500"));
    QCOMPARE(m.riderId, QStringLiteral("7"));
    QCOMPARE(m.riderFirstName, QStringLiteral("Jorge"));
    QCOMPARE(m.riderTip, QStringLiteral("20"));
    QCOMPARE(m.subTotal, QStringLiteral("155.5"));
    QCOMPARE(m.price, QStringLiteral("185.5"));
    QCOMPARE(m.raduvereFee, QStringLiteral("15"));
    QCOMPARE(m.currencyCode, QStringLiteral("MXN"));
    QCOMPARE(m.status, 1);
    QCOMPARE(m.acceptedReason, QStringLiteral("Listo en 20 min"));
    QCOMPARE(m.orderDetails.size(), 2);
    QCOMPARE(m.orderDetails[0].orderMenuExtraItems.size(), 1);
    QCOMPARE(m.orderDetails[0].getTotalItem(), QStringLiteral("25.00"));
    QCOMPARE(m.orderDetails[0].orderMenuExtraItems[0].getTotalItem(), QStringLiteral("16.00"));
    // The model holds these amounts as text, and these methods turn them into numbers when asked.
    // A text without a number therefore fails at this call and not during the read.
    QCOMPARE(m.ordersubtotalDouble(), 155.5);
    QCOMPARE(m.orderpackageDouble(), 10.0);
    QCOMPARE(m.orderrestaurant_fee_paymentDouble(), 23.33);
    QCOMPARE(m, OrderDetailModelImpl::fromJson(fixtureJson("order_detail.json")["data"]));

    OrderDetailItemModel big;
    // Blanks around the number are ignored, and the total gets two decimals and a comma between
    // thousands: 1234.5 times 1 becomes 1,234.50.
    big.price = QStringLiteral(" 1234.5 ");
    big.quantity = QStringLiteral("1");
    QCOMPARE(big.getTotalItem(), QStringLiteral("1,234.50"));
    // A quantity that is no number ends in std::invalid_argument, not ReplyFormatError, because it
    // is the calculation that fails and no reply is being read.
    big.quantity = QStringLiteral("dos");
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, big.getTotalItem());
  }

  void orderDetailWithoutAddressOrCourier() {
    const OrderDetailModel m = OrderDetailModelImpl::fromJson(fixtureJson("order_detail_minimal.json")["data"]);
    // Qt treats a null and an empty QString as equal, so these checks say only that the text is
    // empty, not which of the two it is.
    QCOMPARE(m.addressStreet, QString());
    QCOMPARE(m.addressLat, QString());
    QCOMPARE(m.riderId, QString());
    QCOMPARE(m.price, QStringLiteral("0.00"));
    QCOMPARE(m.riderTip, QStringLiteral("0.00"));
    QCOMPARE(m.paymentMethodId, QString());
    QCOMPARE(m.acceptedReason, QString());
    QVERIFY(m.orderDetails.isEmpty());
    // The price falls back to a usable 0.00, but the restaurant fee has no such numeric default,
    // so asking for it as a number throws.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, m.orderrestaurant_fee_paymentDouble());

    Json d = fixtureJson("order_detail.json")["data"];
    // A courier whose id is null reads as the four letters "null", while a detail without a
    // courier gives an empty riderId. Code that tests riderId for emptiness sees these two cases
    // differently.
    d["riderOrder"]["rider"]["id"] = nullptr;
    QCOMPARE(OrderDetailModelImpl::fromJson(d).riderId, QStringLiteral("null"));
  }

  // A detail whose shape is wrong at one place fails the whole read.
  void orderDetailShape_data() {
    // Places are JSON pointers into the detail, with list positions counted from 0:
    // /OrderDetails/1/OrderMenuExtraItems is the extras list of the second line.
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QByteArray>("value");  // empty: the member is removed
    QTest::newRow("no lines") << "/OrderDetails" << QByteArray();
    QTest::newRow("lines not a list") << "/OrderDetails" << QByteArray("{}");
    QTest::newRow("line without extras") << "/OrderDetails/1/OrderMenuExtraItems" << QByteArray();
    QTest::newRow("no restaurant") << "/restaurant" << QByteArray();
    QTest::newRow("no restaurant location") << "/restaurant/restaurant_location" << QByteArray();
    QTest::newRow("no currency") << "/restaurant/currency" << QByteArray();
    QTest::newRow("no customer") << "/user_info" << QByteArray();
    QTest::newRow("courier order without courier") << "/riderOrder/rider" << QByteArray();
    QTest::newRow("status as text") << "/status" << QByteArray("\"1\"");
    QTest::newRow("name as number") << "/restaurant/name" << QByteArray("5");
    // Having no address is allowed, as the minimal detail shows, but an address of another kind is
    // refused. The courier order follows the same pattern: it may be missing, yet once there it
    // must contain its rider.
    QTest::newRow("address not an object") << "/user_address" << QByteArray("\"calle\"");
  }
  void orderDetailShape() {
    QFETCH(QString, pointer);
    QFETCH(QByteArray, value);
    Json d = fixtureJson("order_detail.json")["data"];
    // Erasing works on the containing object, so the pointer is split: for
    // /OrderDetails/1/OrderMenuExtraItems the parent is /OrderDetails/1 and the key is
    // OrderMenuExtraItems.
    const Json::json_pointer p(pointer.toStdString());
    if (value.isEmpty())
      d[p.parent_pointer()].erase(p.back());
    else
      d[p] = parsed(value);
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, OrderDetailModelImpl::fromJson(d));
  }

  // An amount that is no number a peso can be (NaN, an infinity, past the double range) fails
  // the read of the whole reply, as any member of the wrong kind does; the value is written
  // into the reply's bytes, so the parser sees it as the backend would send it.
  void hostileAmounts_data() {
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QByteArray>("value");
    struct Row { const char* reader; const char* pointer; const char* value; };
    // Quoted values are valid JSON texts, so the model readers must catch them; bare ones such as
    // 1e309 lie past the largest double, about 1.8e308. JSON has no bare spelling for NaN or
    // infinity, so those appear only as texts.
    const Row rows[] = {
        {"detail", "/data/price", "\"nan\""},
        {"detail", "/data/sub_total", "\"NaN\""},
        {"detail", "/data/discount", "\"inf\""},
        {"detail", "/data/monto_empaque", "\"-inf\""},
        {"detail", "/data/rider_tip", "\"1e999\""},
        {"detail", "/data/restaurant_fee_payment", "\" Infinity \""},
        {"detail", "/data/raduvere_fee", "1e999"},
        {"detail", "/data/OrderDetails/0/price", "\"nan\""},
        {"detail", "/data/OrderDetails/1/quantity", "\"inf\""},
        {"detail", "/data/OrderDetails/0/OrderMenuExtraItems/0/price", "\"-1e999\""},
        {"detail", "/data/OrderDetails/0/OrderMenuExtraItems/0/quantity", "-1e400"},
        {"orders", "/data/0/price", "\"nan\""},
        {"orders", "/data/0/rider_tip", "\"inf\""},
        {"orders", "/data/0/wallet_payment", "\"1e999\""},
        {"orders", "/data/0/raduvere_fee", "1e999"},
        {"summary", "/data/ingreso", "1e999"},
        {"summary", "/data/comision", "-1e999"},
        {"summary", "/data/details/0/subtotal", "1e309"},
    };
    for (const Row& r : rows)
      QTest::addRow("%s %s %s", r.reader, r.pointer, r.value)
          << QString::fromLatin1(r.reader) << QString::fromLatin1(r.pointer) << QByteArray(r.value);
  }
  void hostileAmounts() {
    QFETCH(QString, reader);
    QFETCH(QString, pointer);
    QFETCH(QByteArray, value);
    const char* file = reader == "detail" ? "order_detail.json" : reader == "orders" ? "orders_active.json" : "payment_summary.json";
    Json reply = fixtureJson(file);
    // A Json value cannot carry 1e999 through dump(), so a marker text is stored first and its
    // quoted form is then replaced in the bytes. "price":"@hostile@" becomes "price":1e999, or
    // "price":"nan" when the row's value brings its own quotes.
    reply[Json::json_pointer(pointer.toStdString())] = "@hostile@";
    const QByteArray bytes = QByteArray::fromStdString(reply.dump()).replace("\"@hostile@\"", value);
    // Parsing happens inside the lambda so that a refusal by the parser counts as well as one by a
    // model reader. The returned text only gives the three branches a common type; the test passes
    // only if nothing is returned.
    const auto read = [&] {
      const Json parsedReply = jsonread::parse(bytes);
      if (reader == "detail") return OrderDetailModelImpl::fromJson(parsedReply["data"]).price;
      if (reader == "orders") return OrderRemoteDSImpl::readOrderList(parsedReply).value(0).price;
      return QString::number(PaymentSummaryModelImpl::fromJson(parsedReply["data"]).ingreso);
    };
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, read());
  }

  // Big, negative and oddly written numbers are still numbers: kept as the backend sent them.
  void amountsThatAreNumbers() {
    // Each change stays on the accepted side of a limit checked in hostileAmounts: 1e308 still
    // fits a double, and a negative quantity is finite. At a unit price of 12.5, a quantity of -2
    // totals -25.00. The blanks in " 185.50 " survive because the text is stored untouched.
    Json d = fixtureJson("order_detail.json")["data"];
    d["OrderDetails"][0]["quantity"] = -2;
    d["OrderDetails"][1]["quantity"] = "-1";
    d["discount"] = "1e308";
    d["price"] = " 185.50 ";
    const OrderDetailModel m = OrderDetailModelImpl::fromJson(d);
    QCOMPARE(m.orderDetails[0].quantity, QStringLiteral("-2"));
    QCOMPARE(m.orderDetails[0].getTotalItem(), QStringLiteral("-25.00"));
    QCOMPARE(m.orderDetails[1].quantity, QStringLiteral("-1"));
    QCOMPARE(m.discount, QStringLiteral("1e308"));
    QCOMPARE(m.price, QStringLiteral(" 185.50 "));
    // A text that is no number at all is the detail's business, as before.
    d["price"] = "gratis";
    // The read lets such a text through; it would fail only once a number is needed, as the
    // quantity "dos" does in orderDetail.
    QCOMPARE(OrderDetailModelImpl::fromJson(d).price, QStringLiteral("gratis"));
  }

  void account() {
    const RestaurantUserModel m = RestaurantUserModelImpl::fromJson(fixtureJson("account.json"));
    RestaurantUserModel want;
    want.taxId = 3;
    want.city = QStringLiteral("San Luis Potosí");
    want.userId = 301;
    want.restaurantId = 57;
    want.name = QStringLiteral("Taquería El Fogón");
    want.phone = QStringLiteral("4441234567");
    want.email = QStringLiteral("demo@zorpraduvere.com");
    want.image = QStringLiteral("restaurants/fogon.png");
    want.coverImage = QStringLiteral("restaurants/fogon_cover.png");
    want.block = false;
    want.online = true;
    want.callcenter = QStringLiteral("4440001111");
    want.bitEmpaque = true;
    want.latitud = QStringLiteral("22.1565");
    want.longitud = QStringLiteral("-100.9855");
    want.allowPayOnline = true;
    want.hasAgreement = false;
    QCOMPARE(m, want);
    // An account with no members at all reads as the default model, so none of them is required.
    // "data" itself must still be an object: an empty list is refused.
    QCOMPARE(RestaurantUserModelImpl::fromJson(parsed("{\"data\":{}}")), RestaurantUserModel{});
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, RestaurantUserModelImpl::fromJson(parsed("{\"data\":[]}")));
  }

  void figures() {
    // The restaurant id is passed in by the caller next to the reply.
    const auto ind = RestaurantIndicatorsModelImpl::fromJson(57, fixtureJson("indicators.json"));
    QCOMPARE(ind.restaurantId, 57);
    QCOMPARE(ind.todaytrips, QStringLiteral("3"));
    QCOMPARE(ind.averagerating, QStringLiteral("4.5"));
    QCOMPARE(ind.todayincome, QStringLiteral("1235"));
    const auto summary = PaymentSummaryModelImpl::fromJson(fixtureJson("payment_summary.json")["data"]);
    QCOMPARE(summary.ingresoTarjeta, 2100.0);
    // QCOMPARE allows doubles a tiny relative difference, so decimals such as 150.73, which have
    // no exact binary form, can be compared directly.
    QCOMPARE(summary.ivaDeComision, 150.73);
    QCOMPARE(summary.details.size(), 2);
    QCOMPARE(summary.details[0].order, QStringLiteral("1201"));
    QCOMPARE(summary.details[1].subtotal, 92.0);
    QCOMPARE(summary, PaymentSummaryModelImpl::fromJson(fixtureJson("payment_summary.json")["data"]));
  }

  void versionsAndNotifications() {
    // Covers both ways of having no number: version_code is null and the required update is
    // absent, and each reads as 0.
    const VersionsModel v = VersionsModelImpl::fromJson(parsed("{\"id\":1,\"version_code\":null}"));
    QCOMPARE(v.versionCode, 0);
    QCOMPARE(v.requiredUpdate, 0);
    const NotificationsModel n = NotificationsModelImpl::fromJson(fixtureJson("notifications.json")["data"][1]);
    QCOMPARE(n.id, 87);
    QCOMPARE(n.tag, QString());
    QCOMPARE(n.created, QString());
    QCOMPARE(n.isRestaurant, 0);
    // isRider is read as an integer, so a JSON true is an error. The flag kind would have read the
    // same value as false without complaint.
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError,
                             NotificationsModelImpl::fromJson(parsed("{\"id\":1,\"isRider\":true}")));
  }

  void replies_data() {
    // The column carries just an index, and replies() looks the row up again in replyTable(). Both
    // calls must therefore see the same rows in the same order.
    QTest::addColumn<int>("row");
    const auto& table = replyTable();
    for (int i = 0; i < static_cast<int>(table.size()); ++i) QTest::newRow(table[i].name) << i;
  }
  void replies() {
    QFETCH(int, row);
    const ReplyRow& r = replyTable()[row];
    // Declared before env, so it exists while DataEnv is built and is destroyed only after it.
    testing_support::TempPreferences prefsFile;
    DataEnv env;
    env.network->online = r.online;
    // The replies are queued before the call starts, so they are ready when the first request
    // arrives.
    for (const auto& reply : r.replies) env.server.enqueue(reply);
    QString outcome;
    // Errors are turned into texts so that one column can describe success and failure alike. The
    // first matching catch wins, so std::exception has to stay last or it would swallow the error
    // types derived from it.
    try {
      outcome = awaitTask(r.call(env));
    } catch (const http::TransportError&) {
      outcome = QStringLiteral("error:transport");
    } catch (const jsonread::ReplyFormatError&) {
      outcome = QStringLiteral("error:format");
    } catch (const std::exception&) {
      outcome = QStringLiteral("error:other");
    }
    QCOMPARE(outcome, r.outcome);
    // A negative count in the table means that the exact number is not fixed. Zero is a real
    // expectation: the call must end without reaching the server.
    if (r.requests >= 0) {
      QCOMPARE(env.server.requests().size(), r.requests);
    } else {
      // Qt may re-send a POST once after an early close; we never add a retry of our own.
      QVERIFY(env.server.requests().size() >= 1 && env.server.requests().size() <= 2);
    }
  }

  // The real check runs before every call: many in a row must stay sound.
  void connectivityCheckAskedOften() {
    NetworkInfo network;
    // Each answer must be true, so this test needs a machine that NetworkInfo considers connected.
    for (int i = 0; i < 20; ++i) QVERIFY(awaitTask(network.isConnected()));
  }

  void connectionRefused() {
    // Starting a server and destroying it yields a well-formed local address where a connection is
    // refused. The address has to be taken before the reset.
    auto gone = std::make_unique<FakeHttpServer>();
    const QString address = gone->baseUrl();
    gone.reset();  // nothing listens there now
    OrderProvider provider(std::make_shared<OrderRepositoryImpl>(
        std::make_shared<OrderRemoteDSImpl>(
            std::make_shared<backend::BackendApi>(std::make_shared<http::HttpClient>(), address)),
        std::make_shared<SwitchableNetwork>()));
    // The failure travels through the repository and provider as an exception; it is not folded
    // into an ApiResult.
    QVERIFY_THROWS_EXCEPTION(http::TransportError, awaitTask(provider.getOrders(57)));
  }

  // The provider (and its page) may go while a request is in flight: the reply still ends the
  // task, and nothing that went is touched.
  void replyAfterTheProviderWent() {
    FakeHttpServer server;
    server.enqueue(ScriptedReply::withMode(ScriptedReply::Mode::hold, 200, "{\"data\":[{\"id\":5}]}"));
    auto provider = std::make_unique<OrderProvider>(std::make_shared<OrderRepositoryImpl>(
        std::make_shared<OrderRemoteDSImpl>(
            std::make_shared<backend::BackendApi>(std::make_shared<http::HttpClient>(), server.baseUrl())),
        std::make_shared<SwitchableNetwork>()));
    // The coroutine below writes here through a reference, so this is declared before the task and
    // outlives it.
    std::optional<ApiResult<QList<OrderModel>>> result;
    // The lambda captures nothing and gets the task by value: parameters live in the coroutine's
    // own frame, while captures would live in the lambda object and could be gone by the time the
    // coroutine resumes.
    auto watch = [](QCoro::Task<ApiResult<QList<OrderModel>>> t,
                    std::optional<ApiResult<QList<OrderModel>>>& out) -> QCoro::Task<> { out.emplace(co_await t); };
    auto running = watch(provider->getOrders(57), result);
    // Both waits must come before the reset. They make sure that the request has arrived and its
    // reply is being held, so the provider really goes in mid-flight and releaseHeld has something
    // to release.
    QVERIFY(server.waitForRequests(1));
    QTRY_COMPARE(server.heldCount(), 1);
    provider.reset();
    server.releaseHeld();
    QVERIFY(testing_support::waitUntil([&] { return result.has_value(); }));
    // Getting order 5 here shows that the reply was read to the end after its provider was
    // destroyed.
    QCOMPARE(summary(*result), QStringLiteral("ok:1 orders [5]"));
  }

  // A list of thousands of orders is read on a worker thread: this thread stays free, the
  // orders are those of a read on the spot, and a reply that does not read fails the same way.
  void longRepliesAreReadAside() {
    const Qt::HANDLE main = QThread::currentThreadId();
    std::function<Qt::HANDLE()> where = [] { return QThread::currentThreadId(); };
    QVERIFY(awaitTask(async::runAside(where)) != main);
    QCOMPARE(QThread::currentThreadId(), main);
    std::function<int()> fails = []() -> int { throw jsonread::ReplyFormatError("no se lee"); };
    // An exception thrown on the worker reaches the waiting thread with its type intact, so
    // callers can catch ReplyFormatError as if they had read the reply themselves.
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, awaitTask(async::runAside(fails)));
    // What is let go aside is freed there.
    struct Noted {
      std::shared_ptr<std::atomic<Qt::HANDLE>> at;
      ~Noted() { at->store(QThread::currentThreadId()); }
    };
    // Shared with the Noted object, so it is still there after that one is freed. It is atomic
    // because the worker writes it while this thread polls it; nullptr means not freed yet.
    auto freedOn = std::make_shared<std::atomic<Qt::HANDLE>>(nullptr);
    auto noted = std::make_shared<Noted>();
    // Must be set before the object is let go, because the destructor stores through it without a
    // check.
    noted->at = freedOn;
    // The pointer is moved, not copied: a reference kept here would stop the worker from being the
    // one to free the object.
    async::releaseAside(std::move(noted));
    QTRY_VERIFY(freedOn->load() != nullptr);
    QVERIFY(freedOn->load() != main);

    // The list is left open on purpose: "]}" closes it for the good reply, and one more row is
    // added before closing for the bad one.
    QByteArray body = "{\"data\":[";
    for (int i = 0; i < 10000; ++i)
      body += QStringLiteral("%1{\"id\":%2,\"name\":\"Cliente %2\",\"created\":\"2025-06-10T13:45:10.000Z\",\"price\":\"185.00\","
                             "\"hotel_accepted\":%3,\"delivery\":%4}")
                  .arg(i ? "," : "").arg(20000 + i).arg(i % 2).arg(i % 3 ? 1 : 0)
                  .toUtf8();
    // The measurement on the spot covers parsing as well as building the models, which is the work
    // getOrders is expected to do elsewhere.
    double cpu = threadCpuMs();
    const QList<OrderModel> onTheSpot = OrderRemoteDSImpl::readOrderList(parsed(body + "]}"));
    const double spotCpu = threadCpuMs() - cpu;
    DataEnv env;
    env.server.enqueue(ScriptedReply::json(200, body + "]}"));
    // Read again only after the environment is built and the reply queued, so that neither counts
    // against the call.
    cpu = threadCpuMs();
    const ApiResult<QList<OrderModel>> read = awaitTask(env.orders->getOrders(57));
    // Waiting for the worker uses no CPU time here. The limit is relative, so it does not depend
    // on the machine's speed: if the read on the spot took 40 ms, this thread must stay under 20.
    const double asideCpu = threadCpuMs() - cpu;
    QVERIFY(read.isSuccess());
    QCOMPARE(read.value(), onTheSpot);
    QCOMPARE(read.value().size(), 10000);
    // This thread only sent the request and took the bytes (the fake server's side included).
    QVERIFY2(asideCpu < spotCpu / 2, qPrintable(QStringLiteral("%1 ms here, %2 ms on the spot").arg(asideCpu).arg(spotCpu)));
    // The last order's name is a number: the whole read fails, as a short reply's would.
    env.server.enqueue(ScriptedReply::json(200, body + ",{\"id\":1,\"name\":12}]}"));
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, awaitTask(env.orders->getOrders(57)));
  }
};

QTEST_MAIN(DataRepliesTest)
#include "data_replies_test.moc"
