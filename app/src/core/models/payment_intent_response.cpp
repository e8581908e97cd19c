/*
 * Turns payment-intent JSON into a record of optional fields and back. Reading goes through
 * present(), which treats an absent member and a JSON null alike; the typed readers build on it
 * and throw when a value has the wrong kind. Nested parts are fetched by requiredObject() and read
 * by their own fromJson(). Writing goes through optional(), which puts null for an empty field,
 * and need(), which refuses a record lacking a part.
 */
#include "core/models/payment_intent_response.h"

#include "core/json/json_reader.h"

#include <stdexcept>
#include <string>

using jsonread::ReplyFormatError;
using payment_intent::Json;

namespace {

// Being [[noreturn]], it ends the caller's path, so callers may use the pointer they have just
// tested without a further check.
[[noreturn]] void wrong(const char* key, const char* expected) {
  throw ReplyFormatError(std::string("member '") + key + "': expected " + expected);
}

// The pointer leads into the object itself and holds only while that object lives unchanged.
// {"id":null} and {} both give nullptr; a value that is no object throws, since find() on it would
// answer as if the key were merely absent.
const Json* present(const Json& object, const char* key) {
  if (!object.is_object()) throw ReplyFormatError(std::string("reading '") + key + "' of a value that is not an object");
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

QString str(const Json& v) { return QString::fromStdString(v.get<std::string>()); }

std::optional<QString> optText(const Json& o, const char* key) {
  const Json* m = present(o, key);
  if (!m) return std::nullopt;
  if (!m->is_string()) wrong(key, "a string");
  return str(*m);
}

std::optional<qint64> optInteger(const Json& o, const char* key) {
  const Json* m = present(o, key);
  if (!m) return std::nullopt;
  return jsonread::integerValue(*m, key);
}

std::optional<bool> optBool(const Json& o, const char* key) {
  const Json* m = present(o, key);
  if (!m) return std::nullopt;
  if (!m->is_boolean()) wrong(key, "true or false");
  return m->get<bool>();
}

// Copies the value out whole and unchecked, so the record does not depend on the parsed document;
// a number, an object and a text pass alike.
std::optional<Json> any(const Json& o, const char* key) {
  const Json* m = present(o, key);
  if (!m) return std::nullopt;
  return *m;
}

const Json& requiredObject(const Json& o, const char* key) {
  const Json* m = present(o, key);
  if (!m || !m->is_object()) wrong(key, "an object");
  return *m;
}

QString requiredText(const Json& o, const char* key) {
  const Json* m = present(o, key);
  if (!m || !m->is_string()) wrong(key, "a string");
  return str(*m);
}

Json text(const QString& v) { return Json(v.toStdString()); }

template <typename T>
Json optional(const std::optional<T>& v) {
  if (!v) return nullptr;
  // Text goes through text() to become UTF-8. The other branch needs its parentheses: braces
  // around a Json value could wrap it in a one-element array.
  if constexpr (std::is_same_v<T, QString>) return text(*v);
  else return Json(*v);
}

// Throws invalid_argument where the readers throw ReplyFormatError, so a handler can tell an
// incomplete record from a bad reply.
template <typename T>
const T& need(const std::optional<T>& v, const char* key) {
  if (!v) throw std::invalid_argument(std::string("payment intent without '") + key + "' cannot be written");
  return *v;
}

}  // namespace

namespace payment_intent {

// The five members are required: one that is missing, null or of the wrong kind throws, and no
// Charges comes back. An empty data array is accepted.
Charges Charges::fromJson(const Json& json) {
  Charges c;
  c.object = requiredText(json, "object");
  const Json* data = present(json, "data");
  if (!data || !data->is_array()) wrong("data", "an array");
  c.data.assign(data->begin(), data->end());
  const Json* hasMore = present(json, "has_more");
  if (!hasMore || !hasMore->is_boolean()) wrong("has_more", "true or false");
  c.hasMore = hasMore->get<bool>();
  const Json* total = present(json, "total_count");
  if (!total) wrong("total_count", "an integer");
  c.totalCount = jsonread::integerValue(*total, "total_count");
  c.url = requiredText(json, "url");
  return c;
}

// ordered_json keeps members in the order they are first assigned, so the order of these lines is
// the order of the keys in the output.
Json Charges::toJson() const {
  Json j = Json::object();
  j["object"] = text(object);
  // Set before the loop so that an empty list gives "data": []; without it the key would be left
  // out.
  j["data"] = Json::array();
  for (const Json& e : data) j["data"].push_back(e);
  j["has_more"] = hasMore;
  j["total_count"] = totalCount;
  j["url"] = text(url);
  return j;
}

Card Card::fromJson(const Json& json) {
  Card c;
  c.installments = any(json, "installments");
  c.network = any(json, "network");
  c.requestThreeDSecure = requiredText(json, "request_three_d_secure");
  return c;
}

Json Card::toJson() const {
  Json j = Json::object();
  j["installments"] = optional(installments);
  j["network"] = optional(network);
  j["request_three_d_secure"] = text(requestThreeDSecure);
  return j;
}

PaymentMethodOptions PaymentMethodOptions::fromJson(const Json& json) {
  PaymentMethodOptions p;
  p.card = Card::fromJson(requiredObject(json, "card"));
  return p;
}

Json PaymentMethodOptions::toJson() const {
  Json j = Json::object();
  j["card"] = card.toJson();
  return j;
}

// Reading {"table":"4"} and writing it back gives {}; the caller has already checked that the
// value is an object.
Metadata Metadata::fromJson(const Json&) { return Metadata{}; }

Json Metadata::toJson() const { return Json::object(); }

}  // namespace payment_intent

// The first bad field throws, so a caller gets a whole record or none. Charges, metadata,
// payment_method_options and payment_method_types must be present here, though the record holds
// them as optionals.
PaymentIntentResponse PaymentIntentResponse::fromJson(const Json& json) {
  if (!json.is_object()) throw ReplyFormatError("payment intent: expected an object");
  PaymentIntentResponse r;
  r.id = optText(json, "id");
  r.object = optText(json, "object");
  r.amount = optInteger(json, "amount");
  r.amountCapturable = optInteger(json, "amount_capturable");
  r.amountReceived = optInteger(json, "amount_received");
  r.application = any(json, "application");
  r.applicationFeeAmount = any(json, "application_fee_amount");
  r.automaticPaymentMethods = any(json, "automatic_payment_methods");
  r.canceledAt = any(json, "canceled_at");
  r.cancellationReason = any(json, "cancellation_reason");
  r.captureMethod = optText(json, "capture_method");
  r.charges = payment_intent::Charges::fromJson(requiredObject(json, "charges"));
  r.clientSecret = optText(json, "client_secret");
  r.confirmationMethod = optText(json, "confirmation_method");
  r.created = optInteger(json, "created");
  r.currency = optText(json, "currency");
  r.customer = any(json, "customer");
  r.description = any(json, "description");
  r.invoice = any(json, "invoice");
  r.lastPaymentError = any(json, "last_payment_error");
  r.livemode = optBool(json, "livemode");
  r.metadata = payment_intent::Metadata::fromJson(requiredObject(json, "metadata"));
  r.nextAction = any(json, "next_action");
  r.onBehalfOf = any(json, "on_behalf_of");
  r.paymentMethod = any(json, "payment_method");
  r.paymentMethodOptions = payment_intent::PaymentMethodOptions::fromJson(requiredObject(json, "payment_method_options"));
  const Json* types = present(json, "payment_method_types");
  if (!types || !types->is_array()) wrong("payment_method_types", "an array of strings");
  QList<QString> typeList;
  // A null or a number among the types throws too; an empty array gives an empty list, which still
  // counts as present when written back.
  for (const Json& t : *types) {
    if (!t.is_string()) wrong("payment_method_types", "an array of strings");
    typeList.append(str(t));
  }
  r.paymentMethodTypes = typeList;
  r.processing = any(json, "processing");
  r.receiptEmail = any(json, "receipt_email");
  r.review = any(json, "review");
  r.setupFutureUsage = any(json, "setup_future_usage");
  r.shipping = any(json, "shipping");
  r.source = any(json, "source");
  r.statementDescriptor = any(json, "statement_descriptor");
  r.statementDescriptorSuffix = any(json, "statement_descriptor_suffix");
  r.status = optText(json, "status");
  r.transferData = any(json, "transfer_data");
  r.transferGroup = any(json, "transfer_group");
  return r;
}

Json PaymentIntentResponse::toJson() const {
  // The four needed parts are checked before any output is built.
  const payment_intent::Charges& c = need(charges, "charges");
  const payment_intent::Metadata& meta = need(metadata, "metadata");
  const payment_intent::PaymentMethodOptions& options = need(paymentMethodOptions, "payment_method_options");
  const QList<QString>& types = need(paymentMethodTypes, "payment_method_types");
  Json j = Json::object();
  j["id"] = optional(id);
  j["object"] = optional(object);
  j["amount"] = optional(amount);
  j["amount_capturable"] = optional(amountCapturable);
  j["amount_received"] = optional(amountReceived);
  j["application"] = optional(application);
  j["application_fee_amount"] = optional(applicationFeeAmount);
  j["automatic_payment_methods"] = optional(automaticPaymentMethods);
  j["canceled_at"] = optional(canceledAt);
  j["cancellation_reason"] = optional(cancellationReason);
  j["capture_method"] = optional(captureMethod);
  j["charges"] = c.toJson();
  j["client_secret"] = optional(clientSecret);
  j["confirmation_method"] = optional(confirmationMethod);
  j["created"] = optional(created);
  j["currency"] = optional(currency);
  j["customer"] = optional(customer);
  j["description"] = optional(description);
  j["invoice"] = optional(invoice);
  j["last_payment_error"] = optional(lastPaymentError);
  j["livemode"] = optional(livemode);
  j["metadata"] = meta.toJson();
  j["next_action"] = optional(nextAction);
  j["on_behalf_of"] = optional(onBehalfOf);
  j["payment_method"] = optional(paymentMethod);
  j["payment_method_options"] = options.toJson();
  // Starts as an array so that an empty list is written as [] and not as null.
  Json typeArray = Json::array();
  for (const QString& t : types) typeArray.push_back(t.toStdString());
  j["payment_method_types"] = typeArray;
  j["processing"] = optional(processing);
  j["receipt_email"] = optional(receiptEmail);
  j["review"] = optional(review);
  j["setup_future_usage"] = optional(setupFutureUsage);
  j["shipping"] = optional(shipping);
  j["source"] = optional(source);
  j["statement_descriptor"] = optional(statementDescriptor);
  j["statement_descriptor_suffix"] = optional(statementDescriptorSuffix);
  j["status"] = optional(status);
  j["transfer_data"] = optional(transferData);
  j["transfer_group"] = optional(transferGroup);
  return j;
}
