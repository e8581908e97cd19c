// Payments and promotions end to end against the stand-in backend: the real root view, routes,
// pages and data layer, the stand-in's card service; only the plugins are fakes. The balance
// and its PDF, a coupon created, edited and its statistics, a benefit edited, and a card
// payment with its receipt and invoice request.
#include "core/services/file_saver.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "pages/fakes/payments_fixture.h"
#include "support/demo_backend.h"
#include "presentation/pages/payments/benefit_ticket.h"
#include "presentation/pages/payments/benefits_page.h"
#include "presentation/pages/payments/create_benefits_page.h"
#include "presentation/pages/payments/coupons_details_page.h"
#include "presentation/pages/payments/coupons_page.h"
#include "presentation/pages/payments/coupons_statistics_page.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/pages/payments/balance_payment_page.h"
#include "presentation/pages/payments/bill_page.h"
#include "presentation/pages/payments/payment_resume_page.h"
#include "presentation/widgets/circular_progress_ring.h"
#include "presentation/widgets/date_picker_dialog.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/rolling_toggle.h"
#include "presentation/widgets/swipe_row.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace testing_support;

// Each test drives a freshly built app that init has logged in through the real login form, so it
// starts with "home" as the sole route. The backend process is shared by the whole run and reset
// before each test, while the preferences folder, the fake plugins and the app are rebuilt. Pages
// are reached through the navigator, and results are checked both on screen and in the requests
// the backend logged.
class PaymentsE2ETest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Skipping here skips the whole class: QtTest runs none of the test functions once
    // initTestCase has skipped, so a machine that cannot run the backend reports a skip and not a
    // row of failures.
    if (!standIn_.start()) QSKIP(qPrintable(standIn_.skipReason()));
  }
  void init() {
    // The temporary folder and the fake plugins have to stand before the app is built below,
    // because the app starts working as soon as it exists.
    temp_.emplace();
    platform_.emplace();
    // The tests count exactly, for example four coupons at the start and one recorded transaction,
    // so records and requests left by an earlier test would break them.
    QVERIFY(standIn_.reset());
    // The wait for login below compares the whole route list, so anything opened on top of the
    // login page at startup would make it time out.
    noStartupRemindersDue();
    // The support folder lies inside the temporary one; the balance test later looks for its
    // exported PDF there.
    setApplicationSupportFolderForTesting(temp_->folder() + QStringLiteral("/support"));
    app_.emplace();
    app_->resize(1280, 720);
    app_->show();
    QVERIFY(waitUntil([&] { return names() == QStringList{"login"}; }, 10000));
    LoginPage* page = nullptr;
    // A listed route name does not yet prove that the page can be found under the navigator, so
    // the page is waited for too. The assignment inside the condition keeps the pointer for the
    // key clicks.
    QVERIFY(waitUntil([&] { return (page = nav()->findChild<LoginPage*>()) != nullptr; }));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("emailField")), QStringLiteral("demo@zorpraduvere.com"));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("demo1234"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    // Equality with the full list also proves that the login page is gone and not merely covered
    // by home.
    QVERIFY(waitUntil([&] { return names() == QStringList{"home"}; }, 10000));
  }
  void cleanup() {
    // Teardown runs in the reverse order of init, so the app is gone before the folder and the
    // fake plugins it was using. QtTest calls this after a failed test as well.
    app_.reset();
    setApplicationSupportFolderForTesting(QString());
    platform_.reset();
    temp_.reset();
  }

  // The balance of the demo cut, then its PDF, saved and opened.
  void balanceAndItsPdf() {
    nav()->pushNamed(QStringLiteral("balancePayment"));
    auto* page = qobject_cast<BalancePaymentPage*>(top());
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }, 10000));
    // Kept for later: the PDF has to hold as many order lines as the table has rows.
    const int rows = page->detailView()->model()->rowCount();
    QVERIFY(rows >= 20);
    // The demo's figures decide which side the balance falls on, so either label is accepted.
    QVERIFY(labels(page).contains(QStringLiteral("A FAVOR")) || labels(page).contains(QStringLiteral("TU PAGO: ")));
    // The spy has to exist before the click, or a quickly finished export would be missed and the
    // wait would run into its limit.
    QSignalSpy finished(page, &BalancePaymentPage::pdfExportFinished);
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("pdfButton")), Qt::LeftButton);
    QVERIFY(finished.wait(15000));
    QVERIFY(finished.first().first().toBool());
    QString cut = page->cutDate();
    // Colons become underscores in the file name: a cut at 13:02:11 is looked for as 13_02_11, and
    // the "CORTE AL:" of the heading as "CORTE AL_".
    cut.replace(QLatin1Char(':'), QLatin1Char('_'));
    const QString path = applicationSupportFolder() + QStringLiteral("/CORTE AL_ ") + cut + QStringLiteral(".pdf");
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    // The last launcher call must be for the saved file. Turning the URL back into a local path
    // undoes its encoding, so the spaces in the name compare equal.
    QCOMPARE(QUrl(platform_->urlLauncher.calls().back().arguments.toMap().value(QStringLiteral("url")).toString()).toLocalFile(), path);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    // The text check is a bonus: where pdftotext is not installed or takes over ten seconds, the
    // wait returns false and the content checks are left out without failing the test.
    if (text.waitForFinished(10000)) {
      const QString out = QString::fromUtf8(text.readAllStandardOutput());
      // An order line looks like "#1202 $ ...". The pattern spells out the line start as (^|\n)
      // because without the multiline option ^ matches just the beginning of the whole text.
      QCOMPARE(out.count(QRegularExpression(QStringLiteral("(^|\\n)#\\d+ \\$ "))), rows);
      QVERIFY(out.contains(QStringLiteral("CORTE AL: ") + page->cutDate()));
    }
    // The raw body is compared, so the order of the keys and the number types count as well as the
    // values.
    QCOMPARE(standIn_.requests(QStringLiteral("/restaurant/getPaymentSummary")).last().toObject().value(QStringLiteral("raw")).toString(),
             QStringLiteral("{\"restaurant_id\":57,\"include_convenios\":1}"));
  }

  // From the bottom bar: a coupon created, edited, and another one's statistics.
  void couponCreatedEditedAndItsStatistics() {
    nav()->findChild<NavigationBarPage*>()->tap(2);
    QVERIFY(waitUntil([&] { return names() == QStringList{"coupons"}; }));
    auto* page = qobject_cast<CouponsPage*>(top());
    // The optional is empty until the first answer, so has_value guards the size call. Four is the
    // baseline for the five expected after saving.
    QVERIFY(waitUntil([&] { return page->coupons().has_value() && page->coupons()->size() == 4; }, 10000));

    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addCoupon")), Qt::LeftButton);
    // The sheet is searched from the navigator, since it opens over the coupons page and not
    // inside it.
    auto* sheet = nav()->findChild<CouponsDetailsPage*>();
    QVERIFY(sheet);
    QTest::keyClicks(sheet->codeField(), QStringLiteral("VERANO30"));
    sheet->discountList()->setFocus();
    // Four steps down from the list's first state have to land on 30; the comparison after the
    // loop pins both the starting entry and the order of the entries.
    for (int i = 0; i < 4; ++i) QTest::keyClick(sheet->discountList(), Qt::Key_Down);
    QCOMPARE(sheet->discountText(), QStringLiteral("30"));
    sheet->selectDate();
    auto* picker = nav()->findChild<DatePickerDialog*>();
    // The date is relative to today, so the coupon's end lies in the future whenever the test
    // runs.
    const QDate until = QDate::currentDate().addDays(20);
    picker->calendar()->setSelectedDate(until);
    // Selecting a day in the calendar does not fill the field; the OK button hands it over, and
    // the field is then polled until it shows the ISO date.
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("datePickerOk")), Qt::LeftButton);
    QTRY_COMPARE(sheet->dateField()->text(), until.toString(Qt::ISODate));
    // With the old limit selected, the typed 25 replaces it and is not added to its digits.
    sheet->limitField()->selectAll();
    QTest::keyClicks(sheet->limitField(), QStringLiteral("25"));
    QTest::mouseClick(sheet->visibilityToggle(), Qt::LeftButton);
    QCOMPARE(sheet->visibilityToggle()->currentText(), QStringLiteral("PRIVADO"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return page->coupons() && page->coupons()->size() == 5; }, 10000));
    // A copy, so the checks below do not depend on the page keeping this list.
    const RestaurantCouponsModel created = page->coupons()->first();  // the stand-in lists the newest first
    QCOMPARE(created.couponCode, QStringLiteral("VERANO30"));
    QCOMPARE(created.discount, qint64(30));
    QCOMPARE(created.limitUsers, qint64(25));
    // One click on the toggle led to "PRIVADO", which is saved as 0.
    QCOMPARE(created.visible, qint64(0));
    // Only the day is compared, because the stored value may go on with a time.
    QVERIFY(created.expireDate.startsWith(until.toString(Qt::ISODate)));

    // The new coupon is first in the list, so the first row should be its row; the code shown in
    // the reopened sheet confirms it.
    SwipeRow* row = page->findChildren<SwipeRow*>(QStringLiteral("couponRow")).first();
    QTest::mouseDClick(row->child(), Qt::LeftButton, {}, QPoint(row->child()->width() / 2, 10));
    sheet = nav()->findChild<CouponsDetailsPage*>();
    QVERIFY(sheet);
    QCOMPARE(sheet->codeField()->text(), QStringLiteral("VERANO30"));
    sheet->limitField()->selectAll();
    QTest::keyClicks(sheet->limitField(), QStringLiteral("40"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return page->coupons() && page->coupons()->first().limitUsers == 40; }, 10000));
    // The new limit in the data does not prove that the row was redrawn, so its sentence is waited
    // for separately.
    QVERIFY(waitUntil([&] {
      return labels(page).contains(QStringLiteral("Disponible al: ") + until.toString(Qt::ISODate) +
                                   QStringLiteral(" o hasta utilizar 40 cupones."));
    }));

    // The statistics of the demo's most used coupon.
    RestaurantCouponsModel fogon;
    // Found by its code and not by its position, since the coupon created above now sits in front
    // of the others.
    for (const auto& c : *page->coupons())
      if (c.couponCode == QLatin1String("FOGON10")) fogon = c;
    page->openStatistics(fogon);
    CouponsStatisticsPage* stats = nullptr;
    QVERIFY(waitUntil([&] {
      stats = nav()->findChild<CouponsStatisticsPage*>();
      return stats && stats->readView()->showing() == ReadView::Showing::Content;
    }, 10000));
    // Six uses out of a limit of 100, and the list under the ring must hold the same six.
    QCOMPARE(stats->usageRing()->centerText(), QStringLiteral("6/100"));
    QCOMPARE(stats->findChildren<QWidget*>(QStringLiteral("couponUse")).size(), 6);
    QVERIFY(labels(stats).contains(QStringLiteral("Dias para terminar")));
  }

  // Changes a benefit's text through its sheet, closes the confirmation, and waits until the
  // page's own list holds the new text under the same id.
  void benefitEdited() {
    nav()->pushNamed(QStringLiteral("benefits"));
    auto* page = qobject_cast<BenefitsPage*>(top());
    QVERIFY(waitUntil([&] { return page->benefits().has_value(); }, 10000));
    QCOMPARE(page->role(), QStringLiteral("hotel"));
    QVERIFY(!page->benefits()->isEmpty());
    page->selectTab(0);
    // Two rows belong to the first tab. Waiting for the read to end as well keeps the test from
    // taking a ticket that is about to be replaced.
    QVERIFY(waitUntil([&] { return !page->readView()->isReading() && page->findChildren<SwipeRow*>().size() == 2; }, 10000));
    BenefitTicket* ticket = page->findChildren<BenefitTicket*>().first();
    // The id is kept because the ticket widget may not outlive the list being read again after
    // saving.
    const qint64 id = ticket->benefit().id;
    QTest::mouseDClick(ticket, Qt::LeftButton, {}, QPoint(ticket->width() / 2, 12));
    auto* sheet = nav()->findChild<CreateBenefitsPage*>();
    QVERIFY(sheet);
    sheet->benefitField()->setPlainText(QStringLiteral("3x2 en tacos de suadero"));
    QSignalSpy handled(sheet, &CreateBenefitsPage::saveHandled);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QVERIFY(handled.wait(10000));
    QVERIFY(handled.first().first().toBool());
    QVERIFY(labels(nav()->top()->content()).contains(QStringLiteral("Datos actualizados")));
    // The confirmation is the top route, so it has to be closed before "benefits" can be the last
    // name again.
    QTest::mouseClick(nav()->top()->content()->findChild<QPushButton*>(QStringLiteral("dialogOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return names().last() == QLatin1String("benefits"); }));
    QVERIFY(waitUntil([&] {
      // A list that is unset during the new read, or still has the old text, makes the condition
      // false, and the wait simply tries again.
      if (!page->benefits()) return false;
      for (const auto& b : *page->benefits())
        if (b.id == id) return b.benefit == QLatin1String("3x2 en tacos de suadero");
      return false;
    }, 10000));
  }

  // A card payment through the stand-in's card service, recorded, then the receipt's invoice request.
  void cardPaymentReceiptAndInvoice() {
    nav()->pushNamed(QStringLiteral("paymentResume"), QVariantList{845.5});
    auto* page = qobject_cast<PaymentResumePage*>(top());
    // A declined card first: the service's own words, nothing recorded.
    fill(page, QStringLiteral("4000 0000 0000 0002"));
    // One spy serves both attempts: each wait returns on the next emission, so the second does not
    // pass on the first attempt's signal.
    QSignalSpy done(page, &PaymentResumePage::payFinished);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("pagar")), Qt::LeftButton);
    QVERIFY(done.wait(15000));
    QVERIFY2(labels(nav()->top()->content()).contains(QStringLiteral("Your card was declined.")),
             qPrintable(labels(nav()->top()->content()).join('|')));
    // The backend is told of a payment after the card service accepts it, so a declined card
    // leaves no transaction behind.
    QCOMPARE(standIn_.requests(QStringLiteral("/transaction/createTransaction")).size(), 0);
    // Closes the alert, which leaves the payment page on top for the second attempt.
    nav()->pop();

    fill(page, QStringLiteral("4242 4242 4242 4242"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("pagar")), Qt::LeftButton);
    QVERIFY(done.wait(15000));
    QVERIFY2(waitUntil([&] { return names().last() == QLatin1String("bill"); }), qPrintable(names().join(',')));
    const QJsonArray records = standIn_.requests(QStringLiteral("/transaction/createTransaction"));
    // Two attempts, one record: the declined one must not have added any.
    QCOMPARE(records.size(), 1);
    const QJsonObject record = records.first().toObject().value(QStringLiteral("body")).toObject();
    QVERIFY(record.value(QStringLiteral("stripe_payment")).toString().startsWith(QStringLiteral("pi_")));
    QCOMPARE(record.value(QStringLiteral("amount")).toDouble(), 845.5);
    QCOMPARE(record.value(QStringLiteral("pay_via")).toString(), QStringLiteral("stripe"));
    const QJsonArray intents = standIn_.requests(QStringLiteral("/v1/payment_intents"));
    // Both attempts ask for a payment intent, so the declined card counts here although it does
    // not count among the transactions.
    QCOMPARE(intents.size(), 2);
    // The card service takes the amount in hundredths: 845.5 pesos are sent as 84550. The
    // transaction record above carries the plain 845.5.
    QVERIFY(intents.last().toObject().value(QStringLiteral("raw")).toString().startsWith(QStringLiteral("amount=84550&currency=mxn")));
    // Card data never reached the stand-in's log.
    for (const auto& r : standIn_.requests(QStringLiteral("/v1/payment_methods")))
      QCOMPARE(r.toObject().value(QStringLiteral("body")).toObject().value(QStringLiteral("card[number]")).toString(), QStringLiteral("***"));

    // The receipt needs a window taller than wide; at the 1280x720 set in init the page would not
    // show it.
    app_->resize(420, 760);
    auto* bill = qobject_cast<BillPage*>(top());
    QVERIFY(waitUntil([&] { return bill->showsReceipt() && bill->hasBillingInfo(); }, 10000));
    QVERIFY(labels(bill->receipt()).contains(QStringLiteral("$845.50")));
    QCOMPARE(bill->rfcField()->text(), QStringLiteral("FOG010203AB1"));
    // Brings up the invoice form; the request itself goes out with the button below, which is why
    // the spy can be made after this call.
    bill->solicitarFactura();
    QSignalSpy handled(bill, &BillPage::requestHandled);
    QTest::mouseClick(bill->findChild<QPushButton*>(QStringLiteral("solicitarFacturaButton")), Qt::LeftButton);
    QVERIFY(handled.wait(10000));
    QVERIFY(handled.first().first().toBool());
    QCOMPARE(labels(nav()->top()->content()).value(0), QStringLiteral("SOLICITUD ENVIADA"));
    const QJsonObject invoice =
        standIn_.requests(QStringLiteral("/transaction/billingRequest")).last().toObject().value(QStringLiteral("body")).toObject();
    // The invoice request carries the amount as text with two decimals, "845.50", unlike the
    // numeric 845.5 of the transaction.
    QCOMPARE(invoice.value(QStringLiteral("amount")).toString(), QStringLiteral("845.50"));
    QCOMPARE(invoice.value(QStringLiteral("rfc")).toString(), QStringLiteral("FOG010203AB1"));
  }

 private:
  Navigator* nav() const { return app_->navigator(); }
  QStringList names() const { return nav()->routeNames(); }
  QWidget* top() const { return nav()->top() ? nav()->top()->content() : nullptr; }
  static void fill(PaymentResumePage* page, const QString& number) {
    page->form()->numberField()->setText(number);
    // Month 12 and a year three ahead, so the card is not expired on the day of the run: in 2025
    // the text is "1228", which the form shows as 12/28.
    page->form()->expiryField()->setText(QStringLiteral("12") + QString::number(QDate::currentDate().year() % 100 + 3));
    page->form()->holderField()->setText(QStringLiteral("Ana Pérez"));
    page->form()->cvvField()->setText(QStringLiteral("123"));
  }

  // Members are destroyed from the last to the first, so the app would go before the fakes and the
  // backend. The optionals let init build a new object for each test.
  DemoBackend standIn_;
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
  std::optional<MyApp> app_;
};

// The macro supplies main with a QApplication, and the moc file has to be included here because
// the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(PaymentsE2ETest)
#include "payments_e2e_test.moc"
