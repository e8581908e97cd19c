// The card-payment service's payment-intent object as the card-payment service reads it, with
// its parts. Every field may be absent (a record can hold any subset: the service makes one
// holding only the status "400" when its request or the read fails).
//
// Read and written as nlohmann::ordered_json so that values held unchanged ("any") keep the
// members' order the service sent. Reading throws jsonread::ReplyFormatError; writing a
// record that lacks charges, metadata, payment_method_options or payment_method_types throws
// std::invalid_argument.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace payment_intent {

using Json = nlohmann::ordered_json;

struct Charges {
  QString object;
  std::vector<Json> data;  // held unchanged, in order
  bool hasMore = false;
  qint64 totalCount = 0;
  QString url;

  static Charges fromJson(const Json& json);
  Json toJson() const;
};

struct Card {
  std::optional<Json> installments;
  std::optional<Json> network;
  QString requestThreeDSecure;

  static Card fromJson(const Json& json);
  Json toJson() const;
};

struct PaymentMethodOptions {
  Card card;

  static PaymentMethodOptions fromJson(const Json& json);
  Json toJson() const;
};

// No fields: the reader ignores the members, the writer writes {}.
struct Metadata {
  static Metadata fromJson(const Json& json);
  Json toJson() const;
};

}  // namespace payment_intent

struct PaymentIntentResponse {
  using Json = payment_intent::Json;

  std::optional<QString> id;
  std::optional<QString> object;
  std::optional<qint64> amount;  // smallest currency unit
  std::optional<qint64> amountCapturable;
  std::optional<qint64> amountReceived;
  std::optional<Json> application;
  std::optional<Json> applicationFeeAmount;
  std::optional<Json> automaticPaymentMethods;
  std::optional<Json> canceledAt;
  std::optional<Json> cancellationReason;
  std::optional<QString> captureMethod;
  std::optional<payment_intent::Charges> charges;
  std::optional<QString> clientSecret;
  std::optional<QString> confirmationMethod;
  std::optional<qint64> created;
  std::optional<QString> currency;
  std::optional<Json> customer;
  std::optional<Json> description;
  std::optional<Json> invoice;
  std::optional<Json> lastPaymentError;
  std::optional<bool> livemode;
  std::optional<payment_intent::Metadata> metadata;
  std::optional<Json> nextAction;
  std::optional<Json> onBehalfOf;
  std::optional<Json> paymentMethod;
  std::optional<payment_intent::PaymentMethodOptions> paymentMethodOptions;
  std::optional<QList<QString>> paymentMethodTypes;
  std::optional<Json> processing;
  std::optional<Json> receiptEmail;
  std::optional<Json> review;
  std::optional<Json> setupFutureUsage;
  std::optional<Json> shipping;
  std::optional<Json> source;
  std::optional<Json> statementDescriptor;
  std::optional<Json> statementDescriptorSuffix;
  std::optional<QString> status;
  std::optional<Json> transferData;
  std::optional<Json> transferGroup;

  static PaymentIntentResponse fromJson(const Json& json);
  // The 38 keys in the record's order, JSON null for an absent field.
  Json toJson() const;
};
