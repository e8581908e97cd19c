// What the order pages and the courier-request page call. Forwards to its repository; maps
// the charge-type label of a courier errand to its number.
//
// A call copies its repository into its own frame: the provider may go (with its page)
// while a call runs, and the reply then completes the call without touching the provider.
#pragma once

#include "domain/repositories/order_repository.h"

#include <memory>

class OrderProvider {
 public:
  OrderProvider();
  explicit OrderProvider(std::shared_ptr<OrderRepository> repository);

  // "COBRAR AL CLIENTE" 1, "EL COMERCIO PAGA" 2, "CONVENIO ZORP RADUVERE" 3, anything else 1.
  static int chargeTypeNumber(const QString& label);

  QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId);
  QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64 restaurantId, QString date);
  QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId);
  QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId);
  // Whether the answer reached the backend: sent=false offline, else the reply's status.
  QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason);
  QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId);
  QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount);
  QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString userId, QString restaurantId, QString instructions,
                                                    QString acceptedReason, qint64 distance, double price,
                                                    QString phone, QString name, QString origin, QString destination,
                                                    QString latitude, QString longitude, QString chargeType);
  QCoro::Task<ApiResult<double>> calculateServicePrice(qint64 cityId, qint64 restaurantId, QString chargeType,
                                                       double km);

 private:
  std::shared_ptr<OrderRepository> repository_;
};
