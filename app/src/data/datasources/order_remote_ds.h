// The order family's backend calls; one operation per endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/order_detail_model.h"
#include "domain/models/order_model.h"
#include "domain/models/request_outcome.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// Callers depend on this interface and await the returned tasks. Order ids are text throughout,
// while the restaurant id is a number except in restaurantPlaceOrder.
class OrderRemoteDS {
 public:
  // Virtual so that an implementation can be destroyed through a pointer to this interface.
  virtual ~OrderRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64 restaurantId, QString date) = 0;
  virtual QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId) = 0;
  virtual QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId) = 0;
  // Returns the bare outcome instead of an ApiResult, so callers judge it by the status. The
  // reason explains an acceptance or a rejection, depending on accept.
  virtual QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason) = 0;
  virtual QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId) = 0;
  virtual QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount) = 0;
  // Nine parameters are strings; a wrong order among them compiles without complaint.
  virtual QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString userId, QString restaurantId, QString instructions,
                                                            QString acceptedReason, qint64 distance, double price,
                                                            QString phone, QString name, QString origin,
                                                            QString destination, QString latitude, QString longitude,
                                                            int chargeType) = 0;
  // The first two ids share a type: the city comes before the restaurant.
  virtual QCoro::Task<ApiResult<double>> calculateServicePrice(qint64 cityId, qint64 restaurantId, int chargeType,
                                                               double km) = 0;
};
