// The records of the menu, extras, schedule, rating, address, benefit and payment families:
// defaults and equality, the place-result split, the benefit dates, and the payment intent's
// reader and ordered writer.
#include "data/models/benefits_model_impl.h"
#include "core/models/location_results_model.h"
#include "core/models/payment_intent_response.h"
#include "data/models/rating_model_impl.h"
#include "data/models/restaurant_menu_extra_section_model_impl.h"
#include "data/models/restaurant_menu_item_model_impl.h"
#include "data/models/restaurant_menu_model_impl.h"
#include "data/models/tax_payment_info_model_impl.h"
#include "data_test_env.h"

#include <QTest>

using jsonread::Json;
using OrderedJson = payment_intent::Json;

namespace {

// Feeds small JSON texts and fixtures to the record readers and checks the fields, defaults and
// refusals that come out. The tables pair an input with the text expected from it, and the slot
// turns a ReplyFormatError into a mark so that good and bad inputs share one comparison. Payment
// intents use a JSON type of their own that keeps the order of members, because their writer is
// checked for order as well as content. Their tests start from one good fixture and change it, so
// a failure can be traced to that change.
Json parsed(const char* text) { return jsonread::parse(QByteArray(text)); }
// Each call parses the file again, so a test can erase or replace members without affecting the
// next one.
OrderedJson intentFixture() {
  const QByteArray bytes = fixture(QStringLiteral("payment_intent.json"));
  return OrderedJson::parse(bytes.constData(), bytes.constData() + bytes.size());
}

// The sequence matters, not just the set: paymentIntentRoundTrip() compares it with the written
// keys position by position. After "id" and "object" the keys run in alphabetical order.
const char* const kIntentKeys[] = {
    "id", "object", "amount", "amount_capturable", "amount_received", "application", "application_fee_amount",
    "automatic_payment_methods", "canceled_at", "cancellation_reason", "capture_method", "charges", "client_secret",
    "confirmation_method", "created", "currency", "customer", "description", "invoice", "last_payment_error",
    "livemode", "metadata", "next_action", "on_behalf_of", "payment_method", "payment_method_options",
    "payment_method_types", "processing", "receipt_email", "review", "setup_future_usage", "shipping", "source",
    "statement_descriptor", "statement_descriptor_suffix", "status", "transfer_data", "transfer_group"};

}  // namespace

class DataRecordsTest : public QObject {
  Q_OBJECT

 private slots:
  void menuDefaultsAndEquality() {
    const Json list = jsonread::parse(fixture(QStringLiteral("menu_categories.json")))["data"];
    // The third category of the fixture is the one that gives the defaults: an empty image and
    // index 0.
    QCOMPARE(RestaurantMenuModelImpl::fromJson(list[2]).image, QString());
    QCOMPARE(RestaurantMenuModelImpl::fromJson(list[2]).index, 0);
    QCOMPARE(RestaurantMenuModelImpl::fromJson(list[0]), RestaurantMenuModelImpl::fromJson(list[0]));
    QVERIFY(!(RestaurantMenuModelImpl::fromJson(list[0]) == RestaurantMenuModelImpl::fromJson(list[1])));

    // The price is a whole number in the JSON and still has to arrive as a floating-point value.
    // The missing out-of-order flag reads as 0.
    RestaurantMenuItemModel priced = RestaurantMenuItemModelImpl::fromJson(parsed(R"({"price":120})"));
    QCOMPARE(priced.price, 120.0);
    QCOMPARE(priced.outOfOrder, 0);

    // An extra item without "active" is on, a section without it is off.
    const auto section =
        RestaurantMenuExtraSectionModelImpl::fromJson(parsed(R"({"id":1,"items":[{"id":2},{"id":3,"active":null}]})"));
    QCOMPARE(section.active, 0);
    QCOMPARE(section.items.size(), 2);
    QCOMPARE(section.items[0].active, 1);
    // An explicit null counts the same as a missing "active": both leave the item on.
    QCOMPARE(section.items[1].active, 1);
    QCOMPARE(section.items[0].price, 0.0);
    auto other = section;
    // The change sits in the second item alone, so an equality that compared only the section's
    // own fields, or only the first item, would be caught.
    other.items[1].name = QStringLiteral("x");
    QVERIFY(!(other == section));  // the item lists are compared too
  }

