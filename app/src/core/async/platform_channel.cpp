#include "core/async/platform_channel.h"

#include "core/async/task_utils.h"

#include "engine/channel.h"

namespace async {

QCoro::Task<QVariant> invokeChannel(QString channel, QString method, QVariant arguments) {
  // The awaitable is a named local: g++ 12 corrupts the heap when a capturing lambda is
  // made a temporary inside a co_await expression.
  Callback<engine::MethodReply> answer([channel, method, arguments](std::function<void(engine::MethodReply)> done) {
    engine::MethodChannel(channel).invokeMethod(method, arguments, [done](const engine::MethodReply& r) { done(r); });
  });
  const engine::MethodReply reply = co_await answer;
  switch (reply.kind) {
    case engine::MethodReply::Kind::Success:
      co_return reply.value;
    case engine::MethodReply::Kind::Error:
      throw PlatformError(reply.errorCode, reply.errorMessage);
    case engine::MethodReply::Kind::NotImplemented:
      break;
  }
  throw PlatformError(QStringLiteral("unimplemented"),
                      QStringLiteral("%1 no responde a %2").arg(channel, method));
}

}  // namespace async
