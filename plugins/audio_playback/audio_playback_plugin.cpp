// Audio playback on the channel "restaurant/audio". Each file is decoded once into PCM and
// played from memory through a QAudioSink of our own, looping without a gap: QMediaPlayer
// (Qt 6.4, GStreamer) looped unreliably and often stayed silent when played again after a stop.
//
// Methods (arguments are a map):
//   create                       -> integer player id
//   setLoop   {id, loop: bool}   -> null; true loops forever, also while playing
//   setVolume {id, volume}       -> null; clamped to 0..1 (the logic passes 100.0: full volume)
//   play      {id, path, volume?} -> null once the sound is playing; plays the local file from
//                                   the beginning, also when it was already playing; "path"
//                                   may also be a file: URL
//   stop      {id}               -> null; silent at once
//   dispose   {id}               -> null; the id is gone afterwards
// Errors: "no_player" (unknown or disposed id), "not_found" (no such file),
// "invalid_args" (a missing or mistyped argument), "play_failed" (the file could not be
// decoded, or no audio output could be opened).
//
// The last call decides: a stop, dispose or newer play that comes while a play still waits for
// its decode wins, and that play then answers without sounding.
//
// A looping play outlives its output: when there is none, when it cannot be opened, when it
// fails (the device gone, the sound server restarted) or when the default output changes, the
// sound is started again on the default output at each change of the system's outputs and
// every 5 s, until it plays or is stopped. The play itself still answers "play_failed" when it
// found no output.
#include "plugins/native_plugins.h"

#include "audio_playback/output_format.h"
#include "audio_playback/pcm_audio.h"
#include "common/plugin_support.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using audio_playback::Pcm;
using audio_playback::PcmCache;
using audio_playback::PcmSource;
using plugin_support::argumentsOf;
using plugin_support::invalidArguments;

// The output is made at each play: creating it talks to the sound system, which would
// otherwise delay the application's start, and a new one follows the current default device.
struct Player {
  bool loop = false;
  float volume = 1.0f;
  quint64 generation = 0;  // counts plays and stops: a late decode only starts the newest play
  QPointer<QAudioSink> sink;
  QPointer<PcmSource> source;
  QString looping;       // the file of a looping play not stopped: it must sound
  QByteArray deviceId;   // the output it sounds on
};

QHash<qint64, Player>& players() {
  static QHash<qint64, Player> all;
  return all;
}

qint64 nextId = 1;

void restartLooping();

// While a looping play has no output: tried again every 5 s, and at each change of the outputs.
QTimer& retryTimer() {
  static QTimer* timer = [] {
    auto* t = new QTimer(QCoreApplication::instance());
    t->setInterval(5000);
    QObject::connect(t, &QTimer::timeout, t, [] { restartLooping(); });
    return t;
  }();
  return *timer;
}

void watchOutputs() {
  static QMediaDevices* devices = [] {
    auto* d = new QMediaDevices(QCoreApplication::instance());
    QObject::connect(d, &QMediaDevices::audioOutputsChanged, d, [] { restartLooping(); });
    return d;
  }();
  Q_UNUSED(devices);
}

void silence(Player& p) {
  if (QAudioSink* sink = p.sink) {
    sink->disconnect();
    sink->stop();
    sink->deleteLater();  // the source goes with it
  }
  p.sink = nullptr;
  p.source = nullptr;
}

// A sink that played its one pass out, or failed, lets its player go quiet.
void watchSink(qint64 id, QAudioSink* sink) {
  QObject::connect(sink, &QAudioSink::stateChanged, sink, [id, sink](QAudio::State state) {
    const bool failed = sink->error() != QAudio::NoError && sink->error() != QAudio::UnderrunError;
    if (!failed && state != QAudio::IdleState) return;
    if (failed) qWarning().noquote() << "audio: player" << id << "output failed:" << int(sink->error());
    // Not inside the sink's own signal.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [id, failed, guard = QPointer<QAudioSink>(sink)] {
          auto it = players().find(id);
          if (!guard || it == players().end() || it->sink != guard) return;
          if (failed || (it->source && it->source->atEnd())) silence(*it);
          if (failed && !it->looping.isEmpty()) retryTimer().start();
        },
        Qt::QueuedConnection);
  });
}

std::optional<QString> startOutput(qint64 id, Player& p, const std::shared_ptr<const Pcm>& pcm) {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !audio_output::reachable(device)) return QStringLiteral("no hay salida de audio");
  auto* sink = new QAudioSink(device, pcm->format, QCoreApplication::instance());
  sink->setVolume(p.volume);
  auto* source = new PcmSource(pcm, p.loop, sink);
  sink->start(source);
  if (sink->error() != QAudio::NoError || sink->state() == QAudio::StoppedState) {
    const int error = int(sink->error());
    delete sink;
    return QStringLiteral("no se pudo abrir la salida de audio (%1)").arg(error);
  }
  watchSink(id, sink);
  p.sink = sink;
  p.source = source;
  p.deviceId = device.id();
  return std::nullopt;
}

