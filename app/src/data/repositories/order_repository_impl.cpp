#include "data/repositories/order_repository_impl.h"

#include "data/datasources/order_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<OrderRepository> OrderRepository::create() {
  return std::make_shared<OrderRepositoryImpl>(std::make_shared<OrderRemoteDSImpl>(), std::make_shared<NetworkInfo>());
}

OrderRepositoryImpl::OrderRepositoryImpl(std::shared_ptr<OrderRemoteDS> remote, std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<OrderModel>>> OrderRepositoryImpl::getOrders(qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<OrderModel>>();
  co_return co_await remote->getOrders(restaurantId);
}

QCoro::Task<ApiResult<QList<OrderModel>>> OrderRepositoryImpl::getRecord(qint64 restaurantId, QString date) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<OrderModel>>();
  co_return co_await remote->getRecord(restaurantId, date);
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderRepositoryImpl::getOrder(QString orderId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<OrderDetailModel>();
  co_return co_await remote->getOrder(orderId);
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderRepositoryImpl::getOrderFromRestaurant(QString orderId,
                                                                                     qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<OrderDetailModel>();
  co_return co_await remote->getOrderFromRestaurant(orderId, restaurantId);
}

QCoro::Task<RequestOutcome> OrderRepositoryImpl::restaurantResponseOrder(QString orderId, bool accept,
                                                                         QString reason) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return RequestOutcome{};
  co_return co_await remote->restaurantResponseOrder(orderId, accept, reason);
}

QCoro::Task<ApiResult<QString>> OrderRepositoryImpl::closePickupOrder(QString orderId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QString>();
  co_return co_await remote->closePickupOrder(orderId);
}

QCoro::Task<ApiResult<bool>> OrderRepositoryImpl::restaurantAddingEmpaque(QString orderId, double amount) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->restaurantAddingEmpaque(orderId, amount);
}

QCoro::Task<ApiResult<bool>> OrderRepositoryImpl::restaurantPlaceOrder(QString userId, QString restaurantId,
                                                                       QString instructions, QString acceptedReason,
                                                                       qint64 distance, double price, QString phone,
                                                                       QString name, QString origin,
                                                                       QString destination, QString latitude,
                                                                       QString longitude, int chargeType) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->restaurantPlaceOrder(userId, restaurantId, instructions, acceptedReason, distance, price,
                                                  phone, name, origin, destination, latitude, longitude, chargeType);
}

QCoro::Task<ApiResult<double>> OrderRepositoryImpl::calculateServicePrice(qint64 cityId, qint64 restaurantId,
                                                                          int chargeType, double km) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<double>();
  co_return co_await remote->calculateServicePrice(cityId, restaurantId, chargeType, km);
}
