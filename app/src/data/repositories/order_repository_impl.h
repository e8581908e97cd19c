// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/order_remote_ds.h"
#include "domain/repositories/order_repository.h"

#include <memory>

// Implements OrderRepository by forwarding to an OrderRemoteDS. It holds no orders and no state
// between calls beyond its two pointers, so repeated reads are not answered from a cache here.
class OrderRepositoryImpl : public OrderRepository {
 public:
  // Takes the collaborators from outside, so another OrderRemoteDS implementation can be supplied
  // without going through create().
  OrderRepositoryImpl(std::shared_ptr<OrderRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId) override;
  QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64 restaurantId, QString date) override;
  QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId) override;
  // Gives the same result type as getOrder, but passes the restaurant id along with the order id.
  QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId) override;
  // Offline: {sent=false}.
  QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason) override;
  // A successful result carries a QString, unlike the neighbouring bool operations.
  QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId) override;
  QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount) override;
  QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString userId, QString restaurantId, QString instructions,
                                                    QString acceptedReason, qint64 distance, double price,
                                                    QString phone, QString name, QString origin, QString destination,
                                                    QString latitude, QString longitude, int chargeType) override;
  QCoro::Task<ApiResult<double>> calculateServicePrice(qint64 cityId, qint64 restaurantId, int chargeType,
                                                       double km) override;

 private:
  // Copied into the lambda of each request, which keeps the data source alive for as long as that
  // lambda exists, even if this repository is destroyed first.
  std::shared_ptr<OrderRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
