// Renders the payment, coupon and benefit pages at 1280 x 720 and at a narrow window into
// PAYMENTS_SCREENSHOT_DIR, with the stand-in backend's demo data, and compares them with their
// baselines.
#include "pages/page_host.h"
#include "pages/fakes/payments_fixture.h"
#include "support/demo_backend.h"
#include "presentation/pages/payments/benefits_page.h"
#include "presentation/pages/payments/create_benefits_page.h"
#include "presentation/pages/payments/coupons_details_page.h"
#include "presentation/pages/payments/coupons_page.h"
#include "presentation/pages/payments/coupons_statistics_page.h"
#include "presentation/pages/payments/balance_payment_page.h"
#include "presentation/pages/payments/bill_page.h"
#include "presentation/pages/payments/payment_info_page.h"
#include "presentation/pages/payments/payment_resume_page.h"
#include "presentation/widgets/read_view.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

// Walks the payment, coupon and benefit pages through their visible states and saves a picture of
// each for comparison. The demo backend is started once for the whole run, while preferences,
// platform fake and backend data are made afresh for each data row. A test opens a page by route
// name in a PageHost, waits until the page reports its data, lets it settle and then calls
// shoot(). The data tag ends each picture's name, so the sizes don't overwrite one another.
class PaymentsScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A skip in initTestCase() skips every test of the class, so a machine without the demo
    // backend reports a skip and not a row of failures.
    if (!standIn_.start()) QSKIP(qPrintable(standIn_.skipReason()));
  }

  // Qt Test calls this before each data row, not once per test function, so "wide" and "narrow"
  // both begin from the same state. The preferences must exist before the login and the online
  // payment flag are written.
  void init() {
    temp_.emplace();
    platform_.emplace();
    logInDemoRestaurant();
    QCoro::waitFor(prefs().setCiudadPermitePagosOnline(true));
    // Undoes what an earlier row may have changed in the backend, which keeps running between
    // rows; without it a picture could depend on the order of the tests.
    QVERIFY(standIn_.reset());
  }
  // Tears down in the reverse order of init(), so the platform fake never outlives the temporary
  // preferences.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // A debt in a city that takes online payment: "PAGAR" and its notice.
  void payNotice_data() { pages_data(); }
  // Takes its summary from a fixture with a debt and not from the demo data. The pay button is the
  // sign of readiness: payButton() is null until the page offers payment, so the click further
  // down has a target.
  void payNotice() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    BackendFake backend;
    backend.on("/restaurant/getPaymentSummary", 200, paymentsFixture(QStringLiteral("summary_owing.json")));
    PageHost host(size);
    // A plain widget lies beneath the balance page, so the page is shown as one opened from
    // another route and not as the first of the stack.
    host.nav->push(new QWidget, QStringLiteral("profile"));
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->payButton() != nullptr; }, 10000));
    settle();
    shoot(host, QStringLiteral("balance_owing_") + tag);
    QTest::mouseClick(page->payButton(), Qt::LeftButton);
    settle();
    shoot(host, QStringLiteral("balance_notice_") + tag);
    // The settings are shared by the whole process and the following rows need the demo backend,
    // so they are directed to it again after the fake has served this test.
    standIn_.pointSettingsHere();
  }

  // Also supplies the rows of payNotice(), so a size added here adds pictures to both tests.
  void pages_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
  }

  // The balance at 601 px, the detail list under the summary, and on a full HD monitor.
  void balanceAtMoreSizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("601") << QSize(601, 720);
    QTest::newRow("1920") << QSize(1920, 1080);
  }
  // Checks the layout choice as well as the picture: the page must be side by side exactly when
  // the window's width reaches kSideBySideFrom. The rows are 601 and 1920 wide.
  void balanceAtMoreSizes() {
    QFETCH(QSize, size);
    PageHost host(size);
    host.nav->push(new QWidget, QStringLiteral("profile"));
    host.nav->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }, 10000));
    QCOMPARE(page->isSideBySide(), size.width() >= BalancePaymentPage::kSideBySideFrom);
    settle();
    shoot(host, QStringLiteral("balance_") + QString::fromLatin1(QTest::currentDataTag()));
  }
  // Each block has its own PageHost, which is destroyed at the closing brace, so no route or open
  // dialog carries over to the next page. Within a block the order matters, since each picture
  // continues from the state the last one left.
  void pages() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    {
      PageHost host(size);
      host.nav->push(new QWidget, QStringLiteral("profile"));
      host.nav->pushNamed(QStringLiteral("balancePayment"));
      auto* page = qobject_cast<BalancePaymentPage*>(host.top());
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }, 10000));
      settle();
      shoot(host, QStringLiteral("balance_") + tag);
    }
    {
      PageHost host(size);
      host.nav->pushNamed(QStringLiteral("PaymentInfoPage"));
      auto* page = qobject_cast<PaymentInfoPage*>(host.top());
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }, 10000));
      settle();
      shoot(host, QStringLiteral("payment_info_") + tag);
    }
    {
      PageHost host(size);
      host.nav->pushNamed(QStringLiteral("coupons"));
      auto* page = qobject_cast<CouponsPage*>(host.top());
      QVERIFY(waitUntil([&] { return page->coupons().has_value(); }, 10000));
      settle();
      shoot(host, QStringLiteral("coupons_") + tag);
      // A copy, not a reference into the page's list: its address goes to openDetails() and it is
      // used again for the second statistics picture, after other pages have come and gone.
      const RestaurantCouponsModel first = page->coupons()->first();
      page->openDetails(&first);
      settle(400);
      shoot(host, QStringLiteral("coupon_details_") + tag);
      host.nav->findChild<CouponsDetailsPage*>()->selectDate();
      settle();
      shoot(host, QStringLiteral("date_picker_") + tag);
      // Two routes are open here, the date picker above the coupon details; both must go to bring
      // the coupon list back.
      host.nav->pop();
      host.nav->pop();
      settle();
      page->openStatistics(page->coupons()->last());
      // The statistics page is looked up anew on each poll because it may not exist yet on the
      // first one; the null check keeps readView() from being called too early.
      QVERIFY(waitUntil([&] {
        auto* s = host.nav->findChild<CouponsStatisticsPage*>();
        return s && s->readView()->hasAnswered();
      }, 10000));
      // Longer than the default 250 ms, to give the page time to come to rest after its data has
      // arrived.
      settle(1300);
      shoot(host, QStringLiteral("coupon_statistics_") + tag);
      host.nav->pop();
      page->openStatistics(first);
      QVERIFY(waitUntil([&] {
        auto* s = host.nav->findChild<CouponsStatisticsPage*>();
        return s && s->readView()->hasAnswered();
      }, 10000));
      settle(1300);
      shoot(host, QStringLiteral("coupon_statistics_unused_") + tag);
      host.nav->pop();
      // A null coupon opens the same form empty, for a new coupon.
      page->openDetails(nullptr);
      settle(400);
      shoot(host, QStringLiteral("coupon_new_") + tag);
    }
    {
      PageHost host(size);
      host.nav->pushNamed(QStringLiteral("benefits"));
      auto* page = qobject_cast<BenefitsPage*>(host.top());
      QVERIFY(waitUntil([&] { return page->benefits().has_value(); }, 10000));
      settle(800);
      shoot(host, QStringLiteral("benefits_hotel_") + tag);
      page->selectTab(0);
      // The first tab's read may already have set hasAnswered(), so that alone could pass at once
      // with the old list; isReading() must be false too.
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered() && !page->readView()->isReading(); }, 10000));
      settle(800);
      shoot(host, QStringLiteral("benefits_user_") + tag);
      const BenefitsModel first = page->benefits()->first();
      page->openEditor(&first);
      settle(400);
      shoot(host, QStringLiteral("benefit_edit_") + tag);
      // Changes the role selection before validating, so that the form has something to complain
      // about in the next picture.
      host.nav->findChild<CreateBenefitsPage*>()->toggleRole(0);
      host.nav->findChild<CreateBenefitsPage*>()->validate();
      settle();
      shoot(host, QStringLiteral("benefit_edit_errors_") + tag);
    }
    {
      PageHost host(size);
      // The amount is passed as a double here, while the bill route below gets its amount as a
      // string. This page is pictured without waiting for a read.
      host.nav->pushNamed(QStringLiteral("paymentResume"), QVariantList{845.5});
      auto* page = qobject_cast<PaymentResumePage*>(host.top());
      settle();
      shoot(host, QStringLiteral("payment_resume_empty_") + tag);
      page->form()->numberField()->setText(QStringLiteral("4242424242424242"));
      page->form()->expiryField()->setText(QStringLiteral("1230"));
      page->form()->holderField()->setText(QStringLiteral("María Pérez"));
      page->form()->cvvField()->setText(QStringLiteral("123"));
      settle();
      shoot(host, QStringLiteral("payment_resume_filled_") + tag);
      // Focus on the security code brings up the back of the card; the longer wait lets the turn
      // finish.
      page->form()->cvvField()->setFocus();
      settle(700);
      shoot(host, QStringLiteral("payment_resume_back_") + tag);
    }
    {
      PageHost host(size);
      host.nav->pushNamed(QStringLiteral("bill"), QVariantList{QStringLiteral("1234.5")});
      auto* page = qobject_cast<BillPage*>(host.top());
      QVERIFY(waitUntil([&] { return page->hasBillingInfo(); }, 10000));
      settle();
      shoot(host, QStringLiteral("bill_") + tag);
      // The invoice picture is taken only if the page shows a receipt; otherwise the row ends with
      // the bill itself.
      if (page->showsReceipt()) {
        page->solicitarFactura();
        settle(700);
        shoot(host, QStringLiteral("bill_invoice_") + tag);
      }
    }
  }

 private:
  static void settle(int ms = 250) { QTest::qWait(ms); }
  void shoot(PageHost& host, const QString& name) { VERIFY_SCREENSHOT(host.save(shots_, name, 0)); }

  Screenshots shots_{QStringLiteral("payments"), "PAYMENTS_SCREENSHOT_DIR"};
  DemoBackend standIn_;
  // Optional so that init() and cleanup() can build and destroy them around each row, while the
  // test object itself lives for the whole run.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(PaymentsScreenshotsTest)
#include "payments_screenshots_test.moc"
