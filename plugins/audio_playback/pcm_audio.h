// Sound files decoded once into PCM, and a source that plays such PCM from memory, once or
// looping without a gap. The audio plugin feeds QAudioSink from it.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace audio_playback {

struct Pcm {
  QAudioFormat format;
  QByteArray bytes;  // whole frames
};

// The same sound in another format (rate, channels, sample format): channels duplicated or
// mixed down, the rate changed by linear interpolation. Used where the system mixes in a
// format of its own and a converter between us and it is not to be relied on.
std::shared_ptr<const Pcm> converted(const Pcm& pcm, const QAudioFormat& to);

// Decodes each file once per format (an invalid format: the file's own) and keeps the PCM
// while the file stays as it was. Callbacks run on the caller's thread, at once when the PCM is
// already there; a decode in flight is shared by every call that asks for it.
class PcmCache {
 public:
  // pcm is null when the file could not be decoded; error then says why.
  using Done = std::function<void(std::shared_ptr<const Pcm> pcm, const QString& error)>;

  static PcmCache& instance();
  void get(const QString& path, const QAudioFormat& format, Done done);

 private:
  struct Entry {
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const Pcm> pcm;
  };
  void finish(const QString& key, std::shared_ptr<const Pcm> pcm, const QString& error, const Entry& stamp);

  QHash<QString, Entry> decoded_;
  QHash<QString, std::vector<Done>> waiting_;
};

// Reads the PCM from the start; with loop on it starts again at the end and never runs dry,
// with loop off it ends after one pass. Loop may change while it plays.
class PcmSource : public QIODevice {
  Q_OBJECT
 public:
  PcmSource(std::shared_ptr<const Pcm> pcm, bool loop, QObject* parent = nullptr);

  void setLoop(bool loop) { loop_ = loop; }
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;
  bool atEnd() const override { return !loop_ && position_ >= pcm_->bytes.size(); }

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::shared_ptr<const Pcm> pcm_;
  bool loop_;
  qint64 position_ = 0;
};

}  // namespace audio_playback
