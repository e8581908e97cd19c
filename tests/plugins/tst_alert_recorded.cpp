// The order alert as a restaurant hears it: SoundService drives the real audio plugin over the
// real channel into a null sink of a private PulseAudio server, and the sink's monitor is
// recorded. Sound must be there exactly while the alert should play (looping, full volume) and
// gone after each stop, over five play/stop rounds and with a new player after dispose.
#include "plugin_harness.h"

#include "core/assets.h"
#include "core/services/sound_service.h"
#include "plugins/native_plugins.h"
#include "pulse_fixture.h"

#include <memory>

using pulse_testing::kRate;
using pulse_testing::PulseServer;
using pulse_testing::Recorder;
using testing_support::await;

namespace {

qsizetype ms(int milliseconds) { return qsizetype(milliseconds) * kRate / 1000; }

// One stretch of the recording and what it must hold.
struct Span {
  QString what;
  qsizetype from = 0;
  qsizetype to = 0;
  bool sound = false;
};

}  // namespace

class AlertRecordedTest : public QObject {
  Q_OBJECT
  plugin_tests::EngineHarness engine_;
  PulseServer pulse_;
  std::unique_ptr<Recorder> recorder_;
  QList<Span> spans_;
  QList<qsizetype> stops_;  // where each stop was called
  QList<qsizetype> plays_;  // where each play that starts the sound was called

  void play() {
    const qsizetype before = recorder_->mark();
    await(SoundService::playSound());
    if (spans_.isEmpty() || !spans_.last().sound) plays_ << before;  // a play that starts the sound
  }
  // The alert plays on for ms; the first 250 ms of a start are not judged.
  void playsFor(const QString& what, int milliseconds) {
    const qsizetype start = recorder_->mark();
    QTest::qWait(milliseconds);
    spans_ << Span{what, start + ms(250), recorder_->mark(), true};
  }
  void stop(const QString& what, QCoro::Task<> task) {
    const qsizetype before = recorder_->mark();
    await(std::move(task));
    stops_ << before;
    const qsizetype after = recorder_->mark();
    QTest::qWait(1500);
    // The output is closed by the time the stop is answered; 150 ms cover the recording's own
    // latency.
    spans_ << Span{what, after + ms(150), recorder_->mark(), false};
  }

 private slots:
  void initTestCase() {
    QString why;
    QVERIFY2(pulse_.start(&why), qPrintable(why));
    recorder_ = std::make_unique<Recorder>();
    QVERIFY2(recorder_->start(pulse_), "parec records nothing from the null sink");
    setAssetRootForTesting(QStringLiteral(APP_SOURCE_DIR));
    engine_.registerPlugin(&AudioPlaybackPluginRegister, AUDIO_PLAYBACK_PLUGIN_NAME);
  }

  void cleanupTestCase() { recorder_.reset(); }

