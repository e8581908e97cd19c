// The restaurant-account family: login, the account, the open/closed switch, closing the
// account, the password, logo and banner uploads, and the figures (indicators, debt, payment
// summary, billing data).
#pragma once

#include "domain/api_result.h"
#include "domain/models/billing_info_model.h"
#include "domain/models/owning_model.h"
#include "domain/models/payment_summary_model.h"
#include "domain/models/restaurant_indicators_model.h"
#include "domain/models/restaurant_user_model.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class RestaurantUserRepository {
 public:
  virtual ~RestaurantUserRepository() = default;
  static std::shared_ptr<RestaurantUserRepository> create();

  virtual QCoro::Task<ApiResult<RestaurantUserModel>> login(QString email, QString password, QString deviceToken,
                                                            QString role) = 0;
  // Status 404 answers the empty account.
  virtual QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64 restaurantId, QString day) = 0;
  virtual QCoro::Task<ApiResult<bool>> switchMode(qint64 restaurantId, bool online) = 0;
  virtual QCoro::Task<ApiResult<bool>> closeAccount(qint64 userId) = 0;
  virtual QCoro::Task<ApiResult<bool>> changePass(qint64 userId, QString oldPassword, QString newPassword) = 0;
  // 1 for status 200, else 0; 0 offline.
  virtual QCoro::Task<int> uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) = 0;

  virtual QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 restaurantId) = 0;
  virtual QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64 restaurantId) = 0;
  // Read whatever the status.
  virtual QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64 restaurantId) = 0;
  // 400: "Sin registros de adeudos que mostrar"; any other status but 200: "Error de servidor".
  virtual QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64 restaurantId, bool includeAgreements) = 0;
  virtual QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64 restaurantId) = 0;
};
