/*
 * Reads and changes the availability schedules of menu categories. Each coroutine copies api_,
 * sends a JSON body and parses the reply's "data" entry, whose form varies: a list when reading,
 * one object after setting a day, and a number for switching or deleting. In the last case status
 * 200 is not enough, because the number decides between true and false.
 */
#include "data/datasources/restaurant_menu_schedules_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/restaurant_menu_schedules_model_impl.h"

using namespace jsonread;
using backend::mapReply;

namespace {

// true exactly when "data" is the number 1.
bool readDone(const Json& reply) { return flag(requireObject(reply, "schedule reply"), "data"); }

}  // namespace

RestaurantMenuSchedulesRemoteDSImpl::RestaurantMenuSchedulesRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>>
RestaurantMenuSchedulesRemoteDSImpl::getTimingByRestaurantMenuId(qint64 restaurantId, qint64 restaurantMenuId) {
  // Holds the backend for the time of the request, independent of this object's lifetime.
  auto api = api_;
  const QByteArray body =
      JsonBody().integer("restaurant_id", restaurantId).integer("restaurant_menu_id", restaurantMenuId).bytes();
  const http::HttpReply reply =
      co_await api->read(QStringLiteral("/restaurantmenuschedules/getTimingByRestaurantMenuId"), body);
  co_return mapReply<QList<RestaurantMenuSchedulesModel>>(reply, [](const Json& r) {
    return list(requireObject(r, "schedules reply"), "data", &RestaurantMenuSchedulesModelImpl::fromJson);
  });
}

// Returns the schedule found as an object under "data", not the values that were passed in.
QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> RestaurantMenuSchedulesRemoteDSImpl::setTimingDay(
    qint64 id, std::optional<QString> day, qint64 restaurantId, qint64 restaurantMenuId, QString avaibleAt,
    QString avaibleTo, int active) {
  auto api = api_;
  // Built in steps, not as one chain, because the day field branches. The test is whether day
  // holds a value: an optional containing an empty QString still goes out as text, and just
  // std::nullopt gives null.
  JsonBody request;
  request.integer("id", id);
  // No weekday: a schedule for the whole week, sent as null (not as an empty text).
  if (day) request.text("day", *day);
  else request.null("day");
  request.integer("restaurant_id", restaurantId)
      .integer("restaurant_menu_id", restaurantMenuId)
      .text("avaible_at", avaibleAt)
      .text("avaible_to", avaibleTo)
      .integer("active", active);
  const QByteArray body = request.bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurantmenuschedules/setTimingDay"), body);
  co_return mapReply<RestaurantMenuSchedulesModel>(reply, [](const Json& r) {
    return RestaurantMenuSchedulesModelImpl::fromJson(object(requireObject(r, "schedule reply"), "data"));
  });
}

// The result can be successful and still hold false: "data" 1 gives true, "data" 0 gives false.
// Callers must check the value as well as isSuccess().
QCoro::Task<ApiResult<bool>> RestaurantMenuSchedulesRemoteDSImpl::setTimingDayOnOff(qint64 id, int active) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("id", id).integer("active", active).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurantmenuschedules/setTimingDayOnOff"), body);
  co_return mapReply<bool>(reply, &readDone);
}

// Uses the same reader as setTimingDayOnOff, so a reply whose "data" is not 1 does not count as
// deleted.
QCoro::Task<ApiResult<bool>> RestaurantMenuSchedulesRemoteDSImpl::deleteTiming(qint64 id) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("id", id).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurantmenuschedules/deleteTiming"), body);
  co_return mapReply<bool>(reply, &readDone);
}
