/*
 * Carries out the address operations against the backend: each method builds a JSON body, awaits
 * the reply and lets mapReply turn it into an ApiResult. The two queries go through read() and the
 * three changes through post(). All replies are read from their "data" field, which holds a list
 * except after creation, where it is a single object.
 */
#include "data/datasources/address_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/address_model_impl.h"

using namespace jsonread;
using backend::mapReply;

namespace {

// Sent as the limit of both queries; skip is passed on exactly as the caller gives it.
constexpr int kPageSize = 10;

QList<AddressModel> readList(const Json& reply) {
  return list(requireObject(reply, "addresses reply"), "data", &AddressModelImpl::fromJson);
}

// For the changes whose reply wraps the affected address in a list: deletion and the choice of a
// default.
AddressModel readFirst(const Json& reply) {
  return first(requireObject(reply, "address reply"), "data", &AddressModelImpl::fromJson);
}

}  // namespace

AddressRemoteDSImpl::AddressRemoteDSImpl(std::shared_ptr<backend::BackendApi> api) : api_(std::move(api)) {}

QCoro::Task<ApiResult<AddressModel>> AddressRemoteDSImpl::createAddress(AddressModel address) {
  // The local copy lives in the coroutine's frame and keeps the backend object alive while the
  // reply is pending, even if this data source is destroyed meanwhile. For the same reason nothing
  // after the co_await may use a member; the other methods follow this pattern.
  auto api = api_;
  // The id is the backend's to give.
  const QByteArray body = JsonBody()
                              .text("apartment", address.apartment)
                              .text("city", address.city)
                              .text("country", address.country)
                              .integer("defaultAddress", address.defaultAddress)
                              .text("instructions", address.instructions)
                              .decimal("lat", address.lat)
                              .decimal("long", address.lng)
                              .text("state", address.state)
                              .text("street", address.street)
                              .integer("user_id", address.userId)
                              .text("zip", address.zip)
                              .text("contact_phone", address.contactPhone)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/address/createAddress"), body);
  // readFirst does not fit here, because "data" is the new address itself and not a list.
  co_return mapReply<AddressModel>(reply, [](const Json& r) {
    return AddressModelImpl::fromJson(object(requireObject(r, "address reply"), "data"));
  });
}

QCoro::Task<ApiResult<QList<AddressModel>>> AddressRemoteDSImpl::getAddressbyUserId(qint64 userId, qint64 skip) {
  auto api = api_;
  const QByteArray body =
      JsonBody().integer("user_id", userId).integer("skip", skip).integer("limit", kPageSize).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/address/getAddressbyUserId"), body);
  co_return mapReply<QList<AddressModel>>(reply, &readList);
}

// The text is taken by value, so the coroutine owns it and does not depend on the caller's string.
QCoro::Task<ApiResult<QList<AddressModel>>> AddressRemoteDSImpl::getAddressbyUserIdandText(qint64 userId, QString text,
                                                                                           qint64 skip) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("user_id", userId)
                              .text("text", text)
                              .integer("skip", skip)
                              .integer("limit", kPageSize)
                              .bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/address/getAddressbyUserIdandText"), body);
  // The reply has the same shape as that of the unfiltered query, so both share readList.
  co_return mapReply<QList<AddressModel>>(reply, &readList);
}

QCoro::Task<ApiResult<AddressModel>> AddressRemoteDSImpl::deleteAddress(qint64 id) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("id", id).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/address/deleteAddress"), body);
  co_return mapReply<AddressModel>(reply, &readFirst);
}

QCoro::Task<ApiResult<AddressModel>> AddressRemoteDSImpl::setDefaultAddress(qint64 id, qint64 userId) {
  auto api = api_;
  // Unlike deletion, which sends the id alone, this request also names the user.
  const QByteArray body = JsonBody().integer("id", id).integer("user_id", userId).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/address/setDefaultAddress"), body);
  co_return mapReply<AddressModel>(reply, &readFirst);
}
