// The order family: active orders, history, single orders, answering an order, the
// packaging charge, the pickup hand-over, and the courier errand's quote and placing.
#pragma once

#include "domain/api_result.h"
#include "domain/models/order_detail_model.h"
#include "domain/models/order_model.h"
#include "domain/models/request_outcome.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class OrderRepository {
 public:
  virtual ~OrderRepository() = default;
  // A new OrderRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<OrderRepository> create();

  virtual QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId) = 0;
  // date: year/month/day without leading zeros ("2024/3/7").
  virtual QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64 restaurantId, QString date) = 0;
  virtual QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId) = 0;
  virtual QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId) = 0;
  // The reply's body is not read; the outcome says whether it was sent and its status.
  virtual QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason) = 0;
  virtual QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId) = 0;
  virtual QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount) = 0;
  // chargeType: 1, 2 or 3 (the provider maps the label).
  virtual QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString userId, QString restaurantId, QString instructions,
                                                            QString acceptedReason, qint64 distance, double price,
                                                            QString phone, QString name, QString origin,
                                                            QString destination, QString latitude, QString longitude,
                                                            int chargeType) = 0;
  virtual QCoro::Task<ApiResult<double>> calculateServicePrice(qint64 cityId, qint64 restaurantId, int chargeType,
                                                               double km) = 0;
};
