/*
 * Reads and changes a restaurant's opening hours through the backend. Each coroutine copies api_,
 * sends a JSON body and parses "data", whose form depends on the endpoint: a list for the week,
 * one object for a single day, a list again after setting a day, and a number for the online
 * switch. Setting a day also writes the request and the parsed answer to the debug output.
 */
#include "data/datasources/restaurant_timing_remote_ds_impl.h"

#include "core/debug_print.h"
#include "data/json/json_body.h"
#include "data/models/restaurant_timing_model_impl.h"

using namespace jsonread;
using backend::mapReply;

RestaurantTimingRemoteDSImpl::RestaurantTimingRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> RestaurantTimingRemoteDSImpl::getTimingByRestaurantId(
    qint64 restaurantId) {
  // After this copy the coroutine uses no members, so it can finish even if the data source is
  // destroyed while it waits.
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restauranttiming/getTimingByRestaurantId"), body);
  co_return mapReply<QList<RestaurantTimingModel>>(reply, [](const Json& r) {
    return list(requireObject(r, "opening hours reply"), "data", &RestaurantTimingModelImpl::fromJson);
  });
}

QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingRemoteDSImpl::getTimingByDayRestaurantId(
    QString day, qint64 restaurantId) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).text("day", day).bytes();
  const http::HttpReply reply =
      co_await api->read(QStringLiteral("/restauranttiming/getTimingByDayRestaurantId"), body);
  // Here "data" is a single object, so object is used; setTimingDay reads its "data" with first
  // because that endpoint answers a list.
  co_return mapReply<RestaurantTimingModel>(reply, [](const Json& r) {
    return RestaurantTimingModelImpl::fromJson(object(requireObject(r, "opening hours reply"), "data"));
  });
}

QCoro::Task<ApiResult<RestaurantTimingModel>> RestaurantTimingRemoteDSImpl::setTimingDay(QString day,
                                                                                        qint64 restaurantId,
                                                                                        QString openingTime,
                                                                                        QString closingTime) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .text("day", day)
                              .integer("restaurant_id", restaurantId)
                              .text("opening_time", openingTime)
                              .text("closing_time", closingTime)
                              .bytes();
  // Printed before the request is sent, so the body shows up in the debug output even when the
  // call fails.
  debugPrint(QString::fromUtf8(body));
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restauranttiming/setTimingDay"), body);
  auto result = mapReply<RestaurantTimingModel>(reply, [](const Json& r) {
    return first(requireObject(r, "opening hours reply"), "data", &RestaurantTimingModelImpl::fromJson);
  });
  // The value is read just after success is confirmed. t refers into result, so it must not be
  // used once result has been returned.
  if (result.isSuccess()) {
    const RestaurantTimingModel& t = result.value();
    // The three-text arg call fills %1 to %3 in one pass, and the second arg fills the lowest
    // marker left, %4. A day "Mon" with "09:00", "18:00" and restaurant 7 prints "Mon 09:00 18:00
    // 7".
    debugPrint(QStringLiteral("%1 %2 %3 %4").arg(t.day, t.opening_time, t.closing_time).arg(t.restaurant_id));
  }
  co_return result;
}

// Sends online exactly as given. The answer comes from "data" and not from the status, so a
// successful result may still hold false.
QCoro::Task<ApiResult<bool>> RestaurantTimingRemoteDSImpl::setTimingDayOff(QString day, qint64 restaurantId,
                                                                           int online) {
  auto api = api_;
  const QByteArray body =
      JsonBody().text("day", day).integer("restaurant_id", restaurantId).integer("online", online).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restauranttiming/setTimingDayOff"), body);
  co_return mapReply<bool>(reply, [](const Json& r) { return flag(requireObject(r, "opening hours reply"), "data"); });
}
