// The card-payment service client: the exact form requests with their bearer key, the amount
// in cents, the outcome of every way a payment can fail, and that the key is never printed.
#include "core/services/card_payment_service.h"
#include "pages/fakes/payments_fixture.h"

#include <QTest>

using namespace testing_support;

namespace {

// The fake's default bearer key. Request checks expect it whole in the Authorization header, while
// the log check searches only for the part after its first eight characters.
const QString kKey = QStringLiteral("sk_test_abcdefghijklmnopqrstuvwxyz01234567");
const QString kName = QStringLiteral("Taquería El Fogón");

// A function-level static, because a Qt message handler is a plain function pointer and cannot
// carry a list of its own. It outlives a single test, so a reader has to clear it first.
QStringList& capturedLog() {
  static QStringList log;
  return log;
}

// Stores each message without passing it on, so nothing reaches the normal output while this
// handler is installed.
void capture(QtMsgType, const QMessageLogContext&, const QString& message) { capturedLog() << message; }

// A card service whose four operations answer as scripted.
struct CardServiceFake {
  FakeHttpServer server;
  ScriptedReply method = ScriptedReply::json(200, "{\"id\":\"pm_1\",\"object\":\"payment_method\"}");
  ScriptedReply customer = ScriptedReply::json(200, "{\"id\":\"cus_1\",\"object\":\"customer\"}");
  // The later steps depend on this fixture: the tests expect its id to be pi_1, which forms the
  // confirm path, and its secret to be pi_1_secret_abc.
  ScriptedReply intent = ScriptedReply::json(200, paymentsFixture(QStringLiteral("payment_intent.json")));
  ScriptedReply confirm = ScriptedReply::json(200, "{\"id\":\"pi_1\",\"object\":\"payment_intent\",\"status\":\"succeeded\"}");

  CardServiceFake() {
    // The replies are read when a request arrives, not when the handler is set, so a test may
    // replace one after construction or between two payments. The lambda holds this object's
    // address, so a copy's handler would still answer from the original.
    server.setHandler([this](const RecordedRequest& r) {
      if (r.path == "/v1/payment_methods") return method;
      if (r.path == "/v1/customers") return customer;
      if (r.path == "/v1/payment_intents") return intent;
      if (r.path == "/v1/payment_intents/pi_1/confirm") return confirm;
      // A request to an unexpected path gets an error instead of a scripted success.
      return ScriptedReply::json(404, "{}");
    });
  }
  StripeService service(const QString& key = kKey) { return StripeService(server.baseUrl(), key); }
  QList<QByteArray> paths() const {
    QList<QByteArray> out;
    for (const RecordedRequest& r : server.requests()) out << r.path;
    return out;
  }
  QByteArray bodyTo(const QByteArray& path) const {
    for (const RecordedRequest& r : server.requests())
      if (r.path == path) return r.body;
    return "<none>";
  }
};

CardDetails visa() { return {QStringLiteral("4242424242424242"), 12, 30, QStringLiteral("123")}; }

// The message is spliced in without JSON escaping, so it must hold no double quotes or
// backslashes. An apostrophe is fine.
QByteArray errorBody(const char* message) {
  return QByteArray("{\"error\":{\"type\":\"card_error\",\"message\":\"") + message + "\"}}";
}

}  // namespace

// Qt Test runs each private slot as a test, with init and cleanup around every one and around
// every data row. A slot ending in _data supplies the rows of the slot it is named after.
class PaymentsCardServiceTest : public QObject {
  Q_OBJECT

 private slots:
  // Emplacing builds fresh preferences before the login. The payment call receives just an amount
  // and a card, so the restaurant name and city 3 in the expected bodies have to come from the
  // session prepared here.
  void init() {
    temp_.emplace();
    logInDemoRestaurant();
  }
  void cleanup() { temp_.reset(); }

