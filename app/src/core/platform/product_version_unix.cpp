/*
 * Answers with the version the build defines, or "0.0.0" without one.
 */
#include "core/platform/product_version.h"

#ifndef APP_PRODUCT_VERSION
#define APP_PRODUCT_VERSION "0.0.0"
#endif

namespace platform {

QString programProductVersion() { return QStringLiteral(APP_PRODUCT_VERSION); }

}  // namespace platform
