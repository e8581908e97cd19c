/*
 * Builds a notification from one JSON object.
 */
#include "data/models/notifications_model_impl.h"

using namespace jsonread;

NotificationsModel NotificationsModelImpl::fromJson(const Json& json) {
  requireObject(json, "notification");
  NotificationsModel m;
  m.id = integer(json, "id");
  m.taxId = integer(json, "tax_id");
  m.userId = integer(json, "user_id");
  m.title = text(json, "title");
  m.body = text(json, "body");
  // The three audience marks are separate integers, so one notification can address several groups
  // at once.
  m.isUser = integer(json, "isUser");
  m.isRider = integer(json, "isRider");
  m.isRestaurant = integer(json, "isRestaurant");
  m.created = text(json, "created");
  m.tag = text(json, "tag");
  return m;
}
