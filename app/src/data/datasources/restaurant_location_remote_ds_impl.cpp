/*
 * Reads and stores a restaurant's position through the backend. Both calls expect the same reply,
 * one location object under "data", and share a reader for it, so saving returns the location as
 * the backend reports it and not an echo of the arguments.
 */
#include "data/datasources/restaurant_location_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/restaurant_location_model_impl.h"

using namespace jsonread;
using backend::mapReply;

namespace {

// Kept outside the class because it needs no state; it can be passed to mapReply as a plain
// function.
RestaurantLocationModel readLocation(const Json& reply) {
  return RestaurantLocationModelImpl::fromJson(object(requireObject(reply, "location reply"), "data"));
}

}  // namespace

RestaurantLocationRemoteDSImpl::RestaurantLocationRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

QCoro::Task<ApiResult<RestaurantLocationModel>> RestaurantLocationRemoteDSImpl::getRestaurantLocation(
    qint64 restaurantId) {
  // Secures the BackendApi for the time the request is pending.
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurantlocation/getRestaurantLocation"), body);
  co_return mapReply<RestaurantLocationModel>(reply, &readLocation);
}

QCoro::Task<ApiResult<RestaurantLocationModel>> RestaurantLocationRemoteDSImpl::setRestaurantLocation(
    QString city, qint64 restaurantId, double lat, double lng) {
  // Same precaution as in getRestaurantLocation. Latitude comes before longitude in the
  // parameters, and as both are doubles a swap would compile.
  auto api = api_;
  // The pickers know only the city: the rest of the address goes as placeholders.
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .decimal("lat", lat)
                              .decimal("long", lng)
                              .text("city", city)
                              .text("state", QStringLiteral("."))
                              .text("country", QStringLiteral("."))
                              .text("street", QStringLiteral("."))
                              .integer("zip", 0)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurantlocation/setRestaurantLocation"), body);
  co_return mapReply<RestaurantLocationModel>(reply, &readLocation);
}
