/*
 * Carries a call from a named channel to its handler and the answer back to the caller. A channel
 * holds just a name and a messenger; the messenger looks up the handler and gives it a result
 * object wrapping the caller's callback. Answering that object posts the callback to the
 * application's event loop, so the application object must exist by then and its loop must run for
 * the answer to arrive.
 */
#include "engine/channel.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace engine {

MethodReply MethodReply::success(QVariant v) {
  MethodReply r;
  r.kind = Kind::Success;
  r.value = std::move(v);
  return r;
}

MethodReply MethodReply::error(QString code, QString message, QVariant details) {
  MethodReply r;
  r.kind = Kind::Error;
  r.errorCode = std::move(code);
  r.errorMessage = std::move(message);
  r.errorDetails = std::move(details);
  return r;
}

MethodReply MethodReply::notImplemented() { return MethodReply{}; }

MethodResult::MethodResult(ReplyCallback deliver) : deliver_(std::move(deliver)) {}

// Runs when the last shared copy goes, for instance when a handler returns without keeping or
// answering its result.
MethodResult::~MethodResult() {
  if (deliver_) answer(MethodReply::notImplemented());
}

void MethodResult::success(const QVariant& value) { answer(MethodReply::success(value)); }

void MethodResult::error(const QString& code, const QString& message, const QVariant& details) {
  answer(MethodReply::error(code, message, details));
}

void MethodResult::notImplemented() { answer(MethodReply::notImplemented()); }

void MethodResult::answer(MethodReply reply) {
  if (!deliver_) return;
  auto deliver = std::move(deliver_);
  // A moved-from std::function has an unspecified state, so it is cleared explicitly. Doing so
  // before the delivery makes a nested answer return early.
  deliver_ = nullptr;
  deliver(reply);
}

Messenger& Messenger::instance() {
  static Messenger messenger;
  return messenger;
}

void Messenger::setHandler(const QString& channel, MethodHandler handler) {
  if (handler)
    handlers_.insert(channel, std::move(handler));
  else
    handlers_.remove(channel);
}

bool Messenger::hasHandler(const QString& channel) const { return handlers_.contains(channel); }

void Messenger::invoke(const QString& channel, const MethodCall& call, ReplyCallback onReply) {
  // Answers go through the event loop so that a caller always sees them after the call.
  auto deliver = [onReply = std::move(onReply)](const MethodReply& reply) {
    // A caller may pass an empty callback when it does not need the answer.
    if (!onReply) return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [onReply, reply] { onReply(reply); }, Qt::QueuedConnection);
  };
  auto it = handlers_.constFind(channel);
  if (it == handlers_.constEnd()) {
    deliver(MethodReply::notImplemented());
    return;
  }
  MethodHandler handler = it.value();  // a handler may replace itself while it runs
  // Shared ownership lets a handler keep the result and answer after it has returned.
  handler(call, std::make_shared<MethodResult>(std::move(deliver)));
}

MethodChannel::MethodChannel(QString name, Messenger* messenger)
    : name_(std::move(name)), messenger_(messenger) {}

void MethodChannel::invokeMethod(const QString& method, const QVariant& arguments,
                                 ReplyCallback onReply) const {
  messenger_->invoke(name_, MethodCall{method, arguments}, std::move(onReply));
}

// Const because the handler is stored in the messenger under the name: it outlives this object,
// and channels with the same name and messenger share it.
void MethodChannel::setMethodCallHandler(MethodHandler handler) const {
  messenger_->setHandler(name_, std::move(handler));
}

}  // namespace engine
