// The order pages' providers over the scripted order and notification repositories, and
// sample orders in each state.
#pragma once

#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "pages/fakes/fake_notifications_repository.h"
#include "pages/fakes/fake_order_repository.h"

#include <memory>

namespace order_testing {

using testing_support::FakeNotificationsRepository;
using testing_support::FakeOrderRepository;

// The order pages' providers over the scripted repositories, each with a script of its own.
struct FakeBackend {
  // The members initialise in the order they are declared, and both providers take a repository in
  // their initialisers, so the two repositories have to stay above them. A test writes its script
  // through orderRepo or notificationRepo and hands orders and notifications to the page; each
  // pair shares one repository object.
  std::shared_ptr<FakeOrderRepository> orderRepo = std::make_shared<FakeOrderRepository>();
  std::shared_ptr<FakeNotificationsRepository> notificationRepo = std::make_shared<FakeNotificationsRepository>();
  std::shared_ptr<OrderProvider> orders = std::make_shared<OrderProvider>(orderRepo);
  std::shared_ptr<NotificationsProvider> notifications = std::make_shared<NotificationsProvider>(notificationRepo);
};

// Quantity and price are texts in the model and are stored unparsed, so a caller picks the exact
// form a page receives, such as "10" or "10.00".
inline OrderDetailItemExtraModel extra(const QString& name, const QString& quantity, const QString& price) {
  OrderDetailItemExtraModel e;
  e.name = name;
  e.quantity = quantity;
  e.price = price;
  return e;
}

// The extras are taken by value and moved into the line; left out, the line has an empty list of
// extras.
inline OrderDetailItemModel line(const QString& name, const QString& quantity, const QString& price,
                                 QList<OrderDetailItemExtraModel> extras = {}) {
  OrderDetailItemModel l;
  l.name = name;
  l.quantity = quantity;
  l.price = price;
  l.orderMenuExtraItems = std::move(extras);
  return l;
}

// A delivery order of Taquería El Fogón: accepted (1), pending (0) or rejected (2).
inline OrderDetailModel deliveryOrder(const QString& id = QStringLiteral("10110"), qint64 accepted = 1,
                                      bool withCourier = true) {
  OrderDetailModel o;
  o.id = id;
  o.restaurantName = QStringLiteral("Taquería El Fogón");
  o.userFirstName = QStringLiteral("María Fernanda");
  o.userLastName = QStringLiteral("López Hernández");
  o.userPhone = QStringLiteral("522221002030");
  o.addressStreet = QStringLiteral("Av. Reforma 1520, Col. Centro");
  o.addressCity = QStringLiteral("Puebla");
  o.addressLat = QStringLiteral("19.0451");
  o.addressLong = QStringLiteral("-98.2067");
  // Without a courier the five rider fields keep the model's defaults, which is how an order
  // nobody has been assigned to looks here.
  if (withCourier) {
    o.riderId = QStringLiteral("871");
    o.riderFirstName = QStringLiteral("Jorge");
    o.riderLastName = QStringLiteral("Ramírez Cruz");
    o.riderPhone = QStringLiteral("522225550101");
    o.riderProfileImg = QStringLiteral("/images/riders/871.png");
  }
  // The amounts are fixed texts that nothing here derives from the lines below, so a test that
  // replaces orderDetails keeps these amounts unless it sets them too.
  o.montoEmpaque = QStringLiteral("10.00");
  o.subTotal = QStringLiteral("200.00");
  o.discount = QStringLiteral("20.00");
  o.restaurantFeePayment = QStringLiteral("15.5");
  o.currencySymbol = QStringLiteral("$");
  o.paymentMethodId = QStringLiteral("0");
  // The value is stored unchecked, while status below stays 1 whichever value is passed.
  o.hotelAccepted = accepted;
  o.status = 1;
  o.instructions = QStringLiteral("Traer cambio de $500");
  o.created = QStringLiteral("2025-03-07T13:45:10.000Z");
  o.orderDetails = {line(QStringLiteral("Taco al pastor"), QStringLiteral("3"), QStringLiteral("45.5"),
                         {extra(QStringLiteral("Queso extra"), QStringLiteral("2"), QStringLiteral("10"))}),
                    line(QStringLiteral("Agua de horchata"), QStringLiteral("5"), QStringLiteral("30.00"))};
  return o;
}

// An order the customer collects: a delivery order without courier, whose customer, address,
// payment method and instructions are then overwritten or emptied. The phone, amounts and lines
// are inherited, so a change to deliveryOrder shows up here as well.
inline OrderDetailModel pickupOrder(const QString& id = QStringLiteral("10107"), qint64 accepted = 1) {
  OrderDetailModel o = deliveryOrder(id, accepted, false);
  o.userFirstName = QStringLiteral("Ricardo");
  o.userLastName = QStringLiteral("Hernández Pérez");
  o.addressStreet.clear();
  o.addressCity.clear();
  o.addressLat.clear();
  o.addressLong.clear();
  o.paymentMethodId = QStringLiteral("1");
  o.instructions.clear();
  return o;
}

// One row of the order history. The amounts are neighbouring parameters of the same type, so
// swapping price, fee and tip still compiles; the order is price, fee, tip, wallet.
inline OrderModel recordRow(const QString& id, const QString& price, const QString& fee, const QString& tip,
                            const QString& wallet = QStringLiteral("0.0"), bool delivery = true, bool assigned = true) {
  OrderModel o;
  o.id = id;
  o.name = QStringLiteral("Guadalupe Sánchez Ortiz");
  o.created = QStringLiteral("2025-03-06T14:05:00.000Z");
  o.price = price;
  o.raduvereFee = fee;
  o.riderTip = tip;
  o.walletPayment = wallet;
  o.delivery = delivery;
  o.assigned = assigned;
  o.paymentMethodId = QStringLiteral("0");
  return o;
}

}  // namespace order_testing
