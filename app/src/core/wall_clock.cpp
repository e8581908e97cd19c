/*
 * Answers date and time queries from one pinned moment shared by the whole process, or from the
 * system clock while that moment is invalid.
 */
#include "core/wall_clock.h"

namespace wall_clock {

namespace {
QDateTime& pinned() {
  static QDateTime at;
  return at;
}
}  // namespace

QDateTime now() { return pinned().isValid() ? pinned() : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

qint64 nowMillis() { return now().toMSecsSinceEpoch(); }

// Pinning an invalid time has the same effect as unpin().
void pin(const QDateTime& at) { pinned() = at; }

void unpin() { pinned() = QDateTime(); }

bool isPinned() { return pinned().isValid(); }

}  // namespace wall_clock
