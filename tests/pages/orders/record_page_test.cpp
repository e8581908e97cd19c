// The order history: the day asked for, the day's sums and rows, the two ways of picking a
// day and their range, the layouts, failures; the date strip and the month calendar.
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/order_fixture.h"
#include "pages/page_host.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/orders/record_page.h"
#include "presentation/widgets/date_strip.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/ui/month_calendar.h"
#include "presentation/widgets/read_view.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace testing_support;
using namespace order_testing;

// Drives the order history page through a fake backend that answers with a prepared list of orders
// and logs each call it receives. Most tests set the answer, push a page on a host, wait until its
// day view has answered, and then compare labels, geometry or the call log. The call log shows
// which day was read and how often, so a repeated or absent read fails a test just as a wrong
// label does. The amount and date helpers are also tested directly, and the date strip once on its
// own without a page.
class RecordPageTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this before each test function and each data row, so no stored setting carries
  // over. The id is waited for because the pages read it later: the expected calls start with
  // "getRecord 57".
  void init() {
    temp_.emplace();
    platform_.emplace();
    QCoro::waitFor(prefs().setRestaurantId(57));
  }
  // Torn down in the reverse order of init(), so the platform goes while the temporary preferences
  // still exist.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  void dateText() {
    // Month and day carry no leading zero. The same text ends the logged getRecord calls, so the
    // tests below build their expected calls with dateText().
    QCOMPARE(RecordPage::dateText(QDate(2025, 3, 7)), QStringLiteral("2025/3/7"));
    QCOMPARE(RecordPage::dateText(QDate(2024, 12, 31)), QStringLiteral("2024/12/31"));
  }

  // The first three amounts of a row are a total and two deductions; the optional fourth is the
  // wallet payment. In "cents", 45.10 less 35.0 leaves 10.10, and with 0.1 and 0.2 the day makes
  // 10.40, while the first row adds its 0.20 and shows $10.3.
  void sums_data() {
    QTest::addColumn<QList<OrderModel>>("orders");
    QTest::addColumn<QString>("income");
    QTest::addColumn<QStringList>("rows");
    const QString z = QStringLiteral("0.0");
    QTest::newRow("no orders") << QList<OrderModel>{} << "$ 0.00" << QStringList{};
    // Each order leaves 100 - 20 - 5 = 75, and three of them make 225. Identical amounts must
    // still give three separate rows.
    QTest::newRow("three alike") << QList<OrderModel>{recordRow("1", "100.0", "20.0", "5.0"), recordRow("2", "100.0", "20.0", "5.0"),
                                                      recordRow("3", "100.0", "20.0", "5.0")}
                                 << "$ 225.00" << QStringList{"$75.0", "$75.0", "$75.0"};
    // The wallet payment counts in the row, not in the day's income.
    QTest::newRow("wallet") << QList<OrderModel>{recordRow("1", "100.0", "20.0", "5.0", "10.0")} << "$ 75.00"
                            << QStringList{"$85.0"};
    // The day's income has two decimals, but a row drops the trailing zero: 122.5 - 35.0 is "$
    // 87.50" above and "$87.5" in the row.
    QTest::newRow("halves") << QList<OrderModel>{recordRow("1", "122.5", "35.0", z)} << "$ 87.50" << QStringList{"$87.5"};
    // Amounts are rounded to cents before they are shown.
    QTest::newRow("cents") << QList<OrderModel>{recordRow("1", "45.10", "35.0", "0.0", "0.20"), recordRow("2", "0.1", z, z),
                                                recordRow("3", "0.2", z, z)}
                           << "$ 10.40" << QStringList{"$10.3", "$0.1", "$0.2"};
    // A row keeps one decimal even for a whole amount, so "150" reads "$150.0" and not "$150".
    QTest::newRow("whole") << QList<OrderModel>{recordRow("1", "150", z, z)} << "$ 150.00" << QStringList{"$150.0"};
    // Amounts written otherwise than "185.00" read as numbers too.
    QTest::newRow("written otherwise") << QList<OrderModel>{recordRow("1", " 1,000.50 ", ".5", "+0.5", "5."), recordRow("2", "-5", "0", "1e1", z)}
                                       << "$ 984.50" << QStringList{"$1004.5", "$-15.0"};
  }
  // Checks each case twice, first on the static helpers and then on the labels of a real page, so
  // a mistake in the arithmetic can be told from one in the display.
  void sums() {
    QFETCH(QList<OrderModel>, orders);
    QFETCH(QString, income);
    QFETCH(QStringList, rows);
    // For "written otherwise", the first order gives 1000.50 - 0.50 - 0.50 = 999.50 and the second
    // -5 - 0 - 10 = -15, together 984.50. The wallet payment of 5 lifts only the first row, to
    // 1004.5.
    QCOMPARE(RecordPage::incomeText(RecordPage::incomeCents(orders)), income);
    QStringList shown;
    for (const auto& o : orders) shown << RecordPage::rowAmount(o);
    QCOMPARE(shown, rows);

    // The page shows the same, for the day it asked for.
    FakeBackend backend;
    // Declared after the backend, so it is destroyed first and the backend outlives the host.
    PageHost host(QSize(420, 760));
    RecordPage* page = openDay(host, backend, orders);
    QVERIFY(page);
    // The whole log is compared, so opening the page must read today's orders exactly once.
    QCOMPARE(backend.orderRepo->script->calls, QStringList{"getRecord 57 " + RecordPage::dateText(QDate::currentDate())});
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("recordServices"))->text(), QString::number(orders.size()));
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("recordIncome"))->text(), income);
    QStringList amounts;
    for (auto* l : page->findChildren<QLabel*>(QStringLiteral("recordAmount"))) amounts << l->text();
    QCOMPARE(amounts, rows);
    // The empty-day widget must exist for a day without orders and be absent otherwise; a day with
    // rows may not merely cover it.
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("sinDatos")) != nullptr, orders.isEmpty());
    if (orders.isEmpty())
      QCOMPARE(page->findChild<QLabel*>(QStringLiteral("sinDatosMessage"))->text(),
               QStringLiteral("Este dia no tienes registro de servicios en tu historial."));
  }

  // 601 is the smallest width that gets the wide layout, as pickingADay() checks. These sizes also
  // serve the long-day test.
  void theIndicatorBandKeepsOneHeight_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrow") << QSize(420, 760);
    QTest::newRow("601") << QSize(601, 720);
    QTest::newRow("wide") << QSize(1280, 720);
  }
  void theIndicatorBandKeepsOneHeight() {
    // An empty day, a short day and a full one: the band stands at the same height, whatever
    // room the day leaves below it.
    QFETCH(QSize, size);
    QList<QList<OrderModel>> days{{}, {recordRow("1", "100.0", "20.0", "5.0")}, {}};
    // Fills the third day with twelve orders, ids 10 to 21.
    for (int i = 0; i < 12; ++i) days[2] << recordRow(QString::number(10 + i), "100.0", "20.0", "5.0");
    QList<QRect> bands;
    for (const auto& day : days) {
      FakeBackend backend;
      PageHost host(size);
      RecordPage* page = openDay(host, backend, day);
      QVERIFY(page);
      // Lets pending layout and resize events run before the geometry is read; measured too early,
      // the band could still have a passing size.
      QTest::qWait(30);
      auto* band = page->findChild<QWidget*>(QStringLiteral("recordIndicators"));
      QVERIFY(band);
      // Stored in page coordinates, so bands from different hosts can be compared after those
      // hosts are gone.
      bands << QRect(band->mapTo(page, QPoint()), band->size());
    }
    // The empty day, at index 0, is the reference. Only top and height are compared, not the left
    // edge or the width.
    for (int i = 1; i < bands.size(); ++i) {
      QCOMPARE(bands.at(i).top(), bands.at(0).top());
      QCOMPARE(bands.at(i).height(), bands.at(0).height());
    }
  }

  void aRow() {
    FakeBackend backend;
    // Differs from the first order in its flags, in having no deductions and in its payment
    // method, so the two rows must show different icons and payment texts.
    OrderModel pickup = recordRow("10052", "150.00", "0.00", "0.00", "0.00", false, false);
    pickup.paymentMethodId = QStringLiteral("1");
    PageHost host(QSize(1280, 720));
    RecordPage* page = openDay(host, backend, {recordRow("10051", "185.00", "35.00", "10.00"), pickup});
    QVERIFY(page);
    const QList<QWidget*> rows = page->findChildren<QWidget*>(QStringLiteral("recordRow"));
    QCOMPARE(rows.size(), 2);
    // Collects the text of every label in the row, so the checks below don't depend on label names
    // or order.
    QStringList texts;
    for (auto* l : rows[0]->findChildren<QLabel*>()) texts << l->text();
    QVERIFY2(texts.contains(QStringLiteral("#10051 - Guadalupe Sánchez Ortiz")), qPrintable(texts.join(u'|')));
    QVERIFY(texts.contains(QStringLiteral("2025-03-06. 14:05:00")));
    QVERIFY(texts.contains(QStringLiteral("AQUI VENDISTE: ")));
    QVERIFY(texts.contains(QStringLiteral("Pagado en efectivo")));
    QVERIFY(rows[0]->findChild<QLabel*>(QStringLiteral("deliveryIcon")));
    QCOMPARE(rows[1]->findChild<QLabel*>(QStringLiteral("recordPayment"))->text(), QStringLiteral("Pagado con tarjeta"));
    QVERIFY(rows[1]->findChild<QLabel*>(QStringLiteral("pickupIcon")));

    // "VER MAS..." opens the order's detail page, as a delivery or a pickup order.
    QTest::mouseClick(rows[1]->findChild<QPushButton*>(QStringLiteral("verMas")), Qt::LeftButton);
    QCOMPARE(host.names(), (QStringList{"record", "orderdetail"}));
    auto* detail = qobject_cast<OrderDetailPage*>(host.top());
    QVERIFY(detail);
    QCOMPARE(detail->orderId(), QStringLiteral("10052"));
    // The pickup order's flag must reach the detail page; the delivery flag is compared in the
    // long-day test in the same way.
    QVERIFY(!detail->isRaduvere());
  }

  void aLongDayBuildsOnlyTheRowsOnScreen_data() { theIndicatorBandKeepsOneHeight_data(); }
  // Ten thousand orders, some with names that wrap: only the rows on screen are built, and the
  // first and the last row show their own order and open it with "VER MAS...".
  void aLongDayBuildsOnlyTheRowsOnScreen() {
    QFETCH(QSize, size);
    const int n = 10000;
    QList<OrderModel> day;
    for (int i = 0; i < n; ++i) {
      // Ids and totals rise with the index, so a row showing a neighbour's order is noticed: index
      // 0 is order 20000 with "$75.0", index 9999 is order 29999 with "$10074.0".
      OrderModel o = recordRow(QString::number(20000 + i), QStringLiteral("%1.00").arg(100 + i), "20.0", "5.0", "0.0", i % 3 != 0);
      // Long names fall on indexes 3, 10, 17 and so on, up to 9999. The two rows opened below are
      // therefore one with the usual name and one with the long name.
      if (i % 7 == 3) o.name = QStringLiteral("María Fernanda de los Ángeles Hernández Pérez y Castillo");
      day << o;
    }
    FakeBackend backend;
    PageHost host(size);
    RecordPage* page = openDay(host, backend, day);
    QVERIFY(page);
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("recordServices"))->text(), QString::number(n));
    LazyColumn* list = page->dayList();
    QVERIFY(list);
    QCOMPARE(list->count(), n);
    // Counts anew at each call, so it also catches rows that pile up after scrolling or coming
    // back from the detail page.
    auto built = [&] { return page->findChildren<QWidget*>(QStringLiteral("recordRow")).size(); };
    QVERIFY2(built() < 30, qPrintable(QString::number(built())));

    // Jumping from the first row to the last crosses the whole list, where an error in the assumed
    // heights of unbuilt rows would add up.
    for (int index : {0, n - 1}) {
      const OrderModel& o = day.at(index);
      QWidget* row = list->ensureRowVisible(index);
      QVERIFY(row);
      // The row must lie entirely inside the viewport, not just touch it.
      QVERIFY(list->viewport()->rect().contains(row->geometry()));
      QCOMPARE(row->property("orderId").toString(), o.id);
      QCOMPARE(row->findChild<QLabel*>(QStringLiteral("recordAmount"))->text(), RecordPage::rowAmount(o));
      // Row position and scroll value are both noted before the click, to be compared once the
      // detail page has been closed.
      const int y = row->y();
      const int scroll = list->verticalScrollBar()->value();
      QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("verMas")), Qt::LeftButton);
      QCOMPARE(host.names(), (QStringList{"record", "orderdetail"}));
      auto* detail = qobject_cast<OrderDetailPage*>(host.top());
      QVERIFY(detail);
      QCOMPARE(detail->orderId(), o.id);
      QCOMPARE(detail->isRaduvere(), o.delivery);
      // Back from the detail, the list is where it was.
      host.nav->pop();
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"record"}; }));
      QCOMPARE(list->verticalScrollBar()->value(), scroll);
      // Looked up again by index instead of through the earlier pointer, since the list decides
      // which row widgets exist.
      QVERIFY(list->rowWidget(index));
      QCOMPARE(list->rowWidget(index)->y(), y);
      QVERIFY2(built() < 30, qPrintable(QString::number(built())));
    }
    // One read for the whole test: neither scrolling nor going to the detail page and back asks
    // for the day again.
    QCOMPARE(backend.orderRepo->script->calls.size(), 1);
  }

  // Runs the same steps at 600, the widest narrow layout, and at 601, the first wide one. The
  // narrow layout picks through the strip and the wide one through the calendar.
  void pickingADay() {
    FakeBackend backend;
    const QDate today = QDate::currentDate();
    const QDate first = today.addDays(-180);
    for (const QSize size : {QSize(600, 760), QSize(601, 760)}) {
      // The backend is shared by both sizes, so the log is emptied to let the counts below start
      // from this page's first read.
      backend.orderRepo->script->calls.clear();
      PageHost host(size);
      auto* page = new RecordPage(prefs(), backend.orders);
      host.nav->push(page, QStringLiteral("record"));
      QVERIFY(waitUntil([&] { return page->dayView()->hasAnswered(); }));
      QCOMPARE(page->isWide(), size.width() > 600);
      QCOMPARE(page->dateStrip()->isVisible(), size.width() <= 600);
      QCOMPARE(page->calendar()->isVisible(), size.width() > 600);

      // Both offer the last 180 days and today, with today chosen.
      QCOMPARE(page->dateStrip()->firstDate(), first);
      QCOMPARE(page->dateStrip()->lastDate(), today);
      QCOMPARE(page->calendar()->minimumDate(), first);
      QCOMPARE(page->calendar()->maximumDate(), today);
      QCOMPARE(page->dateStrip()->selectedDate(), today);
      QCOMPARE(page->calendar()->selectedDate(), today);

      const QDate yesterday = today.addDays(-1);
      if (page->isWide()) {
        page->calendar()->pick(yesterday);
      } else {
        // After the first frame the strip shows today; a tap on yesterday's cell picks it.
        QTRY_VERIFY(page->dateStrip()->horizontalScrollBar()->value() > 0);
        // The cell is given in the strip's own coordinates, but the click goes to the scrolled
        // widget inside it, so the point is mapped to that widget first.
        const QRect cell = page->dateStrip()->cellRect(yesterday);
        QTest::mouseClick(page->dateStrip()->widget(), Qt::LeftButton, {},
                          page->dateStrip()->widget()->mapFrom(page->dateStrip(), cell.center()));
      }
      // The first call is today's read on opening; the second must come from the pick.
      QVERIFY2(waitUntil([&] { return backend.orderRepo->script->calls.size() == 2; }), qPrintable(backend.orderRepo->script->calls.join(u',')));
      QCOMPARE(backend.orderRepo->script->calls.last(), "getRecord 57 " + RecordPage::dateText(yesterday));
      QCOMPARE(page->chosenDate(), yesterday);
      // Both pickers follow the choice, including the hidden one, so they agree when the layout
      // changes.
      QCOMPARE(page->dateStrip()->selectedDate(), yesterday);
      QCOMPARE(page->calendar()->selectedDate(), yesterday);

      // Days outside the range are not taken.
      page->calendar()->pick(first.addDays(-1));
      page->dateStrip()->pick(today.addDays(1));
      // Gives a wrongly started read time to reach the log; without the wait the count could pass
      // too early.
      QTest::qWait(20);
      QCOMPARE(page->chosenDate(), yesterday);
      QCOMPARE(backend.orderRepo->script->calls.size(), 2);

      // A new layout reads the day again.
      host.resize(QSize(size.width() > 600 ? 600 : 601, 760));
      // The new width lies on the other side of the 600 limit. The third read asks for yesterday,
      // so the chosen day survives the switch and doesn't fall back to today.
      QVERIFY(waitUntil([&] { return backend.orderRepo->script->calls.size() == 3; }));
      QCOMPARE(backend.orderRepo->script->calls.last(), "getRecord 57 " + RecordPage::dateText(yesterday));
    }
  }

  // Three ways for a day to fail, each on a new page: a failure answer shows its own message,
  // while an exception and an unreadable amount both end in the page's general error text.
  void failures() {
    FakeBackend backend;
    PageHost host(QSize(1280, 720));
    backend.orderRepo->record = ApiResult<QList<OrderModel>>::failure(QStringLiteral("Actualmente no tienes conexion a internet"));
    auto* offline = new RecordPage(prefs(), backend.orders);
    host.nav->push(offline, QStringLiteral("record"));
    QVERIFY(waitUntil([&] { return offline->dayView()->hasAnswered(); }));
    QCOMPARE(offline->dayView()->message(), QStringLiteral("Actualmente no tienes conexion a internet"));

    // The stored answer is still the offline failure, so the general text below shows that the
    // exception was met and not that answer.
    backend.orderRepo->script->throws << QStringLiteral("getRecord");
    auto* broken = new RecordPage(prefs(), backend.orders);
    host.nav->push(broken, QStringLiteral("record"));
    QVERIFY(waitUntil([&] { return broken->dayView()->hasAnswered(); }));
    QCOMPARE(broken->dayView()->message(), QStringLiteral("Error al consultar los indicadores"));

    // An amount that is not a number: the error text, not a day with wrong sums.
    backend.orderRepo->script->throws.clear();
    // The read itself succeeds here; it is the deduction "veinte" that can't be turned into a
    // number.
    backend.orderRepo->record = ApiResult<QList<OrderModel>>::success({recordRow("1", "100.0", "veinte", "0.0")});
    auto* bad = new RecordPage(prefs(), backend.orders);
    host.nav->push(bad, QStringLiteral("record"));
    QVERIFY(waitUntil([&] { return bad->dayView()->hasAnswered(); }));
    QCOMPARE(bad->dayView()->message(), QStringLiteral("Error al consultar los indicadores"));
  }

  void dateStripCells() {
    DateStrip strip(QDate(2025, 3, 1), 10);
    // Too narrow to show the selected day without scrolling, which the scroll bar check below
    // relies on.
    strip.resize(300, strip.height());
    strip.show();
    QCOMPARE(strip.cellTexts(QDate(2025, 3, 7)), (QStringList{"VIE", "7", "MAR"}));
    QCOMPARE(strip.cellTexts(QDate(2025, 3, 9)), (QStringList{"DOM", "9", "MAR"}));
    QSignalSpy picked(&strip, &DateStrip::dateSelected);
    // Setting the date from code must not emit the signal; only a pick by the user does. Otherwise
    // a page that updates its picker could be told of its own change.
    strip.setSelectedDate(QDate(2025, 3, 10));
    QCOMPARE(picked.size(), 0);
    strip.scrollToSelected();
    QVERIFY(strip.horizontalScrollBar()->value() > 0);
    // Taken after scrolling, because the cell's place in the strip moves with the scroll position.
    const QRect cell = strip.cellRect(QDate(2025, 3, 8));
    QTest::mouseClick(strip.widget(), Qt::LeftButton, {}, strip.widget()->mapFrom(&strip, cell.center()));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first().first().toDate(), QDate(2025, 3, 8));
    QCOMPARE(strip.selectedDate(), QDate(2025, 3, 8));
  }

 private:
  // The page pushed on `host`, once it has shown the day `backend` answers; null when it does not.
  static RecordPage* openDay(PageHost& host, FakeBackend& backend, const QList<OrderModel>& day) {
    // The answer has to be in place before the page is pushed, since the page reads its day
    // without further prompting.
    backend.orderRepo->record = ApiResult<QList<OrderModel>>::success(day);
    auto* page = new RecordPage(prefs(), backend.orders);
    host.nav->push(page, QStringLiteral("record"));
    // Returns null on a timeout because QVERIFY can't be used in a function that returns a value;
    // callers check the pointer themselves.
    return waitUntil([&] { return page->dayView()->hasAnswered(); }) ? page : nullptr;
  }

  // Optional, so that init() can build a fresh one for each test and cleanup() can destroy it at a
  // set moment.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// Creates the application object that widgets need and runs the slots above. The moc include below
// is needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(RecordPageTest)
#include "record_page_test.moc"
