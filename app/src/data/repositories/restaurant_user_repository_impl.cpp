#include "data/repositories/restaurant_user_repository_impl.h"

#include "data/datasources/restaurant_user_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<RestaurantUserRepository> RestaurantUserRepository::create() {
  return std::make_shared<RestaurantUserRepositoryImpl>(std::make_shared<RestaurantUserRemoteDSImpl>(), std::make_shared<NetworkInfo>());
}

RestaurantUserRepositoryImpl::RestaurantUserRepositoryImpl(std::shared_ptr<RestaurantUserRemoteDS> remote, std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<RestaurantUserModel>> RestaurantUserRepositoryImpl::login(QString email, QString password, QString deviceToken, QString role) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantUserModel>();
  co_return co_await remote->login(email, password, deviceToken, role);
}

QCoro::Task<ApiResult<RestaurantUserModel>> RestaurantUserRepositoryImpl::getRestaurant(qint64 restaurantId, QString day) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantUserModel>();
  co_return co_await remote->getRestaurant(restaurantId, day);
}

QCoro::Task<ApiResult<bool>> RestaurantUserRepositoryImpl::switchMode(qint64 restaurantId, bool online) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->switchMode(restaurantId, online);
}

QCoro::Task<ApiResult<bool>> RestaurantUserRepositoryImpl::closeAccount(qint64 userId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->closeAccount(userId);
}

QCoro::Task<ApiResult<bool>> RestaurantUserRepositoryImpl::changePass(qint64 userId, QString oldPassword, QString newPassword) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<bool>();
  co_return co_await remote->changePass(userId, oldPassword, newPassword);
}

QCoro::Task<int> RestaurantUserRepositoryImpl::uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return 0;
  co_return co_await remote->uploadPhoto(filePath, restaurantId, isLogo);
}

QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserRepositoryImpl::getTodayIndicators(qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantIndicatorsModel>();
  co_return co_await remote->getTodayIndicators(restaurantId);
}

QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserRepositoryImpl::getProfileIndicators(qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<RestaurantIndicatorsModel>();
  co_return co_await remote->getProfileIndicators(restaurantId);
}

QCoro::Task<ApiResult<OwningModel>> RestaurantUserRepositoryImpl::isOweningMoney(qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<OwningModel>();
  co_return co_await remote->isOweningMoney(restaurantId);
}

QCoro::Task<ApiResult<PaymentSummaryModel>> RestaurantUserRepositoryImpl::getPaymentSummary(qint64 restaurantId, bool includeAgreements) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<PaymentSummaryModel>();
  co_return co_await remote->getPaymentSummary(restaurantId, includeAgreements);
}

QCoro::Task<ApiResult<BillingInfoModel>> RestaurantUserRepositoryImpl::getBillingInfo(qint64 restaurantId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<BillingInfoModel>();
  co_return co_await remote->getBillingInfo(restaurantId);
}
