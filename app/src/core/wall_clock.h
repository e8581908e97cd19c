// The wall clock behind what the application shows ("today", "now"). Tests pin it so that a
// page looks the same on any day.
#pragma once

#include <QDate>
#include <QDateTime>

namespace wall_clock {

QDateTime now();
QDate today();
qint64 nowMillis();

// From now on the clock answers `at` and stands still, until unpin() (tests).
void pin(const QDateTime& at);
void unpin();
bool isPinned();

}  // namespace wall_clock
