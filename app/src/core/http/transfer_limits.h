// The bounds every network request of the program keeps. A server can accept a request and
// never answer, or start a body and stop: a transfer that moves no byte, either way, for
// transferTimeoutMs() ends (a slow upload or download that keeps moving goes on). A reply
// longer than its cap is refused as it arrives, from the length it announces or the bytes
// received, never after it was read whole.
#pragma once

#include <QtGlobal>

#include <stdexcept>

class QNetworkReply;
class QNetworkRequest;

namespace http {

// Backend JSON (and the other services' text replies).
inline constexpr qint64 kMaxReplyBytes = 64LL * 1024 * 1024;
// A picture file (images, map tiles).
inline constexpr qint64 kMaxPictureBytes = 20LL * 1024 * 1024;
inline constexpr int kDefaultTransferTimeoutMs = 30000;

int transferTimeoutMs();
// Tests shorten the wait; 0 restores the default.
void setTransferTimeoutMsForTesting(int ms);

// Sets the time-out on a request: every byte sent or received starts it again.
void boundTransfer(QNetworkRequest& request);

// Aborts `reply` as soon as it announces or has received more than `maxBytes`;
// replyTooLarge() then tells it from a reply that failed by itself, and also holds a reply
// that finished holding more than its cap.
void capReplySize(QNetworkReply* reply, qint64 maxBytes);
bool replyTooLarge(const QNetworkReply* reply);

// A reply refused for its size.
class ReplyTooLargeError : public std::runtime_error {
 public:
  ReplyTooLargeError(const QString& url, qint64 maxBytes);
};

}  // namespace http
