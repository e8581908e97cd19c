// The restaurant-account family's backend calls; one operation per endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/billing_info_model.h"
#include "domain/models/owning_model.h"
#include "domain/models/payment_summary_model.h"
#include "domain/models/restaurant_indicators_model.h"
#include "domain/models/restaurant_user_model.h"

#include <QCoro/QCoroTask>
#include <QString>

// Strings are taken by value on purpose: a coroutine implementation then keeps its own copies in
// its frame, while references could dangle once the caller's temporaries are gone.
class RestaurantUserRemoteDS {
 public:
  virtual ~RestaurantUserRemoteDS() = default;
  virtual QCoro::Task<ApiResult<RestaurantUserModel>> login(QString email, QString password, QString deviceToken,
                                                            QString role) = 0;
  // A success may hold a default-constructed model: the implementation answers that way when the
  // backend replies 404.
  virtual QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64 restaurantId, QString day) = 0;
  virtual QCoro::Task<ApiResult<bool>> switchMode(qint64 restaurantId, bool online) = 0;
  virtual QCoro::Task<ApiResult<bool>> closeAccount(qint64 userId) = 0;
  virtual QCoro::Task<ApiResult<bool>> changePass(qint64 userId, QString oldPassword, QString newPassword) = 0;
  // A plain int instead of an ApiResult: 1 when the upload was accepted, 0 otherwise, with no
  // error text to show.
  virtual QCoro::Task<int> uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) = 0;
  virtual QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64 restaurantId) = 0;
  // Carries the commissions, the limit and whether the restaurant owes.
  virtual QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64 restaurantId, bool includeAgreements) = 0;
  virtual QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64 restaurantId) = 0;
};
