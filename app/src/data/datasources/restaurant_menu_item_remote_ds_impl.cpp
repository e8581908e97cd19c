/*
 * Reads and writes menu items through the backend, one coroutine per operation. Each method copies
 * the shared api_ pointer, builds its body, awaits the reply and maps it: the list through the
 * item model's fromJson, the JSON writes by status alone. The photo upload differs, sending a
 * multipart PUT and returning an int. Items are created without a photo, and uploadPhoto needs an
 * existing item's id, so creation comes first.
 */
#include "data/datasources/restaurant_menu_item_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/restaurant_menu_item_model_impl.h"


using namespace jsonread;
using backend::mapReply;
using backend::mapStatus;

// Takes over the caller's share of the pointer, which must not be null because the operations use
// it unchecked.
RestaurantMenuItemRemoteDSImpl::RestaurantMenuItemRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

// Returns the items of one category, inactive ones requested too, read from the "data" entry of
// the reply object.
QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> RestaurantMenuItemRemoteDSImpl::getRestaurantMenu(
    qint64 restaurantMenuId, qint64 restaurantId) {
  // Keeps the backend alive in the coroutine frame. From here on the method uses no member, so the
  // data source may go away during the co_await; the other methods do the same.
  auto api = api_;
  // One request with skip 0 and limit 1000. No loop asks for a further page, so raising the number
  // of items means changing the limit or adding paging here.
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .integer("restaurantMenuId", restaurantMenuId)
                              .text("textFilterRestaurantMenu", QString())
                              .integer("skip", 0)
                              .integer("limit", 1000)
                              .integer("include_no_actives", 1)
                              .bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurant/getRestaurantMenu"), body);
  co_return mapReply<QList<RestaurantMenuItemModel>>(reply, [](const Json& r) {
    return list(requireObject(r, "menu items reply"), "data", &RestaurantMenuItemModelImpl::fromJson);
  });
}

// A new item is stored with the fixed image text "sin foto" (no photo). The reply's id is not
// passed on, so the caller must read the list again before it can call uploadPhoto for this item.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRemoteDSImpl::createMenuItem(int active, QString description,
                                                                           QString name, qint64 restaurantMenuId,
                                                                           double price) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .text("name", name)
                              .text("description", description)
                              .decimal("price", price)
                              .text("image", QStringLiteral("sin foto"))
                              .integer("active", active)
                              .integer("restaurant_menu_id", restaurantMenuId)
                              .integer("out_of_order", 0)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/createMenuItem"), body);
  co_return mapStatus<bool>(reply, true);
}

// Name, description, price and active state travel together, so unchanged ones must be passed as
// well. The image is not in the body; changing it is left to uploadPhoto.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRemoteDSImpl::updateMenuItem(int active, QString description,
                                                                           qint64 id, QString name, double price) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("id", id)
                              .text("name", name)
                              .text("description", description)
                              .decimal("price", price)
                              .integer("active", active)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/updateMenuItem"), body);
  co_return mapStatus<bool>(reply, true);
}

// The keys here are restaurant_menu_item_id and isActive, while updateMenuItem sends the same two
// values as id and active. Each endpoint has its own names, so do not unify them.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRemoteDSImpl::setMenuItemActive(qint64 id, int active) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_menu_item_id", id).integer("isActive", active).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/setMenuItemActive"), body);
  co_return mapStatus<bool>(reply, true);
}

// Sends one item's target index and not a whole new order. For example, item 12 in category 3 with
// index 0 gives restaurant_menu_id 3, restaurant_menu_item_id 12 and index_to_set 0.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRemoteDSImpl::setOrderRestaurantMenuItem(qint64 restaurantMenuId,
                                                                                       qint64 id, int indexToSet) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("restaurant_menu_id", restaurantMenuId)
                              .integer("restaurant_menu_item_id", id)
                              .integer("index_to_set", indexToSet)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/setOrderRestaurantMenuItem"), body);
  co_return mapStatus<bool>(reply, true);
}

// Deletes through a POST, and the reply body is not read.
QCoro::Task<ApiResult<bool>> RestaurantMenuItemRemoteDSImpl::deleteMenuItem(qint64 id) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_menu_item_id", id).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/setMenuItemDeleted"), body);
  co_return mapStatus<bool>(reply, true);
}

// Both the form fields and the file part are prepared before the request is awaited, then moved
// into the call, so neither may be used after it.
QCoro::Task<int> RestaurantMenuItemRemoteDSImpl::uploadPhoto(qint64 id, QString filePath) {
  auto api = api_;
  http::FilePart part = http::FilePart::fromFile(QStringLiteral("img"), filePath);
  QList<http::FormField> fields;
  // Form fields carry text, so the id is converted first: 42 becomes "42".
  fields.append(http::FormField{QStringLiteral("id"), QString::number(id)});
  fields.append(http::FormField{QStringLiteral("folderPath"), QStringLiteral("1")});
  const http::HttpReply reply = co_await api->putMultipart(QStringLiteral("/image/menu"), std::move(fields), std::move(part));
  // Just status 200 counts as success. A 404, and even another 2xx such as 204, gives 0, and the
  // status itself is lost to the caller.
  co_return reply.status == 200 ? 1 : 0;
}
