// Renders the order detail page (delivery and pickup, in each state), the packaging dialog
// and the order history at 1280 x 720 and at a narrow window into ORDER_SCREENSHOT_DIR and
// compares them with their baselines.
#include "core/services/socket_service.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "order_fixture.h"
#include "page_fixture.h"
#include "presentation/pages/order/order_actions.h"
#include "presentation/pages/order/order_detail_page.h"
#include "presentation/pages/order/order_view.h"
#include "presentation/pages/record/record_page.h"
#include "presentation/widgets/flip_card.h"
#include "presentation/widgets/read_view.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using namespace order_testing;

// Shoots pages at a wide and a narrow window size, the data rows shared by both tests. A test
// fills a FakeBackend, pushes the page into a PageHost of that size, waits until the page reports
// its data and hands the host to shoot under a name that ends in the row's tag. Some cases of
// detailPage go on to open dialogs over the page, and there the order of clicks and pops matters:
// a dialog has to be popped before a button of the page below is used again.
class OrderScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before every data row, so a mark stored by one size is not seen by the next.
  // The fixtures come first because the writes below go to the preferences store they set up.
  void init() {
    temp_.emplace();
    platform_.emplace();
    QCoro::waitFor(prefs().setRestaurantId(57));
    QCoro::waitFor(prefs().setCapturaEmpaque(true));
    QCoro::waitFor(prefs().setMenuActivo(0));
  }
  // Taken down in the reverse order of init.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  void detailPage_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
  }
  void detailPage() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    struct Case {
      const char* name;
      OrderDetailModel order;
      bool delivery;
      bool ready = false;
    };
    OrderDetailModel finished = deliveryOrder();
    // The finished cases are the default orders with nothing but the status changed.
    finished.status = 2;
    OrderDetailModel pickupFinished = pickupOrder();
    pickupFinished.status = 2;
    // Rows that leave out the last value get ready = false. The delivery_with_courier row has to
    // stay ahead of delivery_ready_sent: both use the default delivery order, and the ready mark
    // remains in the preferences for the rest of the data row.
    const QList<Case> cases{
        {"delivery_pending", deliveryOrder(QStringLiteral("10110"), 0, false), true},
        {"delivery_accepted_no_courier", deliveryOrder(QStringLiteral("10110"), 1, false), true},
        {"delivery_with_courier", deliveryOrder(), true},
        {"delivery_ready_sent", deliveryOrder(), true, true},
        {"delivery_finished", finished, true},
        {"pickup_pending", pickupOrder(QStringLiteral("10107"), 0), false},
        {"pickup_accepted", pickupOrder(), false},
        {"pickup_finished", pickupFinished, false},
    };
    for (const Case& c : cases) {
      // Declared before the host, so it is destroyed after it: the page in the host holds this
      // backend's repositories.
      FakeBackend backend;
      backend.orderRepo->orders[c.order.id] = ApiResult<OrderDetailModel>::success(c.order);
      if (c.ready) QCoro::waitFor(prefs().setIsOrderReady(c.order.id));
      PageHost host(size);
      // Set before the page is built, so that a service it asks for already comes from this
      // factory.
      quietSocket(host);
      auto* page = new OrderDetailPage(c.order.id, c.delivery, backend.orders, backend.notifications);
      host.nav->push(page, QStringLiteral("orderdetail"));
      // A failed wait returns from the whole test, so the remaining cases of this size are not
      // shot.
      QVERIFY(waitUntil([&] { return page->isLoaded(); }));
      shoot(host, QStringLiteral("detail_%1_%2").arg(QString::fromLatin1(c.name), tag));
      if (QByteArray(c.name) == "delivery_with_courier") {
        // The courier card turned over, and the phone dialog of its back.
        auto* card = page->findChild<QWidget*>(QStringLiteral("courierCard"))->findChild<FlipCard*>();
        // A short turn keeps the wait below brief, and waiting for its end keeps a half-turned
        // card out of the picture.
        card->setDuration(10);
        card->toggle();
        QVERIFY(waitUntil([&] { return !card->isFlipping(); }));
        shoot(host, QStringLiteral("detail_card_back_") + tag);
        QTest::mouseClick(card->findChild<QWidget*>(QStringLiteral("cardPhone")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("phone"); }));
        shoot(host, QStringLiteral("detail_phone_dialog_") + tag);
      }
      if (QByteArray(c.name) == "delivery_pending") {
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("aceptar")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("aceptar"); }));
        shoot(host, QStringLiteral("dialog_aceptar_") + tag);
        // Puts the page back on top before its next button is clicked. The second dialog is left
        // open and goes with the host at the end of the loop pass.
        host.nav->pop();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("rechazar")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("rechazar"); }));
        shoot(host, QStringLiteral("dialog_rechazar_") + tag);
      }
      if (QByteArray(c.name) == "pickup_accepted") {
        QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("empaque"); }));
        shoot(host, QStringLiteral("dialog_empaque_") + tag);
        host.nav->pop();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("entregar")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("entregar"); }));
        shoot(host, QStringLiteral("dialog_entregar_") + tag);
      }
      if (QByteArray(c.name) == "delivery_with_courier") {
        // The phone dialog from the first block of this case is still open and has to go first.
        // The card was not turned back, so it still shows its back.
        host.nav->pop();
        QPushButton* ready = page->findChild<QPushButton*>(QStringLiteral("ordenLista"));
        QVERIFY(ready);
        QTest::mouseClick(ready, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("ordenLista"); }));
        shoot(host, QStringLiteral("dialog_orden_lista_") + tag);
      }
    }
  }

  void history_data() { detailPage_data(); }
  void history() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    FakeBackend backend;
    QList<OrderModel> day;
    for (int i = 0; i < 9; ++i) {
      // The flags follow different periods, so the nine rows mix them. Row i = 3 gets id 10043, a
      // total of 120 + 3 * 37 = 231.00, then 10.00 and 10.30, with the first flag false (3 % 3 is
      // 0) and the second true (3 % 4 is 3).
      OrderModel o = recordRow(QString::number(10040 + i), QStringLiteral("%1.00").arg(120 + i * 37),
                               QStringLiteral("35.00"), i % 2 ? QStringLiteral("10.00") : QStringLiteral("0.00"),
                               i == 3 ? QStringLiteral("10.30") : QStringLiteral("0.00"), i % 3 != 0, i % 4 != 1);
      // Hits rows 0, 3 and 6, the same ones whose first flag is false.
      if (i % 3 == 0) o.raduvereFee = QStringLiteral("0.00");
      o.paymentMethodId = i % 2 ? QStringLiteral("1") : QStringLiteral("0");
      day << o;
    }
    backend.orderRepo->record = ApiResult<QList<OrderModel>>::success(day);
    {
      PageHost host(size);
      auto* page = new RecordPage(backend.orders);
      host.nav->push(page, QStringLiteral("record"));
      // Waits for an answer and not for rows, so the same condition also works for the empty day
      // below.
      QVERIFY(waitUntil([&] { return page->dayView()->hasAnswered(); }));
      shoot(host, QStringLiteral("history_") + tag);
    }
    // The first host is gone by now, so no open page sees the answer change.
    backend.orderRepo->record = ApiResult<QList<OrderModel>>::success({});
    {
      PageHost host(size);
      auto* page = new RecordPage(backend.orders);
      host.nav->push(page, QStringLiteral("record"));
      QVERIFY(waitUntil([&] { return page->dayView()->hasAnswered(); }));
      shoot(host, QStringLiteral("history_empty_") + tag);
    }
  }

 private:
  static void quietSocket(PageHost& host) {
    // A channel that never connects: the pages only need its notifications.
    host.scope.setSocketServiceFactory([] {
      socketio::ClientOptions options;
      // With no retries, a failed attempt is not followed by new ones while the page is being
      // shot.
      options.reconnection = false;
      return std::make_unique<SocketService>(QStringLiteral("http://127.0.0.1:9"), options);
    });
  }

  void shoot(PageHost& host, const QString& name) { VERIFY_SCREENSHOT(host.save(shots_, name)); }

  // Lives as long as the test object, unlike the two optionals below, which init fills again for
  // every data row.
  Screenshots shots_{QStringLiteral("order"), "ORDER_SCREENSHOT_DIR"};
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(OrderScreenshotsTest)
#include "order_screenshots_test.moc"
