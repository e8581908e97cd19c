// The real program on an X display of the test's own, against the stand-in, heard on the null
// sink of a PulseAudio server of the test's own, tapped with xdotool: no order goes unheard.
// An order made while the platform or its channel was away sounds once they are back (or,
// with the channel refused for good, within a minute); answering one order leaves the alert of
// another; an order answered elsewhere, or whose event came before the list shows it, rings as
// long as it waits; and the alert outlives a lost output, a restarted sound server and a start
// without any output. ALERT_GAP_ROUNDS repeats the outage case (2 by default).
#include "../plugins/pulse_fixture.h"
#include "real_program.h"
#include "support/demo_backend.h"
#include "support/x_display.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;
using pulse_testing::kRate;
using pulse_testing::kSink;
using pulse_testing::PulseServer;
using pulse_testing::Recorder;

namespace {

constexpr float kHeard = 0.05f;
constexpr float kQuiet = Recorder::kSilent * 4;
// Where the dashboard is tapped at 1280 x 720, in the window's pixels: the rocking logo, the
// newest row's ACEPTAR and the answer dialog's ACEPTAR.
const QPoint kLogo(180, 97);
const QPoint kAcceptOnRow(249, 332);
const QPoint kAcceptInDialog(778, 460);

}  // namespace

class AlertGapTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  XDisplay display_;
  PulseServer pulse_;
  std::unique_ptr<Recorder> recorder_;
  DemoBackend standIn_;
  QProcess app_;

  QString log() { return host_testing::logOf(QDir(dir_.path())); }

  int channelClients() {
    const QJsonObject probe{{"event", "closeOrder"}, {"order_id", 999999}};
    return standIn_.call(QStringLiteral("/demo/emit"), probe).value(QStringLiteral("clients")).toInt();
  }
  // A new order on the channel: its id and the clients that heard the event.
  std::pair<qint64, int> newOrder(const QJsonObject& extra = {}) {
    QJsonObject body{{"event", "newOrder"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) body.insert(it.key(), it.value());
    const QJsonObject answer = standIn_.call(QStringLiteral("/demo/emit"), body);
    return {qint64(answer.value(QStringLiteral("order_id")).toDouble()), answer.value(QStringLiteral("clients")).toInt()};
  }
  bool channel(const char* mode) {
    return standIn_.post(QStringLiteral("/demo/channel"), QJsonObject{{"mode", mode}}).has_value();
  }
  int listReads() { return int(standIn_.requests(QStringLiteral("/order/getRestaurantOrders")).size()); }

  bool tap(QPoint at) {
    QProcess find;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_.name());
    find.setProcessEnvironment(env);
    find.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^restaurant$")});
    if (!find.waitForFinished(kHelperStartGuardMs)) return false;
    const QString window = QString::fromLatin1(find.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
    if (window.isEmpty()) return false;
    QProcess click;
    click.setProcessEnvironment(env);
    click.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                            QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                                            QStringLiteral("1")});
    return click.waitForFinished(kHelperStartGuardMs) && click.exitCode() == 0;
  }

  // The alert sounds on the sink recorded now, from `since` on.
  bool heardWithin(qsizetype since, int ms) {
    return waitUntil([&] { return recorder_->peak(since, recorder_->mark()) > kHeard; }, ms);
  }
  // Quiet for a second and a half.
  bool staysQuiet() {
    const qsizetype from = recorder_->mark();
    waitUntil([&] { return recorder_->mark() - from >= kRate * 3 / 2; }, 10000);
    return recorder_->peak(from, recorder_->mark()) < kQuiet;
  }
  // One tap on the rocking logo: silent within 2 s, and it stays so.
  bool tapSilences() {
    if (!tap(kLogo)) return false;
    const bool silenced = waitUntil(
        [&] {
          const qsizetype now = recorder_->mark();
          return now > kRate / 2 && recorder_->peak(now - kRate / 2, now) < kQuiet;
        },
        2000 + kRate / 2 * 1000 / kRate);
    return silenced && staysQuiet();
  }
  bool record(const QString& sink) {
    recorder_ = std::make_unique<Recorder>();
    return recorder_->start(pulse_, sink);
  }

 private slots:
  void initTestCase() {
    if (const QString missing = DemoBackend::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) QSKIP("xdotool is missing (scripts/setup installs it)");
    QVERIFY(dir_.isValid());
    QVERIFY2(display_.start(), "Xvfb did not start");
    QString why;
    QVERIFY2(pulse_.start(&why), qPrintable(why));
    QVERIFY2(record(kSink), "parec records nothing from the null sink");
    QVERIFY2(standIn_.start(), qPrintable(standIn_.skipReason()));
    QVERIFY(standIn_.reset());
    QVERIFY(host_testing::startProgram(app_, QDir(dir_.path()), standIn_.base(), display_.name()));
    QVERIFY2(waitUntil([&] { return listReads() >= 1 && channelClients() >= 1; }, 60000), qPrintable(log()));
  }

  void cleanupTestCase() {
    host_testing::endProgram(app_);
    recorder_.reset();
    standIn_.stop();
  }

  // The demo's two orders were waiting before the start: no event announced them.
  void ordersWaitingAtTheStartStaySilent() {
    const int reads = listReads();
    QVERIFY(waitUntil([&] { return channelClients() >= 1; }, 10000));
    QVERIFY(channelClients() >= 1);
    QVERIFY(staysQuiet());
    QVERIFY(listReads() >= reads);
  }

  void anOrderMadeDuringAnOutageSoundsAfterIt() {
    const int rounds = qEnvironmentVariableIntValue("ALERT_GAP_ROUNDS") > 0 ? qEnvironmentVariableIntValue("ALERT_GAP_ROUNDS") : 2;
    for (int round = 1; round <= rounds; ++round) {
      QElapsedTimer clock;
      QVERIFY(standIn_.post(QStringLiteral("/demo/outage"), QJsonObject{{"seconds", 15}}));
      clock.start();
      QTest::qWait(3000);  // the scenario: the order comes 3 s into the outage
      const auto [id, clients] = newOrder();
      QCOMPARE(clients, 0);
      QVERIFY(staysQuiet());
      waitUntil([&] { return clock.elapsed() >= 15000; }, 20000);
      const qsizetype end = recorder_->mark();
      QVERIFY2(heardWithin(end, 10000), qPrintable(QStringLiteral("round %1, order %2\n%3").arg(round).arg(id).arg(log())));
      qInfo("round %d: heard %.1f s after the outage", round, clock.elapsed() / 1000.0 - 15);
      QVERIFY2(tapSilences(), qPrintable(QStringLiteral("round %1").arg(round)));
    }
  }

  void anOrderMadeWhileTheChannelAloneWasDownSounds() {
    QVERIFY(channel("down"));
    QVERIFY(waitUntil([&] { return channelClients() == 0; }, 10000));
    const auto [id, clients] = newOrder();
    QCOMPARE(clients, 0);
    QTest::qWait(2000);  // the scenario: the channel's server is away a while
    const qsizetype back = recorder_->mark();
    QVERIFY(channel("up"));
    QVERIFY2(heardWithin(back, 15000), qPrintable(log()));
    QVERIFY(tapSilences());
  }

  void aRefusedChannelStillHearsANewOrderWithinAMinute() {
    QVERIFY(channel("refused"));
    QVERIFY(waitUntil([&] { return channelClients() == 0; }, 10000));
    const qsizetype from = recorder_->mark();
    QElapsedTimer clock;
    clock.start();
    const auto [id, clients] = newOrder();
    QCOMPARE(clients, 0);
    QVERIFY2(heardWithin(from, 60000), qPrintable(log()));
    qInfo("heard %.1f s after the order", clock.elapsed() / 1000.0);
    QVERIFY(tapSilences());
    QVERIFY(channel("up"));
    QVERIFY(waitUntil([&] { return channelClients() >= 1; }, 15000));
  }

  // The event rebuilds the dashboard, whose read finds the same order: one alert, one tap.
  void anOrderAnnouncedAndReadRingsOnce() {
    const qsizetype from = recorder_->mark();
    const int reads = listReads();
    QCOMPARE(newOrder().second, 1);
    QVERIFY(heardWithin(from, 10000));
    QVERIFY(waitUntil([&] { return listReads() > reads; }, 10000));
    QVERIFY(tapSilences());
    const int after = listReads();
    channelClients();  // an event: the list is read again
    QVERIFY(waitUntil([&] { return listReads() > after; }, 10000));
    QVERIFY(staysQuiet());
  }

  void answeringOneOfTwoOrdersKeepsTheAlert() {
    const qsizetype from = recorder_->mark();
    newOrder();
    const auto [second, clients] = newOrder();
    QCOMPARE(clients, 1);
    QVERIFY(heardWithin(from, 10000));
    QTest::qWait(1000);  // the list shows both
    QVERIFY(tap(kAcceptOnRow));
    QTest::qWait(800);  // the dialog opens
    QVERIFY(tap(kAcceptInDialog));
    QVERIFY2(waitUntil([&] {
               for (const auto& r : standIn_.requests(QStringLiteral("/order/restaurantResponseOrder")))
                 if (r.toObject().value("body").toObject().value("order_id").toVariant().toLongLong() == second) return true;
               return false;
             }, 10000),
             "the newest order was not accepted");
    QTest::qWait(1000);
    const qsizetype after = recorder_->mark();
    QVERIFY(heardWithin(after, 5000));
    QVERIFY(tapSilences());
  }

  void anOrderAnsweredElsewhereStopsRinging() {
    const qsizetype from = recorder_->mark();
    const auto [id, clients] = newOrder();
    QVERIFY(heardWithin(from, 10000));
    // Another computer accepts it.
    const QJsonObject answer{{"order_id", QString::number(id)}, {"hotel_accepted", 1}, {"accepted_reason", ""}, {"rejected_reason", ""}};
    QVERIFY(standIn_.post(QStringLiteral("/order/restaurantResponseOrder"), answer));
    channelClients();  // the next read
    QVERIFY(waitUntil(
        [&] {
          const qsizetype now = recorder_->mark();
          return recorder_->peak(now - kRate / 2, now) < kQuiet;
        },
        10000));
    QVERIFY(staysQuiet());
  }

  void anOrderNotListedYetKeepsRinging() {
    const qsizetype from = recorder_->mark();
    QCOMPARE(newOrder(QJsonObject{{"order_id", 888888}}).second, 1);
    QVERIFY(heardWithin(from, 10000));
    const int reads = listReads();
    channelClients();
    QVERIFY(waitUntil([&] { return listReads() > reads; }, 10000));
    QTest::qWait(1000);
    QVERIFY(heardWithin(recorder_->mark(), 3000));
    QVERIFY(tapSilences());
  }

  void theAlertOutlivesItsOutput() {
    // The only output goes and another becomes the default.
    qsizetype from = recorder_->mark();
    newOrder();
    QVERIFY(heardWithin(from, 10000));
    QVERIFY(pulse_.addSink(QStringLiteral("spare_sink")));
    pulse_.pactl({"set-default-sink", "spare_sink"});
    QVERIFY(record(QStringLiteral("spare_sink")));
    QVERIFY(pulse_.removeSink(kSink));
    QVERIFY2(heardWithin(0, 7000), qPrintable(log()));

    // The sound server restarts.
    pulse_.stop();
    QString why;
    QVERIFY2(pulse_.start(&why), qPrintable(why));
    QVERIFY(record(kSink));
    QVERIFY2(heardWithin(0, 9000), qPrintable(log()));
    QVERIFY(tapSilences());

    // No output at all when the order comes; one is added 2 s later.
    QVERIFY(pulse_.removeSink(kSink));
    newOrder();
    QTest::qWait(2000);  // the scenario: the output comes 2 s after the order
    QVERIFY(pulse_.addSink(kSink));
    QVERIFY(record(kSink));
    QVERIFY2(heardWithin(0, 7000), qPrintable(log()));
    QVERIFY(tapSilences());
  }
};

QTEST_GUILESS_MAIN(AlertGapTest)
#include "alert_gap_test.moc"
