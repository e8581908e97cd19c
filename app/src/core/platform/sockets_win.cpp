#include "core/platform/sockets.h"

namespace platform {

// Started once and never stopped: a lookup may still run on its thread when the program closes.
bool startSockets() {
  static const bool started = [] {
    WSADATA data{};
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

QString resolverErrorText(int error) { return QString::fromLocal8Bit(::gai_strerrorA(error)); }

}  // namespace platform
