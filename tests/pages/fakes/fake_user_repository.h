// The restaurant-account repository scripted: the account, the open/closed switch, closing
// the account, the password, the logo and banner uploads and the figures, every call
// written down in its script.
#pragma once

#include "domain/repositories/restaurant_user_repository.h"
#include "pages/fakes/fake_script.h"

#include <QByteArray>
#include <QFile>

#include <optional>

namespace testing_support {

// Plays the account backend from values a test sets, each override logging its call and answering
// through scripted() under its own name. The writes leave `account` as it is: after a switch or an
// upload, getRestaurant still answers what the test put there. What the log line cannot show, the
// passwords and the bytes of a file, is kept in separate members, filled before the first wait and
// so present as soon as the call is made, even when the call later fails.
class FakeUserRepository : public RestaurantUserRepository {
 public:
  explicit FakeUserRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  RestaurantUserModel account;
  std::optional<ApiResult<bool>> switchAnswer;  // none: the switch answers the mode it was asked for
  ApiResult<bool> closeAnswer = ApiResult<bool>::success(true);
  ApiResult<bool> changeAnswer = ApiResult<bool>::success(true);
  QStringList passwords;  // what changePass received, to check it went exactly as typed
  int uploadAnswer = 1;
  QList<QByteArray> uploaded;  // what each file held when its upload was asked for
  // Read after the scripted wait, so it may be set while an upload is already under way. It holds
  // every upload that gets that far, where Script::holdNext holds a single call, and a held upload
  // already counts in Script::answered.
  bool holdUploads = false;    // an upload answers only once this is false again
  ApiResult<RestaurantIndicatorsModel> indicators = ApiResult<RestaurantIndicatorsModel>::success({});
  ApiResult<OwningModel> owing = ApiResult<OwningModel>::success({});
  ApiResult<PaymentSummaryModel> summary = ApiResult<PaymentSummaryModel>::failure(QStringLiteral("Error de servidor"));
  ApiResult<BillingInfoModel> billing = ApiResult<BillingInfoModel>::failure(QStringLiteral("Error de servidor"));

  QCoro::Task<ApiResult<RestaurantUserModel>> login(QString email, QString, QString, QString role) override {
    // No member scripts a success: a login ends in this failure, in another message from
    // Script::failures, or in an error. The two unnamed arguments are not logged.
    return scripted(script, QStringLiteral("login"), QStringLiteral("login [%1] [%2]").arg(email, role),
                    ApiResult<RestaurantUserModel>::failure(QStringLiteral("Error de servidor")));
  }
  QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64 id, QString day) override {
    // The account is copied now; a change made to it while this request is held shows only in the
    // next call.
    return scripted(script, QStringLiteral("getRestaurant"), QStringLiteral("getRestaurant %1 %2").arg(id).arg(day),
                    ApiResult<RestaurantUserModel>::success(account));
  }
  QCoro::Task<ApiResult<bool>> switchMode(qint64 id, bool online) override {
    // With `switchAnswer` unset, switchMode(57, false) logs "switchMode 57 0" and answers
    // success(false): the value is the new mode, not whether the call worked. Set `switchAnswer`
    // to make the backend disagree with the request.
    return scripted(script, QStringLiteral("switchMode"), QStringLiteral("switchMode %1 %2").arg(id).arg(online ? 1 : 0),
                    switchAnswer.value_or(ApiResult<bool>::success(online)));
  }
  QCoro::Task<ApiResult<bool>> closeAccount(qint64 userId) override {
    return scripted(script, QStringLiteral("closeAccount"), QStringLiteral("closeAccount %1").arg(userId), closeAnswer);
  }
  QCoro::Task<ApiResult<bool>> changePass(qint64 userId, QString oldPassword, QString newPassword) override {
    // Replaced on each call, so it holds the last pair only, old password first. The log line
    // carries just the id.
    passwords = {oldPassword, newPassword};
    return scripted(script, QStringLiteral("changePass"), QStringLiteral("changePass %1").arg(userId), changeAnswer);
  }
  QCoro::Task<int> uploadPhoto(QString file, qint64 id, bool isLogo) override {
    QFile sent(file);
    // Read before any wait, so the caller may delete or rewrite the file afterwards. A file that
    // cannot be opened adds an empty entry, which keeps the entries in step with the calls.
    uploaded << (sent.open(QIODevice::ReadOnly) ? sent.readAll() : QByteArray());
    // A plain int, so Script::failures does not apply; a refused upload is scripted through
    // `uploadAnswer`, copied here before the wait.
    const int answer = co_await scripted(
        script, QStringLiteral("uploadPhoto"), QStringLiteral("uploadPhoto %1 %2 %3").arg(file).arg(id).arg(isLogo ? 1 : 0),
        uploadAnswer);
    while (holdUploads) co_await async::delay(std::chrono::milliseconds(5));
    co_return answer;
  }
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 id) override {
    // Shares `indicators` with getProfileIndicators. To make just one of the two fail, script a
    // failure under that method's name.
    return scripted(script, QStringLiteral("getTodayIndicators"), QStringLiteral("getTodayIndicators %1").arg(id),
                    indicators);
  }
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64 id) override {
    return scripted(script, QStringLiteral("getProfileIndicators"), QStringLiteral("getProfileIndicators %1").arg(id),
                    indicators);
  }
  QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64 id) override {
    return scripted(script, QStringLiteral("isOweningMoney"), QStringLiteral("isOweningMoney %1").arg(id), owing);
  }
  QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64 id, bool includeAgreements) override {
    // The flag shows only in the log, as 1 or 0; `summary` is the answer either way.
    return scripted(script, QStringLiteral("getPaymentSummary"),
                    QStringLiteral("getPaymentSummary %1 %2").arg(id).arg(includeAgreements ? 1 : 0), summary);
  }
  QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64 id) override {
    return scripted(script, QStringLiteral("getBillingInfo"), QStringLiteral("getBillingInfo %1").arg(id), billing);
  }
};

}  // namespace testing_support
