// The alert sound through the audio channel, the badge and the desktop notifications' list.
#include "core/assets.h"
#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/services/local_notification_service.h"
#include "core/services/sound_service.h"
#include "support/test_support.h"

#include <QFile>
#include <QTest>

#include <utility>

using testing_support::FakeChannel;
using testing_support::waitUntil;

namespace {

// The audio plugin: players get the ids 1, 2, ...; everything else is accepted.
struct FakeAudio {
  FakeAudio()
      : channel(QString::fromLatin1(channels::kAudio), [this](const engine::MethodCall& call, engine::MethodResult& r) {
          if (call.method == QLatin1String("create"))
            r.success(qint64(++players));
          else
            r.success();
        }) {}
  qint64 players = 0;
  FakeChannel channel;
};

void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

}  // namespace

class AlertServicesTest : public QObject {
  Q_OBJECT
 private slots:
  // Each case starts without a player, and with a fresh record of the channel's calls.
  void init() {
    audio_ = std::make_unique<FakeAudio>();
    run(SoundService::disposeSound());
    audio_.reset();
    audio_ = std::make_unique<FakeAudio>();
  }
  void cleanup() { audio_.reset(); }
  void playLoopsTheAlertOnOnePlayer();
  void concurrentPlaysShareOnePlayer();
  void playsWaitingOnAFailedCreationMakeOnePlayer();
  void stopAndDisposeWithoutPlayerDoNothing();
  void alertAssetIsAnMp3();
  void badgeAndNotificationList();

 private:
  std::unique_ptr<FakeAudio> audio_;
};

void AlertServicesTest::playLoopsTheAlertOnOnePlayer() {
  FakeAudio& audio = *audio_;
  run(SoundService::playSound());
  QCOMPARE(audio.channel.methods(), (QStringList{"create", "setLoop", "play"}));
  const QVariantMap loop = audio.channel.calls().at(1).arguments.toMap();
  QCOMPARE(loop.value("loop").toBool(), true);
  QCOMPARE(loop.value("id").toLongLong(), 1);
  const QVariantMap play = audio.channel.calls().at(2).arguments.toMap();
  QCOMPARE(play.value("path").toString(), assetPath(QStringLiteral("assets/noti.mp3")));
  QCOMPARE(play.value("volume").toDouble(), 100.0);
  QCOMPARE(play.value("id").toLongLong(), 1);

  // Every build of the dashboard plays again, on the same player.
  run(SoundService::playSound());
  QCOMPARE(audio.channel.methods().count("create"), 1);
  run(SoundService::stopSound());
  QCOMPARE(audio.channel.methods().last(), QStringLiteral("stop"));
  run(SoundService::disposeSound());
  QCOMPARE(audio.channel.methods().last(), QStringLiteral("dispose"));
  QVERIFY(!SoundService::hasPlayer());
  // After the dashboard went, the next play makes a new player.
  run(SoundService::playSound());
  QCOMPARE(audio.channel.methods().count("create"), 2);
  QCOMPARE(audio.channel.calls().back().arguments.toMap().value("id").toLongLong(), 2);
}

void AlertServicesTest::concurrentPlaysShareOnePlayer() {
  FakeAudio& audio = *audio_;
  // The dashboard does not await its plays: two builds in a row start two at once.
  async::fireAndForget(SoundService::playSound());
  async::fireAndForget(SoundService::playSound());
  QVERIFY(waitUntil([&] { return audio.channel.methods().count("play") == 2; }));
  QCOMPARE(audio.channel.methods().count("create"), 1);
  // So the one stop silences it.
  run(SoundService::stopSound());
  for (const auto& call : audio.channel.calls()) {
    if (call.method != QLatin1String("create")) QCOMPARE(call.arguments.toMap().value("id").toLongLong(), 1);
  }
}

void AlertServicesTest::playsWaitingOnAFailedCreationMakeOnePlayer() {
  FakeAudio& audio = *audio_;
  // The first creation fails; the plays that waited on it must not each make a player.
  bool failNext = true;
  audio.channel.setAnswer([&](const engine::MethodCall& call, engine::MethodResult& r) {
    if (call.method != QLatin1String("create")) return r.success();
    if (std::exchange(failNext, false)) return r.error(QStringLiteral("audio"), QStringLiteral("no device"));
    r.success(qint64(++audio.players));
  });
  async::fireAndForget(SoundService::playSound());
  async::fireAndForget(SoundService::playSound());
  async::fireAndForget(SoundService::playSound());
  QVERIFY(waitUntil([&] { return audio.channel.methods().count("play") == 2; }));
  QTest::qWait(50);
  QCOMPARE(audio.channel.methods().count("create"), 2);  // the failed one and one more
  QCOMPARE(audio.channel.methods().count("play"), 2);
  for (const auto& call : audio.channel.calls()) {
    if (call.method != QLatin1String("create")) QCOMPARE(call.arguments.toMap().value("id").toLongLong(), 1);
  }
}

void AlertServicesTest::stopAndDisposeWithoutPlayerDoNothing() {
  FakeAudio& audio = *audio_;
  run(SoundService::stopSound());
  run(SoundService::disposeSound());
  run(SoundService::stopSound());
  QVERIFY(audio.channel.calls().empty());
  run(SoundService::initializeSoundService());
  run(SoundService::initializeSoundService());
  QCOMPARE(audio.channel.methods(), QStringList{"create"});
}

void AlertServicesTest::alertAssetIsAnMp3() {
  QFile file(QStringLiteral(APP_SOURCE_ASSETS_DIR "/../assets/noti.mp3"));
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
  const QByteArray head = file.read(3);
  const bool id3 = head == "ID3";
  const bool frameSync = uchar(head.at(0)) == 0xFF && (uchar(head.at(1)) & 0xE0) == 0xE0;
  QVERIFY(id3 || frameSync);
  QVERIFY(file.size() > 4000 && file.size() < 200000);  // a short chime
}

void AlertServicesTest::badgeAndNotificationList() {
  run(LocalNotificationService::init());
  QList<int> seen;
  QObject listener;
  LocalNotificationService::badgeStream().listen(&listener, [&](const int& v) { seen.append(v); });
  QVERIFY(waitUntil([&] { return !seen.isEmpty(); }));
  QCOMPARE(seen, QList<int>{0});  // a new listener gets the current value first

  run(LocalNotificationService::showBasicNotification(5, "a", "b", "c"));
  run(LocalNotificationService::showCriticalNotification(5, "a", "b", "c"));
  run(LocalNotificationService::showBasicNotification(6));
  QVERIFY(waitUntil([&] { return seen.size() == 4; }));
  QCOMPARE(seen, (QList<int>{0, 1, 2, 3}));
  run(LocalNotificationService::removeNotification(5));
  QCOMPARE(LocalNotificationService::notificationIds(), (QList<int>{5, 6}));
  run(LocalNotificationService::removeAllNotification());
  QVERIFY(LocalNotificationService::notificationIds().isEmpty());
  QCOMPARE(LocalNotificationService::badgeCount().value(), std::optional<int>(3));  // untouched

  // Tapped notifications: nothing until one comes, then the latest is replayed.
  QCOMPARE(LocalNotificationService::onNotifications().value(), std::nullopt);
}

QTEST_MAIN(AlertServicesTest)
#include "test_alert_services.moc"
