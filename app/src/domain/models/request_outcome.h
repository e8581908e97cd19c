// What became of a request whose reply is not read: whether it was sent (false offline) and
// the status it was answered with.
#pragma once

struct RequestOutcome {
  bool sent = false;
  int status = 0;

  bool reachedBackend() const { return sent && status == 200; }
  bool operator==(const RequestOutcome&) const = default;
};
