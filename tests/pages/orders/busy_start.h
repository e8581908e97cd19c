// The program started on a stored session against the stand-in backend while it lists many
// orders waiting for their answer: what the main thread spends (its own CPU clock) from the
// start (preferences, services, root view, the start-up checks, the dashboard and its reads)
// until it is quiet, then for one more order that arrives on the channel. The stand-in runs in
// a process of its own, so only the application's work counts. Used by a benchmark and a test.
#pragma once

#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/orders/home_page.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/widgets/read_view.h"
#include "support/demo_backend.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <optional>

namespace busy_start {

// CPU time of the calling thread.
inline double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The longest stretch the window could not answer: a thread of its own posts a stamped event
// to the main thread every 2 ms, and the largest delay until one is handled is the figure.
class SliceWatch {
 public:
  SliceWatch() : receiver_(this) {
    clock_.start();
    thread_ = std::thread([this] {
      while (!stop_) {
        QCoreApplication::postEvent(&receiver_, new Stamp(clock_.nsecsElapsed()));
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~SliceWatch() {
    stop_ = true;
    thread_.join();
    QCoreApplication::removePostedEvents(&receiver_);
  }
  double longestMs() const { return double(longestNs_) / 1e6; }

 private:
  struct Stamp : QEvent {
    explicit Stamp(qint64 at) : QEvent(QEvent::User), at(at) {}
    qint64 at;
  };
  class Receiver : public QObject {
   public:
    explicit Receiver(SliceWatch* watch) : watch_(watch) {}
    bool event(QEvent* e) override {
      if (e->type() != QEvent::User) return QObject::event(e);
      watch_->longestNs_ = std::max(watch_->longestNs_, watch_->clock_.nsecsElapsed() - static_cast<Stamp*>(e)->at);
      return true;
    }

   private:
    SliceWatch* watch_;
  };
  QElapsedTimer clock_;  // read by both threads: it only reads the monotonic clock
  Receiver receiver_;
  qint64 longestNs_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Runs the event loop for `ms` (a loop that sleeps while nothing comes: polling would spend the
// very CPU measured).
inline void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until `done` holds (looked at every 10 ms) and then until the main
// thread is quiet: at most `quietCpuMs` of CPU over `windowMs` of wall time. Answers the
// thread's CPU clock when the quiet window began, or nothing after `timeoutMs`.
inline std::optional<double> runUntilQuiet(const std::function<bool()>& done, int timeoutMs, int windowMs = 400,
                                           double quietCpuMs = 6) {
  QElapsedTimer total;
  total.start();
  while (!done()) {
    if (total.elapsed() > timeoutMs) return std::nullopt;
    runFor(10);
  }
  for (;;) {
    const double start = threadCpuMs();
    runFor(windowMs);
    if (threadCpuMs() - start <= quietCpuMs) return start;
    if (total.elapsed() > timeoutMs) return std::nullopt;
  }
}

struct Figures {
  QString error;  // empty when measured
  int listed = 0;
  double startCpuMs = 0;     // from the start until quiet
  double startSliceMs = 0;   // the longest stretch without an answer meanwhile
  double oneMoreCpuMs = 0;   // from the event's arrival, its row listed, over the rocking logo's own
  double oneMoreSliceMs = 0;
};

// Needs the stand-in started (its settings pointed here) and a preferences store of the
// caller's; a signed-in session of restaurant 57 on the dashboard's tab is stored here.
// `stretches`: also the longest stretches (the watch's own events cost the main thread a
// little: the CPU figures of such a run read high).
inline Figures measure(testing_support::DemoBackend& standIn, int orders, bool stretches = false,
                       QSize size = {1280, 720}, int timeoutMs = 120000) {
  Figures f;
  if (!standIn.reset()) return {QStringLiteral("the stand-in did not reset")};
  const QJsonObject added =
      orders > 0 ? standIn.call(QStringLiteral("/demo/orders"), QJsonObject{{QStringLiteral("count"), orders}}) : QJsonObject();
  if (orders > 0 && added.value(QStringLiteral("count")).toInt() != orders)
    return {QStringLiteral("the stand-in did not add the orders")};
  auto& p = prefs();
  testing_support::await(p.setRestaurantId(57));
  testing_support::await(p.setUserId(301));
  testing_support::await(p.setCiudadId(3));
  testing_support::await(p.setEstatusRestaurante(true));
  testing_support::await(p.setMenuActivo(1));
  testing_support::await(p.setOnBorded());
  testing_support::noStartupRemindersDue();
  const int expected = orders + 5;  // and the demo's own five

  QWidget window;
  window.resize(size);
  window.show();
  std::optional<SliceWatch> slices;
  if (stretches) slices.emplace();
  const double cpu0 = threadCpuMs();
  auto started = appMain(&window);
  QPointer<MyApp> app;
  auto home = [&]() -> HomePage* {
    if (!app) app = window.findChild<MyApp*>();
    if (!app || !app->navigator()->top()) return nullptr;
    return qobject_cast<HomePage*>(app->navigator()->top()->content());
  };
  auto shown = [&](int count) {
    HomePage* h = home();
    return h && h->listView()->orders().size() == count && !h->listView()->readView()->isReading() &&
           app->hasSocketService() && app->socketService().client().isConnected() &&
           h->indicatorBand()->readView()->hasAnswered();
  };
  const std::optional<double> quiet = runUntilQuiet([&] { return shown(expected); }, timeoutMs);
  if (!quiet) {
    HomePage* h = home();
    return {QStringLiteral("the dashboard did not show the %1 orders (pages %2, listed %3)")
                .arg(expected)
                .arg(app ? app->navigator()->routeNames().join(u',') : QStringLiteral("none"))
                .arg(h ? h->listView()->orders().size() : -1)};
  }
  f.listed = expected;
  f.startCpuMs = *quiet - cpu0;
  if (slices) f.startSliceMs = slices->longestMs();

  // One more order on the channel.
  double arrived = -1;
  QElapsedTimer span;
  QObject::connect(&app->socketService().client(), &socketio::SocketIoClient::eventArriving, &window, [&] {
    if (arrived >= 0) return;
    arrived = threadCpuMs();
    span.start();
  });
  if (stretches) slices.emplace();
  QNetworkAccessManager nam;
  QNetworkRequest request(QUrl(standIn.base() + QStringLiteral("/demo/emit")));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  QNetworkReply* reply = nam.post(request, QByteArrayLiteral("{\"event\":\"newOrder\"}"));
  QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  // The order starts the alert, whose logo rocks from then on: its own steady cost, measured
  // over as long a span right after, is not the order's.
  QElapsedTimer waited;
  waited.start();
  while (!(arrived >= 0 && home()->isAlerting() && shown(expected + 1))) {
    if (waited.elapsed() > timeoutMs) return {QStringLiteral("the new order did not reach the list")};
    runFor(10);
  }
  const int spanMs = std::max(1500, int(span.elapsed()) + 500);
  runFor(spanMs - int(span.elapsed()));
  const double withOrder = threadCpuMs() - arrived;
  const double steady0 = threadCpuMs();
  runFor(spanMs);
  f.oneMoreCpuMs = std::max(0.0, withOrder - (threadCpuMs() - steady0));
  if (slices) f.oneMoreSliceMs = slices->longestMs();
  slices.reset();

  app->socketService().restartPendingOrder();
  testing_support::waitUntil([] { return home_alert::pending() == 0; });
  return f;
}

}  // namespace busy_start
