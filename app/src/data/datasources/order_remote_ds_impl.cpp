/*
 * Carries the order operations to the backend: listing, details, the restaurant's answer, closing
 * a pickup, packaging charges, new orders and price quotes. Each method builds a JSON body, awaits
 * the reply and converts it according to what the endpoint returns. Lists and details share one
 * reader each, so a change there reaches both of their callers. Lookups and the price quote go
 * through read, whereas operations that change an order go through post. Where the answer carries
 * nothing of use, the HTTP status alone shapes the result.
 */
#include "data/datasources/order_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/order_detail_model_impl.h"
#include "data/models/order_model_impl.h"

using namespace jsonread;
using backend::mapReply;
using backend::mapStatus;

namespace {

// Shared by getOrder and getOrderFromRestaurant, whose endpoints both deliver a single order
// object under "data".
OrderDetailModel readDetail(const Json& reply) {
  return OrderDetailModelImpl::fromJson(object(requireObject(reply, "order reply"), "data"));
}

}  // namespace

OrderRemoteDSImpl::OrderRemoteDSImpl(std::shared_ptr<backend::BackendApi> api) : api_(std::move(api)) {}

// Static, so it can be passed as a plain function to both mapReply and mapLongReply without tying
// the reading to this object's lifetime.
QList<OrderModel> OrderRemoteDSImpl::readOrderList(const Json& reply) {
  return list(requireObject(reply, "orders reply"), "data", &OrderModelImpl::fromJson);
}

QCoro::Task<ApiResult<QList<OrderModel>>> OrderRemoteDSImpl::getOrders(qint64 restaurantId) {
  // The coroutine may resume after this object is gone. From here on it uses its own pointer to
  // the BackendApi instead of the member.
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/order/getRestaurantOrders"), body);
  // Unlike mapReply, mapLongReply is itself awaited, so the coroutine can suspend a second time
  // here. The reply stays valid meanwhile because it lives in the coroutine's frame.
  co_return co_await backend::mapLongReply<QList<OrderModel>>(reply, &OrderRemoteDSImpl::readOrderList);
}

QCoro::Task<ApiResult<QList<OrderModel>>> OrderRemoteDSImpl::getRecord(qint64 restaurantId, QString date) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).text("date", date).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/order/getRestaurantRecordbyDate"), body);
  // Same row format as getOrders, but mapped in one go without a further suspension.
  co_return mapReply<QList<OrderModel>>(reply, &OrderRemoteDSImpl::readOrderList);
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderRemoteDSImpl::getOrder(QString orderId) {
  auto api = api_;
  const QByteArray body = JsonBody().text("order_id", orderId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/order/getRiderRecordbyOrderId"), body);
  co_return mapReply<OrderDetailModel>(reply, &readDetail);
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderRemoteDSImpl::getOrderFromRestaurant(QString orderId,
                                                                                   qint64 restaurantId) {
  auto api = api_;
  // Sends the restaurant along with the order id, which getOrder leaves out, and uses a separate
  // endpoint.
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).text("order_id", orderId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/order/getRiderRecordbyRestaurantOrderId"), body);
  co_return mapReply<OrderDetailModel>(reply, &readDetail);
}

QCoro::Task<RequestOutcome> OrderRemoteDSImpl::restaurantResponseOrder(QString orderId, bool accept, QString reason) {
  auto api = api_;
  // The enum's numeric value goes over the wire, so renumbering OrderAcceptance would change what
  // the backend receives.
  const int code = static_cast<int>(accept ? OrderAcceptance::accepted : OrderAcceptance::rejected);
  // Both reason keys are sent whatever the answer, and the one that does not apply gets a null
  // string. With accept false and reason "closed", "accepted_reason" is given the null string and
  // "rejected_reason" is given "closed".
  const QByteArray body = JsonBody()
                              .text("order_id", orderId)
                              .integer("hotel_accepted", code)
                              .text("accepted_reason", accept ? reason : QString())
                              .text("rejected_reason", accept ? QString() : reason)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/order/restaurantResponseOrder"), body);
  // The body is not read; the status tells the page whether the answer was taken.
  co_return RequestOutcome{true, reply.status};
}

QCoro::Task<ApiResult<QString>> OrderRemoteDSImpl::closePickupOrder(QString orderId) {
  auto api = api_;
  const QByteArray body = JsonBody().text("order_id", orderId).bytes();
  // This path sits under /restaurant, not /order like the others in the class.
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/closePickupOrder"), body);
  // Here "data" is the text itself, not an object holding it.
  co_return mapReply<QString>(reply, [](const Json& r) { return requiredText(requireObject(r, "reply"), "data"); });
}

QCoro::Task<ApiResult<bool>> OrderRemoteDSImpl::restaurantAddingEmpaque(QString orderId, double amount) {
  auto api = api_;
  const QByteArray body = JsonBody().text("order_id", orderId).decimal("monto_empaque", amount).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/order/restaurantAddingEmpaque"), body);
  // The true is supplied here and not read from the reply; mapStatus turns the reply into either
  // this value or a failure.
  co_return mapStatus<bool>(reply, true);
}

QCoro::Task<ApiResult<bool>> OrderRemoteDSImpl::restaurantPlaceOrder(QString userId, QString restaurantId,
                                                                     QString instructions, QString acceptedReason,
                                                                     qint64 distance, double price, QString phone,
                                                                     QString name, QString origin, QString destination,
                                                                     QString latitude, QString longitude,
                                                                     int chargeType) {
  auto api = api_;
  // Mind the types: price is a decimal, distance and charge type are integers, and restaurantId is
  // text here although the other calls send it as a number. The mandado keys carry the phone,
  // name, origin and destination.
  const QByteArray body = JsonBody()
                              .decimal("price", price)
                              .text("user_id", userId)
                              .text("restaurant_id", restaurantId)
                              .text("instructions", instructions)
                              .text("accepted_reason", acceptedReason)
                              .integer("total_distance_between_user_and_restaurant", distance)
                              .text("mandado_tel", phone)
                              .text("mandado_nombre", name)
                              .text("mandado_origen", origin)
                              .text("mandado_destino", destination)
                              .text("restaurant_lat", latitude)
                              .text("restaurant_long", longitude)
                              .integer("tipo_cobro", chargeType)
                              .bytes();
  // Placing an order changes backend state, hence post, while the matching price quote below uses
  // read.
  const http::HttpReply reply = co_await api->post(QStringLiteral("/order/restaurantPlaceOrder"), body);
  co_return mapStatus<bool>(reply, true);
}

QCoro::Task<ApiResult<double>> OrderRemoteDSImpl::calculateServicePrice(qint64 cityId, qint64 restaurantId,
                                                                        int chargeType, double km) {
  auto api = api_;
  // The city id travels under "tax_id", and the kilometres keep their fraction: 2.5 is sent as a
  // decimal.
  const QByteArray body = JsonBody()
                              .integer("tax_id", cityId)
                              .decimal("km", km)
                              .integer("restaurant_id", restaurantId)
                              .integer("tipo_cobro", chargeType)
                              .bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/order/calculateServicePrice"), body);
  co_return mapReply<double>(reply, [](const Json& r) {
    // The price sits one level down, so a reply of {"data": {"costo_servicio": 35.5}} yields 35.5.
    return requiredDecimal(object(requireObject(r, "reply"), "data"), "costo_servicio");
  });
}
