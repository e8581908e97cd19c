// Whether the internet is reachable: a name lookup of the configured public host.
#pragma once

#include "core/platform/name_lookup.h"

#include <QCoro/QCoroTask>


class NetworkInfo {
 public:
  virtual ~NetworkInfo() = default;
  // A fresh lookup through the system's resolver on every call: Qt's host-name cache would
  // answer "connected" for a minute after the network went. The lookup runs on a worker
  // thread; the caller's loop keeps running. A name that does not resolve (or no network)
  // answers false; a failure of the resolver itself (out of memory, bad arguments) throws.
  virtual QCoro::Task<bool> isConnected();
};

namespace network_info_testing {
// The resolver the check calls, with getaddrinfo's signature; nullptr restores the system's.
// It is called on a worker thread.
using Resolver = platform::AddressResolver;
void setResolver(Resolver resolver);
}  // namespace network_info_testing
