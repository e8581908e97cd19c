// A service day fast-forward in one process: the real root view, routes, providers and channel
// against the stand-in backend (fake plugins, headless at 1280 x 720). Orders arrive on the
// channel and are accepted, given a packaging charge, made ready (delivery) or handed over
// (pickup); between orders the history is opened and browsed day by day, the coupons, the
// menu and the profile are opened and closed, and a few times the backend is stopped (a page
// is opened meanwhile) and started again. A page counts as open once every read it started
// has answered and a frame is drawn.
//
// The first 100 opens warm the caches; the figures compare the next 100 with the last 100, and
// memory and objects where the round that ends the warm-up leaves the dashboard with those
// at the end:
//   soak: N orders, M page opens, rss start A MB end B MB, open p50 start C ms end D ms
// then the live objects, after the warm-up and at the end, and the classes that grew.
//
//   build/bench/soak/bench_soak [orders=300] [restarts=3]
#include "../dashboard/stand_in_dashboard.h"
#include "core/async/platform_channel.h"
#include "engine/channel.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/pages/orders/record_page.h"
#include "presentation/ui/month_calendar.h"
#include "presentation/ui/top_bar.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "support/object_census.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace testing_support;

namespace {

constexpr int kWarmUpOpens = 100;
constexpr int kWindow = 100;
constexpr int kOrdersPerRound = 3;  // orders served between two rounds of pages
constexpr int kWaitMs = 30000;

double rssMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs the event loop until done() holds, looked at every millisecond; false after timeoutMs.
bool runUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs) {
  QElapsedTimer clock;
  clock.start();
  QTimer tick;
  tick.start(1);
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 10)); }

class Soak {
 public:
  explicit Soak(bench_support::StandInDashboard& d) : d_(d) {}

  int orders = 0;
  std::vector<double> opens;  // ms, in order
  std::vector<QString> opened;  // the page of each
  QString failure;

  bool serveOrder() {
    HomePage* home = currentHome();
    if (!home) return fail(QStringLiteral("no dashboard on top"));
    const QJsonObject emitted = d_.standIn.call(QStringLiteral("/demo/emit"), {{"event", "newOrder"}});
    const QString id = QString::number(emitted.value(QStringLiteral("order_id")).toInt());
    if (!runUntil([&] { return home->listView()->rowFor(id) && home->isAlerting(); }))
      return fail(QStringLiteral("order %1 not listed").arg(id));
    click(home->listView()->rowFor(id)->aceptarButton());
    if (!runUntil([&] { return topName() == QLatin1String("aceptar"); })) return fail(QStringLiteral("no answer dialog"));
    click(top()->findChild<QPushButton*>(QStringLiteral("answerSend")));
    if (!runUntil([&] {
          OrderRow* row = home->listView()->rowFor(id);
          return topName() == QLatin1String("home") && !home->isAlerting() && row && row->aceptarButton()->isHidden();
        }))
      return fail(QStringLiteral("order %1 not accepted").arg(id));

    // Selected, the pane beside the list shows it.
    home->listView()->showRow(id);
    click(home->listView()->rowFor(id));
    OrderView* pane = home->orderView();
    if (!runUntil([&] { return pane->hasOrder() && pane->order().id == id && home->isLoaded(); }))
      return fail(QStringLiteral("order %1 not in the pane").arg(id));
    const bool delivery = home->selectedDelivery();
    if (!chargePackaging(home, pane)) return false;
    if (delivery ? !makeReady(home, id) : !handOver(pane)) return false;
    ++orders;
    return true;
  }

  // The history (browsed over a few days back from `day`), the coupons, back to the dashboard,
  // then the menu and the profile above it, each closed again.
  bool pageRound(int day) {
    if (!open([&] { bar()->tap(0); }, "record")) return false;
    auto* record = qobject_cast<RecordPage*>(top());
    for (int back = 1; back <= 2 && record; ++back) {
      const QDate date = QDate::currentDate().addDays(-((day + back) % 14) - 1);
      record->calendar()->pick(date);
      if (!runUntil([&] { return record->chosenDate() == date && !record->dayView()->isReading(); }))
        return fail(QStringLiteral("the history of %1 did not answer").arg(date.toString(Qt::ISODate)));
    }
    if (!open([&] { bar()->tap(2); }, "coupons")) return false;
    if (!open([&] { bar()->tap(1); }, "home")) return false;
    for (const char* name : {"menus", "profile"}) {
      if (!open([&] { nav()->pushNamed(QString::fromLatin1(name)); }, name)) return false;
      nav()->pop();
      if (!runUntil([&] { return topName() == QLatin1String("home") && !spinning(top()); }))
        return fail(QStringLiteral("back from %1").arg(QString::fromLatin1(name)));
    }
    return true;
  }

