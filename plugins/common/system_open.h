// Hands a link or a file to the system, which opens it with the program associated with it.
// Nothing here builds a command line.
#pragma once

#include <QUrl>

namespace system_open {

// True when the system took it.
bool open(const QUrl& url);

}  // namespace system_open
