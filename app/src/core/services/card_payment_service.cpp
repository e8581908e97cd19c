/*
 * Takes a card payment in pesos by chaining form-encoded REST requests: payment method, customer,
 * payment intent, confirmation. payit() drives the chain, and each step needs the id or secret the
 * one before it returned. The SDK half sends the card details and reports refusals as
 * CardSdkError; the service half uses the same address and headers but turns a failed customer or
 * intent request into an empty result. Both halves post through send(), and payit() and
 * createPayment() convert the errors they catch into an outcome with a message.
 */
#include "core/services/card_payment_service.h"

#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QUrl>

#include <cmath>
#include <exception>

namespace {

using Json = nlohmann::ordered_json;

// Tolerates any shape of answer: a non-object (including the discarded value of a failed parse), a
// missing key or a non-string value all give the empty text, so callers test for emptiness only.
QString text(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>());
}

// The service's error answer carries {"error": {"message": ...}}.
QString serviceErrorMessage(const QByteArray& body) {
  // The final false makes a malformed body yield a discarded value instead of an exception; it is
  // not an object, so an HTML error page ends as the empty text.
  const Json reply = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
  // contains() has to come first: operator[] on a const JSON object requires the key to exist.
  if (reply.is_object() && reply.contains("error")) return text(reply["error"], "message");
  return {};
}

class ServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The parameters are taken by value so that they live in the coroutine frame while the request is
// suspended; references could dangle once the caller's temporaries are gone.
QCoro::Task<http::HttpReply> send(QString url, http::Headers headers, QByteArray body) {
  // A client of its own for each request, kept alive by this frame.
  auto client = std::make_shared<http::HttpClient>();
  http::HttpReply reply = co_await client->post(url, headers, body);
  co_return reply;
}

// One request of the card SDK: the decoded answer, or CardSdkError with the service's own
// message (or `refusal` when it gives none).
QCoro::Task<Json> sdkCall(QString url, http::Headers headers, QByteArray body, QString refusal) {
  // Declared outside the try so that only the transfer is guarded: the CardSdkError thrown for a
  // bad status below is a separate case from a lost connection.
  http::HttpReply reply;
  try {
    reply = co_await send(url, headers, body);
  } catch (const http::TransportError&) {
    throw CardSdkError(QStringLiteral("No se pudo conectar con el servicio de pagos."));
  }
  if (reply.status < 200 || reply.status > 299) {
    const QString message = serviceErrorMessage(reply.body);
    throw CardSdkError(message.isEmpty() ? refusal : message);
  }
  // A 2xx answer that is not JSON does not throw here. It comes back discarded, text() reads it as
  // empty, and each caller decides what an empty id or status means.
  co_return Json::parse(reply.body.constData(), reply.body.constData() + reply.body.size(), nullptr, false);
}

// CardSdkError is asked for its own QString; other exceptions have their what() bytes read as
// UTF-8, which the accented messages thrown in this code rely on.
QString describe(const std::exception& e) {
  if (auto* sdk = dynamic_cast<const CardSdkError*>(&e)) return sdk->message();
  return QString::fromUtf8(e.what());
}

}  // namespace

// ---- CardServiceSdk ------------------------------------------------------------------------

CardServiceSdk::CardServiceSdk(QString baseUrl, http::Headers headers)
    : baseUrl_(std::move(baseUrl)), headers_(std::move(headers)) {}

// createPayment() compares the result with "Succeeded", so that spelling must stay in step with
// it. A missing status arrives as the empty text, becomes "Unknown" and counts as not paid.
QString CardServiceSdk::statusName(const QString& s) {
  static const QList<QPair<QString, QString>> names{
      {QStringLiteral("succeeded"), QStringLiteral("Succeeded")},
      {QStringLiteral("requires_payment_method"), QStringLiteral("RequiresPaymentMethod")},
      {QStringLiteral("requires_confirmation"), QStringLiteral("RequiresConfirmation")},
      {QStringLiteral("requires_action"), QStringLiteral("RequiresAction")},
      {QStringLiteral("requires_capture"), QStringLiteral("RequiresCapture")},
      {QStringLiteral("processing"), QStringLiteral("Processing")},
      {QStringLiteral("canceled"), QStringLiteral("Canceled")},
  };
  for (const auto& [service, name] : names)
    if (service == s) return name;
  return QStringLiteral("Unknown");
}

