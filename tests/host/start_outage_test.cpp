// The real program (launcher, engine, logic, the real plugins) started on a stored session
// while the platform answers 500 to everything for its first 20 s (the stand-in's outage):
// without a touch it reaches the dashboard once the platform is back, and the next new order
// is heard on the null sink of a PulseAudio server of the test's own.
#include "../plugins/pulse_fixture.h"
#include "real_program.h"
#include "support/child_process.h"
#include "support/demo_backend.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;
using pulse_testing::kRate;
using pulse_testing::PulseServer;
using pulse_testing::Recorder;

namespace {

constexpr int kOutageSeconds = 20;

}  // namespace

class StartOutageTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  PulseServer pulse_;
  std::unique_ptr<Recorder> recorder_;
  DemoBackend standIn_;

  // The channel's clients, asked with the event of an order nobody has (it changes nothing).
  int channelClients() {
    const QJsonObject probe{{"event", "closeOrder"}, {"order_id", 999999}};
    return standIn_.call(QStringLiteral("/demo/emit"), probe).value(QStringLiteral("clients")).toInt();
  }

  // The requests of a path, refused by the outage or answered.
  std::pair<int, int> refusedAndAnswered(const QString& path) {
    int refused = 0, answered = 0;
    for (const auto& r : standIn_.requests(path)) ++(r.toObject().value(QStringLiteral("outage")).toBool() ? refused : answered);
    return {refused, answered};
  }

 private slots:
  void initTestCase() {
    if (const QString missing = DemoBackend::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(dir_.isValid());
    QString why;
    QVERIFY2(pulse_.start(&why), qPrintable(why));
    recorder_ = std::make_unique<Recorder>();
    QVERIFY2(recorder_->start(pulse_), "parec records nothing from the null sink");
    QVERIFY2(standIn_.start(), qPrintable(standIn_.skipReason()));
  }

  void cleanupTestCase() {
    recorder_.reset();
    standIn_.stop();
  }

  void aStartDuringAnOutageReachesTheDashboardByItselfAndTheNextOrderIsHeard() {
    QVERIFY(standIn_.reset());
    QElapsedTimer clock;
    QVERIFY(standIn_.post(QStringLiteral("/demo/outage"), QJsonObject{{"seconds", kOutageSeconds}}));
    clock.start();

    QProcess app;
    QVERIFY(host_testing::startProgram(app, QDir(dir_.path()), standIn_.base()));
    auto log = [&] { return host_testing::logOf(QDir(dir_.path())); };

    // The start meets the outage: its check of the restaurant is refused.
    QVERIFY2(waitUntil([&] { return refusedAndAnswered(QStringLiteral("/restaurant/getRestaurantInfo")).first >= 1; }, 15000),
             qPrintable(log()));
    // Nothing is done to it: once the platform answers, the dashboard reads its orders and the
    // channel listens.
    QVERIFY2(waitUntil([&] { return refusedAndAnswered(QStringLiteral("/order/getRestaurantOrders")).second >= 1 && channelClients() >= 1; },
                       90000),
             qPrintable(log()));
    QVERIFY2(clock.elapsed() >= kOutageSeconds * 1000, "the dashboard was reached during the outage");
    const auto [refused, answered] = refusedAndAnswered(QStringLiteral("/restaurant/getRestaurantInfo"));
    QVERIFY(refused >= 2);  // read again by itself
    QCOMPARE(answered, 1);
    qInfo("dashboard %.1f s after the start, outage %d s", clock.elapsed() / 1000.0, kOutageSeconds);

    // Nothing sounds until an order comes; then the alert is heard.
    QTest::qWait(1500);
    const qsizetype before = recorder_->mark();
    QVERIFY(recorder_->peak(kRate / 5, before) < Recorder::kSilent * 4);
    QVERIFY(standIn_.post(QStringLiteral("/demo/emit"), QJsonObject{{"event", "newOrder"}}));
    QVERIFY2(waitUntil([&] { return recorder_->peak(before, recorder_->mark()) > 0.05f; }, 20000), qPrintable(log()));

    host_testing::endProgram(app);
  }
};

QTEST_GUILESS_MAIN(StartOutageTest)
#include "start_outage_test.moc"
