#include "core/network_info.h"

#include "core/async/task_utils.h"
#include "core/config/app_config.h"

#include <QHostInfo>

QCoro::Task<bool> NetworkInfo::isConnected() {
  const QString host = AppConfig::instance().reachabilityHost();
  const QHostInfo info = co_await async::Callback<QHostInfo>([host](std::function<void(QHostInfo)> done) {
    QHostInfo::lookupHost(host, QCoreApplication::instance(), [done](const QHostInfo& i) { done(i); });
  });
  // A lookup that fails (no network, unknown name) means not reachable.
  if (info.error() != QHostInfo::NoError) co_return false;
  const auto addresses = info.addresses();
  co_return !addresses.isEmpty() && !addresses.first().isNull();
}
