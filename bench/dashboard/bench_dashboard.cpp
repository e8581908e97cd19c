// The dashboard under load, headless:
//  1. a rebuild with many active orders: from the rebuild request to the list updated, laid
//     out and painted, with the data layer answering at once (unchanged list, and a list with
//     one new order and one answered order, as after a real-time event);
//  2. a new order on the real channel to its row painted: the stand-in backend's Socket.IO
//     server and REST interface on loopback, from the emit request sent (and from the
//     event's arrival) to the first paint of the new row.
//
//   build/bench/dashboard/bench_dashboard [orders=500] [rounds=200] [events=60]
#include "core/config/app_config.h"
#include "pages/fakes/dashboard_fakes.h"
#include "main.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/routes.h"
#include "stand_in_dashboard.h"
#include "support/demo_backend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace testing_support;
using namespace dashboard_testing;

namespace {

using bench_support::median;

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void report(const char* what, const std::vector<double>& ms) {
  if (ms.empty()) return;
  std::printf("%-46s median %7.3f ms   p90 %7.3f ms   min %7.3f ms   (%zu rounds)\n", what, median(ms),
              percentile(ms, 0.9), *std::min_element(ms.begin(), ms.end()), ms.size());
}

// Notes the first paint of a row of an order that was not listed before.
class PaintWatch : public QObject {
 public:
  QSet<QString> known;
  QString orderId;
  qint64 paintedAtNs = -1;
  QElapsedTimer* clock = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && paintedAtNs < 0)
      if (auto* row = qobject_cast<OrderRow*>(o); row && !known.contains(row->order().id)) {
        paintedAtNs = clock->nsecsElapsed();
        orderId = row->order().id;
      }
    return QObject::eventFilter(o, e);
  }
};

// One rebuild: requested, answered, laid out and painted.
double timedRebuild(HomePage* page) {
  int answered = 0;
  auto c = QObject::connect(page->listView(), &OrderListView::listRead, [&] { ++answered; });
  QElapsedTimer t;
  t.start();
  page->scheduleBuild();
  while (answered == 0) QCoreApplication::processEvents(QEventLoop::AllEvents);
  // What the event loop does before the next frame: deletes the rows that went.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  page->repaint();
  const double ms = double(t.nsecsElapsed()) / 1e6;
  QObject::disconnect(c);
  return ms;
}

int benchRebuild(int orders, int rounds) {
  DashboardHost d({1280, 720});
  d.fakes.script->delayMs = 0;
  QList<OrderModel> list = rows(orders);
  d.fakes.orders->orders = ok(list);
  HomePage* page = d.openReady();
  if (!waitUntil([&] { return page->listView()->rowCount() == orders; }, 20000)) {
    std::fprintf(stderr, "the list did not show %d rows\n", orders);
    return 1;
  }
  for (int i = 0; i < 10; ++i) timedRebuild(page);  // warm-up

  std::vector<double> same;
  for (int i = 0; i < rounds; ++i) same.push_back(timedRebuild(page));

  std::vector<double> changed;
  int nextId = 900000;
  for (int i = 0; i < rounds; ++i) {
    // A new order at the top, the oldest one gone, one order answered.
    list.prepend(row(QString::number(nextId++), QStringLiteral("Nuevo cliente"), false, true));
    list.removeLast();
    list[1 + i % (orders - 1)].hotelAccepted = !list[1 + i % (orders - 1)].hotelAccepted;
    d.fakes.orders->orders = ok(list);
    changed.push_back(timedRebuild(page));
  }
  std::printf("Dashboard rebuild, %d active orders (tablet layout, 1280 x 720):\n", orders);
  report("  unchanged list", same);
  report("  one new, one answered, one gone", changed);
  waitUntil([] { return home_alert::pending() == 0; });
  return 0;
}

int benchEventToRow(int events) {
  bench_support::StandInDashboard d;
  if (!d.start()) return 1;
  DemoBackend& standIn = d.standIn;
  MyApp& app = *d.app;
  HomePage* home = d.home;

  QNetworkAccessManager nam;
  QElapsedTimer clock;
  clock.start();
  qint64 heardAt = -1;
  QObject::connect(&app.socketService(), &ChangeNotifier::changed, [&] {
    if (heardAt < 0) heardAt = clock.nsecsElapsed();
  });
  std::vector<double> fromEmit, fromEvent;
  for (int i = 0; i < events; ++i) {
    heardAt = -1;
    PaintWatch watch;
    watch.clock = &clock;
    for (const OrderModel& o : home->listView()->orders()) watch.known.insert(o.id);
    qApp->installEventFilter(&watch);
    QNetworkRequest request(QUrl(standIn.base() + QStringLiteral("/demo/emit")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const qint64 sentAt = clock.nsecsElapsed();
    QNetworkReply* reply = nam.post(request, QByteArrayLiteral("{\"event\":\"newOrder\"}"));
    const bool shown = waitUntil([&] { return watch.paintedAtNs >= 0 && reply->isFinished(); }, 5000);
    qApp->removeEventFilter(&watch);
    const QString id =
        QString::number(QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("order_id")).toInt());
    reply->deleteLater();
    if (!shown || watch.orderId != id) {
      std::fprintf(stderr, "order %s was not painted\n", qPrintable(id));
      return 1;
    }
    if (i >= 5) {  // warm-up
      fromEmit.push_back(double(watch.paintedAtNs - sentAt) / 1e6);
      if (heardAt >= 0) fromEvent.push_back(double(watch.paintedAtNs - heardAt) / 1e6);
    }
    app.socketService().restartPendingOrder();
    QTest::qWait(20);
  }
  std::printf("New order on the real channel to its row painted (stand-in on loopback):\n");
  report("  from the emit request sent", fromEmit);
  report("  from the event's arrival", fromEvent);
  waitUntil([] { return home_alert::pending() == 0; });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::headless();
  QApplication app(argc, argv);
  bench_support::quiet();
  const int orders = argc > 1 ? std::atoi(argv[1]) : 500;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 200;
  const int events = argc > 3 ? std::atoi(argv[3]) : 60;
  isolateFromNetwork();
  int rc = 0;
  rc |= benchRebuild(orders, rounds);
  if (events > 0) rc |= benchEventToRow(events);
  return rc;
}
