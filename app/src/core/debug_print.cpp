/*
 * Writes each line as UTF-8 and flushes it, so it outlives a crash.
 */
#include "core/debug_print.h"

#include <cstdio>

void debugPrint(const QString& line) {
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
