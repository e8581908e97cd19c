// A busy day: the program started on a stored session while the stand-in backend lists ten
// thousand orders waiting for their answer, then one more order on the channel. The main
// thread's CPU is bounded far above what it takes (about 0.1 s and 10 ms here; the goals are
// 1 s and one 16 ms frame) and far below what building every row took (17 s and 230 ms), so
// that a busy machine does not fail it and a list that builds every row again does.
#include "pages/orders/busy_start.h"

#include <QTest>

using namespace testing_support;

class DashboardBusyStartTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (const QString missing = DemoBackend::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(standIn_.start());
  }

  void tenThousandWaitingOrdersStartWithinASecondAndOneMoreInAFrame() {
    TempPreferences store;
    FakePlatform platform;
    const busy_start::Figures f = busy_start::measure(standIn_, 10000);
    QVERIFY2(f.error.isEmpty(), qPrintable(f.error));
    qInfo("start %.0f ms of main-thread CPU, one more order %.1f ms", f.startCpuMs, f.oneMoreCpuMs);
    QVERIFY2(f.startCpuMs < 2500, qPrintable(QString::number(f.startCpuMs)));
    QVERIFY2(f.oneMoreCpuMs < 100, qPrintable(QString::number(f.oneMoreCpuMs)));
  }

 private:
  DemoBackend standIn_;
};

QTEST_MAIN(DashboardBusyStartTest)
#include "dashboard_busy_start_test.moc"
