/*
 * Asks the resolver for a host's addresses, judges the first one, and sorts errors into faults of
 * the resolver and plain failures to find the name.
 */
#include "core/platform/name_lookup.h"

#include "core/platform/sockets.h"

#include <QHostAddress>

namespace platform {

namespace {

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

NameLookup lookUpName(const QByteArray& host, AddressResolver replaced) {
  NameLookup lookup;
  // A replacement resolver skips starting the socket library.
  if (!replaced && !startSockets()) {
    lookup.error = EAI_FAIL;
    lookup.resolverFault = true;
    lookup.errorText = QStringLiteral("the socket library could not be started");
    return lookup;
  }
  addrinfo hints{};
  // Either IPv4 or IPv6 will do; naming one socket type avoids repeats of an address for each
  // type.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* result = nullptr;
  lookup.error = replaced ? replaced(host.constData(), nullptr, &hints, &result)
                          : ::getaddrinfo(host.constData(), nullptr, &hints, &result);
  // The list is released here whichever resolver made it, so a replacement must return one that
  // freeaddrinfo can free.
  if (lookup.error == 0 && result) {
    lookup.firstAddressUsable = result->ai_addr && !QHostAddress(result->ai_addr).isNull();
    ::freeaddrinfo(result);
  }
  lookup.resolverFault = isResolverFault(lookup.error);
  if (lookup.error != 0) lookup.errorText = resolverErrorText(lookup.error);
  return lookup;
}

}  // namespace platform