// Reads the card kept by the last updateCardDetails(), which must therefore run first; otherwise
// the form carries an empty number and month 0.
QCoro::Task<QString> CardServiceSdk::createCardPaymentMethod(QString billingName) {
  const StripeService::FormFields fields{
      {QStringLiteral("type"), QStringLiteral("card")},
      {QStringLiteral("card[number]"), card_.number},
      {QStringLiteral("card[exp_month]"), QString::number(card_.expirationMonth)},
      {QStringLiteral("card[exp_year]"), QString::number(card_.expirationYear)},
      {QStringLiteral("card[cvc]"), card_.cvc},
      {QStringLiteral("billing_details[name]"), billingName},
  };
  const Json answer = co_await sdkCall(baseUrl_ + QStringLiteral("/v1/payment_methods"), headers_,
                                       StripeService::formBody(fields), QStringLiteral("El servicio de pagos rechazó la tarjeta."));
  const QString id = text(answer, "id");
  // A success status alone is not enough: without an id there is nothing to confirm the payment
  // with.
  if (id.isEmpty()) throw CardSdkError(QStringLiteral("El servicio de pagos no devolvió el método de pago."));
  co_return id;
}

QCoro::Task<CardPaymentSdk::ConfirmedIntent> CardServiceSdk::confirmPayment(QString clientSecret,
                                                                            QString paymentMethodId) {
  // A client secret is the intent's id followed by "_secret_" and the secret.
  const qsizetype cut = clientSecret.indexOf(QStringLiteral("_secret_"));
  // Rejects both a missing separator (-1) and an empty id before it (0). For "pi_1_secret_ab" the
  // cut is 4 and the id "pi_1".
  if (cut <= 0) throw CardSdkError(QStringLiteral("La intención de pago no es válida."));
  const QString intentId = clientSecret.left(cut);
  const StripeService::FormFields fields{
      {QStringLiteral("payment_method"), paymentMethodId},
      {QStringLiteral("client_secret"), clientSecret},
  };
  // The id becomes one path segment, so percent-encoding keeps a "/" or "?" in it from changing
  // the address.
  const QString url = baseUrl_ + QStringLiteral("/v1/payment_intents/") +
                      QString::fromLatin1(QUrl::toPercentEncoding(intentId)) + QStringLiteral("/confirm");
  const Json answer = co_await sdkCall(url, headers_, StripeService::formBody(fields),
                                       QStringLiteral("El servicio de pagos no confirmó el pago."));
  ConfirmedIntent intent;
  intent.id = text(answer, "id");
  intent.status = statusName(text(answer, "status"));
  co_return intent;
}

// ---- StripeService -------------------------------------------------------------------------

StripeService::StripeService()
    : StripeService(AppConfig::instance().cardServiceUrl(), AppConfig::instance().cardServiceKey()) {}

StripeService::StripeService(QString baseUrl, QString secretKey, std::shared_ptr<CardPaymentSdk> sdk)
    : baseUrl_(std::move(baseUrl)), secretKey_(std::move(secretKey)), sdk_(std::move(sdk)) {
  // The headers must be complete before the default SDK is built below, because it receives its
  // own copy and would not see later insertions.
  headers_.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + secretKey_);
  headers_.insert(QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded"));
  if (!sdk_) sdk_ = std::make_shared<CardServiceSdk>(baseUrl_, headers_);
}

QString StripeService::notConfiguredText() {
  return QStringLiteral("El pago con tarjeta no está configurado en esta aplicación: falta la llave del servicio de "
                        "pagos.");
}

// Matches whole sentences exactly, so a service message worded differently is shown untranslated.
// Only errors raised before createPayment() pass through here.
QString StripeService::cardMessage(const QString& m) {
  if (m == QLatin1String("Your card number is incorrect.")) return QStringLiteral("Tu numero de tarjeta es incorrecto");
  if (m == QLatin1String("Your card's expiration year is invalid.")) return QStringLiteral("Tu tarjeta ya expiro");
  if (m == QLatin1String("Your card's security code is invalid.")) return QStringLiteral("Tu codigo CVV no es valido");
  return m;
}

QString StripeService::amountInCents(const QString& amount) {
  bool ok = false;
  const double pesos = amount.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(pesos))
    throw std::invalid_argument(("El monto a pagar no es un número: " + amount).toStdString());
  // Halfway goes to the larger integer: 0.125 -> 13.
  return QString::number(std::floor(pesos * 100.0 + 0.5), 'f', 0);
}

QByteArray StripeService::formBody(const FormFields& fields) {
  // As HTML forms encode: letters, digits and *-._ stay, a blank becomes "+", every other
  // byte of the UTF-8 text is percent-encoded (brackets included).
  auto encode = [](const QString& s) {
    // "*" is exempted and "~" forced, since Qt's defaults do the opposite. A literal "+" is
    // already "%2B" and a literal "%" is "%25" when blanks are replaced, so nothing is confused:
    // "Pago: A+B" becomes "Pago%3A+A%2BB".
    QByteArray out = QUrl::toPercentEncoding(s, "*", "~");
    out.replace("%20", "+");
    return out;
  };
  QByteArray body;
  for (const auto& [name, value] : fields) {
    if (!body.isEmpty()) body += '&';
    body += encode(name) + '=' + encode(value);
  }
  return body;
}