  void reviewTime_data() {
    QTest::addColumn<QByteArray>("review");
    QTest::addColumn<QString>("created");  // "!": the read fails
    // The first 19 characters are kept as they are: ".000Z" is cut off, but the "T" is not
    // replaced by a blank.
    QTest::newRow("cut to the second") << QByteArray(R"({"created":"2024-03-05T18:22:41.000Z"})") << "2024-03-05T18:22:41";
    QTest::newRow("exactly 19") << QByteArray(R"({"created":"2024-03-05 18:22:41"})") << "2024-03-05 18:22:41";
    QTest::newRow("absent") << QByteArray("{}") << "";
    QTest::newRow("null") << QByteArray(R"({"created":null})") << "";
    // Ten characters cannot be cut to 19, so a short text is refused instead of being kept as it
    // is.
    QTest::newRow("date only") << QByteArray(R"({"created":"2024-03-05"})") << "!";
    // An empty text is not the same as no text: absent and null give an empty time, while a text
    // that is present must be long enough.
    QTest::newRow("empty text") << QByteArray(R"({"created":""})") << "!";
  }
  void reviewTime() {
    QFETCH(QByteArray, review);
    QFETCH(QString, created);
    // Both ways out end in a comparison. A reader that accepts a bad time compares its text with
    // "!", and one that refuses a good time compares "!" with that time, so either mistake fails
    // the row.
    try {
      QCOMPARE(RatingModelImpl::fromJson(jsonread::parse(review)).created, created);
    } catch (const jsonread::ReplyFormatError&) {
      QCOMPARE(QStringLiteral("!"), created);
    }
  }

  void placeResults_data() {
    QTest::addColumn<QByteArray>("prediction");
    QTest::addColumn<QString>("read");  // placeId|mainText|secondaryText, "-" for none; "!" fails
    // The description is split at ", ". The first part is the main text; the secondary text is at
    // most the next two parts, joined again, with a full stop added. Here "México", the fourth
    // part, is dropped.
    QTest::newRow("four parts") << QByteArray(R"({"place_id":"p1","description":"Av. Juárez 20, Centro, Puebla, México"})")
                                << "p1|Av. Juárez 20|Centro, Puebla.";
    // With three parts nothing is dropped, and the added full stop follows the one already in
    // "Pue.", hence the two at the end.
    QTest::newRow("three parts") << QByteArray(R"({"place_id":"p2","description":"Zócalo, Puebla, Pue."})")
                                 << "p2|Zócalo|Puebla, Pue..";
    QTest::newRow("two parts") << QByteArray(R"({"place_id":"p3","description":"Zócalo, Puebla"})") << "p3|Zócalo|Puebla.";
    // A missing place id is allowed and stays without a value; a missing description, further
    // down, is a failure.
    QTest::newRow("no place id") << QByteArray(R"({"description":"Zócalo, Puebla"})") << "-|Zócalo|Puebla.";
    // Without the blank the comma does not separate, so this counts as a single part and fails
    // just as "Puebla" alone does.
    QTest::newRow("comma without blank") << QByteArray(R"({"place_id":"p","description":"Zócalo,Puebla"})") << "!";
    QTest::newRow("one part") << QByteArray(R"({"place_id":"p","description":"Puebla"})") << "!";
    QTest::newRow("no description") << QByteArray(R"({"place_id":"p"})") << "!";
    QTest::newRow("description not a text") << QByteArray(R"({"description":5})") << "!";
  }
  void placeResults() {
    QFETCH(QByteArray, prediction);
    QFETCH(QString, read);
    try {
      const LocationResultsModel m = LocationResultsModel::fromJson(jsonread::parse(prediction));
      // The "-" keeps an optional without a value apart from one that holds an empty text.
      QCOMPARE(QStringList({m.placeId.value_or("-"), m.mainText.value_or("-"), m.secondaryText.value_or("-")}).join('|'),
               read);
    } catch (const jsonread::ReplyFormatError&) {
      QCOMPARE(QStringLiteral("!"), read);
    }
  }

