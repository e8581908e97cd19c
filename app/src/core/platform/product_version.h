// The product version the running program carries ("2.0.63+63").
#pragma once

#include <QString>

namespace platform {

// On Windows the host program's version block says it; elsewhere the build does.
QString programProductVersion();

}  // namespace platform
