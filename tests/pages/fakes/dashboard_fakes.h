// The dashboard's providers over the shared scripted repositories, sharing one script, and a
// host that puts a dashboard on a navigator under an application scope whose real-time channel
// talks to an in-process Engine.IO server.
#pragma once

#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "domain/providers/restaurant_user_provider.h"
#include "presentation/pages/orders/home_dependencies.h"
#include "presentation/pages/orders/home_page.h"

#include "pages/fakes/fake_notifications_repository.h"
#include "pages/fakes/fake_order_repository.h"
#include "pages/fakes/fake_script.h"
#include "pages/fakes/fake_timing_repository.h"
#include "pages/fakes/fake_user_repository.h"
#include "pages/page_host.h"
#include "sio_fixture.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QNetworkProxy>
#include <QStringList>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace dashboard_testing {

using testing_support::FakeNotificationsRepository;
using testing_support::FakeOrderRepository;
using testing_support::FakeTimingRepository;
using testing_support::FakeUserRepository;
using testing_support::Script;

// Pages the route table builds with real providers (and their images) talk to nobody.
inline void isolateFromNetwork() {
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  for (const char* key : {"backend_url", "image_url"})
    AppConfig::instance().setOverride(QString::fromLatin1(key), QStringLiteral("http://127.0.0.1:9"));
}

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
  // Monday's hours, so that the hours reminder has a week to look at.
  Fakes() { timing->days = {{QStringLiteral("Lunes"), QStringLiteral("13:00:00"), QStringLiteral("22:00:00"), 57}}; }

  std::shared_ptr<Script> script = std::make_shared<Script>();
  std::shared_ptr<FakeOrderRepository> orders = std::make_shared<FakeOrderRepository>(script);
  std::shared_ptr<FakeUserRepository> users = std::make_shared<FakeUserRepository>(script);
  std::shared_ptr<FakeNotificationsRepository> notifications = std::make_shared<FakeNotificationsRepository>(script);
  std::shared_ptr<FakeTimingRepository> timing = std::make_shared<FakeTimingRepository>(script);
  qint64 now = quietNoon();
  QList<int> randoms;  // drawn in order; the lower bound once they run out
  std::function<QCoro::Task<>()> clearNotifications;
  std::function<int(int failures)> retryDelayMs;  // the page's own schedule when empty
  int channelDownReadMs = 20000;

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
    d.retryDelayMs = retryDelayMs;
    d.channelDownReadMs = channelDownReadMs;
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
    auto* page = new HomePage(prefs(), fakes.deps());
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
