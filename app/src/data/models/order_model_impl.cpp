/*
 * Builds the short form of an order, without its lines, from one JSON object.
 */
#include "data/models/order_model_impl.h"

using namespace jsonread;

OrderModel OrderModelImpl::fromJson(const Json& json) {
  requireObject(json, "order");
  OrderModel m;
  m.name = text(json, "name");
  m.image = text(json, "image");
  m.id = valueText(json, "id", QString());
  m.created = text(json, "created");
  // Fallbacks here are "0.0", not the "0.00" of the detailed order, so don't compare the two as
  // text.
  m.price = amountText(json, "price", QStringLiteral("0.0"));
  m.riderTip = amountText(json, "rider_tip", QStringLiteral("0.0"));
  m.raduvereFee = amountText(json, "raduvere_fee", QStringLiteral("0.0"));
  m.walletPayment = amountText(json, "wallet_payment", QStringLiteral("0.0"));
  m.hotelAccepted = flag(json, "hotel_accepted");
  const auto acceptance = json.find("hotel_accepted");
  // Only the number 2 means rejected: 2 and 2.0 match, while 1, the text "2" or a missing key give
  // false. The type is tested first because get<double> throws on a text.
  m.hotelRejected = acceptance != json.end() && acceptance->is_number() && acceptance->get<double>() == 2.0;
  m.delivery = flag(json, "delivery");
  m.assigned = flag(json, "assigned");
  m.paymentMethodId = valueText(json, "payment_method_id", QStringLiteral("0"));
  return m;
}
