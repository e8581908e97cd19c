#include "core/http/transfer_limits.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <atomic>

namespace http {

namespace {

std::atomic<int> timeoutOverride{0};
constexpr char kCollector[] = "restaurant.bodyCollector";

// The body of a capped reply, a child of it: gone with it.
class Collector : public QObject {
 public:
  Collector(QNetworkReply* reply, qint64 cap) : QObject(reply), reply_(reply), cap_(cap) {}

  void take() {
    if (refused_ || !reply_->isOpen()) return;
    body_ += reply_->readAll();
    if (body_.size() > cap_) refuse();
  }

  void refuse() {
    if (refused_) return;
    refused_ = true;
    body_ = QByteArray();
    // Nothing more is read from here on: the network thread stops once its window is full,
    // however late the abort runs. On a later turn: the reply is not aborted from inside its
    // own signal.
    QNetworkReply* reply = reply_;
    QMetaObject::invokeMethod(
        reply, [reply] { if (!reply->isFinished()) reply->abort(); }, Qt::QueuedConnection);
  }

  bool refused() const { return refused_; }
  QByteArray body() {
    take();
    return refused_ ? QByteArray() : body_;
  }

 private:
  QNetworkReply* reply_;
  qint64 cap_;
  QByteArray body_;
  bool refused_ = false;
};

Collector* collectorOf(QNetworkReply* reply) {
  return reply ? static_cast<Collector*>(reply->property(kCollector).value<QObject*>()) : nullptr;
}

}  // namespace

int transferTimeoutMs() {
  const int ms = timeoutOverride.load();
  return ms > 0 ? ms : kDefaultTransferTimeoutMs;
}

void setTransferTimeoutMsForTesting(int ms) { timeoutOverride.store(ms); }

void boundTransfer(QNetworkRequest& request) { request.setTransferTimeout(transferTimeoutMs()); }

// Qt hands the bound to the reply's part on its network thread, and drops it when that part
// is not ready for it: a GET makes it at once (and the hand-over still misses now and then), a
// request with a body on the next turn of the loop (queued before ours). So it is set now and
// again on that turn, and once more with the headers.
void boundReadAhead(QNetworkReply* reply) {
  reply->setReadBufferSize(kReadAheadBytes);
  QMetaObject::invokeMethod(
      reply, [reply] { if (!reply->isFinished()) reply->setReadBufferSize(kReadAheadBytes); }, Qt::QueuedConnection);
}

void capReplySize(QNetworkReply* reply, qint64 maxBytes) {
  auto* collector = new Collector(reply, maxBytes);
  reply->setProperty(kCollector, QVariant::fromValue<QObject*>(collector));
  boundReadAhead(reply);
  QObject::connect(reply, &QNetworkReply::metaDataChanged, collector, [reply, collector, maxBytes] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > maxBytes) collector->refuse();
  });
  // Taken as it comes: what the reply holds frees the network thread to read on. The bound is
  // handed on again with the headers: Qt drops it when its network thread's part of the reply
  // was not ready for it.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, collector, [reply] { reply->setReadBufferSize(kReadAheadBytes); });
  QObject::connect(reply, &QIODevice::readyRead, collector, [collector] { collector->take(); });
}

bool replyTooLarge(QNetworkReply* reply) {
  Collector* collector = collectorOf(reply);
  if (!collector) return false;
  collector->take();  // what came after the last readyRead
  return collector->refused();
}

QByteArray replyBody(QNetworkReply* reply) {
  Collector* collector = collectorOf(reply);
  return collector ? collector->body() : reply->readAll();
}

ReplyTooLargeError::ReplyTooLargeError(const QString& url, qint64 maxBytes)
    : std::runtime_error(
          QStringLiteral("The reply of %1 is longer than %2 bytes").arg(url).arg(maxBytes).toStdString()) {}

}  // namespace http
