/*
 * Manages a restaurant's coupons through the backend. The four operations that change a coupon
 * merely build a body and pass it with their path to one shared coroutine, which posts it and
 * reads back a single coupon. Listing is a coroutine of its own, because it uses read and expects
 * a list.
 */
#include "data/datasources/restaurant_coupons_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/restaurant_coupons_model_impl.h"

using namespace jsonread;
using backend::mapReply;

namespace {

// Sent by both createCoupon and updateCoupon. Callers have no parameter for it, so an update
// writes this value as well.
const QString kType = QStringLiteral("Ambos");

RestaurantCouponsModel readCoupon(const Json& reply) {
  return RestaurantCouponsModelImpl::fromJson(object(requireObject(reply, "coupon reply"), "data"));
}

// The arguments are taken by value on purpose: the callers return at once, and their local bodies
// are gone while this coroutine still waits. Its copies, including the pointer to the BackendApi,
// live until it finishes.
QCoro::Task<ApiResult<RestaurantCouponsModel>> sendCoupon(std::shared_ptr<backend::BackendApi> api, QString path,
                                                          QByteArray body) {
  // The body is not needed after this, so it can be moved.
  const http::HttpReply reply = co_await api->post(path, std::move(body));
  co_return mapReply<RestaurantCouponsModel>(reply, &readCoupon);
}

}  // namespace

RestaurantCouponsRemoteDSImpl::RestaurantCouponsRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRemoteDSImpl::createCoupon(
    qint64 restaurantId, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .text("coupon_code", couponCode)
                              .integer("discount", discount)
                              .text("expire_date", expireDate)
                              .text("type", kType)
                              .integer("limit_users", limitUsers)
                              .integer("visible", visible)
                              .bytes();
  // No co_await here: this is an ordinary function that hands on the task of sendCoupon. Adding a
  // co_await would make it a coroutine with its own lifetime concerns.
  return sendCoupon(api_, QStringLiteral("/restaurantcoupon/createCoupon"), body);
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRemoteDSImpl::updateCoupon(
    qint64 id, QString couponCode, qint64 discount, QString expireDate, qint64 limitUsers, int visible) {
  // Differs from the create body in its first key: the coupon's id replaces the restaurant's.
  const QByteArray body = JsonBody()
                              .integer("id", id)
                              .text("coupon_code", couponCode)
                              .integer("discount", discount)
                              .text("expire_date", expireDate)
                              .text("type", kType)
                              .integer("limit_users", limitUsers)
                              .integer("visible", visible)
                              .bytes();
  return sendCoupon(api_, QStringLiteral("/restaurantcoupon/updateCoupon"), body);
}

QCoro::Task<ApiResult<QList<RestaurantCouponsModel>>> RestaurantCouponsRemoteDSImpl::getCouponsbyRestaurantId(
    qint64 restaurantId) {
  // This method suspends itself, so unlike its neighbours it has to take its own copy of the
  // pointer.
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurantcoupon/getCouponsbyRestaurantId"), body);
  co_return mapReply<QList<RestaurantCouponsModel>>(reply, [](const Json& r) {
    return list(requireObject(r, "coupons reply"), "data", &RestaurantCouponsModelImpl::fromJson);
  });
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRemoteDSImpl::deleteCoupon(qint64 id) {
  const QByteArray body = JsonBody().integer("id", id).bytes();
  // Delete and close send identical bodies; the path is the sole difference between them.
  return sendCoupon(api_, QStringLiteral("/restaurantcoupon/deleteCoupon"), body);
}

QCoro::Task<ApiResult<RestaurantCouponsModel>> RestaurantCouponsRemoteDSImpl::closeCoupon(qint64 id) {
  const QByteArray body = JsonBody().integer("id", id).bytes();
  return sendCoupon(api_, QStringLiteral("/restaurantcoupon/closeCoupon"), body);
}
