#include "data/repositories/restaurant_user_repository_impl.h"

#include "data/datasources/restaurant_user_remote_ds_impl.h"
#include "data/remote/backend_api.h"
#include "domain/repositories/repository_stand_in.h"

std::shared_ptr<RestaurantUserRepository> RestaurantUserRepository::create() {
  if (auto standIn = repositoryStandIn<RestaurantUserRepository>()) return standIn;
  return std::make_shared<RestaurantUserRepositoryImpl>(std::make_shared<RestaurantUserRemoteDSImpl>(), std::make_shared<NetworkInfo>());
}

RestaurantUserRepositoryImpl::RestaurantUserRepositoryImpl(std::shared_ptr<RestaurantUserRemoteDS> remote, std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

// All four parameters are texts, so swapped arguments still compile; keep this order the same in
// the callable and in the data source.
QCoro::Task<ApiResult<RestaurantUserModel>> RestaurantUserRepositoryImpl::login(QString email, QString password, QString deviceToken, QString role) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantUserModel>(),
                                [remote = remote_, email, password, deviceToken, role] {
                                  return remote->login(email, password, deviceToken, role);
                                });
}

QCoro::Task<ApiResult<RestaurantUserModel>> RestaurantUserRepositoryImpl::getRestaurant(qint64 restaurantId, QString day) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantUserModel>(),
                                [remote = remote_, restaurantId, day] {
                                  return remote->getRestaurant(restaurantId, day);
                                });
}

QCoro::Task<ApiResult<bool>> RestaurantUserRepositoryImpl::switchMode(qint64 restaurantId, bool online) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, restaurantId, online] {
                                  return remote->switchMode(restaurantId, online);
                                });
}

// Takes the user's id, not the restaurant's. Both are qint64, so the compiler does not catch a
// mix-up.
QCoro::Task<ApiResult<bool>> RestaurantUserRepositoryImpl::closeAccount(qint64 userId) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, userId] {
                                  return remote->closeAccount(userId);
                                });
}

// The old password comes before the new one, and both have the same type. They are not compared or
// checked here.
QCoro::Task<ApiResult<bool>> RestaurantUserRepositoryImpl::changePass(qint64 userId, QString oldPassword, QString newPassword) {
  return backend::whenConnected(network_, backend::offlineFailure<bool>(),
                                [remote = remote_, userId, oldPassword, newPassword] {
                                  return remote->changePass(userId, oldPassword, newPassword);
                                });
}

// The result is a bare int, not an ApiResult, so the offline case carries no message and the
// caller has to recognise 0 itself.
QCoro::Task<int> RestaurantUserRepositoryImpl::uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) {
  return backend::whenConnected(network_, 0,
                                [remote = remote_, filePath, restaurantId, isLogo] {
                                  return remote->uploadPhoto(filePath, restaurantId, isLogo);
                                });
}

QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserRepositoryImpl::getTodayIndicators(qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantIndicatorsModel>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getTodayIndicators(restaurantId);
                                });
}

// Shares its result type with getTodayIndicators; only the data source method called tells the two
// apart.
QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserRepositoryImpl::getProfileIndicators(qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<RestaurantIndicatorsModel>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getProfileIndicators(restaurantId);
                                });
}

// Despite the question in its name the answer is an OwningModel, not a bool, so a successful
// result alone does not mean yes: the caller must read the model.
QCoro::Task<ApiResult<OwningModel>> RestaurantUserRepositoryImpl::isOweningMoney(qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<OwningModel>(),
                                [remote = remote_, restaurantId] {
                                  return remote->isOweningMoney(restaurantId);
                                });
}

// includeAgreements is only forwarded; the summary is not filtered or added up on this side.
QCoro::Task<ApiResult<PaymentSummaryModel>> RestaurantUserRepositoryImpl::getPaymentSummary(qint64 restaurantId, bool includeAgreements) {
  return backend::whenConnected(network_, backend::offlineFailure<PaymentSummaryModel>(),
                                [remote = remote_, restaurantId, includeAgreements] {
                                  return remote->getPaymentSummary(restaurantId, includeAgreements);
                                });
}

QCoro::Task<ApiResult<BillingInfoModel>> RestaurantUserRepositoryImpl::getBillingInfo(qint64 restaurantId) {
  return backend::whenConnected(network_, backend::offlineFailure<BillingInfoModel>(),
                                [remote = remote_, restaurantId] {
                                  return remote->getBillingInfo(restaurantId);
                                });
}
