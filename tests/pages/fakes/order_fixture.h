// Scripted stand-ins of the order and notification repositories that record what the order
// pages send, and sample orders in each state.
#pragma once

#include "core/async/task_utils.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "domain/repositories/notifications_repository.h"
#include "domain/repositories/order_repository.h"

#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace order_testing {

inline QCoro::Task<> pause(int ms) { co_await async::delay(std::chrono::milliseconds(ms)); }

// Each answer comes after `delayMs` on the event loop; `fail` makes the call end without one.
class FakeOrderRepository : public OrderRepository {
 public:
  int delayMs = 1;
  QStringList calls;
  std::map<QString, ApiResult<OrderDetailModel>> orders;  // by id; others answer "No se encontraron datos"
  ApiResult<QList<OrderModel>> record = ApiResult<QList<OrderModel>>::success({});
  RequestOutcome response{true, 200};
  ApiResult<QString> closePickup = ApiResult<QString>::success(QStringLiteral("Pedido entregado y archivado"));
  ApiResult<bool> empaque = ApiResult<bool>::success(true);
  QStringList fail;  // operation names that end in an error
  // Runs when a response is sent (the order's state on the "backend" changes).
  std::function<void(const QString& id, bool accept)> onResponse;

  QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId) override {
    calls << QStringLiteral("getOrders %1").arg(restaurantId);
    co_await pause(delayMs);
    co_return ApiResult<QList<OrderModel>>::success({});
  }
  QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64 restaurantId, QString date) override {
    calls << QStringLiteral("getRecord %1 %2").arg(restaurantId).arg(date);
    const ApiResult<QList<OrderModel>> answer = record;
    co_await pause(delayMs);
    check(QStringLiteral("getRecord"));
    co_return answer;
  }
  QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId) override {
    calls << QStringLiteral("getOrder ") + orderId;
    co_await pause(delayMs);
    check(QStringLiteral("getOrder"));
    auto it = orders.find(orderId);
    if (it == orders.end()) co_return ApiResult<OrderDetailModel>::failure(QStringLiteral("No se encontraron datos"));
    const ApiResult<OrderDetailModel> answer = it->second;  // a copy: co_return would move the stored one
    co_return answer;
  }
  QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId) override {
    calls << QStringLiteral("getOrderFromRestaurant %1 %2").arg(orderId).arg(restaurantId);
    co_await pause(delayMs);
    co_return ApiResult<OrderDetailModel>::failure(QStringLiteral("No se encontraron datos"));
  }
  QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason) override {
    calls << QStringLiteral("restaurantResponseOrder %1 %2 [%3]").arg(orderId).arg(accept ? 1 : 2).arg(reason);
    co_await pause(delayMs);
    check(QStringLiteral("restaurantResponseOrder"));
    if (response.reachedBackend() && onResponse) onResponse(orderId, accept);
    const RequestOutcome answer = response;
    co_return answer;
  }
  QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId) override {
    calls << QStringLiteral("closePickupOrder ") + orderId;
    co_await pause(delayMs);
    check(QStringLiteral("closePickupOrder"));
    const ApiResult<QString> answer = closePickup;
    co_return answer;
  }
  QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount) override {
    calls << QStringLiteral("restaurantAddingEmpaque %1 %2").arg(orderId).arg(amount, 0, 'f', 2);
    co_await pause(delayMs);
    check(QStringLiteral("restaurantAddingEmpaque"));
    const ApiResult<bool> answer = empaque;
    co_return answer;
  }
  QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString, QString, QString, QString, qint64, double, QString, QString,
                                                    QString, QString, QString, QString, int) override {
    co_return ApiResult<bool>::failure(QStringLiteral("Error de servidor"));
  }
  QCoro::Task<ApiResult<double>> calculateServicePrice(qint64, qint64, int, double) override {
    co_return ApiResult<double>::failure(QStringLiteral("Error de servidor"));
  }

  QStringList callsOf(const QString& operation) const {
    QStringList out;
    for (const auto& c : calls)
      if (c.startsWith(operation + u' ')) out << c;
    return out;
  }

 private:
  void check(const QString& operation) const {
    if (fail.contains(operation)) throw std::runtime_error("sin respuesta");
  }
};

class FakeNotificationsRepository : public NotificationsRepository {
 public:
  int delayMs = 1;
  QStringList calls;
  ApiResult<NotificationsModel> created = ApiResult<NotificationsModel>::success(NotificationsModel{});
  bool fail = false;

  QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64, qint64) override {
    co_return ApiResult<QList<NotificationsModel>>::success({});
  }
  QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId) override {
    calls << QStringLiteral("createNotification %1 %2 [%3]").arg(taxId).arg(userId).arg(body);
    co_await pause(delayMs);
    if (fail) throw std::runtime_error("sin respuesta");
    const ApiResult<NotificationsModel> answer = created;
    co_return answer;
  }
};

struct FakeBackend {
  std::shared_ptr<FakeOrderRepository> orderRepo = std::make_shared<FakeOrderRepository>();
  std::shared_ptr<FakeNotificationsRepository> notificationRepo = std::make_shared<FakeNotificationsRepository>();
  std::shared_ptr<OrderProvider> orders = std::make_shared<OrderProvider>(orderRepo);
  std::shared_ptr<NotificationsProvider> notifications = std::make_shared<NotificationsProvider>(notificationRepo);
};

inline OrderDetailItemExtraModel extra(const QString& name, const QString& quantity, const QString& price) {
  OrderDetailItemExtraModel e;
  e.name = name;
  e.quantity = quantity;
  e.price = price;
  return e;
}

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
  if (withCourier) {
    o.riderId = QStringLiteral("871");
    o.riderFirstName = QStringLiteral("Jorge");
    o.riderLastName = QStringLiteral("Ramírez Cruz");
    o.riderPhone = QStringLiteral("522225550101");
    o.riderProfileImg = QStringLiteral("/images/riders/871.png");
  }
  o.montoEmpaque = QStringLiteral("10.00");
  o.subTotal = QStringLiteral("200.00");
  o.discount = QStringLiteral("20.00");
  o.restaurantFeePayment = QStringLiteral("15.5");
  o.currencySymbol = QStringLiteral("$");
  o.paymentMethodId = QStringLiteral("0");
  o.hotelAccepted = accepted;
  o.status = 1;
  o.instructions = QStringLiteral("Traer cambio de $500");
  o.created = QStringLiteral("2025-03-07T13:45:10.000Z");
  o.orderDetails = {line(QStringLiteral("Taco al pastor"), QStringLiteral("3"), QStringLiteral("45.5"),
                         {extra(QStringLiteral("Queso extra"), QStringLiteral("2"), QStringLiteral("10"))}),
                    line(QStringLiteral("Agua de horchata"), QStringLiteral("5"), QStringLiteral("30.00"))};
  return o;
}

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
