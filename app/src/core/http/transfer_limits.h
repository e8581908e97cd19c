// The bounds every network request of the program keeps. A server can accept a request and
// never answer, or start a body and stop: a transfer that moves no byte, either way, for
// transferTimeoutMs() ends (a slow upload or download that keeps moving goes on). A reply
// longer than its cap is refused as it arrives, from the length it announces or the bytes
// received, never after it was read whole; and however late this thread runs, no more than
// the cap and three read-ahead windows (kReadAheadBytes), plus what the kernel's socket
// buffers hold and one read of them, is ever taken from the server.
#pragma once

#include <QByteArray>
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
// How far Qt's network thread may read ahead of this one, in the reply's buffer and again in
// its own: it reads no more from the socket until we have taken what it holds.
inline constexpr qint64 kReadAheadBytes = 512 * 1024;

int transferTimeoutMs();
// Tests shorten the wait; 0 restores the default.
void setTransferTimeoutMsForTesting(int ms);

// Sets the time-out on a request: every byte sent or received starts it again.
void boundTransfer(QNetworkRequest& request);

// Bounds the network thread's read-ahead of `reply` to kReadAheadBytes. For a reply whose
// body is not read (capReplySize() does it for the others).
void boundReadAhead(QNetworkReply* reply);

// Collects the body of `reply` as it arrives, its read-ahead bounded, and aborts it as soon as
// it announces or has received more than `maxBytes`; replyTooLarge() then tells it from a
// reply that failed by itself. Call it right after the request is made, and take the body
// with replyBody(), not from the reply.
void capReplySize(QNetworkReply* reply, qint64 maxBytes);
bool replyTooLarge(QNetworkReply* reply);
// The body collected so far and what is still in the reply; empty once refused.
QByteArray replyBody(QNetworkReply* reply);

// A reply refused for its size.
class ReplyTooLargeError : public std::runtime_error {
 public:
  ReplyTooLargeError(const QString& url, qint64 maxBytes);
};

}  // namespace http