  void benefitDates_data() {
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<bool>("near");
    QTest::addColumn<bool>("expired");
    // "today" is 2025-03-10 00:00 local time.
    QTest::newRow("today") << "2025-03-10" << "10-03-2025" << true << false;
    // A full 24 hours before is one day back, which is no longer near.
    QTest::newRow("yesterday") << "2025-03-09" << "09-03-2025" << false << true;
    // Near and expired can both be true. Half a day back counts as 0 whole days, so it is still
    // near, yet it lies before today's midnight and so has expired.
    QTest::newRow("12 hours before today") << "2025-03-09 12:00:00" << "09-03-2025" << true << true;
    QTest::newRow("5 days ahead") << "2025-03-15" << "15-03-2025" << true << false;
    // The hours beyond whole days do not count: 5 days and 23 hours is still 5 and near, while the
    // next row reaches 6 and is not.
    QTest::newRow("5 days 23 hours ahead") << "2025-03-15T23:00:00" << "15-03-2025" << true << false;
    QTest::newRow("6 days ahead") << "2025-03-16" << "16-03-2025" << false << false;
    QTest::newRow("with milliseconds") << "2025-03-12T23:59:59.000" << "12-03-2025" << true << false;
    // A text that cannot be read as a date gives no date at all, an empty format, and false for
    // both questions, so it never counts as expired.
    QTest::newRow("day/month/year") << "10/03/2025" << "" << false << false;
    QTest::newRow("empty") << "" << "" << false << false;
    QTest::newRow("not a date") << "pronto" << "" << false << false;
  }
  void benefitDates() {
    QFETCH(QString, expiry);
    QFETCH(QString, formatted);
    QFETCH(bool, near);
    QFETCH(bool, expired);
    BenefitsModel b;
    b.expireDate = expiry;
    // A fixed day is passed in, so the rows do not depend on when the test runs. It is local
    // midnight, the same kind of value that today() gives.
    const QDateTime today = QDate(2025, 3, 10).startOfDay();
    QCOMPARE(b.formattedExpireDate(), formatted);
    // A date exists exactly when there is something to format, so an unreadable expiry must be
    // missing in both places.
    QCOMPARE(b.expirationDate().has_value(), !formatted.isEmpty());
    QCOMPARE(b.isNearExpirationOn(today), near);
    QCOMPARE(b.isExpiredOn(today), expired);
  }

  void benefitDatesAgainstTheClock() {
    BenefitsModel b;
    // A date without a time stands for the start of that day, which equals today(): zero days
    // away, so near, and not yet before today.
    b.expireDate = QDate::currentDate().toString(Qt::ISODate);
    QVERIFY(b.isNearExpiration());
    QVERIFY(!b.isExpired());
    QCOMPARE(BenefitsModel::today(), QDate::currentDate().startOfDay());
  }

  void benefitCoordinates() {
    // The numbers become texts without added decimals: 17.5 gives "17.5" and 17 gives "17", not
    // "17.0". The JSON key is "long", while the field is lng.
    const BenefitsModel b = BenefitsModelImpl::fromJson(parsed(R"({"lat":17.5,"long":17})"));
    QCOMPARE(b.lat, QStringLiteral("17.5"));
    QCOMPARE(b.lng, QStringLiteral("17"));
    QCOMPARE(BenefitsModelImpl::fromJson(parsed("{}")).lat, QString());
  }

  void paymentInfoDefaults() {
    const TaxPaymentInfoModel m = TaxPaymentInfoModelImpl::fromJson(
        jsonread::parse(fixture(QStringLiteral("payment_info.json")))["data"]);
    QCOMPARE(m.card1ClabeNumber, QStringLiteral("000 000 0000 0000 0001"));
    // The fixture leaves the second card's holder and number to their defaults, empty texts.
    QCOMPARE(m.card2AccountHolder, QString());
    QCOMPARE(m.card2CardNumber, QString());
    // An empty object is not an error here: it reads as a record equal to a default-made one.
    QCOMPARE(TaxPaymentInfoModelImpl::fromJson(parsed("{}")), TaxPaymentInfoModel());
  }

