// The audio plugin over the real channel: answers, the missing-file refusal, stop and dispose
// that never block, and what reaches the Qt player and output. Playback itself may have no
// audio device here, so nothing asserts that sound is heard.
#include "plugin_harness.h"

#include "core/async/platform_channel.h"
#include "plugins/native_plugins.h"

#include <QAudioOutput>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QTemporaryDir>

using plugin_tests::call;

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

// How long a call takes to be answered, in milliseconds.
qint64 timed(const QString& method, const QVariantMap& args, plugin_tests::Reply* out = nullptr) {
  QElapsedTimer t;
  t.start();
  const auto r = call(kChannel, method, args);
  if (out) *out = r;
  return t.elapsed();
}

template <typename T>
QList<T*> newChildren(const QList<T*>& before) {
  QList<T*> fresh;
  for (T* o : QCoreApplication::instance()->findChildren<T*>(Qt::FindDirectChildrenOnly))
    if (!before.contains(o)) fresh << o;
  return fresh;
}

}  // namespace

class AudioPluginTest : public QObject {
  Q_OBJECT
  plugin_tests::EngineHarness engine_;

 private slots:
  void initTestCase() {
    QVERIFY(QFileInfo::exists(asset()));
    engine_.registerPlugin(&AudioPlaybackPluginRegister, AUDIO_PLAYBACK_PLUGIN_NAME);
  }

  void createGivesDistinctIds() {
    const qint64 a = createPlayer();
    const qint64 b = createPlayer();
    QVERIFY(a > 0);
    QVERIFY(b > 0);
    QVERIFY(a != b);
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(a)).ok());
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(b)).ok());
  }

  // The sequence of the alert sound: loop, play at 100.0, play again, stop, dispose.
  void alertSequenceAnswersAndStopsWithoutBlocking() {
    const auto playersBefore = QCoreApplication::instance()->findChildren<QMediaPlayer*>(Qt::FindDirectChildrenOnly);
    const auto outputsBefore = QCoreApplication::instance()->findChildren<QAudioOutput*>(Qt::FindDirectChildrenOnly);
    const qint64 id = createPlayer();
    QVERIFY(id > 0);
    // Nothing talks to the sound system before the first play: the start stays quick.
    QVERIFY(newChildren(playersBefore).isEmpty());
    QVERIFY(newChildren(outputsBefore).isEmpty());

    QVERIFY(call(kChannel, QStringLiteral("setLoop"), withId(id, {{QStringLiteral("loop"), true}})).ok());

    const QVariantMap play = withId(id, {{QStringLiteral("path"), asset()}, {QStringLiteral("volume"), 100.0}});
    QVERIFY(call(kChannel, QStringLiteral("play"), play).ok());
    const auto players = newChildren(playersBefore);
    const auto outputs = newChildren(outputsBefore);
    QCOMPARE(players.size(), 1);
    QCOMPARE(outputs.size(), 1);
    QMediaPlayer* player = players.first();
    QCOMPARE(player->loops(), int(QMediaPlayer::Infinite));
    QCOMPARE(outputs.first()->volume(), 1.0f);
    QCOMPARE(player->source(), QUrl::fromLocalFile(asset()));
    QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    QTest::qWait(300);
    // Played again while playing: starts afresh.
    QVERIFY(call(kChannel, QStringLiteral("play"), play).ok());
    QCOMPARE(player->playbackState(), QMediaPlayer::PlayingState);
    QTest::qWait(300);

    plugin_tests::Reply stop;
    QVERIFY(timed(QStringLiteral("stop"), withId(id), &stop) < 500);
    QVERIFY(stop.ok());
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);

    QPointer<QMediaPlayer> watched = player;
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(id)).ok());
    QVERIFY(testing_support::waitUntil([&] { return watched.isNull(); }));
    QCOMPARE(call(kChannel, QStringLiteral("stop"), withId(id)).code(), QStringLiteral("no_player"));
  }

  void volumeIsClamped_data() {
    QTest::addColumn<QVariant>("volume");
    QTest::addColumn<float>("expected");
    QTest::newRow("full from 100") << QVariant(100.0) << 1.0f;
    QTest::newRow("half") << QVariant(0.5) << 0.5f;
    QTest::newRow("negative") << QVariant(-3.0) << 0.0f;
    QTest::newRow("integer 1") << QVariant(1) << 1.0f;
  }
  void volumeIsClamped() {
    QFETCH(QVariant, volume);
    QFETCH(float, expected);
    const auto outputsBefore = QCoreApplication::instance()->findChildren<QAudioOutput*>(Qt::FindDirectChildrenOnly);
    const qint64 id = createPlayer();
    QVERIFY(call(kChannel, QStringLiteral("setVolume"), withId(id, {{QStringLiteral("volume"), volume}})).ok());
    QVERIFY(call(kChannel, QStringLiteral("play"), withId(id, {{QStringLiteral("path"), asset()}})).ok());
    const auto outputs = newChildren(outputsBefore);
    QCOMPARE(outputs.size(), 1);
    QCOMPARE(outputs.first()->volume(), expected);
    QVERIFY(call(kChannel, QStringLiteral("dispose"), withId(id)).ok());
  }

  // The logic sees the refusal as a platform error; the player never got the file, so a stop
  // right after answers at once.
  void missingFileIsRefusedBeforeThePlayer() {
    const qint64 id = createPlayer();
    QTemporaryDir dir;
    QVariantMap args = withId(id, {{QStringLiteral("path"), dir.filePath(QStringLiteral("no-such.mp3"))}});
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
    QVERIFY(timed(QStringLiteral("stop"), withId(id)) < 500);
    QVERIFY(timed(QStringLiteral("dispose"), withId(id)) < 500);
  }

  // A file that exists but is no audio fails inside the player; stop and dispose must still
  // answer at once.
  void undecodableFileDoesNotBlockStop() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("noise.mp3"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("this is not audio at all\n");
    f.close();
    const qint64 id = createPlayer();
    QVERIFY(call(kChannel, QStringLiteral("play"), withId(id, {{QStringLiteral("path"), path}})).ok());
    QTest::qWait(1500);  // the player reports the failure meanwhile
    plugin_tests::Reply stop;
    QVERIFY(timed(QStringLiteral("stop"), withId(id), &stop) < 500);
    QVERIFY(stop.ok());
    // The real sound still plays on the same id afterwards.
    QVERIFY(call(kChannel, QStringLiteral("play"), withId(id, {{QStringLiteral("path"), asset()}})).ok());
    QVERIFY(timed(QStringLiteral("dispose"), withId(id)) < 500);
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
