/*
 * Builds the JSON requests for extra sections and extra items and turns the replies into ApiResult
 * values. The one read is a coroutine that parses the sections from the reply. The writes are
 * plain functions: each builds its body and returns the task of the shared write helper, which
 * posts it and looks at the status alone. The instance's only state is the shared api_ pointer,
 * which is handed on by copy so a pending request does not depend on the data source staying
 * alive.
 */
#include "data/datasources/restaurant_menu_extra_section_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/restaurant_menu_extra_section_model_impl.h"

using namespace jsonread;
using backend::mapReply;
using backend::mapStatus;

namespace {

// Every write of this family answers true on 200 without reading the body.
QCoro::Task<ApiResult<bool>> write(std::shared_ptr<backend::BackendApi> api, QString path, QByteArray body) {
  // The parameters are taken by value on purpose: they live in the coroutine frame until the reply
  // arrives. The callers return right after starting this task, so references to their local body
  // or to api_ could dangle once it suspends.
  const http::HttpReply reply = co_await api->post(path, std::move(body));
  co_return mapStatus<bool>(reply, true);
}

}  // namespace

// The pointer must not be null, since the operations call through it without a check.
RestaurantMenuExtraSectionRemoteDSImpl::RestaurantMenuExtraSectionRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

// Returns the sections of one menu item. The reply must be an object, and each entry under "data"
// is converted by the model's fromJson.
QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>>
RestaurantMenuExtraSectionRemoteDSImpl::getRestaurantMenuExtraSection(qint64 itemId, qint64 restaurantId) {
  // This method is itself a coroutine, so it copies the pointer before suspending. After this line
  // it no longer uses the members, and the data source may be destroyed while the request is
  // pending.
  auto api = api_;
  // include_no_actives is fixed at 1, so callers cannot ask for active sections alone; they have
  // to filter the result themselves.
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .integer("itemid", itemId)
                              .integer("include_no_actives", 1)
                              .bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurant/getRestaurantMenuExtra"), body);
  co_return mapReply<QList<RestaurantMenuExtraSectionModel>>(reply, [](const Json& r) {
    return list(requireObject(r, "extras reply"), "data", &RestaurantMenuExtraSectionModelImpl::fromJson);
  });
}

// Success carries just true, not the new section's id. A caller that needs the id, for example to
// add items with createMenuExtraItem, has to read the sections again.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRemoteDSImpl::createMenuExtraSection(int active, QString name,
                                                                                           int required,
                                                                                           qint64 restaurantId,
                                                                                           qint64 itemId) {
  const QByteArray body = JsonBody()
                              .text("name", name)
                              .integer("restaurant_id", restaurantId)
                              .integer("active", active)
                              .integer("restaurant_menu_item_id", itemId)
                              .integer("required", required)
                              .integer("out_of_order", 0)
                              .bytes();
  return write(api_, QStringLiteral("/restaurant/createMenuExtraSection"), body);
}

// Sends the complete set of editable fields, so the caller must pass the current value of those it
// does not want to change. The position is not a parameter; out_of_order goes out as 0.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRemoteDSImpl::updateMenuExtraSection(int active, qint64 id,
                                                                                           QString name,
                                                                                           int required) {
  const QByteArray body = JsonBody()
                              .integer("id", id)
                              .text("name", name)
                              .integer("active", active)
                              .integer("required", required)
                              .integer("out_of_order", 0)
                              .bytes();
  return write(api_, QStringLiteral("/restaurant/updateMenuExtraSection"), body);
}

// Passing id 5 and required 1 sends exactly those two fields, so name and active state play no
// part in the request.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRemoteDSImpl::setExtraSectionRequired(qint64 id, int required) {
  const QByteArray body = JsonBody().integer("id", id).integer("required", required).bytes();
  return write(api_, QStringLiteral("/restaurant/setMenuExtraSectionRequired"), body);
}

// Deletion is a POST like the other writes. The id key is restaurantMenuExtraSectionId here, not
// the plain id used by the update, so the keys cannot be shared between the two.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRemoteDSImpl::deleteMenuExtraSection(qint64 id) {
  const QByteArray body = JsonBody().integer("restaurantMenuExtraSectionId", id).bytes();
  return write(api_, QStringLiteral("/restaurant/setMenuExtraSectionDeleted"), body);
}

// sectionId ties the item to its section and is sent at creation; updateMenuExtraItem has no such
// field, so it cannot move an item to another section.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRemoteDSImpl::createMenuExtraItem(int active, QString name,
                                                                                        qint64 sectionId,
                                                                                        double price) {
  const QByteArray body = JsonBody()
                              .text("name", name)
                              .decimal("price", price)
                              .integer("active", active)
                              .integer("restaurant_menu_extra_section_id", sectionId)
                              .integer("out_of_order", 0)
                              .bytes();
  return write(api_, QStringLiteral("/restaurant/createMenuExtraItem"), body);
}

// Unlike updateMenuExtraSection, this request has no out_of_order field.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRemoteDSImpl::updateMenuExtraItem(int active, qint64 id,
                                                                                        QString name, double price) {
  const QByteArray body =
      JsonBody().integer("id", id).text("name", name).decimal("price", price).integer("active", active).bytes();
  return write(api_, QStringLiteral("/restaurant/updateMenuExtraItem"), body);
}

// Takes the id of an extra item, not of a section. Both are qint64, so a mix-up with
// deleteMenuExtraSection still compiles.
QCoro::Task<ApiResult<bool>> RestaurantMenuExtraSectionRemoteDSImpl::deleteMenuExtraItem(qint64 id) {
  const QByteArray body = JsonBody().integer("restaurantMenuExtraItemId", id).bytes();
  return write(api_, QStringLiteral("/restaurant/setMenuExtraItemDeleted"), body);
}
