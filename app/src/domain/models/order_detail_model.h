// One whole order with its restaurant, customer, address, courier, amounts and lines.
#pragma once

#include <QList>
#include <QString>

// One extra chosen for a line. Every field is "" when absent.
struct OrderDetailItemExtraModel {
  QString id;
  QString orderMenuItemId;  // order_menu_item_id
  QString name;
  QString quantity;
  QString price;

  // price times quantity as "#,##0.00"; throws std::invalid_argument when either is not a number.
  QString getTotalItem() const;

  bool operator==(const OrderDetailItemExtraModel&) const = default;
};

// One line of an order. Every text is "" when absent.
struct OrderDetailItemModel {
  QString id;
  QString orderId;  // order_id
  QString name;
  QString quantity;
  QString price;    // unit price
  QList<OrderDetailItemExtraModel> orderMenuExtraItems;  // OrderMenuExtraItems

  QString getTotalItem() const;

  bool operator==(const OrderDetailItemModel&) const = default;
};

// Fields in the order equality compares them (restaurant_fee_payment after instructions).
struct OrderDetailModel {
  QString id;
  QString restaurantName;        // restaurant.name
  QString restaurantSpeciality;  // restaurant.speciality
  QString restaurantPhone;       // restaurant.phone
  QString restaurantImage;       // restaurant.image
  QString restaurantLat;         // restaurant.restaurant_location.lat
  QString restaurantLong;        // restaurant.restaurant_location.long
  QString userFirstName;         // user_info.first_name
  QString userLastName;          // user_info.last_name
  QString userPhone;             // user_info.phone
  QString addressLat;            // user_address.lat
  QString addressLong;           // user_address.long
  QString addressStreet;         // user_address.street
  QString addressCity;           // user_address.city
  QString addressInstructions;   // user_address.instructions
  QString riderId;               // riderOrder.rider.id ("" without riderOrder; "null" for a null id)
  QString riderFirstName;        // riderOrder.rider.first_name
  QString riderLastName;         // riderOrder.rider.last_name
  QString riderPhone;            // riderOrder.rider.phone
  QString riderProfileImg;       // riderOrder.rider.profile_img
  QString riderTip = QStringLiteral("0.00");      // rider_tip
  QString montoEmpaque = QStringLiteral("0.00");  // monto_empaque: the packaging charge
  QString subTotal = QStringLiteral("0.00");      // sub_total
  QString discount = QStringLiteral("0.00");
  QString price = QStringLiteral("0.00");
  QString paymentMethodId;       // payment_method_id; "0" means cash
  QString raduvereFee;           // raduvere_fee
  QString instructions;          // the customer's note
  QString restaurantFeePayment;  // restaurant_fee_payment: the commission withheld
  QString currencyCode;          // restaurant.currency.code
  QString currencySymbol;        // restaurant.currency.symbol
  qint64 status = 0;             // 2: a closed order
  qint64 hotelAccepted = 0;      // an OrderAcceptance code
  QString acceptedReason;        // accepted_reason
  QString created;
  QList<OrderDetailItemModel> orderDetails;  // OrderDetails

  // The amounts parsed as decimal numbers; throw std::invalid_argument for a text that is
  // not a number (the empty text included).
  double orderdiscountDouble() const;
  double ordersubtotalDouble() const;
  double orderpackageDouble() const;
  double orderrestaurant_fee_paymentDouble() const;

  bool operator==(const OrderDetailModel&) const = default;
};
