// One row of the active-order list and of the history. Ids and amounts are texts as the
// backend sent them; pages parse amounts when they compute.
#pragma once

#include <QString>

// The acceptance code of an order as the backend holds it in hotel_accepted.
enum class OrderAcceptance : int { pending = 0, accepted = 1, rejected = 2 };

struct OrderModel {
  QString name;
  QString image;
  QString id;
  QString created;
  QString price = QStringLiteral("0.0");
  QString riderTip = QStringLiteral("0.0");           // rider_tip
  QString raduvereFee = QStringLiteral("0.0");        // raduvere_fee
  QString walletPayment = QStringLiteral("0.0");      // wallet_payment
  bool hotelAccepted = false;                         // true only for accepted (1)
  bool hotelRejected = false;                         // true only for rejected (2)
  bool delivery = false;                              // false: a pickup order
  bool assigned = false;                              // a courier has been assigned
  QString paymentMethodId = QStringLiteral("0");      // "0" means cash

  bool operator==(const OrderModel&) const = default;
};
