// The waits of a retry that backs off: `firstMs` after the first failure, twice as long
// after each further one, never more than `longestMs`.
#pragma once

#include <algorithm>

namespace async {

inline int backoffMs(int failures, int firstMs, int longestMs) {
  long long wait = firstMs;
  for (int i = 1; i < failures && wait < longestMs; ++i) wait *= 2;
  return int(std::min<long long>(wait, longestMs));
}

// The wait before a read that failed `failures` times in a row is made again by itself (the
// dashboard's list, the start checks, the avatar): 3 s, doubling up to a minute.
inline int readAgainDelayMs(int failures) { return backoffMs(failures, 3000, 60000); }

}  // namespace async
