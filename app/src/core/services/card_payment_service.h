// Card payment of an amount in Mexican pesos through the card-payment service: a card
// payment method is made from the card details, a customer and a payment intent are created
// on the service's REST interface (form-encoded, authorised with the secret key, which is a
// setting and is never printed), and the intent is confirmed with the payment method.
//
// The card details go only to the card SDK. On the desktop the SDK is CardServiceSdk, which
// speaks to the same service; tests give their own.
#pragma once

#include "core/http/http_client.h"
#include "core/models/payment_intent_response.h"
#include "domain/models/stripe_custom_response.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <stdexcept>

struct CardDetails {
  QString number;
  int expirationMonth = 0;
  int expirationYear = 0;  // as entered: two digits
  QString cvc;
};

// An error the card SDK reports; its message is meant for the user (the service's words).
class CardSdkError : public std::runtime_error {
 public:
  explicit CardSdkError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }

 private:
  QString message_;
};

// What the payment needs of a card SDK. Every operation throws CardSdkError on a refusal.
class CardPaymentSdk {
 public:
  struct ConfirmedIntent {
    QString id;
    QString status;  // the SDK's status names: "Succeeded", "RequiresAction", ...
  };

  virtual ~CardPaymentSdk() = default;
  virtual void updateCardDetails(const CardDetails& card) = 0;
  // The new payment method's id.
  virtual QCoro::Task<QString> createCardPaymentMethod(QString billingName) = 0;
  virtual QCoro::Task<ConfirmedIntent> confirmPayment(QString clientSecret, QString paymentMethodId) = 0;
};

// The card SDK over the card service's own REST interface ("/v1/payment_methods" and the
// confirmation of a payment intent), with the same key and headers as the service client.
class CardServiceSdk : public CardPaymentSdk {
 public:
  CardServiceSdk(QString baseUrl, http::Headers headers);

  void updateCardDetails(const CardDetails& card) override { card_ = card; }
  QCoro::Task<QString> createCardPaymentMethod(QString billingName) override;
  QCoro::Task<ConfirmedIntent> confirmPayment(QString clientSecret, QString paymentMethodId) override;

  // "requires_action" -> "RequiresAction"; an unknown status -> "Unknown".
  static QString statusName(const QString& serviceStatus);

 private:
  QString baseUrl_;
  http::Headers headers_;
  CardDetails card_;
};

class StripeService {
 public:
  using FormFields = QList<QPair<QString, QString>>;

  // The service's address and key from the settings, and the desktop's card SDK.
  StripeService();
  StripeService(QString baseUrl, QString secretKey, std::shared_ptr<CardPaymentSdk> sdk = {});

  // Never throws: every failure is an outcome with a message.
  QCoro::Task<StripeCustomResponse> payit(QString amount, CardDetails card);

  // The customer's id, or "" on any failure.
  QCoro::Task<QString> createCustomer(QString name, QString paymentMethodId);
  // The created intent, or an empty one (no client secret) on any failure.
  QCoro::Task<PaymentIntentResponse> createPaymentIntent(QString amountInCents, QString customerId,
                                                         QString description);
  QCoro::Task<StripeCustomResponse> createPayment(QString amountInCents, QString customerId, QString description,
                                                  QString paymentMethodId);

  const http::Headers& headers() const { return headers_; }
  bool isConfigured() const { return !secretKey_.isEmpty(); }

  // "150.0" -> "15000": pesos times 100 in double precision, halves up. Throws
  // std::invalid_argument for a text that is not a number.
  static QString amountInCents(const QString& amount);
  // application/x-www-form-urlencoded, in the fields' order.
  static QByteArray formBody(const FormFields& fields);
  // The SDK's three card messages in Spanish; any other as it is.
  static QString cardMessage(const QString& sdkMessage);
  static QString notConfiguredText();

 private:
  // POSTs a form; the decoded JSON object of a 2xx answer. Throws on anything else.
  QCoro::Task<nlohmann::ordered_json> postForm(QString path, FormFields fields);

  QString baseUrl_;
  QString secretKey_;
  http::Headers headers_;
  std::shared_ptr<CardPaymentSdk> sdk_;
};
