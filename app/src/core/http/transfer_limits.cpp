#include "core/http/transfer_limits.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <atomic>

namespace http {

namespace {

std::atomic<int> timeoutOverride{0};
constexpr char kTooLarge[] = "restaurant.replyTooLarge";
constexpr char kCap[] = "restaurant.replyCap";

}  // namespace

int transferTimeoutMs() {
  const int ms = timeoutOverride.load();
  return ms > 0 ? ms : kDefaultTransferTimeoutMs;
}

void setTransferTimeoutMsForTesting(int ms) { timeoutOverride.store(ms); }

void boundTransfer(QNetworkRequest& request) { request.setTransferTimeout(transferTimeoutMs()); }

void capReplySize(QNetworkReply* reply, qint64 maxBytes) {
  reply->setProperty(kCap, maxBytes);
  const auto refuse = [reply] {
    if (reply->property(kTooLarge).toBool()) return;
    reply->setProperty(kTooLarge, true);
    // On a later turn: the reply is not aborted from inside its own signal. Whatever arrives
    // meanwhile is one socket read at most.
    QMetaObject::invokeMethod(
        reply, [reply] { if (!reply->isFinished()) reply->abort(); }, Qt::QueuedConnection);
  };
  // Qt's network thread reads ahead of this one into the reply; bounded, it stops reading from
  // the socket a little past the cap, however far behind this thread is.
  reply->setReadBufferSize(maxBytes + 256 * 1024);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, refuse] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBytes) refuse();
  });
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [maxBytes, refuse](qint64 received, qint64) {
    if (received > maxBytes) refuse();
  });
}

bool replyTooLarge(const QNetworkReply* reply) {
  if (!reply) return false;
  if (reply->property(kTooLarge).toBool()) return true;
  // What came in the last read, after the last progress report.
  const QVariant cap = reply->property(kCap);
  return cap.isValid() && reply->bytesAvailable() > cap.toLongLong();
}

ReplyTooLargeError::ReplyTooLargeError(const QString& url, qint64 maxBytes)
    : std::runtime_error(
          QStringLiteral("The reply of %1 is longer than %2 bytes").arg(url).arg(maxBytes).toStdString()) {}

}  // namespace http
