#include "core/async/platform_channel.h"

#include "core/async/task_utils.h"

#include "engine/channel.h"

namespace async {

QCoro::Task<QVariant> invokeChannel(QString channel, QString method, QVariant arguments) {
  const engine::MethodReply reply = co_await Callback<engine::MethodReply>(
      [&](std::function<void(engine::MethodReply)> done) {
        engine::MethodChannel(channel).invokeMethod(method, arguments,
                                                    [done](const engine::MethodReply& r) { done(r); });
      });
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
