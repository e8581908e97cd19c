// Whether the internet is reachable: a name lookup of the configured public host.
#pragma once

#include <QCoro/QCoroTask>

class NetworkInfo {
 public:
  virtual ~NetworkInfo() = default;
  // Asked again on every call; never cached.
  virtual QCoro::Task<bool> isConnected();
};
