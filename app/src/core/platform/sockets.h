// The system's socket interface (getaddrinfo and its codes), whichever system it is.
#pragma once

#if defined(_WIN32)
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <QString>

namespace platform {

// The socket library is ready for use (Winsock wants starting once per process).
bool startSockets();

// The resolver's text for one of its error codes.
QString resolverErrorText(int error);

}  // namespace platform
