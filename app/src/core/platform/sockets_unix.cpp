/*
 * Needs no socket start-up here; error texts come from gai_strerror.
 */
#include "core/platform/sockets.h"

namespace platform {

bool startSockets() { return true; }

QString resolverErrorText(int error) { return QString::fromLocal8Bit(::gai_strerror(error)); }

}  // namespace platform