  void amountInCents_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("cents");
    QTest::newRow("whole") << "150.0" << "15000";
    // In binary floating point 19.99 * 100 comes out slightly under 1999, so cutting off the
    // decimals would give 1998.
    QTest::newRow("just below .99") << "19.99" << "1999";
    // The double nearest to 1.005 lies slightly below it, so the cents are just under 100.5 and
    // round down to 100.
    QTest::newRow("just below half") << "1.005" << "100";
    // 0.125 is exact in binary, giving a true tie at 12.5 cents. It must go to 13, where rounding
    // half to even would give 12.
    QTest::newRow("exactly half goes up") << "0.125" << "13";
    QTest::newRow("no decimals") << "845" << "84500";
    // Nine significant digits are more than a single-precision float can hold, so this row needs
    // at least double precision.
    QTest::newRow("large") << "1234567.89" << "123456789";
  }
  void amountInCents() {
    QFETCH(QString, amount);
    QFETCH(QString, cents);
    QCOMPARE(StripeService::amountInCents(amount), cents);
  }
  void amountThatIsNotANumber() {
    // A decimal comma is refused rather than read as 1.50 or 1. Number parsers commonly accept
    // "nan", so a successful parse alone is not enough.
    for (const char* text : {"abc", "", "1,50", "nan"})
      QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StripeService::amountInCents(QString::fromLatin1(text)));
  }

  void formBodyEncodesAsHtmlForms() {
    // Covers names as well as values: a space becomes +, so a real + must become %2B, and accented
    // letters are escaped as their UTF-8 bytes. HTML form rules keep * and escape ~, the reverse
    // of usual URL percent-encoding.
    const StripeService::FormFields fields{{"metadata[Concepto]", "Pago: Taquería El Fogón"}, {"a+b", "x&y=z*~"}};
    QCOMPARE(StripeService::formBody(fields),
             QByteArray("metadata%5BConcepto%5D=Pago%3A+Taquer%C3%ADa+El+Fog%C3%B3n&a%2Bb=x%26y%3Dz*%7E"));
  }

  // The four requests of a payment, in order, with their exact bodies and the bearer key.
  void paymentSendsTheFourFormRequests() {
    CardServiceFake fake;
    StripeService service = fake.service();
    const StripeCustomResponse outcome = await(service.payit(QStringLiteral("150.0"), visa()));
    QVERIFY(outcome.success);
    QCOMPARE(outcome.paymentIntentId.value_or(QString()), QStringLiteral("pi_1"));
    QVERIFY(!outcome.message);
    // The order is forced by the ids: pm_1 goes into the customer and the confirmation, cus_1 into
    // the intent, and pi_1 into the last path.
    QCOMPARE(fake.paths(), (QList<QByteArray>{"/v1/payment_methods", "/v1/customers", "/v1/payment_intents",
                                              "/v1/payment_intents/pi_1/confirm"}));
    for (const RecordedRequest& r : fake.server.requests()) {
      QCOMPARE(r.method, QByteArray("POST"));
      QCOMPARE(r.header("Authorization"), ("Bearer " + kKey).toUtf8());
      QCOMPARE(r.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    }
    QCOMPARE(fake.bodyTo("/v1/payment_methods"),
             QByteArray("type=card&card%5Bnumber%5D=4242424242424242&card%5Bexp_month%5D=12&card%5Bexp_year%5D=30"
                        "&card%5Bcvc%5D=123&billing_details%5Bname%5D=Taquer%C3%ADa+El+Fog%C3%B3n"));
    QCOMPARE(fake.bodyTo("/v1/customers"),
             QByteArray("name=Taquer%C3%ADa+El+Fog%C3%B3n&description=Restaurante&payment_method=pm_1"));
    // The amount 150.0 arrives here as 15000 cents, and the same text serves as description and as
    // the Concepto metadata.
    QCOMPARE(fake.bodyTo("/v1/payment_intents"),
             QByteArray("amount=15000&currency=mxn&description=Pago%3A+Taquer%C3%ADa+El+Fog%C3%B3n&customer=cus_1"
                        "&metadata%5BConcepto%5D=Pago%3A+Taquer%C3%ADa+El+Fog%C3%B3n&metadata%5BCiudad%5D=3"));
    QCOMPARE(fake.bodyTo("/v1/payment_intents/pi_1/confirm"),
             QByteArray("payment_method=pm_1&client_secret=pi_1_secret_abc"));
  }

  // The step column picks which reply is replaced, and the requests column shows where the payment
  // stops: 1 after the method, 3 after the intent, 4 after the confirmation.
  void failures_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");
    QTest::newRow("card number") << "method" << 402 << errorBody("Your card number is incorrect.")
                                 << "Tu numero de tarjeta es incorrecto" << 1;
    QTest::newRow("expiry year") << "method" << 402 << errorBody("Your card's expiration year is invalid.")
                                 << "Tu tarjeta ya expiro" << 1;
    QTest::newRow("security code") << "method" << 402 << errorBody("Your card's security code is invalid.")
                                   << "Tu codigo CVV no es valido" << 1;
    // Differs from the first row just by the missing full stop, which is enough to leave it
    // untranslated: the match is on the exact text.
    QTest::newRow("other message unchanged") << "method" << 402 << errorBody("Your card number is incorrect")
                                             << "Your card number is incorrect" << 1;
    // An HTTP 200 is not enough for success; the status must be right too, and its converted name
    // ends the message.
    QTest::newRow("status needing an action") << "confirm" << 200
                                              << QByteArray("{\"id\":\"pi_1\",\"status\":\"requires_action\"}")
                                              << "Fallo al realizar el cobro. RequiresAction" << 4;
    QTest::newRow("declined at confirmation: not mapped") << "confirm" << 402 << errorBody("Your card number is incorrect.")
                                                          << "Your card number is incorrect." << 4;
    // The service's own text, "No such customer", is replaced by a fixed message.
    QTest::newRow("intent refused") << "intent" << 400 << QByteArray("{\"error\":{\"message\":\"No such customer\"}}")
                                    << "El servicio de pagos no creó la intención de pago (sin client_secret)." << 3;
  }
  void failures() {
    QFETCH(QString, step);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    QFETCH(int, requests);
    CardServiceFake fake;
    ScriptedReply reply = ScriptedReply::json(status, body);
    // A misspelt step would replace nothing, the payment would succeed, and the first check below
    // would fail.
    if (step == QLatin1String("method")) fake.method = reply;
    if (step == QLatin1String("intent")) fake.intent = reply;
    if (step == QLatin1String("confirm")) fake.confirm = reply;
    StripeService service = fake.service();
    const StripeCustomResponse outcome = await(service.payit(QStringLiteral("150.0"), visa()));
    QVERIFY(!outcome.success);
    // Holds for the confirmation rows too, where an intent already exists by the time the payment
    // fails.
    QVERIFY(!outcome.paymentIntentId);
    QCOMPARE(outcome.message.value_or(QString()), message);
    QCOMPARE(int(fake.server.requests().size()), requests);
  }

  // The read of the intent needs its charges: without them it is a failed creation.
  void intentWithoutChargesIsAFailedCreation() {
    CardServiceFake fake;
    // Starts from the working fixture and removes one key, so the missing charges are the sole
    // cause of the failure. The secret is still in the reply, yet the message is the one about
    // client_secret.
    nlohmann::json intent = nlohmann::json::parse(paymentsFixture(QStringLiteral("payment_intent.json")).toStdString());
    intent.erase("charges");
    fake.intent = ScriptedReply::json(200, QByteArray::fromStdString(intent.dump()));
    StripeService service = fake.service();
    const StripeCustomResponse outcome = await(service.payit(QStringLiteral("150.0"), visa()));
    QVERIFY(!outcome.success);
    QVERIFY(outcome.message.value_or(QString()).contains(QStringLiteral("client_secret")));
    QCOMPARE(fake.paths().size(), 3);  // nothing to confirm
  }

  // A customer that cannot be created is not reported: the intent is asked for without one.
  void failedCustomerContinuesWithAnEmptyId() {
    CardServiceFake fake;
    fake.customer = ScriptedReply::json(500, "{}");
    StripeService service = fake.service();
    const StripeCustomResponse outcome = await(service.payit(QStringLiteral("150.0"), visa()));
    QVERIFY(outcome.success);
    // The customer field is still sent, with nothing between its equals sign and the next field.
    QVERIFY(fake.bodyTo("/v1/payment_intents").contains("&customer=&metadata"));
  }

  void amountThatIsNotANumberFailsBeforeTheIntent() {
    CardServiceFake fake;
    StripeService service = fake.service();
    const StripeCustomResponse outcome = await(service.payit(QStringLiteral("ciento cincuenta"), visa()));
    QVERIFY(!outcome.success);
    QVERIFY(outcome.message.value_or(QString()).startsWith(QStringLiteral("El monto a pagar no es un número")));
    // The amount is converted only after the customer step, so two requests have already gone out
    // when the text is refused.
    QCOMPARE(fake.paths(), (QList<QByteArray>{"/v1/payment_methods", "/v1/customers"}));
  }

  void unreachableServiceIsAFailure() {
    // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
    // without leaving the machine.
    StripeService service(QStringLiteral("http://127.0.0.1:1"), kKey);
    const StripeCustomResponse outcome = await(service.payit(QStringLiteral("150.0"), visa()));
    QVERIFY(!outcome.success);
    QCOMPARE(outcome.message.value_or(QString()), QStringLiteral("No se pudo conectar con el servicio de pagos."));
  }

  // Without a key nothing is sent and the user is told why.
  void withoutAKeyNothingIsSent() {
    CardServiceFake fake;
    StripeService service = fake.service(QString());
    QVERIFY(!service.isConfigured());
    const StripeCustomResponse outcome = await(service.payit(QStringLiteral("150.0"), visa()));
    QVERIFY(!outcome.success);
    QCOMPARE(outcome.message.value_or(QString()), StripeService::notConfiguredText());
    QVERIFY(fake.server.requests().isEmpty());
    // The settings' default key is empty.
    QCOMPARE(AppConfig::instance().cardServiceKey(), QString());
  }

  // Nothing the payment prints holds the key or the card.
  void neitherKeyNorCardIsPrinted() {
    CardServiceFake fake;
    fake.confirm = ScriptedReply::json(500, "{}");
    capturedLog().clear();
    // The previous handler is put back before the checks, because a failing QVERIFY returns at
    // once and would leave the capturing one installed.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    StripeService service = fake.service();
    const StripeCustomResponse failed = await(service.payit(QStringLiteral("150.0"), visa()));
    // The second payment on the same fake now succeeds, so messages from both outcomes are
    // searched.
    fake.confirm = ScriptedReply::json(200, "{\"id\":\"pi_1\",\"status\":\"succeeded\"}");
    const StripeCustomResponse paid = await(service.payit(QStringLiteral("150.0"), visa()));
    qInstallMessageHandler(previous);
    QVERIFY(!failed.success);
    QVERIFY(paid.success);
    for (const QString& line : capturedLog()) {
      // Skipping the first eight characters also catches a key printed without its prefix.
      QVERIFY2(!line.contains(kKey.mid(8)), qPrintable(line));
      QVERIFY2(!line.contains(QStringLiteral("4242424242424242")), qPrintable(line));
    }
  }

  void statusNames() {
    QCOMPARE(CardServiceSdk::statusName(QStringLiteral("succeeded")), QStringLiteral("Succeeded"));
    QCOMPARE(CardServiceSdk::statusName(QStringLiteral("requires_action")), QStringLiteral("RequiresAction"));
    QCOMPARE(CardServiceSdk::statusName(QStringLiteral("requires_payment_method")), QStringLiteral("RequiresPaymentMethod"));
    // A status outside the known ones gives a fixed name instead of its raw text.
    QCOMPARE(CardServiceSdk::statusName(QStringLiteral("what")), QStringLiteral("Unknown"));
  }

 private:
  // Optional so that each test can build its own instance in init and destroy it in cleanup, while
  // the test object itself lives through the whole run.
  std::optional<TempPreferences> temp_;
};

// Supplies main. The generated moc file is included after it because the Q_OBJECT class is defined
// in this source file rather than in a header.
QTEST_MAIN(PaymentsCardServiceTest)
#include "payments_card_service_test.moc"