  // The backend goes away for a while (the menu is opened and closed meanwhile) and comes back
  // on the same address; the channel reconnects by itself.
  bool restartBackend() {
    const int port = d_.standIn.port();
    SocketService& socket = d_.app->socketService();
    d_.standIn.stop();
    if (!runUntil([&] { return !socket.client().isConnected(); })) return fail(QStringLiteral("the channel stayed up"));
    if (!open([&] { nav()->pushNamed(QStringLiteral("menus")); }, "menus")) return false;
    nav()->pop();
    if (!d_.standIn.start(port)) return fail(QStringLiteral("the stand-in did not start again: ") + d_.standIn.skipReason());
    if (!runUntil([&] { return socket.client().isConnected(); })) return fail(QStringLiteral("the channel did not reconnect"));
    HomePage* home = currentHome();
    if (!home || !runUntil([&] { return home->listView()->rowCount() >= 1 && !spinning(home); }))
      return fail(QStringLiteral("the dashboard did not read again"));
    return true;
  }

 private:
  Navigator* nav() const { return d_.app->navigator(); }
  QWidget* top() const { return nav()->top() ? nav()->top()->content() : nullptr; }
  QString topName() const { return nav()->top() ? nav()->top()->name() : QString(); }
  HomePage* currentHome() const { return qobject_cast<HomePage*>(top()); }
  NavigationBarPage* bar() const {
    auto* b = top() ? top()->findChild<NavigationBarPage*>() : nullptr;
    if (!b) qFatal("no bottom bar on %s", qPrintable(topName()));
    return b;
  }

  bool fail(const QString& what) {
    if (failure.isEmpty()) failure = what + QStringLiteral(" (routes: ") + nav()->routeNames().join(QLatin1Char(',')) + ')';
    return false;
  }

  // A read of the page has not answered yet.
  static bool spinning(QWidget* page) {
    if (!page) return true;
    for (ReadView* v : page->findChildren<ReadView*>())
      if (v->showing() == ReadView::Showing::Spinner) return true;
    return false;
  }

  bool frameDrawn(QWidget* page) {
    auto drawn = std::make_shared<bool>(false);
    Navigator::afterNextFrame(page, [drawn] { *drawn = true; });
    return runUntil([&] { return *drawn; });
  }

  // Opens a page by `push` and times it until its reads answered and a frame shows them.
  bool open(const std::function<void()>& push, const char* name) {
    QElapsedTimer clock;
    clock.start();
    push();
    if (!runUntil([&] { return topName() == QLatin1String(name); })) return fail(QStringLiteral("%1 did not open").arg(name));
    QPointer<QWidget> page = top();
    if (!frameDrawn(page) || !runUntil([&] { return page && !spinning(page); }) || !frameDrawn(page))
      return fail(QStringLiteral("%1 did not show its reads").arg(name));
    opens.push_back(double(clock.nsecsElapsed()) / 1e6);
    opened.push_back(QString::fromLatin1(name));
    return true;
  }

  bool chargePackaging(HomePage* home, OrderView* pane) {
    QWidget* line = pane->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE"));
    if (!line || !line->property("editable").toBool()) return true;  // not offered for this order
    click(line);
    if (!runUntil([&] { return topName() == QLatin1String("empaque"); })) return fail(QStringLiteral("no packaging dialog"));
    auto* field = top()->findChild<QLineEdit*>(QStringLiteral("empaqueField"));
    click(field);
    QTest::keyClicks(field, QStringLiteral("1500"));
    click(top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden")));
    if (!runUntil([&] { return topName() == QLatin1String("alert"); })) return fail(QStringLiteral("packaging not sent"));
    nav()->pop();
    return runUntil([&] { return topName() == QLatin1String("home") && !spinning(home); }) ||
           fail(QStringLiteral("back from the packaging"));
  }

  // A courier takes the order, "¡ORDEN LISTA!" tells them, and later closes it.
  bool makeReady(HomePage* home, const QString& id) {
    d_.standIn.call(QStringLiteral("/demo/emit"), {{"event", "assignedOrder"}, {"order_id", id.toInt()}});
    // A restarted stand-in gives its ids again: an id made ready before keeps its flag.
    const bool readyBefore = prefs().getIsOrderReady(id);
    QPushButton* ready = nullptr;
    if (!runUntil([&] {
          ready = home->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista"));
          return ready && ready->isEnabled() != readyBefore;
        }))
      return fail(QStringLiteral("order %1 cannot be made ready").arg(id));
    if (!readyBefore) {
      click(ready);
      if (!runUntil([&] { return topName() == QLatin1String("ordenLista"); })) return fail(QStringLiteral("no ready dialog"));
      click(top()->findChild<QPushButton*>(QStringLiteral("lista")));
      if (!runUntil([&] { return topName() == QLatin1String("alert"); })) return fail(QStringLiteral("ready not sent"));
      nav()->pop();
    }
    d_.standIn.call(QStringLiteral("/demo/emit"), {{"event", "closeOrder"}, {"order_id", id.toInt()}});
    return runUntil([&] { return topName() == QLatin1String("home") && !home->listView()->rowFor(id); }) ||
           fail(QStringLiteral("order %1 not closed").arg(id));
  }

  // A pickup order is handed over from the pane; a new dashboard opens.
  bool handOver(OrderView* pane) {
    QPointer<QWidget> before = top();
    auto* give = pane->findChild<QPushButton*>(QStringLiteral("entregar"));
    if (!give) return fail(QStringLiteral("no hand-over button"));
    click(give);
    if (!runUntil([&] { return topName() == QLatin1String("entregar"); })) return fail(QStringLiteral("no hand-over dialog"));
    click(top()->findChild<QPushButton*>(QStringLiteral("entregarArchivar")));
    if (!runUntil([&] {
          HomePage* fresh = currentHome();
          return fresh && fresh != before && fresh->listView()->rowCount() >= 1 && !spinning(fresh);
        }))
      return fail(QStringLiteral("no new dashboard after the hand-over"));
    return true;
  }

  bench_support::StandInDashboard& d_;
};

double medianOf(const std::vector<double>& v, size_t from, size_t to) {
  return bench_support::median(std::vector<double>(v.begin() + long(from), v.begin() + long(to)));
}

}  // namespace

