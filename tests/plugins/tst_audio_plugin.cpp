// The audio plugin over the real channel, playing into a private PulseAudio server: answers,
// refusals, the outputs it opens and closes, looping and one pass, decoding once per file, and
// the last call winning over a play that still decodes. What is heard is recorded by
// tst_alert_recorded.
#include "plugin_harness.h"

#include "core/async/platform_channel.h"
#include "plugins/native_plugins.h"
#include "pulse_fixture.h"

#include <QAudioSink>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>

using plugin_tests::call;
using testing_support::waitUntil;

namespace {

const QString kChannel = QString::fromLatin1(channels::kAudio);

QString asset() { return QStringLiteral(NOTI_MP3_PATH); }

QVariantMap withId(qint64 id, QVariantMap args = {}) {
  args.insert(QStringLiteral("id"), id);
  return args;
}

qint64 createPlayer() {
  const auto r = call(kChannel, QStringLiteral("create"));
  return r.ok() ? r.value().toLongLong() : -1;
}

QVariantMap playArgs(qint64 id, const QString& path) { return withId(id, {{QStringLiteral("path"), path}}); }

// How long a call takes to be answered, in milliseconds.
qint64 timed(const QString& method, const QVariantMap& args, plugin_tests::Reply* out = nullptr) {
  QElapsedTimer t;
  t.start();
  const auto r = call(kChannel, method, args);
  if (out) *out = r;
  return t.elapsed();
}

// The outputs the plugin holds open (stopped ones are deleted with the next events).
QList<QAudioSink*> sinks() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return QCoreApplication::instance()->findChildren<QAudioSink*>(Qt::FindDirectChildrenOnly);
}

