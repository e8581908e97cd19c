// The real root view showing the dashboard against the stand-in backend (its REST interface
// and Socket.IO channel on loopback), with fake plugins and a signed-in session for which no
// start-up reminder is due.
#pragma once

#include "core/services/socket_service.h"
#include "pages/fakes/dashboard_fakes.h"
#include "main.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/routes.h"
#include "support/demo_backend.h"

#include <QNetworkProxy>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace bench_support {

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Before the application exists: headless, and the connectivity check asks the loopback.
inline void headless() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
  qputenv("RESTAURANT_REACHABILITY_HOST", "localhost");
}

// Once it exists: no proxy, and only warnings on stderr (the page's own debug lines would
// drown the figures).
inline void quiet() {
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type >= QtWarningMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
  });
}

struct StandInDashboard {
  testing_support::DemoBackend standIn;
  testing_support::TempPreferences store;
  testing_support::FakePlatform platform;
  std::unique_ptr<MyApp> app;
  HomePage* home = nullptr;

  // Starts the stand-in and the dashboard at `size`, and waits for its rows and its channel;
  // false (with the reason on stderr) when either does not come.
  bool start(QSize size = {1280, 720}) {
    // The stand-in fixture of the tests takes node and the server's folder from the environment.
    if (qEnvironmentVariableIsEmpty("NODE_EXECUTABLE"))
      qputenv("NODE_EXECUTABLE", QStandardPaths::findExecutable(QStringLiteral("node")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("DEMO_BACKEND_DIR")) qputenv("DEMO_BACKEND_DIR", DEMO_BACKEND_DIR);
    if (!testing_support::DemoBackend::missing().isEmpty() || !standIn.start()) {
      std::fprintf(stderr, "the stand-in backend did not start (node, npm ci in tools/demo-backend)\n");
      return false;
    }
    dashboard_testing::Fakes::quietSession(UserPreferencesRepositoryImpl::nowMillis());
    RouteTable table = getRutas(prefs());
    for (auto& [name, builder] : table)
      if (name == QLatin1String("loading")) builder = [](const QVariant&) -> QWidget* { return new QWidget; };
    app = std::make_unique<MyApp>(nullptr, table);
    app->resize(size);
    app->show();
    app->navigator()->pushReplacementNamed(QStringLiteral("home"));
    home = qobject_cast<HomePage*>(app->navigator()->top()->content());
    if (!testing_support::waitUntil(
            [&] { return home->listView()->rowCount() >= 5 && app->socketService().client().isConnected(); }, 15000)) {
      std::fprintf(stderr, "the dashboard did not load from the stand-in\n");
      return false;
    }
    return true;
  }
};

}  // namespace bench_support
