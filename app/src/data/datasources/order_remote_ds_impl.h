/*
 * Declares the backend-backed version of OrderRemoteDS. Its state is a shared BackendApi, and no
 * order data is cached between calls, so each lookup asks the backend again.
 */
#pragma once

#include "data/datasources/order_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class OrderRemoteDSImpl : public OrderRemoteDS {
 public:
  // Explicit, so a BackendApi pointer does not silently turn into a data source. Without an
  // argument the object gets a BackendApi of its own.
  explicit OrderRemoteDSImpl(std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId) override;
  QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64 restaurantId, QString date) override;
  QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId) override;
  QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId) override;
  // The status must be checked by the caller: the outcome's first member is set to true for every
  // reply, so a 500 arrives as true with 500.
  QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason) override;
  QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId) override;
  QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount) override;
  QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString userId, QString restaurantId, QString instructions,
                                                    QString acceptedReason, qint64 distance, double price,
                                                    QString phone, QString name, QString origin, QString destination,
                                                    QString latitude, QString longitude, int chargeType) override;
  QCoro::Task<ApiResult<double>> calculateServicePrice(qint64 cityId, qint64 restaurantId, int chargeType,
                                                       double km) override;

  // The reply of a list read: one OrderModel per element of "data".
  static QList<OrderModel> readOrderList(const jsonread::Json& reply);

 private:
  // Each coroutine copies this pointer before it first suspends; a new method that awaits should
  // do the same.
  std::shared_ptr<backend::BackendApi> api_;
};