QAudioSink* onlySink() {
  const auto all = sinks();
  return all.size() == 1 ? all.first() : nullptr;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class AudioPluginTest : public QObject {
  Q_OBJECT
  plugin_tests::EngineHarness engine_;
  pulse_testing::PulseServer pulse_;
  QTemporaryDir dir_;

 private slots:
  void initTestCase() {
    QVERIFY(QFileInfo::exists(asset()));
    QString why;
    QVERIFY2(pulse_.start(&why), qPrintable(why));
    engine_.registerPlugin(&AudioPlaybackPluginRegister, AUDIO_PLAYBACK_PLUGIN_NAME);
  }

  void cleanup() { QCOMPARE(sinks().size(), 0); }

  void createGivesDistinctIds() {
    const qint64 a = createPlayer();
    const qint64 b = createPlayer();
    QVERIFY(a > 0);
    QVERIFY(b > 0);
    QVERIFY(a != b);
    // Nothing talks to the sound system before the first play: the start stays quick.
    QVERIFY(sinks().isEmpty());
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(a)).ok());
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(b)).ok());
  }

  // The sequence of the alert sound: loop, play at 100.0, play again, stop, play, dispose.
  void alertSequence() {
    const qint64 id = createPlayer();
    QVERIFY(call(kChannel, QStringLiteral("setLoop"), withId(id, {{QStringLiteral("loop"), true}})).ok());
    const QVariantMap play = withId(id, {{QStringLiteral("path"), asset()}, {QStringLiteral("volume"), 100.0}});
    QVERIFY(call(kChannel, QStringLiteral("play"), play).ok());
    QPointer<QAudioSink> first = onlySink();
    QVERIFY(first);
    QCOMPARE(first->state(), QAudio::ActiveState);
    QCOMPARE(first->volume(), 1.0);
    QCOMPARE(pulse_.ourStreams().size(), 1);
    QTest::qWait(1500);  // past the end of one pass: still playing
    QCOMPARE(first->state(), QAudio::ActiveState);

    // Played again while playing: a fresh output from the beginning, the old one closed.
    QVERIFY(call(kChannel, QStringLiteral("play"), play).ok());
    QVERIFY(first.isNull());
    QVERIFY(onlySink());
    QCOMPARE(onlySink()->state(), QAudio::ActiveState);

    plugin_tests::Reply stop;
    QVERIFY(timed(QStringLiteral("stop"), withId(id), &stop) < 300);
    QVERIFY(stop.ok());
    QVERIFY(sinks().isEmpty());
    QVERIFY(waitUntil([&] { return pulse_.ourStreams().isEmpty(); }));
    QVERIFY(call(kChannel, QStringLiteral("stop"), withId(id)).ok());  // stopped twice: fine

    // Played after a stop: sounds again, on the same player.
    QVERIFY(call(kChannel, QStringLiteral("play"), play).ok());
    QVERIFY(onlySink());
    QCOMPARE(onlySink()->state(), QAudio::ActiveState);

    QVERIFY(timed(QStringLiteral("dispose"), withId(id)) < 300);
    QVERIFY(sinks().isEmpty());
    QCOMPARE(call(kChannel, QStringLiteral("stop"), withId(id)).code(), QStringLiteral("no_player"));
  }

  // Without loop one pass plays out and the output closes by itself; loop can be turned off
  // while it plays, and the pass then ends.
  void loopAndOnePass() {
    const qint64 id = createPlayer();
    QVERIFY(call(kChannel, QStringLiteral("play"), playArgs(id, asset())).ok());
    QVERIFY(onlySink());
    QVERIFY(waitUntil([] { return sinks().isEmpty(); }, 3000));  // the alert lasts 1.22 s

    QVERIFY(call(kChannel, QStringLiteral("setLoop"), withId(id, {{QStringLiteral("loop"), true}})).ok());
    QVERIFY(call(kChannel, QStringLiteral("play"), playArgs(id, asset())).ok());
    QTest::qWait(2000);
    QVERIFY(onlySink());
    QVERIFY(call(kChannel, QStringLiteral("setLoop"), withId(id, {{QStringLiteral("loop"), false}})).ok());
    QVERIFY(waitUntil([] { return sinks().isEmpty(); }, 3000));
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(id)).ok());
  }

  void volume_data() {
    QTest::addColumn<QVariant>("volume");
    QTest::addColumn<double>("expected");
    QTest::newRow("full from 100") << QVariant(100.0) << 1.0;
    QTest::newRow("half") << QVariant(0.5) << 0.5;
    QTest::newRow("negative") << QVariant(-3.0) << 0.0;
    QTest::newRow("integer 1") << QVariant(1) << 1.0;
  }
  void volume() {
    QFETCH(QVariant, volume);
    QFETCH(double, expected);
    const qint64 id = createPlayer();
    QVERIFY(call(kChannel, QStringLiteral("setVolume"), withId(id, {{QStringLiteral("volume"), volume}})).ok());
    QVERIFY(call(kChannel, QStringLiteral("play"), playArgs(id, asset())).ok());
    QVERIFY(onlySink());
    QCOMPARE(onlySink()->volume(), expected);
    // While it plays, too.
    QVERIFY(call(kChannel, QStringLiteral("setVolume"), withId(id, {{QStringLiteral("volume"), 0.25}})).ok());
    QCOMPARE(onlySink()->volume(), 0.25);
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(id)).ok());
  }

  // The logic sees the refusal as a platform error; nothing was opened.
  void missingFileIsRefused() {
    const qint64 id = createPlayer();
    QVariantMap args = playArgs(id, dir_.filePath(QStringLiteral("no-such.mp3")));
    // (QCoro::waitFor never returns from a task that throws: the error is caught inside.)
    auto playCode = [](QVariantMap a) -> QCoro::Task<QString> {
      try {
        co_await async::invokeChannel(kChannel, QStringLiteral("play"), a);
      } catch (const async::PlatformError& e) {
        co_return e.code();
      }
      co_return QString();
    };
    QCOMPARE(QCoro::waitFor(playCode(args)), QStringLiteral("not_found"));
    QVERIFY(sinks().isEmpty());
    QVERIFY(timed(QStringLiteral("stop"), withId(id)) < 300);
    QVERIFY(timed(QStringLiteral("dispose"), withId(id)) < 300);
  }

  // A file that exists but is no audio fails its play; the player stays usable.
  void undecodableFileFailsItsPlay() {
    const QString path = dir_.filePath(QStringLiteral("noise.mp3"));
    QVERIFY(writeFile(path, "this is not audio at all\n"));
    const qint64 id = createPlayer();
    const auto failed = call(kChannel, QStringLiteral("play"), playArgs(id, path), 20000);
    QCOMPARE(failed.answers, 1);
    QCOMPARE(failed.code(), QStringLiteral("play_failed"));
    QVERIFY(sinks().isEmpty());
    QVERIFY(timed(QStringLiteral("stop"), withId(id)) < 300);
    QVERIFY(call(kChannel, QStringLiteral("play"), playArgs(id, asset())).ok());
    QVERIFY(onlySink());
    QVERIFY(timed(QStringLiteral("dispose"), withId(id)) < 300);
  }

  // A file is decoded once and its sound kept while the file stays as it was; a changed file
  // is decoded again.
  void decodedOncePerFile() {
    const QString path = dir_.filePath(QStringLiteral("alert.mp3"));
    const QByteArray sound = readFile(asset());
    QVERIFY(writeFile(path, sound));
    const qint64 id = createPlayer();
    QVERIFY(call(kChannel, QStringLiteral("play"), playArgs(id, path)).ok());
    QVERIFY(call(kChannel, QStringLiteral("stop"), withId(id)).ok());

    // Same size, same time, other bytes: the kept sound plays, nothing is decoded.
    const QDateTime modified = QFileInfo(path).lastModified();
    QVERIFY(writeFile(path, QByteArray(sound.size(), 'x')));
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    plugin_tests::Reply kept;
    QVERIFY(timed(QStringLiteral("play"), playArgs(id, path), &kept) < 300);
    QVERIFY(kept.ok());
    QVERIFY(onlySink());

    // A new time: decoded again, and these bytes are no sound.
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
    }
    QCOMPARE(call(kChannel, QStringLiteral("play"), playArgs(id, path), 20000).code(), QStringLiteral("play_failed"));
    QVERIFY(sinks().isEmpty());
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(id)).ok());
  }

  // The last call decides: a stop or a dispose sent while a play still waits for its decode
  // wins, and that play answers without sounding.
  void laterCallsWinOverADecodingPlay_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("stop") << "stop";
    QTest::newRow("dispose") << "dispose";
  }
  void laterCallsWinOverADecodingPlay() {
    QFETCH(QString, then);
    const QString path = dir_.filePath(QStringLiteral("fresh-%1.mp3").arg(then));
    QVERIFY(writeFile(path, readFile(asset())));  // a file not decoded yet
    const qint64 id = createPlayer();
    int playAnswers = 0;
    engine::MethodReply playReply;
    engine::MethodChannel(kChannel).invokeMethod(QStringLiteral("play"), playArgs(id, path),
                                                 [&](const engine::MethodReply& r) {
                                                   ++playAnswers;
                                                   playReply = r;
                                                 });
    QCOMPARE(playAnswers, 0);  // still decoding
    QVERIFY(call(kChannel, then, withId(id)).ok());
    QVERIFY(waitUntil([&] { return playAnswers == 1; }, 20000));
    QVERIFY(playReply.isSuccess());
    QTest::qWait(200);
    QCOMPARE(playAnswers, 1);
    QVERIFY(sinks().isEmpty());
    QVERIFY(pulse_.ourStreams().isEmpty());
    if (then == QLatin1String("stop")) QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(id)).ok());
  }

  void badCallsAreAnsweredWithTheirError_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("args");
    QTest::addColumn<QString>("code");
    const QVariantMap unknown{{QStringLiteral("id"), 987654}};
    QTest::newRow("setLoop unknown id") << "setLoop" << QVariant(QVariantMap{{"id", 987654}, {"loop", true}}) << "no_player";
    QTest::newRow("play unknown id") << "play" << QVariant(QVariantMap{{"id", 987654}, {"path", asset()}}) << "no_player";
    QTest::newRow("stop unknown id") << "stop" << QVariant(unknown) << "no_player";
    QTest::newRow("dispose unknown id") << "dispose" << QVariant(unknown) << "no_player";
    QTest::newRow("stop without id") << "stop" << QVariant() << "invalid_args";
    QTest::newRow("id as text") << "stop" << QVariant(QVariantMap{{"id", "1"}}) << "invalid_args";
  }
  void badCallsAreAnsweredWithTheirError() {
    QFETCH(QString, method);
    QFETCH(QVariant, args);
    QFETCH(QString, code);
    const auto r = call(kChannel, method, args);
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), code);
  }

  void badArgumentsOfAKnownPlayer_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantMap>("args");
    QTest::newRow("loop as text") << "setLoop" << QVariantMap{{"loop", "yes"}};
    QTest::newRow("volume as text") << "setVolume" << QVariantMap{{"volume", "alto"}};
    QTest::newRow("play without path") << "play" << QVariantMap{};
    QTest::newRow("play with volume as text") << "play" << QVariantMap{{"path", asset()}, {"volume", "x"}};
  }
  void badArgumentsOfAKnownPlayer() {
    QFETCH(QString, method);
    QFETCH(QVariantMap, args);
    const qint64 id = createPlayer();
    const auto r = call(kChannel, method, withId(id, args));
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), QStringLiteral("invalid_args"));
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(id)).ok());
  }

  void unknownMethodIsNotImplemented() {
    const auto r = call(kChannel, QStringLiteral("rewind"), withId(1));
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.reply.kind, engine::MethodReply::Kind::NotImplemented);
  }
};

QTEST_MAIN(AudioPluginTest)
#include "tst_audio_plugin.moc"
