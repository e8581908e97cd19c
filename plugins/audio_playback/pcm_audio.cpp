/*
 * Turns a sound file into PCM in memory, can resample it, and serves it as a read-only device. A
 * request first looks for PCM kept under path and format with matching file stamps; otherwise it
 * joins the callers waiting on that key, and the first of them starts a decoder. Finished, failed
 * and timed-out decodes leave through one closure, which has good PCM stored and the waiters
 * called. The PCM is shared as const, so the cache and several sources can hold the same bytes
 * while each source keeps its own position.
 */
#include "audio_playback/pcm_audio.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace audio_playback {

namespace {

// A decoder that neither finishes nor fails must not leave its plays waiting for ever.
constexpr int kDecodeLimitMs = 15000;

QString formatKey(const QAudioFormat& format) {
  if (!format.isValid()) return QStringLiteral("own");
  return QStringLiteral("%1/%2/%3").arg(format.sampleRate()).arg(format.channelCount()).arg(int(format.sampleFormat()));
}

// One sample as a value in -1..1, and back.
float readSample(const char* at, QAudioFormat::SampleFormat format) {
  switch (format) {
    case QAudioFormat::UInt8:
      return (float(*reinterpret_cast<const quint8*>(at)) - 128.0f) / 128.0f;
    case QAudioFormat::Int16: {
      qint16 v;
      std::memcpy(&v, at, sizeof v);
      return float(v) / 32768.0f;
    }
    case QAudioFormat::Int32: {
      qint32 v;
      std::memcpy(&v, at, sizeof v);
      return float(double(v) / 2147483648.0);
    }
    case QAudioFormat::Float: {
      float v;
      std::memcpy(&v, at, sizeof v);
      return v;
    }
    default:
      return 0.0f;
  }
}

void writeSample(char* at, QAudioFormat::SampleFormat format, float value) {
  // Float input may lie outside -1..1; unclamped, 1.5 would scale to about 49150, which a qint16
  // cannot hold.
  value = std::clamp(value, -1.0f, 1.0f);
  switch (format) {
    case QAudioFormat::UInt8:
      *reinterpret_cast<quint8*>(at) = quint8(std::lround(value * 127.0f + 128.0f));
      break;
    case QAudioFormat::Int16: {
      const qint16 v = qint16(std::lround(value * 32767.0f));
      std::memcpy(at, &v, sizeof v);
      break;
    }
    case QAudioFormat::Int32: {
      // Scaled in double: as a float, 2147483647 rounds up to 2147483648, and a full-scale 1.0
      // would overflow qint32.
      const qint32 v = qint32(std::llround(double(value) * 2147483647.0));
      std::memcpy(at, &v, sizeof v);
      break;
    }
    case QAudioFormat::Float:
      std::memcpy(at, &value, sizeof value);
      break;
    default:
      break;
  }
}

}  // namespace

std::shared_ptr<const Pcm> converted(const Pcm& pcm, const QAudioFormat& to) {
  const QAudioFormat& from = pcm.format;
  if (from == to) return std::make_shared<Pcm>(pcm);
  auto out = std::make_shared<Pcm>();
  out->format = to;
  const int inChannels = from.channelCount();
  const int outChannels = to.channelCount();
  const int inFrameBytes = from.bytesPerFrame();
  const int inSampleBytes = from.bytesPerSample();
  if (!from.isValid() || !to.isValid() || inFrameBytes <= 0) return out;
  const qint64 inFrames = pcm.bytes.size() / inFrameBytes;
  if (inFrames == 0) return out;
  // 441 frames at 44100 Hz become 480 at 48000 Hz. The minimum of one keeps a very short sound
  // from rounding away to nothing.
  const qint64 outFrames = std::max<qint64>(1, qint64(std::llround(double(inFrames) * to.sampleRate() / from.sampleRate())));
  out->bytes.resize(outFrames * to.bytesPerFrame());

  // The input frame's value on the output's channel c.
  auto value = [&](qint64 frame, int c) {
    const char* at = pcm.bytes.constData() + frame * inFrameBytes;
    if (inChannels == 1) return readSample(at, from.sampleFormat());
    if (outChannels == 1) {
      float sum = 0.0f;
      for (int i = 0; i < inChannels; ++i) sum += readSample(at + i * inSampleBytes, from.sampleFormat());
      return sum / float(inChannels);
    }
    // Extra output channels repeat the input's in turn: stereo into four gives 0, 1, 0, 1. Six
    // into two takes just the first two, as only mono output is averaged.
    return readSample(at + (c % inChannels) * inSampleBytes, from.sampleFormat());
  };
  const double step = double(from.sampleRate()) / to.sampleRate();
  char* write = out->bytes.data();
  for (qint64 i = 0; i < outFrames; ++i) {
    const double position = double(i) * step;
    // From 44100 to 48000 the step is 0.91875, so output frame 2 sits at 1.8375 and blends 0.1625
    // of input frame 1 with 0.8375 of frame 2. Both indexes stop at the last frame, so the tail
    // repeats it instead of reading past the data.
    const qint64 j = std::min<qint64>(qint64(position), inFrames - 1);
    const qint64 next = std::min<qint64>(j + 1, inFrames - 1);
    const float t = float(position - double(j));
    for (int c = 0; c < outChannels; ++c) {
      writeSample(write, to.sampleFormat(), value(j, c) * (1.0f - t) + value(next, c) * t);
      write += to.bytesPerSample();
    }
  }
  return out;
}