int main(int argc, char** argv) {
  ObjectCensus::start();
  bench_support::headless();
  QApplication qapp(argc, argv);
  bench_support::quiet();
  const int orders = argc > 1 ? std::max(kOrdersPerRound, std::atoi(argv[1])) : 300;
  const int restarts = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3;

  bench_support::StandInDashboard d;
  if (!d.start()) return 1;
  testing_support::await(prefs().setCapturaEmpaque(true));
  // The alert's player as a fake that keeps nothing: the tests' one records every call.
  engine::Messenger::instance().setHandler(QString::fromLatin1(channels::kAudio),
                                           [](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> r) {
                                             if (call.method == QLatin1String("create"))
                                               r->success(qint64(1));
                                             else
                                               r->success();
                                           });
  Soak soak(d);
  const int rounds = orders / kOrdersPerRound;
  int restartsDone = 0;
  size_t startOpen = 0;  // the first open after the warm-up
  double rssStart = 0;
  ObjectCensus::Count objectsStart;
  for (int round = 0; round < rounds && soak.failure.isEmpty(); ++round) {
    for (int i = 0; i < kOrdersPerRound && soak.serveOrder(); ++i) {
    }
    if (soak.failure.isEmpty()) soak.pageRound(round);
    if (soak.failure.isEmpty() && startOpen == 0 && soak.opens.size() >= size_t(kWarmUpOpens)) {
      startOpen = soak.opens.size();
      rssStart = rssMb();
      objectsStart = ObjectCensus::now();
    }
    // The restarts spread over the day, none in the warm-up or the last window.
    if (soak.failure.isEmpty() && restartsDone < restarts && round == (restartsDone + 1) * rounds / (restarts + 1)) {
      soak.restartBackend();
      ++restartsDone;
    }
    if ((round + 1) % 10 == 0)
      std::fprintf(stderr, "  %d orders, %zu opens, rss %.1f MB, heap in use %.1f MB\n", soak.orders, soak.opens.size(), rssMb(),
                   double(mallinfo2().uordblks) / (1024.0 * 1024.0));
  }
  d.app->socketService().restartPendingOrder();
  runUntil([] { return home_alert::pending() == 0; }, 5000);
  if (!soak.failure.isEmpty()) {
    std::fprintf(stderr, "soak stopped after %d orders and %zu opens: %s\n", soak.orders, soak.opens.size(),
                 qPrintable(soak.failure));
    return 1;
  }
  const size_t n = soak.opens.size();
  if (startOpen == 0 || n < startOpen + 2 * size_t(kWindow)) {
    std::fprintf(stderr, "only %zu page opens: give more orders\n", n);
    return 1;
  }
  const double rssEnd = rssMb();
  const ObjectCensus::Count objectsEnd = ObjectCensus::now();
  std::printf("soak: %d orders, %zu page opens, rss start %.1f MB end %.1f MB, open p50 start %.1f ms end %.1f ms\n",
              soak.orders, n, rssStart, rssEnd, medianOf(soak.opens, startOpen, startOpen + kWindow),
              medianOf(soak.opens, n - kWindow, n));
  std::printf("  live objects start %d end %d, timers start %d end %d; grown: %s\n", objectsStart.objects,
              objectsEnd.objects, objectsStart.timers, objectsEnd.timers,
              qPrintable(ObjectCensus::growth(objectsStart, objectsEnd)));
  QStringList pages;
  for (const char* name : {"record", "coupons", "home", "menus", "profile"}) {
    std::vector<double> first, last;
    for (size_t i = startOpen; i < startOpen + kWindow; ++i)
      if (soak.opened[i] == QLatin1String(name)) first.push_back(soak.opens[i]);
    for (size_t i = n - kWindow; i < n; ++i)
      if (soak.opened[i] == QLatin1String(name)) last.push_back(soak.opens[i]);
    pages << QStringLiteral("%1 %2 / %3 ms").arg(QLatin1String(name)).arg(bench_support::median(first), 0, 'f', 1).arg(bench_support::median(last), 0, 'f', 1);
  }
  std::printf("  open p50 by page, start / end: %s\n", qPrintable(pages.join(QStringLiteral(", "))));
  std::fflush(stdout);
  return 0;
}