QCoro::Task<nlohmann::ordered_json> StripeService::postForm(QString path, FormFields fields) {
  const QByteArray body = formBody(fields);
  const http::HttpReply reply = co_await send(baseUrl_ + path, headers_, body);
  if (reply.status < 200 || reply.status > 299)
    throw ServiceError("the card service answered status " + std::to_string(reply.status));
  // Unlike sdkCall(), this parse throws on malformed JSON; createCustomer() and
  // createPaymentIntent() catch that like a bad status.
  co_return Json::parse(reply.body.constData(), reply.body.constData() + reply.body.size());
}

QCoro::Task<QString> StripeService::createCustomer(QString name, QString paymentMethodId) {
  const FormFields fields{
      {QStringLiteral("name"), name},
      {QStringLiteral("description"), QStringLiteral("Restaurante")},
      {QStringLiteral("payment_method"), paymentMethodId},
  };
  try {
    const Json answer = co_await postForm(QStringLiteral("/v1/customers"), fields);
    co_return text(answer, "id");
  } catch (const std::exception&) {
    // The failure is not reported further: payit() carries on, and the intent is then requested
    // with an empty customer field.
    co_return QString();
  }
}

QCoro::Task<PaymentIntentResponse> StripeService::createPaymentIntent(QString amountInCents, QString customerId,
                                                                      QString description) {
  const FormFields fields{
      {QStringLiteral("amount"), amountInCents},
      {QStringLiteral("currency"), QStringLiteral("mxn")},
      {QStringLiteral("description"), description},
      {QStringLiteral("customer"), customerId},
      {QStringLiteral("metadata[Concepto]"), description},
      {QStringLiteral("metadata[Ciudad]"), QString::number(prefs().getCiudadId())},
  };
  try {
    const Json answer = co_await postForm(QStringLiteral("/v1/payment_intents"), fields);
    co_return PaymentIntentResponse::fromJson(answer);
  } catch (const std::exception&) {
    // The empty response has no client secret, which is how createPayment() recognises the
    // failure.
    co_return PaymentIntentResponse{};
  }
}

QCoro::Task<StripeCustomResponse> StripeService::createPayment(QString amountInCents, QString customerId,
                                                               QString description, QString paymentMethodId) {
  StripeCustomResponse outcome;
  try {
    const PaymentIntentResponse intent = co_await createPaymentIntent(amountInCents, customerId, description);
    // The optional is tested before it is dereferenced; throwing sends this case through the same
    // handler as a refused confirmation.
    if (!intent.clientSecret || intent.clientSecret->isEmpty())
      throw std::runtime_error("El servicio de pagos no creó la intención de pago (sin client_secret).");
    const CardPaymentSdk::ConfirmedIntent confirmed = co_await sdk_->confirmPayment(*intent.clientSecret, paymentMethodId);
    if (confirmed.status == QLatin1String("Succeeded")) {
      outcome.success = true;
      outcome.paymentIntentId = confirmed.id;
    } else {
      // An intent that was confirmed but still waits for something, such as "RequiresAction", is a
      // failure here, with the status name appended to the message.
      outcome.message = QStringLiteral("Fallo al realizar el cobro. ") + confirmed.status;
    }
  } catch (const std::exception& e) {
    // Resets whatever the try block had already set, so a failed outcome never carries a payment
    // id.
    outcome.success = false;
    outcome.paymentIntentId.reset();
    outcome.message = describe(e);
  }
  co_return outcome;
}

QCoro::Task<StripeCustomResponse> StripeService::payit(QString amount, CardDetails card) {
  StripeCustomResponse failed;
  if (!isConfigured()) {
    failed.message = notConfiguredText();
    co_return failed;
  }
  // Read once, before the first suspension, so the billing name, the customer and the description
  // agree even if the setting changes during the payment.
  const QString name = prefs().getRestaurantName();
  QString cents;
  QString customer;
  QString paymentMethod;
  try {
    // The card must be handed over before the payment method is made, and the method must exist
    // before the customer that refers to it.
    sdk_->updateCardDetails(card);
    paymentMethod = co_await sdk_->createCardPaymentMethod(name);
    customer = co_await createCustomer(name, paymentMethod);
    cents = amountInCents(amount);
  } catch (const CardSdkError& e) {
    // This handler precedes the std::exception one because CardSdkError derives from it; in the
    // other order the Spanish card messages would never be used.
    failed.message = cardMessage(e.message());
    co_return failed;
  } catch (const std::exception& e) {
    failed.message = QString::fromUtf8(e.what());
    co_return failed;
  }
  const QString description = QStringLiteral("Pago: ") + name;
  // Stands outside the try because createPayment() turns its own exceptions into an outcome.
  StripeCustomResponse outcome = co_await createPayment(cents, customer, description, paymentMethod);
  co_return outcome;
}
