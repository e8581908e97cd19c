/*
 * Passes the URL to Qt's desktop services and returns their answer.
 */
#include "common/system_open.h"

#include <QDesktopServices>

namespace system_open {

bool open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace system_open
