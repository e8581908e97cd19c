// What the rocking logo costs while an order waits: the dashboard at 1280 x 720, headless,
// against the stand-in backend (its real REST interface and Socket.IO channel), first quiet,
// then with a new order pending. For each phase the process's CPU time (all threads, user and
// system) over the same wall-clock span, as a share of one core, and the paints per second.
//
//   build/bench/dashboard/bench_logo_cpu [seconds=10]
#include "presentation/pages/orders/home_alert.h"
#include "stand_in_dashboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QNetworkProxy>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace testing_support;

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Counts paint events, by the painted widget's object name (or class).
class PaintCount : public QObject {
 public:
  QHash<QString, int> paints;
  int total = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      ++total;
      ++paints[o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName()];
    }
    return QObject::eventFilter(o, e);
  }
};

struct Phase {
  double cpuShare;  // of one core
  double paintsPerSecond;
  QHash<QString, int> paints;
};

Phase measure(int seconds) {
  PaintCount count;
  qApp->installEventFilter(&count);
  QElapsedTimer wall;
  const double cpu0 = cpuSeconds();
  wall.start();
  runFor(seconds * 1000);
  const double cpu = cpuSeconds() - cpu0;
  const double elapsed = double(wall.nsecsElapsed()) / 1e9;
  qApp->removeEventFilter(&count);
  return {cpu / elapsed, double(count.total) / elapsed, count.paints};
}

void report(const char* what, const Phase& p, int seconds) {
  std::printf("  %-34s CPU %5.2f %% of one core   %6.1f paints/s\n", what, 100.0 * p.cpuShare, p.paintsPerSecond);
  QList<std::pair<int, QString>> top;
  for (auto it = p.paints.begin(); it != p.paints.end(); ++it) top.append({it.value(), it.key()});
  std::sort(top.begin(), top.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 0; i < std::min<qsizetype>(4, top.size()); ++i)
    std::printf("      %-30s %6.1f paints/s\n", qPrintable(top[i].second), double(top[i].first) / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::headless();
  QApplication qapp(argc, argv);
  bench_support::quiet();
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

  bench_support::StandInDashboard d;  // the alert's player is a fake: only the page's own work counts
  if (!d.start()) return 1;
  HomePage* home = d.home;
  runFor(1000);  // the first frames, the reminders' reads

  std::printf("Dashboard at 1280 x 720 over %d s (platform %s, stand-in on loopback):\n", seconds,
              qPrintable(QGuiApplication::platformName()));
  const Phase quiet = measure(seconds);
  report("no order waiting", quiet, seconds);

  if (!d.standIn.post(QStringLiteral("/demo/emit"), QJsonObject{{QStringLiteral("event"), QStringLiteral("newOrder")}}) ||
      !waitUntil([&] { return home->isAlerting(); }, 5000)) {
    std::fprintf(stderr, "the new order did not reach the dashboard\n");
    return 1;
  }
  runFor(500);  // the new order's reads
  const Phase waiting = measure(seconds);
  report("an order waiting (logo rocking)", waiting, seconds);
  std::printf("  the rocking logo: %.2f %% of one core\n", 100.0 * (waiting.cpuShare - quiet.cpuShare));

  d.app->socketService().restartPendingOrder();
  waitUntil([] { return home_alert::pending() == 0; });
  return 0;
}