  // The writer gives the 38 keys in the record's order, whatever order the reply had.
  void paymentIntentRoundTrip() {
    OrderedJson source = intentFixture();
    // Shuffle the source's member order: the writer's order must not depend on it.
    OrderedJson reversed = OrderedJson::object();
    std::vector<std::string> keys;
    for (auto& [k, v] : source.items()) keys.push_back(k);
    // This JSON type keeps members in the order they were inserted, so inserting from the last key
    // to the first reverses it. Only the top level is turned round; nested objects keep their own
    // order, on which the "automatic_payment_methods" check below relies.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) reversed[*k] = source[*k];

    const PaymentIntentResponse r = PaymentIntentResponse::fromJson(reversed);
    QCOMPARE(r.id.value(), QStringLiteral("pi_demo_123"));
    QCOMPARE(r.amount.value(), 84550);
    QCOMPARE(r.livemode.value(), false);
    QCOMPARE(r.status.value(), QStringLiteral("succeeded"));
    QCOMPARE(r.charges->totalCount, 1);
    QCOMPARE(r.paymentMethodOptions->card.requestThreeDSecure, QStringLiteral("automatic"));
    QVERIFY(!r.invoice.has_value());

    const OrderedJson out = r.toJson();
    std::vector<std::string> written;
    for (auto& [k, v] : out.items()) written.push_back(k);
    // The sizes are compared first because a mismatch ends the test here, which keeps the loop
    // below within kIntentKeys.
    QCOMPARE(written.size(), std::size(kIntentKeys));
    for (size_t i = 0; i < written.size(); ++i) QCOMPARE(QString::fromStdString(written[i]), QString(kIntentKeys[i]));
    QCOMPARE(out["metadata"].dump(), std::string("{}"));  // whatever the reader saw
    // Comparing the dumped text checks the order of the inner members and the types of their
    // values as well, for instance that the amount is written as a number.
    QCOMPARE(out["charges"].dump(),
             std::string(R"({"object":"list","data":[{"id":"ch_1","paid":true,"amount":84550}],"has_more":false,)"
                         R"("total_count":1,"url":"/v1/charges?payment_intent=pi_demo_123"})"));
    QCOMPARE(out["payment_method_options"].dump(),
             std::string(R"({"card":{"installments":null,"network":null,"request_three_d_secure":"automatic"}})"));
    // Values held unchanged keep the order they arrived in.
    QCOMPARE(out["automatic_payment_methods"].dump(), std::string(R"({"enabled":true,"allow_redirects":"never"})"));
    // A member without a value is written as null and not left out, which is how the count of 38
    // keys holds.
    QVERIFY(out["invoice"].is_null());
    QCOMPARE(out["payment_method_types"].dump(), std::string(R"(["card"])"));
  }

  void paymentIntentReadFailures_data() {
    // Each row breaks one place in a fixture that otherwise reads well, so the expected exception
    // can come only from there.
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QByteArray>("value");  // empty: removed
    // The charges, the metadata, the method options and the method types are required, unlike the
    // members that paymentIntentOptionalMembers() removes.
    QTest::newRow("no charges") << "/charges" << QByteArray();
    QTest::newRow("charges null") << "/charges" << QByteArray("null");
    QTest::newRow("has_more null") << "/charges/has_more" << QByteArray("null");
    QTest::newRow("charges without url") << "/charges/url" << QByteArray();
    QTest::newRow("total_count as a text") << "/charges/total_count" << QByteArray("\"1\"");
    QTest::newRow("no metadata") << "/metadata" << QByteArray();
    // A list is refused even when it is empty: the metadata must be an object.
    QTest::newRow("metadata a list") << "/metadata" << QByteArray("[]");
    QTest::newRow("no options") << "/payment_method_options" << QByteArray();
    QTest::newRow("card without 3-D Secure") << "/payment_method_options/card/request_three_d_secure" << QByteArray();
    QTest::newRow("no method types") << "/payment_method_types" << QByteArray();
    // The elements are checked too, not only that the value is a list.
    QTest::newRow("method type a number") << "/payment_method_types" << QByteArray("[1]");
    QTest::newRow("amount as a text") << "/amount" << QByteArray("\"845\"");
    QTest::newRow("status a number") << "/status" << QByteArray("400");
    // Livemode may be absent, but when it is present it must be a real boolean; 0 is not taken for
    // false. The amount and status rows above ask for the right type in the same way.
    QTest::newRow("livemode as 0") << "/livemode" << QByteArray("0");
  }
  void paymentIntentReadFailures() {
    QFETCH(QString, pointer);
    QFETCH(QByteArray, value);
    OrderedJson j = intentFixture();
    const OrderedJson::json_pointer p(pointer.toStdString());
    // Erasing needs the parent and the last key: "/charges/url" becomes "url" erased from
    // "/charges". For a top-level pointer such as "/charges" the parent is the document itself.
    if (value.isEmpty())
      j[p.parent_pointer()].erase(p.back());
    else
      j[p] = OrderedJson::parse(value.constData(), value.constData() + value.size());
    QVERIFY_THROWS_EXCEPTION(jsonread::ReplyFormatError, PaymentIntentResponse::fromJson(j));
  }

