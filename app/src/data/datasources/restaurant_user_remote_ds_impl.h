/*
 * Declares the restaurant-account data source that talks to the backend. Callers await the
 * returned tasks through the abstract base, and the calls keep no state between them beyond the
 * shared BackendApi.
 */
#pragma once

#include "data/datasources/restaurant_user_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class RestaurantUserRemoteDSImpl : public RestaurantUserRemoteDS {
 public:
  // Without an argument each object creates its own BackendApi; pass one in to share it.
  explicit RestaurantUserRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<RestaurantUserModel>> login(QString email, QString password, QString deviceToken,
                                                    QString role) override;
  QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64 restaurantId, QString day) override;
  QCoro::Task<ApiResult<bool>> switchMode(qint64 restaurantId, bool online) override;
  QCoro::Task<ApiResult<bool>> closeAccount(qint64 userId) override;
  QCoro::Task<ApiResult<bool>> changePass(qint64 userId, QString oldPassword, QString newPassword) override;
  QCoro::Task<int> uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) override;
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 restaurantId) override;
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64 restaurantId) override;
  QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64 restaurantId) override;
  QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64 restaurantId, bool includeAgreements) override;
  QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64 restaurantId) override;

  // Public and static, so a failure's text can be compared with it without an instance.
  static QString sinAdeudos();  // "Sin registros de adeudos que mostrar"

 private:
  // Shared ownership matters: calls copy this pointer, so a request under way keeps the BackendApi
  // alive after this object is gone.
  std::shared_ptr<backend::BackendApi> api_;
};
