// The alert's PCM made in another format (the system's mix format on Windows): length, channels
// and levels survive, whatever the sample formats.
#include "audio_playback/pcm_audio.h"

#include <QTest>

#include <cmath>
#include <cstring>

using audio_playback::Pcm;

namespace {

// Synthesizes one second of a sine in a source format, passes it through audio_playback::converted
// and judges the result by its length and by the RMS of each channel, which stays comparable when
// rate, channel count and sample type all change. tone encodes samples and rms decodes them, so a
// sample format must be handled in both before a test row can use it. The same-format case
// compares raw bytes instead of levels.
QAudioFormat format(int rate, int channels, QAudioFormat::SampleFormat sample) {
  QAudioFormat f;
  f.setSampleRate(rate);
  f.setChannelCount(channels);
  f.setSampleFormat(sample);
  return f;
}

// A 440 Hz tone at half scale, the same on every channel, for a second.
Pcm tone(const QAudioFormat& f) {
  Pcm pcm;
  pcm.format = f;
  const int frames = f.sampleRate();
  // Sized up front because the loop writes through a raw pointer: 44100 Hz mono Int16 gives 44100
  // * 2 = 88200 bytes.
  pcm.bytes.resize(frames * f.bytesPerFrame());
  char* at = pcm.bytes.data();
  for (int i = 0; i < frames; ++i) {
    const float v = 0.5f * std::sin(2.0f * float(M_PI) * 440.0f * float(i) / float(f.sampleRate()));
    for (int c = 0; c < f.channelCount(); ++c) {
      switch (f.sampleFormat()) {
        case QAudioFormat::Int16: {
          const qint16 s = qint16(std::lround(v * 32767.0f));
          std::memcpy(at, &s, 2);
          break;
        }
        case QAudioFormat::Float:
          std::memcpy(at, &v, 4);
          break;
        case QAudioFormat::Int32: {
          // Scaled in double, since a float cannot hold 2147483647 exactly.
          const qint32 s = qint32(std::llround(double(v) * 2147483647.0));
          std::memcpy(at, &s, 4);
          break;
        }
        case QAudioFormat::UInt8:
          *reinterpret_cast<quint8*>(at) = quint8(std::lround(v * 127.0f + 128.0f));
          break;
        default:
          break;
      }
      // Advancing once per channel keeps the samples interleaved, the layout rms relies on.
      at += f.bytesPerSample();
    }
  }
  return pcm;
}

// RMS of one channel, as a share of full scale.
double rms(const Pcm& pcm, int channel) {
  const QAudioFormat& f = pcm.format;
  const qint64 frames = pcm.bytes.size() / f.bytesPerFrame();
  double sum = 0;
  for (qint64 i = 0; i < frames; ++i) {
    // Frame offset plus channel offset: in stereo Int16, frame 3 of channel 1 starts at 3 * 4 + 1
    // * 2 = byte 14.
    const char* at = pcm.bytes.constData() + i * f.bytesPerFrame() + channel * f.bytesPerSample();
    double v = 0;
    if (f.sampleFormat() == QAudioFormat::Float) {
      float s;
      std::memcpy(&s, at, 4);
      v = s;
    } else if (f.sampleFormat() == QAudioFormat::Int16) {
      qint16 s;
      std::memcpy(&s, at, 2);
      // Dividing by 32768 where tone multiplied by 32767 shifts the level by about 0.003 %, far
      // below the test's tolerance.
      v = s / 32768.0;
    } else if (f.sampleFormat() == QAudioFormat::Int32) {
      qint32 s;
      std::memcpy(&s, at, 4);
      v = s / 2147483648.0;
    } else if (f.sampleFormat() == QAudioFormat::UInt8) {
      v = (*reinterpret_cast<const quint8*>(at) - 128) / 128.0;
    }
    sum += v * v;
  }
  // With no frames this is 0 / 0, a NaN, so the caller's "less than tolerance" check fails instead
  // of passing on empty output.
  return std::sqrt(sum / double(frames));
}

}  // namespace

class PcmConvertTest : public QObject {
  Q_OBJECT
 private slots:
  void conversions_data();
  void conversions();
  void sameFormatIsACopy();
};

void PcmConvertTest::conversions_data() {
  QTest::addColumn<QAudioFormat>("from");
  QTest::addColumn<QAudioFormat>("to");
  QTest::newRow("mono 16-bit 44.1 kHz to stereo float 48 kHz (the alert on a Windows mix)")
      << format(44100, 1, QAudioFormat::Int16) << format(48000, 2, QAudioFormat::Float);
  QTest::newRow("stereo float 48 kHz to mono 16-bit 22.05 kHz")
      << format(48000, 2, QAudioFormat::Float) << format(22050, 1, QAudioFormat::Int16);
  QTest::newRow("stereo 16-bit to 32-bit, same rate") << format(44100, 2, QAudioFormat::Int16)
                                                      << format(44100, 2, QAudioFormat::Int32);
  QTest::newRow("mono 8-bit 8 kHz to stereo 16-bit 44.1 kHz")
      << format(8000, 1, QAudioFormat::UInt8) << format(44100, 2, QAudioFormat::Int16);
  // All six output channels must carry the tone, not just the first two.
  QTest::newRow("stereo to six channels") << format(48000, 2, QAudioFormat::Float)
                                          << format(48000, 6, QAudioFormat::Float);
}

void PcmConvertTest::conversions() {
  QFETCH(QAudioFormat, from);
  QFETCH(QAudioFormat, to);
  const Pcm in = tone(from);
  const std::shared_ptr<const Pcm> out = audio_playback::converted(in, to);
  QCOMPARE(out->format, to);
  // Whole frames, as long as the input (a second), within a frame.
  QCOMPARE(out->bytes.size() % to.bytesPerFrame(), 0);
  // For 44.1 kHz output, 44099 to 44101 frames pass, which leaves room for resampler rounding.
  QVERIFY(std::abs(out->bytes.size() / to.bytesPerFrame() - to.sampleRate()) <= 1);
  // A half-scale sine has an RMS of 0.354 on every output channel; 8-bit input is coarser.
  const double tolerance = from.sampleFormat() == QAudioFormat::UInt8 ? 0.02 : 0.005;
  // 0.5 / sqrt(2) = 0.3536. Downmixing two equal channels by averaging keeps that level, while
  // summing them would give 0.707 and fail; a channel left silent gives 0 and fails too.
  for (int c = 0; c < to.channelCount(); ++c) QVERIFY2(std::abs(rms(*out, c) - 0.3536) < tolerance, qPrintable(QString::number(rms(*out, c))));
}

void PcmConvertTest::sameFormatIsACopy() {
  const QAudioFormat f = format(44100, 1, QAudioFormat::Int16);
  const Pcm in = tone(f);
  const auto out = audio_playback::converted(in, f);
  // Exact equality, so even a one-step rounding change in a single sample fails.
  QCOMPARE(out->bytes, in.bytes);
}

QTEST_GUILESS_MAIN(PcmConvertTest)
#include "tst_pcm_convert.moc"
