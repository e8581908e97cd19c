// Scripted repositories for the dashboard's providers, and a host that puts a dashboard on a
// navigator under an application scope whose real-time channel talks to an in-process
// Engine.IO server. Answers come after a delay on the event loop, like replies would; every
// call is written down.
#pragma once

#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "core/services/socket_service.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "domain/providers/restaurant_user_provider.h"
#include "domain/repositories/notifications_repository.h"
#include "domain/repositories/order_repository.h"
#include "domain/repositories/restaurant_timing_repository.h"
#include "domain/repositories/restaurant_user_repository.h"
#include "presentation/pages/orders/home_dependencies.h"
#include "presentation/pages/orders/home_page.h"

#include "pages/page_host.h"
#include "sio_fixture.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QHash>
#include <QNetworkProxy>
#include <QStringList>

#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>

namespace dashboard_testing {

// Pages the route table builds with real providers (and their images) talk to nobody.
inline void isolateFromNetwork() {
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  for (const char* key : {"backend_url", "image_url"})
    AppConfig::instance().setOverride(QString::fromLatin1(key), QStringLiteral("http://127.0.0.1:9"));
}

// Shared by the fakes: the call log and the answer timing.
struct Script {
  QStringList calls;
  int delayMs = 1;
  // Delays used, one per call, before delayMs (a slow first read, say).
  std::deque<int> nextDelays;

  int count(const QString& prefix) const {
    int n = 0;
    for (const QString& c : calls)
      if (c.startsWith(prefix)) ++n;
    return n;
  }
  int takeDelay() {
    if (nextDelays.empty()) return delayMs;
    const int d = nextDelays.front();
    nextDelays.pop_front();
    return d;
  }
};

template <typename T>
QCoro::Task<T> later(int delayMs, T value, bool fail) {
  co_await async::delay(std::chrono::milliseconds(delayMs));
  if (fail) throw std::runtime_error("sin respuesta");
  co_return value;
}

template <typename T>
ApiResult<T> ok(T value) {
  return ApiResult<T>::success(std::move(value));
}
template <typename T>
ApiResult<T> failed(const QString& message) {
  return ApiResult<T>::failure(message);
}

class FakeOrders : public OrderRepository {
 public:
  explicit FakeOrders(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  ApiResult<QList<OrderModel>> orders = ok(QList<OrderModel>{});
  bool ordersThrow = false;
  QHash<QString, ApiResult<OrderDetailModel>> details;
  bool detailThrows = false;
  ApiResult<OrderDetailModel> search = failed<OrderDetailModel>(QStringLiteral("No se encontraron datos"));
  bool searchThrows = false;
  ApiResult<QString> closeAnswer = ok(QStringLiteral("Pedido entregado y archivado"));
  bool closeThrows = false;
  RequestOutcome response{true, 200};

  QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId) override {
    script_->calls << QStringLiteral("getOrders %1").arg(restaurantId);
    return later(script_->takeDelay(), orders, ordersThrow);
  }
  QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64, QString) override {
    return later(1, failed<QList<OrderModel>>(QStringLiteral("No se encontraron datos")), false);
  }
  QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId) override {
    script_->calls << QStringLiteral("getOrder ") + orderId;
    const auto it = details.constFind(orderId);
    return later(script_->takeDelay(),
                 it == details.constEnd() ? failed<OrderDetailModel>(QStringLiteral("No se encontraron datos")) : *it,
                 detailThrows);
  }
  QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId) override {
    script_->calls << QStringLiteral("getOrderFromRestaurant %1 %2").arg(orderId).arg(restaurantId);
    return later(script_->takeDelay(), search, searchThrows);
  }
  QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason) override {
    script_->calls << QStringLiteral("restaurantResponseOrder %1 %2 [%3]").arg(orderId).arg(accept ? 1 : 2).arg(reason);
    return later(script_->takeDelay(), response, false);
  }
  QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId) override {
    script_->calls << QStringLiteral("closePickupOrder ") + orderId;
    return later(script_->takeDelay(), closeAnswer, closeThrows);
  }
  QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount) override {
    script_->calls << QStringLiteral("restaurantAddingEmpaque %1 %2").arg(orderId).arg(amount);
    return later(script_->takeDelay(), ok(true), false);
  }
  QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString, QString, QString, QString, qint64, double, QString, QString,
                                                    QString, QString, QString, QString, int) override {
    return later(1, ok(true), false);
  }
  QCoro::Task<ApiResult<double>> calculateServicePrice(qint64, qint64, int, double) override {
    return later(1, ok(0.0), false);
  }

 private:
  std::shared_ptr<Script> script_;
};