  // The card-payment integers at the edges of 64 bits signed: exact, or a format error.
  void paymentIntegersAtTheirBounds_data() {
    QTest::addColumn<QString>("pointer");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("read");  // "!": the read fails
    const char* const pointers[] = {"/amount", "/created", "/charges/total_count"};
    for (const char* pointer : pointers) {
      // The pointer and the value together make the row's name, such as "/amount
      // 9223372036854775808", so the 12 rows can be told apart in a report.
      auto row = [&](const char* value, const char* read) {
        QTest::addRow("%s %s", pointer, value) << QString::fromLatin1(pointer) << QByteArray(value) << QString::fromLatin1(read);
      };
      row("9223372036854775807", "9223372036854775807");
      row("-9223372036854775808", "-9223372036854775808");
      // One above the signed maximum. It still fits an unsigned 64-bit number, so a plain
      // conversion would give -9223372036854775808 without any error.
      row("9223372036854775808", "!");
      // The unsigned maximum, which a plain conversion would turn into -1.
      row("18446744073709551615", "!");
    }
  }
  void paymentIntegersAtTheirBounds() {
    QFETCH(QString, pointer);
    QFETCH(QByteArray, value);
    QFETCH(QString, read);
    OrderedJson j = intentFixture();
    // The value is parsed as JSON and not set from a C++ integer, so it gets the same number type
    // it would have in a real reply.
    j[OrderedJson::json_pointer(pointer.toStdString())] = OrderedJson::parse(value.constData(), value.constData() + value.size());
    QString got;
    try {
      const PaymentIntentResponse r = PaymentIntentResponse::fromJson(j);
      // The amount and the creation time are optional and need value(); the total count is a plain
      // member of the charges.
      const qint64 v = pointer == QLatin1String("/amount")    ? r.amount.value()
                       : pointer == QLatin1String("/created") ? r.created.value()
                                                              : r.charges->totalCount;
      // Held as text so that a number and the failure mark can be compared with the same column.
      got = QString::number(v);
    } catch (const jsonread::ReplyFormatError&) {
      got = QStringLiteral("!");
    }
    QCOMPARE(got, read);
  }

  void paymentIntentOptionalMembers() {
    OrderedJson j = intentFixture();
    j.erase("livemode");
    j.erase("id");
    // Null and a missing key must give the same outcome, so the test erases two members and sets
    // this one to null.
    j["customer"] = nullptr;
    const PaymentIntentResponse r = PaymentIntentResponse::fromJson(j);
    QVERIFY(!r.livemode.has_value());
    QVERIFY(!r.id.has_value());
    QVERIFY(!r.customer.has_value());
    // A member that was missing on reading comes back as an explicit null on writing.
    QVERIFY(r.toJson()["livemode"].is_null());

    // The record the card service makes on a failure holds only a status: it cannot be written.
    PaymentIntentResponse failed;
    failed.status = QStringLiteral("400");
    // Writing throws instead of giving out JSON with parts left out, so code holding such a record
    // has to look at its status before it calls toJson().
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, failed.toJson());
  }
};

QTEST_MAIN(DataRecordsTest)
#include "data_records_test.moc"
