#include "core/network_info.h"

#include "core/async/task_utils.h"
#include "core/config/app_config.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QThreadPool>

#include "core/platform/name_lookup.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace {

std::atomic<network_info_testing::Resolver> testResolver{nullptr};

// The lookups' own threads, apart from everything else. Never waited for at exit: a lookup
// stuck in the resolver on a dead network must not hold the closing program.
QThreadPool* lookupPool() {
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(4);
    return p;
  }();
  return pool;
}

}  // namespace

void network_info_testing::setResolver(Resolver resolver) { testResolver.store(resolver); }

QCoro::Task<bool> NetworkInfo::isConnected() {
  const QByteArray host = AppConfig::instance().reachabilityHost().toUtf8();
  // A named awaitable: g++ 12 corrupts the heap when this temporary is built inside the
  // co_await expression.
  async::Callback<platform::NameLookup> lookup([host](std::function<void(platform::NameLookup)> done) {
    lookupPool()->start([host, done] {
      const platform::NameLookup answer = platform::lookUpName(host, testResolver.load());
      // Back to the caller's thread before it resumes.
      QMetaObject::invokeMethod(QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
    });
  });
  const platform::NameLookup answer = co_await lookup;
  if (answer.resolverFault)
    throw std::runtime_error(std::string("the name lookup failed: ") + answer.errorText.toStdString());
  co_return answer.error == 0 && answer.firstAddressUsable;
}
