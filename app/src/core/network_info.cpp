#include "core/network_info.h"

#include "core/async/task_utils.h"
#include "core/config/app_config.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QThreadPool>

#include <netdb.h>
#include <sys/socket.h>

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

struct Lookup {
  int error = 0;  // getaddrinfo's answer
  bool firstAddressUsable = false;
};

Lookup resolve(const QByteArray& host) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  const network_info_testing::Resolver replaced = testResolver.load();
  Lookup lookup;
  lookup.error = replaced ? replaced(host.constData(), nullptr, &hints, &result)
                          : ::getaddrinfo(host.constData(), nullptr, &hints, &result);
  if (lookup.error == 0 && result) {
    lookup.firstAddressUsable = result->ai_addr && !QHostAddress(result->ai_addr).isNull();
    ::freeaddrinfo(result);
  }
  return lookup;
}

// The resolver failed in itself rather than for want of a name or a network.
bool isResolverFault(int error) {
  switch (error) {
    case EAI_MEMORY:
    case EAI_BADFLAGS:
    case EAI_FAMILY:
    case EAI_SOCKTYPE:
    case EAI_SERVICE:
#ifdef EAI_OVERFLOW
    case EAI_OVERFLOW:
#endif
      return true;
    default:
      return false;
  }
}

}  // namespace

void network_info_testing::setResolver(Resolver resolver) { testResolver.store(resolver); }

QCoro::Task<bool> NetworkInfo::isConnected() {
  const QByteArray host = AppConfig::instance().reachabilityHost().toUtf8();
  // A named awaitable: g++ 12 corrupts the heap when this temporary is built inside the
  // co_await expression.
  async::Callback<Lookup> lookup([host](std::function<void(Lookup)> done) {
    lookupPool()->start([host, done] {
      const Lookup answer = resolve(host);
      // Back to the caller's thread before it resumes.
      QMetaObject::invokeMethod(QCoreApplication::instance(), [done, answer] { done(answer); }, Qt::QueuedConnection);
    });
  });
  const Lookup answer = co_await lookup;
  if (isResolverFault(answer.error))
    throw std::runtime_error(std::string("the name lookup failed: ") + ::gai_strerror(answer.error));
  co_return answer.error == 0 && answer.firstAddressUsable;
}
