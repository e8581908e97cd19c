#include "audio_playback/pcm_audio.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <algorithm>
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

}  // namespace

PcmCache& PcmCache::instance() {
  static PcmCache cache;
  return cache;
}

void PcmCache::get(const QString& path, const QAudioFormat& format, Done done) {
  const QFileInfo info(path);
  Entry stamp;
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

  auto* decoder = new QAudioDecoder(QCoreApplication::instance());
  if (format.isValid()) decoder->setAudioFormat(format);
  auto pcm = std::make_shared<Pcm>();
  auto over = std::make_shared<bool>(false);
  auto end = [this, key, decoder, pcm, over, stamp](QString error) {
    if (std::exchange(*over, true)) return;
    decoder->disconnect();
    decoder->deleteLater();  // not inside its own signal
    const int frame = pcm->format.bytesPerFrame();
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
  decoder->setSource(QUrl::fromLocalFile(file));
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
    if (position_ >= size) {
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
