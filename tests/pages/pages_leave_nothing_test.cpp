// A page leaves nothing behind when it closes: opened and closed again and again over the
// dashboard, against the stand-in backend (real routes, providers, requests and channel; fake
// plugins), every object it made goes once its requests have answered, and so do its timers.
// The first opening may leave what lives for the whole program (the channel, caches).
#include "pages/page_host.h"
#include "support/demo_backend.h"
#include "support/object_census.h"

#include "presentation/widgets/read_view.h"

#include <QTest>
#include <QVariantAnimation>

#include <optional>

using namespace testing_support;

namespace {

// The main thread's objects, without the pools' threads, which come and go by themselves.
ObjectCensus::Count ownObjects() {
  ObjectCensus::Count c = ObjectCensus::now();
  for (const char* pooled : {"(another thread)", "QThreadPoolThread"}) {
    c.objects -= c.byClass.value(QString::fromLatin1(pooled));
    c.byClass.remove(QString::fromLatin1(pooled));
  }
  return c;
}

bool reading(QWidget* page) {
  for (ReadView* v : page->findChildren<ReadView*>())
    if (v->showing() == ReadView::Showing::Spinner) return true;
  return false;
}

// Network replies alive: a request that has not answered yet.
int repliesInFlight() {
  int n = 0;
  const ObjectCensus::Count c = ObjectCensus::now();
  for (auto it = c.byClass.cbegin(); it != c.byClass.cend(); ++it)
    if (it.key().startsWith(QLatin1String("QNetworkReply"))) n += it.value();
  return n;
}

// The page has shown what it read, and every request it made, the pictures and later reads
// its answers started among them, has answered: what they make (a decoding pool, an idle
// connection's timer) is there. Waited for as events, however slow the machine.
bool settled(QWidget* page) {
  return waitUntil([&] { return !reading(page) && repliesInFlight() == 0; }, 60000);
}

}  // namespace

class PagesLeaveNothingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    ObjectCensus::start();
    // Qt's animation driver, made once for the thread at its first animation.
    QVariantAnimation warm;
    warm.setDuration(1);
    warm.start();
    if (!standIn_.start()) QSKIP(qPrintable(standIn_.skipReason()));
  }

  void aClosedPageLeavesNothing_data() {
    QTest::addColumn<QString>("route");
    for (const char* r : {"home", "record", "coupons", "menus", "profile", "notifications", "timing", "benefits",
                          "balancePayment", "PaymentInfoPage", "address", "mandados"})
      QTest::newRow(r) << QString::fromLatin1(r);
  }
  void aClosedPageLeavesNothing() {
    QFETCH(QString, route);
    TempPreferences store;
    FakePlatform platform;
    QVERIFY(standIn_.reset());
    signIn();
    PageHost host;
    host.nav->push(new QWidget, QStringLiteral("base"));
    std::optional<ObjectCensus::Count> after;
    for (int round = 0; round < 3; ++round) {
      host.nav->pushNamed(route);
      QWidget* page = host.top();
      QVERIFY(page && host.names().last() == route);
      QVERIFY2(settled(page), qPrintable(QStringLiteral("%1 requests unanswered").arg(repliesInFlight())));
      host.nav->pop();
      QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("base"); }));
      if (!after) {
        // The first closing: what stays from here on lives as long as the program.
        QVERIFY(waitUntil([&] {
          QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
          return repliesInFlight() == 0;
        }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        after = ownObjects();
        continue;
      }
      ObjectCensus::Count now;
      const bool same = waitUntil(
          [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            now = ownObjects();
            return now.objects <= after->objects && now.timers <= after->timers;
          },
          5000);
      QVERIFY2(same, qPrintable(QStringLiteral("round %1: %2 objects (%3 before), %4 timers (%5 before); grown: %6")
                                    .arg(round)
                                    .arg(now.objects)
                                    .arg(after->objects)
                                    .arg(now.timers)
                                    .arg(after->timers)
                                    .arg(ObjectCensus::growth(*after, now))));
    }
  }

 private:
  // The demo account, signed in, with nothing due.
  static void signIn() {
    auto& p = prefs();
    await(p.setRestaurantId(57));
    await(p.setUserId(301));
    await(p.setCiudadId(3));
    await(p.setEstatusRestaurante(true));
    await(p.setHasAgreements(true));
    noStartupRemindersDue();
  }

  DemoBackend standIn_;
};

QTEST_MAIN(PagesLeaveNothingTest)
#include "pages_leave_nothing_test.moc"
