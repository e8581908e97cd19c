/*
 * Reads and changes menu categories through the backend. Each method is a coroutine that copies
 * the shared api_ pointer, builds a JSON body, awaits the reply and maps it. There are three kinds
 * of answer: a list under "data", read by readList; a single category at the top level, read by
 * readTop; and a bare status, mapped to true. Which one applies depends on the endpoint, so a
 * method and its reader must be changed together.
 */
#include "data/datasources/restaurant_menu_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/restaurant_menu_model_impl.h"

using namespace jsonread;
using backend::mapReply;
using backend::mapStatus;

namespace {

// The reply must be an object; the text "menu categories reply" names it for requireObject. Each
// entry of "data" goes through the model's fromJson.
QList<RestaurantMenuModel> readList(const Json& reply) {
  return list(requireObject(reply, "menu categories reply"), "data", &RestaurantMenuModelImpl::fromJson);
}

// Create, update and delete answer the category at the top level, not under "data".
RestaurantMenuModel readTop(const Json& reply) { return RestaurantMenuModelImpl::fromJson(reply); }

}  // namespace

// The operations dereference this pointer without a check, so it must not be null.
RestaurantMenuRemoteDSImpl::RestaurantMenuRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

// Categories are called menu headers in the backend paths; the similar path
// /restaurant/getRestaurantMenu returns the items of one category instead.
QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> RestaurantMenuRemoteDSImpl::getRestaurantMenu(qint64 restaurantId) {
  // The copy sits in the coroutine frame, so the backend object survives even if this data source
  // is destroyed before the reply arrives. The copies in the methods below serve the same purpose.
  auto api = api_;
  // Inactive categories are requested as well, and a single request with skip 0 and limit 1000 is
  // made, with no further paging.
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .integer("include_no_actives", 1)
                              .integer("skip", 0)
                              .integer("limit", 1000)
                              .bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurant/getRestaurantMenuHeaders"), body);
  co_return mapReply<QList<RestaurantMenuModel>>(reply, &readList);
}

// Returns the created category, so the caller gets the stored record without another read.
// has_menu_item starts at 0, and the image text is the fixed "sin foto" (no photo); neither can be
// set by the caller.
QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRemoteDSImpl::createMenuHeader(int active, QString description,
                                                                                        QString name,
                                                                                        qint64 restaurantId) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .text("image", QStringLiteral("sin foto"))
                              .text("name", name)
                              .text("description", description)
                              .integer("active", active)
                              .integer("has_menu_item", 0)
                              .integer("index", 1000)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/createMenuHeader"), body);
  co_return mapReply<RestaurantMenuModel>(reply, &readTop);
}

// Returns the category as answered by the backend. Name, description, active and hasMenuItem are
// sent on each update, so the caller must pass current values for those it wants to keep.
QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRemoteDSImpl::updateMenuHeader(int active, QString description,
                                                                                        int hasMenuItem, qint64 id,
                                                                                        QString name) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("id", id)
                              .text("image", QString())
                              .text("name", name)
                              .text("description", description)
                              .integer("active", active)
                              .integer("has_menu_item", hasMenuItem)
                              .integer("index", 0)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/updateMenuHeader"), body);
  co_return mapReply<RestaurantMenuModel>(reply, &readTop);
}

// Changes the active state alone. The reply body is ignored, so the caller gets true and not the
// changed category; the keys restaurantMenuId and isActive differ from those in updateMenuHeader.
QCoro::Task<ApiResult<bool>> RestaurantMenuRemoteDSImpl::setMenuActive(qint64 id, int active) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurantMenuId", id).integer("isActive", active).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/setMenuActive"), body);
  co_return mapStatus<bool>(reply, true);
}

// Moves one category by sending its target index. With restaurant 7, category 3 and index 2 the
// body holds restaurant_id 7, restaurant_menu_id 3 and index_to_set 2; the other categories are
// not mentioned, so reread the list to learn the resulting order.
QCoro::Task<ApiResult<bool>> RestaurantMenuRemoteDSImpl::setOrderRestaurantMenu(qint64 restaurantId,
                                                                                qint64 restaurantMenuId,
                                                                                int indexToSet) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .integer("restaurant_menu_id", restaurantMenuId)
                              .integer("index_to_set", indexToSet)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/setOrderRestaurantMenu"), body);
  co_return mapStatus<bool>(reply, true);
}

// Unlike deleteMenuItem, which looks at the status alone, this needs a reply body that readTop can
// parse as a category.
QCoro::Task<ApiResult<RestaurantMenuModel>> RestaurantMenuRemoteDSImpl::deleteMenuHeader(qint64 id) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurantMenuId", id).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/setMenuDeleted"), body);
  co_return mapReply<RestaurantMenuModel>(reply, &readTop);
}
