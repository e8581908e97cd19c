// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/restaurant_user_remote_ds.h"
#include "domain/repositories/restaurant_user_repository.h"

#include <memory>

class RestaurantUserRepositoryImpl : public RestaurantUserRepository {
 public:
  RestaurantUserRepositoryImpl(std::shared_ptr<RestaurantUserRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<RestaurantUserModel>> login(QString email, QString password, QString deviceToken, QString role) override;
  QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64 restaurantId, QString day) override;
  QCoro::Task<ApiResult<bool>> switchMode(qint64 restaurantId, bool online) override;
  // This and changePass are keyed by user id, while the other operations that take an id expect
  // the restaurant's.
  QCoro::Task<ApiResult<bool>> closeAccount(qint64 userId) override;
  QCoro::Task<ApiResult<bool>> changePass(qint64 userId, QString oldPassword, QString newPassword) override;
  // Offline: 0.
  QCoro::Task<int> uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) override;
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64 restaurantId) override;
  QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64 restaurantId) override;
  QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64 restaurantId, bool includeAgreements) override;
  QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64 restaurantId) override;

 private:
  // Shared rather than unique, because each operation's callable holds its own reference while the
  // request is pending.
  std::shared_ptr<RestaurantUserRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
