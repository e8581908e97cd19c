/*
 * Puts a connectivity gate in front of the order data source. Each operation gives
 * backend::whenConnected the NetworkInfo, a ready-made result for the offline case and a lambda
 * that makes the matching OrderRemoteDS call, then returns the resulting task as it is. There is
 * no co_await in these bodies, so they are plain functions whose parameters are gone once they
 * return. The lambdas therefore hold copies of the arguments and of the data source pointer, and
 * do not capture this.
 */
#include "data/repositories/order_repository_impl.h"

#include "data/datasources/order_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// The interface's factory is defined beside the implementation, so callers can get a repository
// without including OrderRepositoryImpl. A call builds a new data source and a new NetworkInfo;
// two repositories made here share neither object.
std::shared_ptr<OrderRepository> OrderRepository::create() {
  return std::make_shared<OrderRepositoryImpl>(std::make_shared<OrderRemoteDSImpl>(), std::make_shared<NetworkInfo>());
}

// Both pointers come by value and are moved into the fields, which avoids an extra reference count
// change. remote must not be null, because the request lambdas dereference it.
OrderRepositoryImpl::OrderRepositoryImpl(std::shared_ptr<OrderRemoteDS> remote, std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<OrderModel>>> OrderRepositoryImpl::getOrders(qint64 restaurantId) {
  // The offline result is an ordinary argument, so it is built before the check runs, online or
  // not. Its template type has to match the ApiResult in the return type.
  return backend::whenConnected(network_, backend::offlineFailure<QList<OrderModel>>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getOrders(restaurantId);
                                });
}

// date travels as text exactly as given; it is neither parsed nor checked for format here.
QCoro::Task<ApiResult<QList<OrderModel>>> OrderRepositoryImpl::getRecord(qint64 restaurantId, QString date) {
  return backend::whenConnected(network_, backend::offlineFailure<QList<OrderModel>>(),
                                [remote = remote_, restaurantId, date] {
                                  return remote->getRecord(restaurantId, date);
                                });
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderRepositoryImpl::getOrder(QString orderId) {
  return backend::whenConnected(network_, backend::offlineFailure<OrderDetailModel>(),
                                [remote = remote_, orderId] {
                                  return remote->getOrder(orderId);
                                });
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderRepositoryImpl::getOrderFromRestaurant(QString orderId,
                                                                                     qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<OrderDetailModel>(),
                                [remote = remote_, orderId, restaurantId] {
                                  return remote->getOrderFromRestaurant(orderId, restaurantId);
                                });
}

QCoro::Task<RequestOutcome> OrderRepositoryImpl::restaurantResponseOrder(QString orderId, bool accept,
                                                                         QString reason) {
  // This result is a RequestOutcome and not an ApiResult, so the offline value is a
  // value-initialised RequestOutcome instead of backend::offlineFailure.
  return backend::whenConnected(network_, RequestOutcome{},
                                [remote = remote_, orderId, accept, reason] {
                                  return remote->restaurantResponseOrder(orderId, accept, reason);
                                });
}

QCoro::Task<ApiResult<QString>> OrderRepositoryImpl::closePickupOrder(QString orderId) {
  return backend::whenConnected(network_, backend::offlineFailure<QString>(),
                                [remote = remote_, orderId] {
                                  return remote->closePickupOrder(orderId);
                                });
}

QCoro::Task<ApiResult<bool>> OrderRepositoryImpl::restaurantAddingEmpaque(QString orderId, double amount) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, orderId, amount] {
                                  return remote->restaurantAddingEmpaque(orderId, amount);
                                });
}

// Ten of the arguments are QString, including restaurantId, latitude and longitude, so swapping
// two of them still compiles. The order must stay the same in the signature and in the forwarded
// call. distance is a qint64 and price a double; these convert to each other implicitly, so a swap
// there would drop the fraction of the price.
QCoro::Task<ApiResult<bool>> OrderRepositoryImpl::restaurantPlaceOrder(QString userId, QString restaurantId,
                                                                       QString instructions, QString acceptedReason,
                                                                       qint64 distance, double price, QString phone,
                                                                       QString name, QString origin,
                                                                       QString destination, QString latitude,
                                                                       QString longitude, int chargeType) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, userId, restaurantId, instructions, acceptedReason, distance, price, phone, name, origin, destination, latitude, longitude, chargeType] { return remote->restaurantPlaceOrder(userId, restaurantId, instructions, acceptedReason, distance, price,
                                                  phone, name, origin, destination, latitude, longitude, chargeType); });
}

// restaurantId is a qint64 here, while restaurantPlaceOrder takes it as a QString. km is a double
// and keeps its fraction, for example 2.5.
QCoro::Task<ApiResult<double>> OrderRepositoryImpl::calculateServicePrice(qint64 cityId, qint64 restaurantId,
                                                                          int chargeType, double km) {
  return backend::whenConnected(network_, backend::offlineFailure<double>(),
                                [remote = remote_, cityId, restaurantId, chargeType, km] {
                                  return remote->calculateServicePrice(cityId, restaurantId, chargeType, km);
                                });
}