class FakeUsers : public RestaurantUserRepository {
 public:
  explicit FakeUsers(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  ApiResult<RestaurantIndicatorsModel> indicators = ok(RestaurantIndicatorsModel{});
  bool indicatorsThrow = false;
  ApiResult<OwningModel> owing = ok(OwningModel{});
  bool owingThrows = false;
  int owingDelayMs = 1;

  QCoro::Task<ApiResult<RestaurantUserModel>> login(QString, QString, QString, QString) override {
    return later(1, failed<RestaurantUserModel>(QStringLiteral("Error de servidor")), false);
  }
  QCoro::Task<ApiResult<RestaurantUserModel>> getRestaurant(qint64, QString) override {
    return later(1, failed<RestaurantUserModel>(QStringLiteral("Error de servidor")), false);
  }
  QCoro::Task<ApiResult<bool>> switchMode(qint64, bool online) override {
    script_->calls << QStringLiteral("switchMode %1").arg(online ? 1 : 0);
    return later(1, ok(online), false);
  }
  QCoro::Task<ApiResult<bool>> closeAccount(qint64) override { return later(1, ok(false), false); }
  QCoro::Task<ApiResult<bool>> changePass(qint64, QString, QString) override { return later(1, ok(false), false); }
  QCoro::Task<int> uploadPhoto(QString, qint64, bool) override { return later(1, 0, false); }
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getTodayIndicators(qint64 restaurantId) override {
    script_->calls << QStringLiteral("getTodayIndicators %1").arg(restaurantId);
    return later(script_->delayMs, indicators, indicatorsThrow);
  }
  QCoro::Task<ApiResult<RestaurantIndicatorsModel>> getProfileIndicators(qint64) override {
    return later(1, indicators, false);
  }
  QCoro::Task<ApiResult<OwningModel>> isOweningMoney(qint64 restaurantId) override {
    script_->calls << QStringLiteral("isOweningMoney %1").arg(restaurantId);
    return later(owingDelayMs, owing, owingThrows);
  }
  QCoro::Task<ApiResult<PaymentSummaryModel>> getPaymentSummary(qint64, bool) override {
    return later(1, failed<PaymentSummaryModel>(QStringLiteral("Error de servidor")), false);
  }
  QCoro::Task<ApiResult<BillingInfoModel>> getBillingInfo(qint64) override {
    return later(1, failed<BillingInfoModel>(QStringLiteral("Error de servidor")), false);
  }

 private:
  std::shared_ptr<Script> script_;
};

class FakeNotifications : public NotificationsRepository {
 public:
  explicit FakeNotifications(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  ApiResult<QList<NotificationsModel>> list = ok(QList<NotificationsModel>{});
  bool listThrows = false;

  QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId) override {
    script_->calls << QStringLiteral("getNotifications %1 %2").arg(taxId).arg(userId);
    return later(1, list, listThrows);
  }
  QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId) override {
    script_->calls << QStringLiteral("createNotification %1 %2 %3").arg(body).arg(taxId).arg(userId);
    return later(1, ok(NotificationsModel{}), false);
  }

 private:
  std::shared_ptr<Script> script_;
};

class FakeTiming : public RestaurantTimingRepository {
 public:
  explicit FakeTiming(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  ApiResult<QList<RestaurantTimingModel>> days = ok(QList<RestaurantTimingModel>{
      {QStringLiteral("Lunes"), QStringLiteral("13:00:00"), QStringLiteral("22:00:00"), 57}});
  bool daysThrow = false;

  QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 restaurantId) override {
    script_->calls << QStringLiteral("getTimingByRestaurantId %1").arg(restaurantId);
    return later(1, days, daysThrow);
  }
  QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(QString, qint64) override {
    return later(1, failed<RestaurantTimingModel>(QStringLiteral("No se encontraron datos")), false);
  }
  QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString, qint64, QString, QString) override {
    return later(1, failed<RestaurantTimingModel>(QStringLiteral("No se encontraron datos")), false);
  }
  QCoro::Task<ApiResult<bool>> setTimingDayOff(QString, qint64, int) override { return later(1, ok(true), false); }

 private:
  std::shared_ptr<Script> script_;
};

// An order row as the list read answers it.
inline OrderModel row(const QString& id, const QString& name, bool accepted, bool delivery, bool assigned = false) {
  OrderModel o;
  o.id = id;
  o.name = name;
  o.created = QStringLiteral("2025-06-10T13:45:10.000Z");
  o.hotelAccepted = accepted;
  o.delivery = delivery;
  o.assigned = assigned;
  return o;
}

inline QList<OrderModel> rows(int n, int firstId = 10000) {
  QList<OrderModel> list;
  for (int i = 0; i < n; ++i)
    list << row(QString::number(firstId + i), QStringLiteral("Cliente %1").arg(i), i % 3 == 0, i % 4 != 0, i % 5 == 0);
  return list;
}

