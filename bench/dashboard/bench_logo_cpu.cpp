// What the rocking logo costs while an order waits: the dashboard at 1280 x 720, headless,
// against the stand-in backend (its real REST interface and Socket.IO channel), first quiet,
// then with a new order pending. For each phase the process's CPU time (all threads, user and
// system) over the same wall-clock span, as a share of one core, and the paints per second.
//
//   build/bench/dashboard/bench_logo_cpu [seconds=10]
#include "core/config/app_config.h"
#include "core/services/socket_service.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "presentation/pages/home/home_alert.h"
#include "presentation/pages/home/home_page.h"
#include "presentation/pages/home/order_list_view.h"
#include "presentation/routes.h"
#include "support/demo_backend.h"
#include "support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QNetworkProxy>
#include <QStandardPaths>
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
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
  qputenv("RESTAURANT_REACHABILITY_HOST", "localhost");
  QApplication qapp(argc, argv);
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  // The page's own debug lines would drown the figures.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type >= QtWarningMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
  });
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

  if (qEnvironmentVariableIsEmpty("NODE_EXECUTABLE"))
    qputenv("NODE_EXECUTABLE", QStandardPaths::findExecutable(QStringLiteral("node")).toLocal8Bit());
  if (qEnvironmentVariableIsEmpty("DEMO_BACKEND_DIR")) qputenv("DEMO_BACKEND_DIR", DEMO_BACKEND_DIR);
  DemoBackend standIn;
  if (!DemoBackend::missing().isEmpty() || !standIn.start()) {
    std::fprintf(stderr, "the stand-in backend did not start (node, npm ci in tools/demo-backend)\n");
    return 1;
  }
  TempPreferences store;
  FakePlatform platform;  // the alert's player is a fake: only the page's own work is measured
  auto& p = prefs();
  await(p.setRestaurantId(57));
  await(p.setUserId(301));
  await(p.setCiudadId(3));
  await(p.setEstatusRestaurante(true));
  noStartupRemindersDue();

  RouteTable table = getRutas();
  for (auto& [name, builder] : table)
    if (name == QLatin1String("loading")) builder = [](const QVariant&) -> QWidget* { return new QWidget; };
  MyApp app(nullptr, table);
  app.resize(1280, 720);
  app.show();
  app.navigator()->pushReplacementNamed(QStringLiteral("home"));
  auto* home = qobject_cast<HomePage*>(app.navigator()->top()->content());
  if (!waitUntil([&] { return home->listView()->rows().size() >= 5 && app.socketService().client().isConnected(); },
                 15000)) {
    std::fprintf(stderr, "the dashboard did not load from the stand-in\n");
    return 1;
  }
  runFor(1000);  // the first frames, the reminders' reads

  std::printf("Dashboard at 1280 x 720 over %d s (platform %s, stand-in on loopback):\n", seconds,
              qPrintable(QGuiApplication::platformName()));
  const Phase quiet = measure(seconds);
  report("no order waiting", quiet, seconds);

  if (!standIn.post(QStringLiteral("/demo/emit"), QJsonObject{{QStringLiteral("event"), QStringLiteral("newOrder")}}) ||
      !waitUntil([&] { return home->isAlerting(); }, 5000)) {
    std::fprintf(stderr, "the new order did not reach the dashboard\n");
    return 1;
  }
  runFor(500);  // the new order's reads
  const Phase waiting = measure(seconds);
  report("an order waiting (logo rocking)", waiting, seconds);
  std::printf("  the rocking logo: %.2f %% of one core\n", 100.0 * (waiting.cpuShare - quiet.cpuShare));

  app.socketService().restartPendingOrder();
  waitUntil([] { return home_alert::pending() == 0; });
  return 0;
}
