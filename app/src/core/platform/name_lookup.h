// The system resolver's answer for one host name, as the reachability check reads it.
#pragma once

#include <QByteArray>
#include <QString>

struct addrinfo;

namespace platform {

// getaddrinfo's signature: the system's, or a test's in its place.
using AddressResolver = int (*)(const char* node, const char* service, const addrinfo* hints, addrinfo** result);

struct NameLookup {
  int error = 0;                    // the resolver's answer, 0 for addresses
  bool firstAddressUsable = false;  // the first address has a non-empty raw address
  bool resolverFault = false;       // the resolver failed in itself, not for want of a name or a network
  QString errorText;
};

// Blocks until the resolver answers; call it off the loop's thread. `replaced` (when not
// null) answers instead of the system.
NameLookup lookUpName(const QByteArray& host, AddressResolver replaced);

}  // namespace platform