// Noon of an ordinary Tuesday, far from any holiday's eve.
inline qint64 quietNoon() { return QDateTime(QDate(2025, 6, 10), QTime(12, 0)).toMSecsSinceEpoch(); }

// The fakes, the dependencies over them, and a store in which no reminder is due.
struct Fakes {
  std::shared_ptr<Script> script = std::make_shared<Script>();
  std::shared_ptr<FakeOrders> orders = std::make_shared<FakeOrders>(script);
  std::shared_ptr<FakeUsers> users = std::make_shared<FakeUsers>(script);
  std::shared_ptr<FakeNotifications> notifications = std::make_shared<FakeNotifications>(script);
  std::shared_ptr<FakeTiming> timing = std::make_shared<FakeTiming>(script);
  qint64 now = quietNoon();
  QList<int> randoms;  // drawn in order; the lower bound once they run out
  std::function<QCoro::Task<>()> clearNotifications;

  HomeDependencies deps() {
    HomeDependencies d;
    d.orders = std::make_shared<OrderProvider>(orders);
    auto ordersRepo = orders;
    d.users = std::make_shared<RestaurantUserProvider>(users, ordersRepo);
    d.notifications = std::make_shared<NotificationsProvider>(notifications);
    auto timingRepo = timing;
    d.timing = [timingRepo] { return std::make_shared<RestaurantTimingProvider>(timingRepo); };
    d.nowMillis = [this] { return now; };
    d.randomInt = [this](int lo, int) {
      if (randoms.isEmpty()) return lo;
      return randoms.takeFirst();
    };
    d.clearNotifications = clearNotifications;
    ShellServices s;
    s.isConnected = [] { return later(1, true, false); };
    auto usersProvider = d.users;
    s.switchMode = [usersProvider](qint64 id, bool online) -> QCoro::Task<ApiResult<bool>> {
      return usersProvider->switchMode(id, online);
    };
    d.switchServices = s;
    return d;
  }

  // A signed-in main account of restaurant 57 for which nothing is due.
  static void quietSession(qint64 now = quietNoon()) {
    auto& p = prefs();
    testing_support::await(p.setRestaurantId(57));
    testing_support::await(p.setUserId(301));
    testing_support::await(p.setCiudadId(3));
    testing_support::await(p.setSubrole(QString()));
    testing_support::await(p.setEstatusRestaurante(true));
    testing_support::await(p.setLastShownMenuAndTiming(now));
    testing_support::await(p.setLastNotificationId(500));
    p.setRawInt(QStringLiteral("installTime"), now);
    p.setRawInt(QStringLiteral("nextTipsReminder"), now + 30LL * 86400000);
  }
};

// A navigator under a scope whose channel talks to an in-process Engine.IO server.
class DashboardHost {
 public:
  explicit DashboardHost(QSize size = {1280, 720}) : host(size) {
    // The fake answers pings on the test's own event loop: with short ping times one slow
    // frame (a grab, a loaded machine) drops the connection, and an event sent meanwhile is lost.
    engine.openFrame = QStringLiteral("0{\"sid\":\"fake\",\"upgrades\":[],\"pingInterval\":25000,\"pingTimeout\":20000}");
    Fakes::quietSession();
    host.scope.setSocketServiceFactory([this] {
      socketio::ClientOptions fast;
      fast.reconnectionDelayMs = 10;
      fast.reconnectionDelayMaxMs = 50;
      return std::make_unique<SocketService>(engine.baseUrl(), fast);
    });
  }

  HomePage* open() {
    auto* page = new HomePage(fakes.deps());
    host.nav->push(page, QStringLiteral("home"));
    return page;
  }
  // Opens a dashboard and waits until its channel is connected and the first reads answered.
  HomePage* openReady() {
    HomePage* page = open();
    testing_support::waitUntil([&] { return host.scope.hasSocketService() && engine.connectionCount() >= 1; });
    testing_support::waitUntil([&] { return page->readRounds() >= 1 && fakes.script->count("getOrders") >= 1; });
    settle();
    return page;
  }
  // Lets queued rebuilds and fake answers run.
  static void settle(int ms = 60) { QTest::qWait(ms); }

  // A new order on the channel.
  void newOrder(int orderId) {
    engine.send(QStringLiteral("42[\"57-newOrder\",{\"data\":{\"order_id\":%1}}]").arg(orderId));
  }
  void assignedOrder(int orderId) {
    engine.send(QStringLiteral("42[\"57-assignedOrder\",{\"data\":{\"order_id\":%1}}]").arg(orderId));
  }
  SocketService& socket() { return host.scope.socketService(); }

  testing_support::TempPreferences store;
  testing_support::FakePlatform platform;
  sio_testing::FakeEngineServer engine;
  Fakes fakes;
  testing_support::PageHost host;
};

}  // namespace dashboard_testing
