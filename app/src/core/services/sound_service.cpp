#include "core/services/sound_service.h"

#include "core/assets.h"
#include "core/async/platform_channel.h"
#include "core/debug_print.h"

#include <QVariantMap>

namespace {
std::optional<qint64> player;  // the plugin's player id

QCoro::Task<QVariant> audio(const QString& method, QVariantMap args = {}) {
  if (player) args.insert(QStringLiteral("id"), *player);
  co_return co_await async::invokeChannel(QString::fromLatin1(channels::kAudio), method, args);
}
}  // namespace

bool SoundService::hasPlayer() { return player.has_value(); }

QCoro::Task<> SoundService::createPlayer() {
  const QVariant id = co_await async::invokeChannel(QString::fromLatin1(channels::kAudio), QStringLiteral("create"));
  player = id.toLongLong();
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