  void alertSoundsExactlyWhileItShould() {
    QTest::qWait(300);
    spans_ << Span{QStringLiteral("before the first play"), 0, recorder_->mark(), false};
    await(SoundService::init());  // as the logic's start does; nothing sounds yet
    QTest::qWait(300);
    spans_ << Span{QStringLiteral("player made, not played"), spans_.last().to, recorder_->mark(), false};

    for (int round = 1; round <= 5; ++round) {
      const QString name = QStringLiteral("round %1").arg(round);
      play();
      // The stream playing into the sink is this process's, opened by Qt's own PulseAudio
      // output (not a GStreamer element), at full volume.
      if (round == 1) {
        const auto streams = pulse_.ourStreams();
        QCOMPARE(streams.size(), 1);
        QVERIFY2(streams.first().value("properties").toObject().value("media.name").toString().startsWith(
                     QStringLiteral("QtmPulseStream")),
                 qPrintable(QJsonDocument(streams.first()).toJson()));
      }
      playsFor(name + QStringLiteral(" playing"), 2800);  // more than two passes: it loops
      if (round == 2) {
        // Each rebuild of the dashboard plays again while it plays: it goes on sounding.
        play();
        playsFor(name + QStringLiteral(" after playing again"), 2400);
      }
      stop(name + QStringLiteral(" stopped"), SoundService::stopSound());
      QVERIFY(pulse_.ourStreams().isEmpty());
    }

    // The dashboard goes: the player is disposed; the next play makes a new one.
    stop(QStringLiteral("disposed"), SoundService::disposeSound());
    QVERIFY(!SoundService::hasPlayer());
    await(SoundService::stopSound());  // without a player: nothing
    play();
    QVERIFY(SoundService::hasPlayer());
    playsFor(QStringLiteral("new player playing"), 2800);
    stop(QStringLiteral("new player stopped"), SoundService::stopSound());
    stop(QStringLiteral("new player disposed"), SoundService::disposeSound());

    // Judged on 600 ms windows while it plays (the alert's longest quiet part is 0.45 s), on
    // 100 ms windows while it must be silent.
    const Recorder& r = *recorder_;
    for (const Span& span : spans_) {
      if (span.sound) {
        QVERIFY2(span.to - span.from >= ms(1800), qPrintable(span.what));
        for (qsizetype at = span.from; at + ms(600) <= span.to; at += ms(300)) {
          const float rms = r.rms(at, at + ms(600));
          QVERIFY2(rms > 0.1f, qPrintable(QStringLiteral("%1: silent at %2 s (rms %3)")
                                              .arg(span.what).arg(double(at) / kRate, 0, 'f', 2).arg(rms)));
        }
        // Full volume: the alert's own peak is 0.76 of full scale.
        const float peak = r.peak(span.from, span.to);
        QVERIFY2(peak > 0.65f, qPrintable(QStringLiteral("%1: peak %2").arg(span.what).arg(peak)));
      } else {
        for (qsizetype at = span.from; at < span.to; at += ms(100)) {
          const float rms = r.rms(at, std::min(span.to, at + ms(100)));
          QVERIFY2(rms < 0.002f, qPrintable(QStringLiteral("%1: sound at %2 s (rms %3)")
                                                .arg(span.what).arg(double(at) / kRate, 0, 'f', 2).arg(rms)));
        }
      }
    }
    // How long the sound lasts after a stop is called, for the record.
    qsizetype worst = 0;
    for (qsizetype stopAt : stops_) {
      const qsizetype last = r.lastSound(stopAt, std::min<qsizetype>(stopAt + ms(1000), recorder_->mark()));
      worst = std::max(worst, last < 0 ? 0 : last - stopAt);
    }
    qInfo().noquote() << "longest sound after a stop:" << worst * 1000 / kRate << "ms";
    QStringList starts;
    for (qsizetype playAt : plays_) {
      const qsizetype first = r.firstSound(playAt, std::min<qsizetype>(playAt + ms(1000), recorder_->mark()));
      starts << (first < 0 ? QStringLiteral("none") : QString::number((first - playAt) * 1000 / kRate));
    }
    qInfo().noquote() << "first sound after each play (ms):" << starts.join(QLatin1Char(' '));
  }

  // A looping alert outlives its output: the only output gone and another made the default,
  // the sound server restarted (after which Qt still lists the output that went), and no
  // output at all when it starts, one added 2 s later. It sounds again within 5 s each time.
  void theLoopOutlivesItsOutput() {
    auto heardWithin = [&](int milliseconds) {
      return testing_support::waitUntil([&] { return recorder_->peak(0, recorder_->mark()) > 0.05f; }, milliseconds);
    };
    auto recordOn = [&](const QString& sink) {
      recorder_ = std::make_unique<Recorder>();
      return recorder_->start(pulse_, sink);
    };
    await(SoundService::playSound());
    QVERIFY(heardWithin(3000));

    QVERIFY(pulse_.addSink(QStringLiteral("spare_sink")));
    pulse_.pactl({QStringLiteral("set-default-sink"), QStringLiteral("spare_sink")});
    QVERIFY(recordOn(QStringLiteral("spare_sink")));
    QVERIFY(pulse_.removeSink(pulse_testing::kSink));
    QVERIFY2(heardWithin(5500), "not heard on the new default output");

    pulse_.stop();
    QString why;
    QVERIFY2(pulse_.start(&why), qPrintable(why));
    QVERIFY(recordOn(pulse_testing::kSink));
    QVERIFY2(heardWithin(8000), "not heard after the sound server restarted");

    await(SoundService::stopSound());
    QVERIFY(pulse_.removeSink(pulse_testing::kSink));
    QVERIFY_THROWS_EXCEPTION(std::exception, await(SoundService::playSound()));
    QTest::qWait(2000);
    QVERIFY(pulse_.addSink(pulse_testing::kSink));
    QVERIFY(recordOn(pulse_testing::kSink));
    QVERIFY2(heardWithin(5500), "not heard once an output came");
    await(SoundService::stopSound());
  }
};

QTEST_MAIN(AlertRecordedTest)
#include "tst_alert_recorded.moc"