PcmCache& PcmCache::instance() {
  static PcmCache cache;
  return cache;
}

void PcmCache::get(const QString& path, const QAudioFormat& format, Done done) {
  const QFileInfo info(path);
  Entry stamp;
  // Stamped before decoding, so a file changed meanwhile no longer matches and is decoded again at
  // the next request.
  stamp.modified = info.lastModified();
  stamp.size = info.size();
  const QString file = info.absoluteFilePath();
  const QString key = file + QLatin1Char('\n') + formatKey(format);
  if (auto it = decoded_.constFind(key);
      it != decoded_.constEnd() && it->modified == stamp.modified && it->size == stamp.size) {
    done(it->pcm, QString());
    return;
  }
  auto& waiters = waiting_[key];
  waiters.push_back(std::move(done));
  if (waiters.size() > 1) return;  // that decode is already running

  // A QObject's parent must live in the same thread, so with the application as parent this has to
  // run on the application's thread; the two hashes have no lock either.
  auto* decoder = new QAudioDecoder(QCoreApplication::instance());
  if (format.isValid()) decoder->setAudioFormat(format);
  auto pcm = std::make_shared<Pcm>();
  auto over = std::make_shared<bool>(false);
  // Copies of this closure sit in several connections and share the over flag, so the first
  // outcome wins and the waiters are answered once.
  auto end = [this, key, decoder, pcm, over, stamp](QString error) {
    if (std::exchange(*over, true)) return;
    decoder->disconnect();
    decoder->deleteLater();  // not inside its own signal
    const int frame = pcm->format.bytesPerFrame();
    // A decode without a valid buffer leaves the frame size at zero; catching it here also keeps
    // the modulo below from dividing by zero.
    if (error.isEmpty() && (frame <= 0 || pcm->bytes.size() < frame)) error = QStringLiteral("el archivo no tiene audio");
    if (error.isEmpty()) pcm->bytes.truncate(pcm->bytes.size() - pcm->bytes.size() % frame);
    finish(key, error.isEmpty() ? pcm : nullptr, error, stamp);
  };
  QObject::connect(decoder, &QAudioDecoder::bufferReady, decoder, [decoder, pcm] {
    const QAudioBuffer buffer = decoder->read();
    if (!buffer.isValid()) return;
    if (!pcm->format.isValid()) pcm->format = buffer.format();
    pcm->bytes.append(buffer.constData<char>(), buffer.byteCount());
  });
  QObject::connect(decoder, &QAudioDecoder::finished, decoder, [end] { end(QString()); });
  QObject::connect(decoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), decoder,
                   [end, decoder](QAudioDecoder::Error) {
                     const QString why = decoder->errorString();
                     end(why.isEmpty() ? QStringLiteral("no se pudo decodificar el audio") : why);
                   });
  QTimer::singleShot(kDecodeLimitMs, decoder, [end] { end(QStringLiteral("la decodificación no terminó")); });
  // The file is handed over open: some media frameworks (wine's) mistake a file: URL's path.
  auto* source = new QFile(file, decoder);
  if (!source->open(QIODevice::ReadOnly)) {
    end(QStringLiteral("no se pudo abrir el archivo de audio"));
    return;
  }
  decoder->setSourceDevice(source);
  decoder->start();
}

void PcmCache::finish(const QString& key, std::shared_ptr<const Pcm> pcm, const QString& error, const Entry& stamp) {
  if (pcm) {
    Entry entry = stamp;
    entry.pcm = pcm;
    decoded_.insert(key, entry);
  }
  // A waiter may ask again (for another format): it must find this round closed.
  const std::vector<Done> waiters = waiting_.take(key);
  for (const Done& done : waiters) done(pcm, error);
}

PcmSource::PcmSource(std::shared_ptr<const Pcm> pcm, bool loop, QObject* parent)
    : QIODevice(parent), pcm_(std::move(pcm)), loop_(loop) {
  // Unbuffered, so QIODevice reads nothing ahead and position_ matches what the consumer has
  // taken.
  open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 PcmSource::bytesAvailable() const {
  if (loop_) return std::numeric_limits<int>::max();
  return std::max<qint64>(0, pcm_->bytes.size() - position_) + QIODevice::bytesAvailable();
}

qint64 PcmSource::readData(char* data, qint64 maxSize) {
  const qint64 size = pcm_->bytes.size();
  qint64 done = 0;
  while (done < maxSize) {
    // The wrap waits until more data is wanted, so a loop switched on after the end starts over.
    // With 10 bytes, position 8 and 6 requested, looping copies 2, wraps and copies 4; otherwise
    // the read returns 2 and the next one 0.
    if (position_ >= size) {
      // Empty PCM must stop here even when looping, or zero-byte copies would repeat for ever.
      if (!loop_ || size == 0) break;
      position_ = 0;
    }
    const qint64 n = std::min(maxSize - done, size - position_);
    std::memcpy(data + done, pcm_->bytes.constData() + position_, static_cast<size_t>(n));
    position_ += n;
    done += n;
  }
  return done;
}

}  // namespace audio_playback
