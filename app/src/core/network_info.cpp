#include "core/network_info.h"

#include "core/async/task_utils.h"
#include "core/config/app_config.h"

#include <QHostInfo>

QCoro::Task<bool> NetworkInfo::isConnected() {
  const QString host = AppConfig::instance().reachabilityHost();
  // A named awaitable: g++ 12 corrupts the heap when this temporary is built inside the
  // co_await expression (seen after a few calls).
  async::Callback<QHostInfo> lookup([host](std::function<void(QHostInfo)> done) {
    QHostInfo::lookupHost(host, QCoreApplication::instance(), [done](const QHostInfo& i) { done(i); });
  });
  const QHostInfo info = co_await lookup;
  // A lookup that fails (no network, unknown name) means not reachable.
  if (info.error() != QHostInfo::NoError) co_return false;
  const auto addresses = info.addresses();
  co_return !addresses.isEmpty() && !addresses.first().isNull();
}
