/*
 * Turns one JSON order into a flat model with nested lines. The order reader passes each entry of
 * "OrderDetails" to the line reader, which passes its "OrderMenuExtraItems" to the extra reader.
 * Ids, quantities and prices are kept as text on all three levels.
 */
#include "data/models/order_detail_model_impl.h"

using namespace jsonread;

OrderDetailItemExtraModel OrderDetailItemExtraModelImpl::fromJson(const Json& json) {
  requireObject(json, "order line extra");
  OrderDetailItemExtraModel m;
  m.id = valueText(json, "id", QString());
  m.orderMenuItemId = valueText(json, "order_menu_item_id", QString());
  m.name = text(json, "name");
  // The fallback is empty, not "0", so a missing quantity doesn't look like a real zero.
  m.quantity = amountText(json, "quantity", QString());
  m.price = amountText(json, "price", QString());
  return m;
}

OrderDetailItemModel OrderDetailItemModelImpl::fromJson(const Json& json) {
  requireObject(json, "order line");
  OrderDetailItemModel m;
  m.id = valueText(json, "id", QString());
  m.orderId = valueText(json, "order_id", QString());
  m.name = text(json, "name");
  m.quantity = amountText(json, "quantity", QString());
  m.price = amountText(json, "price", QString());
  m.orderMenuExtraItems = list(json, "OrderMenuExtraItems", &OrderDetailItemExtraModelImpl::fromJson);
  return m;
}

// Copies the nested restaurant, customer, address and rider objects into one flat model. The
// references and pointers below point into json and are used only while it is alive.
OrderDetailModel OrderDetailModelImpl::fromJson(const Json& json) {
  requireObject(json, "order");
  const Json& restaurant = object(json, "restaurant");
  const Json& location = object(restaurant, "restaurant_location");
  const Json& currency = object(restaurant, "currency");
  const Json& user = object(json, "user_info");
  // Address and rider order may be absent and are held as pointers; null means absent. The
  // sections above are references and are read without a check.
  const Json* address = optionalObject(json, "user_address");
  const Json* riderOrder = optionalObject(json, "riderOrder");
  // The rider is looked up only inside an existing riderOrder, so rider is null exactly when
  // riderOrder is.
  const Json* rider = riderOrder ? &object(*riderOrder, "rider") : nullptr;

  OrderDetailModel m;
  m.id = valueText(json, "id", QString());
  m.restaurantName = text(restaurant, "name");
  m.restaurantSpeciality = text(restaurant, "speciality");
  m.restaurantPhone = text(restaurant, "phone");
  m.restaurantImage = text(restaurant, "image");
  m.restaurantLat = valueText(location, "lat", QString());
  m.restaurantLong = valueText(location, "long", QString());
  m.userFirstName = text(user, "first_name");
  m.userLastName = text(user, "last_name");
  m.userPhone = text(user, "phone");
  // Without an address these fields keep the model's defaults.
  if (address) {
    m.addressLat = valueText(*address, "lat", QString());
    m.addressLong = valueText(*address, "long", QString());
    m.addressStreet = text(*address, "street");
    m.addressCity = text(*address, "city");
    m.addressInstructions = text(*address, "instructions");
  }
  if (rider) {
    // Whatever rider holds under id, as text: a null id reads "null".
    const auto it = rider->find("id");
    // A missing id gives an empty text, unlike a null one.
    m.riderId = it == rider->end() ? QString() : toValueText(*it);
    m.riderFirstName = text(*rider, "first_name");
    m.riderLastName = text(*rider, "last_name");
    m.riderPhone = text(*rider, "phone");
    m.riderProfileImg = text(*rider, "profile_img");
  }
  // These five amounts fall back to "0.00", while raduvere_fee and restaurant_fee_payment below
  // fall back to empty, which keeps "not given" apart from zero.
  m.riderTip = amountText(json, "rider_tip", QStringLiteral("0.00"));
  m.montoEmpaque = amountText(json, "monto_empaque", QStringLiteral("0.00"));
  m.subTotal = amountText(json, "sub_total", QStringLiteral("0.00"));
  m.discount = amountText(json, "discount", QStringLiteral("0.00"));
  m.price = amountText(json, "price", QStringLiteral("0.00"));
  m.paymentMethodId = valueText(json, "payment_method_id", QString());
  m.raduvereFee = amountText(json, "raduvere_fee", QString());
  m.instructions = valueText(json, "instructions", QString());
  m.restaurantFeePayment = amountText(json, "restaurant_fee_payment", QString());
  m.currencyCode = text(currency, "code");
  m.currencySymbol = text(currency, "symbol");
  m.status = integer(json, "status");
  // The raw number is kept here; OrderModelImpl splits the same key into an accepted and a
  // rejected flag.
  m.hotelAccepted = integer(json, "hotel_accepted");
  m.acceptedReason = text(json, "accepted_reason");
  m.created = text(json, "created");
  m.orderDetails = list(json, "OrderDetails", &OrderDetailItemModelImpl::fromJson);
  return m;
}
