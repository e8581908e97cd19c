// The streams that live as long as the program (the badge, the tapped notifications, the push
// messages): each new listener gets the latest value first, and a listener whose page has gone
// leaves no entry behind, however many pages once listened.
#include "core/async/value_stream.h"
#include "support/test_support.h"

#include <QTest>

#include <memory>

using namespace testing_support;

class StreamsTest : public QObject {
  Q_OBJECT

 private slots:
  void listenersThatWentLeaveNothing() {
    ValueStream<int> stream(3);
    QObject kept;
    QList<int> seen;
    stream.listen(&kept, [&](const int& v) { seen << v; });
    for (int i = 0; i < 100; ++i) {
      auto page = std::make_unique<QObject>();
      stream.listen(page.get(), [](const int&) {});
    }
    stream.add(7);
    QCOMPARE(stream.listenerCount(), size_t(1));
    QVERIFY(waitUntil([&] { return seen.size() == 2; }));
    QCOMPARE(seen, (QList<int>{3, 7}));

    BroadcastStream<QString> messages;
    for (int i = 0; i < 100; ++i) {
      QObject page;
      messages.listen(&page, [](const QString&) {});
    }
    messages.add(QStringLiteral("newOrder"));
    QCOMPARE(messages.listenerCount(), size_t(0));
  }
};

QTEST_GUILESS_MAIN(StreamsTest)
#include "streams_test.moc"
