/*
 * Builds the indicators model from the object under "data" in a reply. The five figures are kept
 * as text, with "0" handed to the helpers as the default.
 */
#include "data/models/restaurant_indicators_model_impl.h"

using namespace jsonread;

RestaurantIndicatorsModel RestaurantIndicatorsModelImpl::fromJson(qint64 restaurantId, const Json& reply) {
  const Json& d = object(requireObject(reply, "indicators reply"), "data");
  RestaurantIndicatorsModel m;
  m.restaurantId = restaurantId;
  m.todaytrips = valueText(d, "todaytrips", QStringLiteral("0"));
  m.totaltrips = valueText(d, "totaltrips", QStringLiteral("0"));
  m.averagerating = valueText(d, "averagerating", QStringLiteral("0"));
  // The incomes go through wholeNumberText, the trips and the rating through valueText.
  m.todayincome = wholeNumberText(d, "todayincome", QStringLiteral("0"));
  m.totalincome = wholeNumberText(d, "totalincome", QStringLiteral("0"));
  return m;
}
