// The restaurant's account and session, and its figures. Beyond forwarding it writes the
// account into the preferences store at login, refuses the open/closed switch while orders
// are active, and ends the session at logout and account closing.
//
// A call copies its repositories into its own frame: the provider may go (with its page)
// while a call runs; the reply then completes the call without touching the provider.
#pragma once

#include "domain/repositories/order_repository.h"
#include "domain/repositories/restaurant_user_repository.h"

#include <memory>

class RestaurantUserProvider {
 public:
  RestaurantUserProvider();  // its own repositories, each with its own HTTP client
  RestaurantUserProvider(std::shared_ptr<RestaurantUserRepository> repository,
                         std::shared_ptr<OrderRepository> orders);

  // Success true, after storing the 17 account keys. Any failure resets those keys and is
  // answered as it came: the refusal of the credentials (a 400), offline, a server error.
  QCoro::Task<ApiResult<bool>> login(QString email, QString password, QString deviceToken, QString role);
  QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64 restaurantId, QString day);
  // Refused in both directions while the restaurant has active orders (stores open then);
  // otherwise stores the confirmed state, or closed on any failure.
  QCoro::Task<ApiResult<bool>> switchMode(qint64 restaurantId, bool online);
  // Switches closed; on a success ends the session. Answers the switch's result: the
  // caller tells a failure and leaves for "login" on a success.
  QCoro::Task<ApiResult<bool>> logout(qint64 restaurantId);
  QCoro::Task<bool> closeAccount(qint64 userId);
  // True once the backend accepted the change; a failure as it came: the refusal of the old
  // password (a 400), offline, a server error.
  QCoro::Task<ApiResult<bool>> changePass(qint64 userId, QString oldPassword, QString newPassword);
  // 1 when uploaded and the account read back (logo and banner paths stored), else 0.
  QCoro::Task<int> uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo);

  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 restaurantId);
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64 restaurantId);
  QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64 restaurantId);
  QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64 restaurantId, bool includeAgreements);
  QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64 restaurantId);

  static QString switchRefusedText();

 private:
  std::shared_ptr<RestaurantUserRepository> repository_;
  std::shared_ptr<OrderRepository> orders_;
};
