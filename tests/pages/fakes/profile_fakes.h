// Scripted repositories behind the real providers of the profile pages: each answers after a
// short pause on the event loop, like a reply would, records what it was asked, and can
// answer a failure or fail without an answer.
#pragma once

#include "core/async/task_utils.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/rating_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "domain/providers/restaurant_user_provider.h"
#include "domain/repositories/notifications_repository.h"
#include "domain/repositories/order_repository.h"
#include "domain/repositories/rating_repository.h"
#include "domain/repositories/restaurant_timing_repository.h"
#include "domain/repositories/restaurant_user_repository.h"

#include "pages/page_host.h"

#include <QFile>
#include <QLabel>
#include <QStringList>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace profile_fakes {

// The demo restaurant's session as the login stores it: main account, open, GPS allowed.
inline void storeDemoRestaurant() {
  auto& p = prefs();
  QCoro::waitFor(p.setRestaurantId(57));
  QCoro::waitFor(p.setUserId(301));
  QCoro::waitFor(p.setCiudadId(3));
  QCoro::waitFor(p.setRestaurantName(QStringLiteral("Taquería El Fogón")));
  QCoro::waitFor(p.setRestaurantPhone(QStringLiteral("2225550147")));
  QCoro::waitFor(p.setRestaurantEmail(QStringLiteral("demo@zorpraduvere.com")));
  QCoro::waitFor(p.setCallCenter(QStringLiteral("2221234567")));
  QCoro::waitFor(p.setGPSAllowed(true));
  QCoro::waitFor(p.setEstatusRestaurante(true));
}

// "title | message" of the alert on top, or empty.
inline QString alertOf(const testing_support::PageHost& host) {
  QWidget* top = host.top();
  auto* t = top ? top->findChild<QLabel*>(QStringLiteral("dialogTitle")) : nullptr;
  auto* m = top ? top->findChild<QLabel*>(QStringLiteral("dialogMessage")) : nullptr;
  return t && m ? t->text() + QStringLiteral(" | ") + m->text() : QString();
}

struct Script {
  int delayMs = 1;
  QStringList calls;
};

template <typename T>
QCoro::Task<T> later(std::shared_ptr<Script> script, T value, bool fails) {
  co_await async::delay(std::chrono::milliseconds(script->delayMs));
  if (fails) throw std::runtime_error("sin respuesta");
  co_return value;
}

inline RestaurantTimingModel day(const QString& name, const QString& opening = QStringLiteral("09:00:00"),
                                 const QString& closing = QStringLiteral("22:00:00")) {
  RestaurantTimingModel d;
  d.day = name;
  d.opening_time = opening;
  d.closing_time = closing;
  d.restaurant_id = 57;
  return d;
}

// The week as the backend holds it; the two writes change it as the backend would.
class FakeTimingRepository : public RestaurantTimingRepository {
 public:
  std::shared_ptr<Script> script = std::make_shared<Script>();
  QList<RestaurantTimingModel> days;
  std::optional<QString> readFailure;
  bool readThrows = false;
  bool writeThrows = false;

  QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 id) override {
    script->calls << QStringLiteral("getTimingByRestaurantId %1").arg(id);
    auto answer = readFailure ? ApiResult<QList<RestaurantTimingModel>>::failure(*readFailure)
                              : ApiResult<QList<RestaurantTimingModel>>::success(days);
    return later(script, answer, readThrows);
  }
  QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(QString day, qint64 id) override {
    script->calls << QStringLiteral("getTimingByDayRestaurantId %1 %2").arg(day).arg(id);
    return later(script, ApiResult<RestaurantTimingModel>::failure(QStringLiteral("No se encontraron datos")), false);
  }
  QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 id, QString opening,
                                                             QString closing) override {
    script->calls << QStringLiteral("setTimingDay %1 %2 %3 %4").arg(day).arg(id).arg(opening, closing);
    RestaurantTimingModel changed;
    for (RestaurantTimingModel& d : days)
      if (QString(d.day).remove(QLatin1Char('_')) == QString(day).remove(QLatin1Char('_'))) {
        d.opening_time = opening;
        d.closing_time = closing;
        changed = d;
      }
    return later(script, ApiResult<RestaurantTimingModel>::success(changed), writeThrows);
  }
  QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 id, int online) override {
    script->calls << QStringLiteral("setTimingDayOff %1 %2 %3").arg(day).arg(id).arg(online);
    const QString bare = QString(day).remove(QLatin1Char('_'));
    for (RestaurantTimingModel& d : days)
      if (QString(d.day).remove(QLatin1Char('_')) == bare) d.day = online ? bare : QStringLiteral("_") + bare;
    return later(script, ApiResult<bool>::success(true), writeThrows);
  }
};

// Active orders, for the switch's refusal while orders wait.
class FakeOrderRepository : public OrderRepository {
 public:
  std::shared_ptr<Script> script = std::make_shared<Script>();
  int activeOrders = 0;

  QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 id) override {
    script->calls << QStringLiteral("getOrders %1").arg(id);
    QList<OrderModel> orders(activeOrders);
    return later(script, ApiResult<QList<OrderModel>>::success(orders), false);
  }
  QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64, QString) override { return none<QList<OrderModel>>(); }
  QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString) override { return none<OrderDetailModel>(); }
  QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString, qint64) override {
    return none<OrderDetailModel>();
  }
  QCoro::Task<RequestOutcome> restaurantResponseOrder(QString, bool, QString) override {
    return later(script, RequestOutcome{}, true);
  }
  QCoro::Task<ApiResult<QString>> closePickupOrder(QString) override { return none<QString>(); }
  QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString, double) override { return none<bool>(); }
  QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString, QString, QString, QString, qint64, double, QString, QString,
                                                    QString, QString, QString, QString, int) override {
    return none<bool>();
  }
  QCoro::Task<ApiResult<double>> calculateServicePrice(qint64, qint64, int, double) override { return none<double>(); }

 private:
  template <typename T>
  QCoro::Task<ApiResult<T>> none() {
    return later(script, ApiResult<T>::failure(QStringLiteral("Error de servidor")), false);
  }
};

class FakeUserRepository : public RestaurantUserRepository {
 public:
  std::shared_ptr<Script> script = std::make_shared<Script>();
  ApiResult<RestaurantIndicatorsModel> indicators = ApiResult<RestaurantIndicatorsModel>::success({});
  bool indicatorsThrow = false;
  ApiResult<bool> switchAnswer = ApiResult<bool>::success(false);
  ApiResult<bool> closeAnswer = ApiResult<bool>::success(true);
  bool closeThrows = false;
  ApiResult<bool> changeAnswer = ApiResult<bool>::success(true);
  bool changeThrows = false;
  int uploadAnswer = 1;
  QList<QByteArray> uploaded;  // what each file held when its upload was asked for
  bool holdUploads = false;    // an upload answers only once this is false again
  RestaurantUserModel account;
  QStringList passwords;  // what changePass received, to check it went exactly as typed

  QCoro::Task<ApiResult<RestaurantUserModel>> login(QString, QString, QString, QString) override {
    return later(script, ApiResult<RestaurantUserModel>::failure(QStringLiteral("Error de servidor")), false);
  }
  QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64 id, QString day) override {
    script->calls << QStringLiteral("getRestaurant %1 %2").arg(id).arg(day);
    return later(script, ApiResult<RestaurantUserModel>::success(account), false);
  }
  QCoro::Task<ApiResult<bool>> switchMode(qint64 id, bool online) override {
    script->calls << QStringLiteral("switchMode %1 %2").arg(id).arg(online ? 1 : 0);
    return later(script, switchAnswer, false);
  }
  QCoro::Task<ApiResult<bool>> closeAccount(qint64 userId) override {
    script->calls << QStringLiteral("closeAccount %1").arg(userId);
    return later(script, closeAnswer, closeThrows);
  }
  QCoro::Task<ApiResult<bool>> changePass(qint64 userId, QString oldPassword, QString newPassword) override {
    script->calls << QStringLiteral("changePass %1").arg(userId);
    passwords = {oldPassword, newPassword};
    return later(script, changeAnswer, changeThrows);
  }
  QCoro::Task<int> uploadPhoto(QString file, qint64 id, bool isLogo) override {
    script->calls << QStringLiteral("uploadPhoto %1 %2 %3").arg(file).arg(id).arg(isLogo ? 1 : 0);
    QFile sent(file);
    uploaded << (sent.open(QIODevice::ReadOnly) ? sent.readAll() : QByteArray());
    const int answer = co_await later(script, uploadAnswer, false);
    while (holdUploads) co_await async::delay(std::chrono::milliseconds(5));
    co_return answer;
  }
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 id) override {
    script->calls << QStringLiteral("getTodayIndicators %1").arg(id);
    return later(script, indicators, indicatorsThrow);
  }
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64 id) override {
    script->calls << QStringLiteral("getProfileIndicators %1").arg(id);
    return later(script, indicators, indicatorsThrow);
  }
  QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64) override {
    return later(script, ApiResult<OwningModel>::failure(QStringLiteral("Error de servidor")), false);
  }
  QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64, bool) override {
    return later(script, ApiResult<PaymentSummaryModel>::failure(QStringLiteral("Error de servidor")), false);
  }
  QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64) override {
    return later(script, ApiResult<BillingInfoModel>::failure(QStringLiteral("Error de servidor")), false);
  }
};

class FakeRatingRepository : public RatingRepository {
 public:
  std::shared_ptr<Script> script = std::make_shared<Script>();
  ApiResult<QList<RatingModel>> answer = ApiResult<QList<RatingModel>>::success({});
  bool throws = false;
  QCoro::Task<ApiResult<QList<RatingModel>>> getRating(qint64 id) override {
    script->calls << QStringLiteral("getRating %1").arg(id);
    return later(script, answer, throws);
  }
};

class FakeNotificationsRepository : public NotificationsRepository {
 public:
  std::shared_ptr<Script> script = std::make_shared<Script>();
  ApiResult<QList<NotificationsModel>> answer = ApiResult<QList<NotificationsModel>>::success({});
  bool throws = false;
  QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId) override {
    script->calls << QStringLiteral("getNotifications %1 %2").arg(taxId).arg(userId);
    return later(script, answer, throws);
  }
  QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString, qint64, qint64) override {
    return later(script, ApiResult<NotificationsModel>::failure(QStringLiteral("Error de servidor")), false);
  }
};

}  // namespace profile_fakes
