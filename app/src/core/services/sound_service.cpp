#include "core/services/sound_service.h"

#include "core/assets.h"
#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/debug_print.h"

#include <QVariantMap>

#include <functional>
#include <vector>

namespace {
std::optional<qint64> player;  // the plugin's player id
// The dashboard starts playSound without awaiting it: calls that meet a creation in flight
// wait for it instead of making a second player that nothing could stop.
bool creating = false;
std::vector<std::function<void(bool)>> waitingForPlayer;

QCoro::Task<QVariant> audio(QString method, QVariantMap args = {}) {
  if (player) args.insert(QStringLiteral("id"), *player);
  co_return co_await async::invokeChannel(QString::fromLatin1(channels::kAudio), method, args);
}
}  // namespace

bool SoundService::hasPlayer() { return player.has_value(); }

QCoro::Task<> SoundService::createPlayer() {
  // A failed creation wakes all its waiters at once: the first to run makes its own attempt
  // (and reports its own error), the others wait on that one.
  while (creating) {
    async::Callback<bool> created([](std::function<void(bool)> done) { waitingForPlayer.push_back(std::move(done)); });
    const bool made = co_await created;
    if (made) co_return;
  }
  creating = true;
  bool made = false;
  try {
    const QVariant id = co_await async::invokeChannel(QString::fromLatin1(channels::kAudio), QStringLiteral("create"));
    player = id.toLongLong();
    made = true;
  } catch (...) {
    creating = false;
    for (auto& done : std::exchange(waitingForPlayer, {})) done(false);
    throw;
  }
  creating = false;
  for (auto& done : std::exchange(waitingForPlayer, {})) done(made);
}

QCoro::Task<> SoundService::initializeSoundService() { co_await init(); }

QCoro::Task<> SoundService::init() {
  if (!player) co_await createPlayer();
}

QCoro::Task<> SoundService::playSound() {
  debugPrint(QStringLiteral("entro al play"));
  if (!player) co_await createPlayer();
  // (Arguments are built before the co_await: g++ 12 miscompiles initializer lists in it.)
  QVariantMap loop;
  loop.insert(QStringLiteral("loop"), true);
  co_await audio(QStringLiteral("setLoop"), loop);
  QVariantMap play;
  play.insert(QStringLiteral("path"), assetPath(QStringLiteral("assets/noti.mp3")));
  play.insert(QStringLiteral("volume"), 100.0);
  co_await audio(QStringLiteral("play"), play);
}

QCoro::Task<> SoundService::stopSound() {
  if (player) co_await audio(QStringLiteral("stop"));
}

QCoro::Task<> SoundService::disposeSound() {
  if (!player) co_return;
  co_await audio(QStringLiteral("dispose"));
  player.reset();
}
