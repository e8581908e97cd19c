// Diagnostics of the logic: plain lines on the debug console (standard error).
#pragma once

#include <QString>

void debugPrint(const QString& line);
