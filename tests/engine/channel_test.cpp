// Named channels: answers arrive on a later turn, exactly once; errors and missing plugins
// reach the logic as exceptions.
#include "core/async/platform_channel.h"

#include "engine/channel.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

namespace {

// The tests use different channel names, so a handler still registered from one cannot answer the
// call of another.
class ChannelTest : public QObject {
  Q_OBJECT

 private slots:
  void answersArriveAfterTheCall() {
    engine::MethodChannel ch(QStringLiteral("test/sync"));
    ch.setMethodCallHandler([](const engine::MethodCall& c, std::shared_ptr<engine::MethodResult> r) {
      r->success(c.arguments.toInt() * 2);
      r->success(0);  // a second answer is ignored
    });
    bool answered = false;
    int value = 0;
    ch.invokeMethod(QStringLiteral("double"), 21, [&](const engine::MethodReply& reply) {
      answered = true;
      value = reply.value.toInt();
    });
    // invokeMethod has returned, yet the callback must not have run; QTRY_VERIFY then turns the
    // event loop until it does.
    QVERIFY(!answered);
    QTRY_VERIFY(answered);
    // 21 * 2 from the first success; a 0 here would mean that the second one got through.
    QCOMPARE(value, 42);
    QCOMPARE(testing_support::await(async::invokeChannel("test/sync", "double", 4)).toInt(), 8);
  }

  void errorsAndMissingHandlersThrow() {
    // The channel object is a temporary that is gone after this statement, so its handler has to
    // stay registered under the name for the call below to reach it.
    engine::MethodChannel(QStringLiteral("test/err"))
        .setMethodCallHandler([](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> r) {
          r->error("boom", "algo falló");
        });
    try {
      testing_support::await(async::invokeChannel("test/err", "x"));
      QFAIL("no exception");
    } catch (const async::PlatformError& e) {
      QCOMPARE(e.code(), QStringLiteral("boom"));
      QCOMPARE(e.message(), QStringLiteral("algo falló"));
    }
    // No handler was set under this name, and the call must end with a code of its own instead of
    // waiting.
    try {
      testing_support::await(async::invokeChannel("test/nobody", "x"));
      QFAIL("no exception");
    } catch (const async::PlatformError& e) {
      QCOMPARE(e.code(), QStringLiteral("unimplemented"));
    }
  }

  void aHandlerThatDropsItsResultStillAnswers() {
    engine::MethodChannel(QStringLiteral("test/drop"))
        .setMethodCallHandler([](const engine::MethodCall&, std::shared_ptr<engine::MethodResult>) {});
    // The handler returns and lets go of its result unanswered; the caller must get an exception,
    // not wait forever.
    QVERIFY_THROWS_EXCEPTION(async::PlatformError, testing_support::await(async::invokeChannel("test/drop", "x")));
  }

  void anAnswerCanComeLater() {
    // Keeps the result alive after the handler returns, which is what separates a late answer from
    // a dropped one.
    std::shared_ptr<engine::MethodResult> held;
    engine::MethodChannel(QStringLiteral("test/later"))
        .setMethodCallHandler([&](const engine::MethodCall&, std::shared_ptr<engine::MethodResult> r) { held = r; });
    // Armed before the call, but it fires once await runs the event loop; the handler must have
    // filled held within those 30 ms.
    QTimer::singleShot(30, [&] { held->success(QStringLiteral("tarde")); });
    QCOMPARE(testing_support::await(async::invokeChannel("test/later", "x")).toString(), QStringLiteral("tarde"));
  }
};

}  // namespace

QTEST_GUILESS_MAIN(ChannelTest)
#include "channel_test.moc"