// The file's PCM in the system's mix format where it has one; else in the file's own format,
// or in the device's preferred one when the device cannot take the file's.
void pcmFor(const QString& path, PcmCache::Done done) {
  // (Converted by us: a decoder asked for another format may never finish.)
  if (const std::optional<QAudioFormat> mix = audio_output::sharedModeFormat()) {
    return PcmCache::instance().get(path, QAudioFormat(), [done, mix](std::shared_ptr<const Pcm> pcm, const QString& error) {
      if (!pcm) return done(nullptr, error);
      done(audio_playback::converted(*pcm, *mix), QString());
    });
  }
  PcmCache::instance().get(path, QAudioFormat(), [path, done](std::shared_ptr<const Pcm> pcm, const QString& error) {
    if (!pcm) return done(nullptr, error);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || device.isFormatSupported(pcm->format)) return done(pcm, QString());
    PcmCache::instance().get(path, device.preferredFormat(), done);
  });
}

// Plays the file from its start; `done` gets the failure, if any (none when a later call won).
void start(qint64 id, const QString& path, std::function<void(std::optional<QString>)> done) {
  Player& p = players()[id];
  const quint64 generation = ++p.generation;
  silence(p);  // played again: from the beginning
  p.looping = p.loop ? path : QString();
  if (p.loop) watchOutputs();
  pcmFor(path, [id, generation, done](std::shared_ptr<const Pcm> pcm, const QString& error) {
    auto it = players().find(id);
    if (it == players().end() || it->generation != generation) return done(std::nullopt);
    if (!pcm) {
      qWarning().noquote() << "audio: player" << id << "cannot decode:" << error;
      it->looping.clear();  // a file that cannot be decoded will not be tried again
      return done(error);
    }
    if (const auto failure = startOutput(id, *it, pcm)) {
      qWarning().noquote() << "audio: player" << id << "failed:" << *failure;
      if (!it->looping.isEmpty()) retryTimer().start();
      return done(*failure);
    }
    done(std::nullopt);
  });
}

// Every looping play without a working output, or on another than the default one, starts
// again on the default output.
void restartLooping() {
  const QByteArray defaultId = QMediaDevices::defaultAudioOutput().id();
  bool waiting = false;
  for (auto it = players().begin(); it != players().end(); ++it) {
    if (it->looping.isEmpty()) continue;
    if (it->sink && it->deviceId == defaultId && !defaultId.isEmpty()) continue;
    if (defaultId.isEmpty()) {
      waiting = true;  // nothing to play on yet
      continue;
    }
    waiting = true;
    const qint64 id = it.key();
    start(id, it->looping, [id](std::optional<QString> failure) {
      if (!failure) qInfo().noquote() << "audio: player" << id << "plays again";
    });
  }
  if (!waiting) retryTimer().stop();
}

void play(qint64 id, const QString& path, std::shared_ptr<engine::MethodResult> result) {
  start(id, path, [result](std::optional<QString> failure) {
    if (failure)
      result->error(QStringLiteral("play_failed"), *failure);
    else
      result->success();
  });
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

void handle(const engine::MethodCall& call, const std::shared_ptr<engine::MethodResult>& resultPtr) {
  engine::MethodResult& result = *resultPtr;
  const QVariantMap args = argumentsOf(call);
  if (call.method == QLatin1String("create")) {
    const qint64 id = nextId++;
    players()[id] = Player{};
    result.success(id);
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
    if (p.source) p.source->setLoop(p.loop);
    if (!p.loop) p.looping.clear();
    result.success();
  } else if (call.method == QLatin1String("setVolume")) {
    const auto volume = volumeFrom(args.value(QStringLiteral("volume")));
    if (!volume) {
      invalidArguments(result, QStringLiteral("volume debe ser un número"));
      return;
    }
    p.volume = *volume;
    if (p.sink) p.sink->setVolume(p.volume);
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
    play(id, file.absoluteFilePath(), resultPtr);
  } else if (call.method == QLatin1String("stop")) {
    ++p.generation;
    p.looping.clear();
    silence(p);
    result.success();
  } else if (call.method == QLatin1String("dispose")) {
    silence(p);
    players().remove(id);
    result.success();
  }
}

}  // namespace

extern "C" void AudioPlaybackPluginRegister(EnginePluginRegistrarRef registrar) {
  plugin_support::installHandler(registrar, "restaurant/audio",
                                 [](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
                                   handle(call, result);
                                 });
}
