// Audio playback on the channel "restaurant/audio", one QMediaPlayer + QAudioOutput per id.
//
// Methods (arguments are a map):
//   create                       -> integer player id
//   setLoop   {id, loop: bool}   -> null; true loops forever
//   setVolume {id, volume}       -> null; clamped to 0..1 (the logic passes 100.0: full volume)
//   play      {id, path, volume?} -> null; sets the local file as the source and plays it from
//                                   the beginning; "path" may also be a file: URL
//   stop      {id}               -> null
//   dispose   {id}               -> null; the id is gone afterwards
// Errors: "no_player" (unknown or disposed id), "not_found" (no such file),
// "invalid_args" (a missing or mistyped argument).
//
// A player whose source failed (missing or undecodable file) stays "playing" and then blocks
// the UI thread for a second on stop(): a missing file is refused before it reaches the player,
// and a player that reports invalid media is replaced by a fresh one.
#include "plugins/native_plugins.h"

#include "common/plugin_support.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using plugin_support::argumentsOf;
using plugin_support::invalidArguments;

// The native player and output are made at the first play: creating them talks to the
// sound system, which would otherwise delay the application's start.
struct Player {
  QPointer<QMediaPlayer> player;
  QPointer<QAudioOutput> output;
  bool loop = false;
  float volume = 1.0f;
};

QHash<qint64, Player>& players() {
  static QHash<qint64, Player> all;
  return all;
}

qint64 nextId = 1;

void attachPlayer(qint64 id);

// Swaps a player whose media failed for a fresh one; deleting the failed one does not block.
void replaceFailedPlayer(qint64 id) {
  auto it = players().find(id);
  if (it == players().end() || !it->player) return;
  QMediaPlayer* failed = it->player;
  failed->disconnect();
  failed->deleteLater();
  it->player = nullptr;
  attachPlayer(id);
}

void attachPlayer(qint64 id) {
  Player& p = players()[id];
  auto* player = new QMediaPlayer(QCoreApplication::instance());
  player->setAudioOutput(p.output);
  player->setLoops(p.loop ? QMediaPlayer::Infinite : 1);
  QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                   [id](QMediaPlayer::Error, const QString& message) {
                     qWarning().noquote() << "audio: player" << id << "failed:" << message;
                   });
  QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                   [id](QMediaPlayer::MediaStatus status) {
                     if (status == QMediaPlayer::InvalidMedia)
                       // Not inside the player's own signal.
                       QMetaObject::invokeMethod(
                           QCoreApplication::instance(), [id] { replaceFailedPlayer(id); },
                           Qt::QueuedConnection);
                   });
  p.player = player;
}

qint64 createPlayer() {
  const qint64 id = nextId++;
  players()[id] = Player{};
  return id;
}

void ensureNative(qint64 id) {
  Player& p = players()[id];
  if (!p.output) {
    p.output = new QAudioOutput(QCoreApplication::instance());
    p.output->setVolume(p.volume);
  }
  if (!p.player) attachPlayer(id);
}

void disposePlayer(qint64 id) {
  Player p = players().take(id);
  if (p.player) {
    p.player->disconnect();
    p.player->stop();
    p.player->deleteLater();
  }
  if (p.output) p.output->deleteLater();
}

// Volumes above 1 are full volume; the output takes 0..1.
std::optional<float> volumeFrom(const QVariant& v) {
  if (!plugin_support::isNumber(v)) return std::nullopt;
  const double d = v.toDouble();
  if (!std::isfinite(d)) return std::nullopt;
  return static_cast<float>(std::clamp(d, 0.0, 1.0));
}

// The local path of a "path" argument: a plain path or a file: URL.
QString localPathFrom(const QString& text) {
  if (text.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return QUrl(text).toLocalFile();
  return text;
}

void handle(const engine::MethodCall& call, engine::MethodResult& result) {
  const QVariantMap args = argumentsOf(call);
  if (call.method == QLatin1String("create")) {
    result.success(createPlayer());
    return;
  }
  static const QStringList kMethods{QStringLiteral("setLoop"), QStringLiteral("setVolume"), QStringLiteral("play"),
                                    QStringLiteral("stop"), QStringLiteral("dispose")};
  if (!kMethods.contains(call.method)) {
    result.notImplemented();
    return;
  }

  const QVariant idValue = args.value(QStringLiteral("id"));
  if (!plugin_support::isInteger(idValue)) {
    invalidArguments(result, QStringLiteral("falta el id del reproductor"));
    return;
  }
  const qint64 id = idValue.toLongLong();
  auto it = players().find(id);
  if (it == players().end()) {
    result.error(QStringLiteral("no_player"), QStringLiteral("no existe el reproductor %1").arg(id));
    return;
  }
  Player& p = *it;

  if (call.method == QLatin1String("setLoop")) {
    const QVariant loop = args.value(QStringLiteral("loop"));
    if (loop.typeId() != QMetaType::Bool) {
      invalidArguments(result, QStringLiteral("loop debe ser verdadero o falso"));
      return;
    }
    p.loop = loop.toBool();
    if (p.player) p.player->setLoops(p.loop ? QMediaPlayer::Infinite : 1);
    result.success();
  } else if (call.method == QLatin1String("setVolume")) {
    const auto volume = volumeFrom(args.value(QStringLiteral("volume")));
    if (!volume) {
      invalidArguments(result, QStringLiteral("volume debe ser un número"));
      return;
    }
    p.volume = *volume;
    if (p.output) p.output->setVolume(*volume);
    result.success();
  } else if (call.method == QLatin1String("play")) {
    const auto path = plugin_support::textArgument(args, QStringLiteral("path"));
    if (!path || path->isEmpty()) {
      invalidArguments(result, QStringLiteral("falta la ruta del audio"));
      return;
    }
    std::optional<float> volume;
    if (args.contains(QStringLiteral("volume")) && !args.value(QStringLiteral("volume")).isNull()) {
      volume = volumeFrom(args.value(QStringLiteral("volume")));
      if (!volume) {
        invalidArguments(result, QStringLiteral("volume debe ser un número"));
        return;
      }
    }
    const QFileInfo file(localPathFrom(*path));
    if (!file.isFile() || !file.isReadable()) {
      result.error(QStringLiteral("not_found"), QStringLiteral("no se encontró el audio %1").arg(*path));
      return;
    }
    if (volume) p.volume = *volume;
    ensureNative(id);
    p.output->setVolume(p.volume);
    // A player keeps its source: stop first so that the same file starts again.
    p.player->stop();
    p.player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    p.player->setPosition(0);
    p.player->play();
    result.success();
  } else if (call.method == QLatin1String("stop")) {
    if (p.player) p.player->stop();
    result.success();
  } else if (call.method == QLatin1String("dispose")) {
    disposePlayer(id);
    result.success();
  }
}

}  // namespace

extern "C" void AudioPlaybackPluginRegister(EnginePluginRegistrarRef registrar) {
  plugin_support::installHandler(registrar, "restaurant/audio",
                                 [](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
                                   handle(call, *result);
                                 });
}
