// Renders the order detail page (delivery and pickup, in each state), the packaging dialog
// and the order history at 1280 x 720 and at a narrow window, and the dashboard's list with
// answered pickup orders, its disabled-account text, the answer and packaging dialogs and the
// history at the widths where the layouts change, into ORDER_SCREENSHOT_DIR, and compares them
// with their baselines.
#include "core/services/socket_service.h"
#include "pages/fakes/dashboard_fakes.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/order_fixture.h"
#include "pages/page_host.h"
#include "presentation/pages/orders/order_actions.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/pages/orders/record_page.h"
#include "presentation/widgets/flip_card.h"
#include "presentation/widgets/read_view.h"
#include "presentation/bloc/restaurant_payment_bloc.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using namespace order_testing;

// Each test function builds its page over a fake backend inside a PageHost, waits until the page
// has its data, and passes the host to shoot(). Shot names join what is shown with the row's tag
// or width, so the same scene at another size gets a file of its own.
class OrderScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before each data row, not once per function, so the settings below are
  // written again for every size.
  void init() {
    temp_.emplace();
    platform_.emplace();
    QCoro::waitFor(prefs().setRestaurantId(57));
    // Makes the packaging line of an accepted order editable. Without it the taps on
    // itemCuerpo_EMPAQUE open no dialog and the waits for "empaque" run out.
    QCoro::waitFor(prefs().setCapturaEmpaque(true));
    QCoro::waitFor(prefs().setMenuActivo(0));
  }
  // Takes down in the reverse order of init().
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // The detail page changes from one column to two above 600 pixels, so these rows show one layout
  // each.
  void detailPage_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
  }
  // Goes through the cases with a fresh backend and host for each, so that a dialog left open by
  // one case is gone before the next. A shot is named, for example, detail_pickup_pending_narrow.
  void detailPage() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // The name is part of the file name and also selects the extra dialog steps below. Renaming a
    // case without changing those comparisons drops its dialogs without an error.
    struct Case {
      const char* name;
      OrderDetailModel order;
      bool delivery;
      bool ready = false;
    };
    OrderDetailModel finished = deliveryOrder();
    finished.status = 2;
    OrderDetailModel pickupFinished = pickupOrder();
    pickupFinished.status = 2;
    // The order matters: delivery_with_courier and delivery_ready_sent use the same order id, and
    // the ready flag stays in the preferences for the rest of the row. With the two swapped,
    // "ordenLista" would already be disabled when it is to be clicked.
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
      // Declared before the host, so it is destroyed after it and outlives the page that uses its
      // repositories.
      FakeBackend backend;
      // The fake answers a read by order id, so the entry has to be there before the page is
      // pushed.
      backend.orderRepo->details[c.order.id] = ApiResult<OrderDetailModel>::success(c.order);
      // Stored before the page is built, so that the first build already shows the button
      // disabled.
      if (c.ready) QCoro::waitFor(prefs().setIsOrderReady(c.order.id));
      PageHost host(size);
      quietSocket(host);
      auto* page = new OrderDetailPage(prefs(), c.order.id, c.delivery, backend.orders, backend.notifications);
      host.nav->push(page, QStringLiteral("orderdetail"));
      // The order arrives asynchronously; a shot taken earlier could catch the page without it.
      QVERIFY(waitUntil([&] { return page->isLoaded(); }));
      shoot(host, QStringLiteral("detail_%1_%2").arg(QString::fromLatin1(c.name), tag));
      // Wrapping the name in QByteArray compares the text; two plain char pointers would be
      // compared by address.
      if (QByteArray(c.name) == "delivery_with_courier") {
        // The courier card turned over, and the phone dialog of its back.
        auto* card = page->findChild<QWidget*>(QStringLiteral("courierCard"))->findChild<FlipCard*>();
        // A short turn, waited for below, keeps the shot from catching the card halfway round.
        card->setDuration(10);
        card->toggle();
        QVERIFY(waitUntil([&] { return !card->isFlipping(); }));
        shoot(host, QStringLiteral("detail_card_back_") + tag);
        // The phone button belongs to the back of the card, so this follows the turn. The dialog
        // stays open until the later step for this same case pops it.
        QTest::mouseClick(card->findChild<QWidget*>(QStringLiteral("cardPhone")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("phone"); }));
        shoot(host, QStringLiteral("detail_phone_dialog_") + tag);
      }
      if (QByteArray(c.name) == "delivery_pending") {
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("aceptar")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("aceptar"); }));
        shoot(host, QStringLiteral("dialog_aceptar_") + tag);
        // The accept dialog has to go first, so that the next one opens over the page and not over
        // another dialog.
        host.nav->pop();
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("rechazar")), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("rechazar"); }));
        shoot(host, QStringLiteral("dialog_rechazar_") + tag);
      }
      // The tap on the packaging line works here because the order is accepted, not finished, and
      // the preference is set in init().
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
        // Closes the phone dialog left open by the first block for this case, so that the next
        // shot shows only the order-ready dialog over the page.
        host.nav->pop();
        QPushButton* ready = page->findChild<QPushButton*>(QStringLiteral("ordenLista"));
        QVERIFY(ready);
        QTest::mouseClick(ready, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("ordenLista"); }));
        shoot(host, QStringLiteral("dialog_orden_lista_") + tag);
      }
    }
  }

  // 601 is the first width at which the detail page has two columns.
  void atLayoutWidths_data() {
    QTest::addColumn<int>("width");
    for (int w : {601, 683, 1280}) QTest::addRow("%d", w) << w;
  }
  // Each block has its own backend and host, so nothing opened in one shows up in the next. The
  // width serves as the tag, which keeps dialog_aceptar_601 apart from the dialog_aceptar_wide of
  // detailPage().
  void atLayoutWidths() {
    QFETCH(int, width);
    const QSize size(width, 720);
    const QString tag = QString::number(width);
    {
      // The answer dialog as it opens, and with a comment typed.
      FakeBackend backend;
      PageHost host(size);
      OrderDetailPage* page = openDetail(host, backend, deliveryOrder(QStringLiteral("10110"), 0, false), true);
      QVERIFY(page);
      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("aceptar")), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("aceptar"); }));
      shoot(host, QStringLiteral("dialog_aceptar_") + tag);
      // The dialog is the top of the navigator, so the search starts there and does not reach a
      // text field of the page below.
      host.top()->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("Recoger en 20 min"));
      shoot(host, QStringLiteral("dialog_aceptar_typed_") + tag);
    }
    {
      // The packaging dialog with its validation line.
      FakeBackend backend;
      PageHost host(size);
      OrderDetailPage* page = openDetail(host, backend, pickupOrder(), false);
      QVERIFY(page);
      QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE")), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("empaque"); }));
      // Nothing is typed first: sending the field as the dialog opened it is what brings up the
      // validation line.
      QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden")), Qt::LeftButton);
      shoot(host, QStringLiteral("dialog_empaque_error_") + tag);
    }
    history(size, tag);
    // Last: the dashboard's host keeps a store of its own.
    dashboard_testing::isolateFromNetwork();
    {
      // The list with two pickup orders answered while shown, and the disabled-account text.
      dashboard_testing::DashboardHost d(size);
      using dashboard_testing::row;
      QList<OrderModel> list{row(QStringLiteral("10188"), QStringLiteral("Ximena Rivera Castillo"), false, false),
                             row(QStringLiteral("10187"), QStringLiteral("Ricardo Hernández Pérez"), false, false),
                             row(QStringLiteral("10186"), QStringLiteral("María Fernanda López"), false, true),
                             row(QStringLiteral("10185"), QStringLiteral("José Luis García Méndez"), true, true, true)};
      d.fakes.orders->orders = dashboard_testing::ok(list);
      HomePage* page = d.openReady();
      QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 4; }));
      // The first two rows become accepted and the list is answered again. The wait below looks at
      // 10187 turning inactive, which shows that the rebuilt list has arrived; the row count stays
      // at four and would tell nothing.
      list[0].hotelAccepted = true;
      list[1].hotelAccepted = true;
      d.fakes.orders->orders = dashboard_testing::ok(list);
      page->scheduleBuild();
      QVERIFY(waitUntil([&] { return !page->listView()->rowFor(QStringLiteral("10187"))->isActive(); }));
      VERIFY_SCREENSHOT(d.host.save(shots_, QStringLiteral("dashboard_answered_pickups_") + tag, 300));
      // Comes after the list's shot, because the block is not lifted again within this host.
      d.host.scope.restaurantPaymentBloc().add(setStatusEvent(true, true));
      VERIFY_SCREENSHOT(d.host.save(shots_, QStringLiteral("dashboard_blocked_") + tag, 300));
    }
  }

  void history_data() { detailPage_data(); }
  void history() {
    QFETCH(QSize, size);
    history(size, QString::fromLatin1(QTest::currentDataTag()));
  }

 private:
  // Takes the history twice, with nine orders and with none. It has parameters and is no slot, so
  // QtTest does not run it by itself. A QVERIFY that fails here leaves only this helper; the
  // caller goes on with its next step.
  void history(QSize size, const QString& tag) {
    FakeBackend backend;
    QList<OrderModel> day;
    // The remainders mix the variants over the rows: ids run from 10040 to 10048 and the first
    // amount from 120.00 to 416.00 (120 + 8 * 37), while 10.30 appears in row 3 alone.
    for (int i = 0; i < 9; ++i) {
      OrderModel o = recordRow(QString::number(10040 + i), QStringLiteral("%1.00").arg(120 + i * 37),
                               QStringLiteral("35.00"), i % 2 ? QStringLiteral("10.00") : QStringLiteral("0.00"),
                               i == 3 ? QStringLiteral("10.30") : QStringLiteral("0.00"), i % 3 != 0, i % 4 != 1);
      // Rows 0, 3 and 6, the same ones that got false for the i % 3 flag above.
      if (i % 3 == 0) o.raduvereFee = QStringLiteral("0.00");
      o.paymentMethodId = i % 2 ? QStringLiteral("1") : QStringLiteral("0");
      day << o;
    }
    backend.orderRepo->record = ApiResult<QList<OrderModel>>::success(day);
    {
      PageHost host(size);
      auto* page = new RecordPage(prefs(), backend.orders);
      host.nav->push(page, QStringLiteral("record"));
      QVERIFY(waitUntil([&] { return page->dayView()->hasAnswered(); }));
      shoot(host, QStringLiteral("history_") + tag);
    }
    // Changed only after the first host has closed with its scope, so the filled page is gone
    // before the answer becomes empty.
    backend.orderRepo->record = ApiResult<QList<OrderModel>>::success({});
    {
      PageHost host(size);
      auto* page = new RecordPage(prefs(), backend.orders);
      host.nav->push(page, QStringLiteral("record"));
      QVERIFY(waitUntil([&] { return page->dayView()->hasAnswered(); }));
      shoot(host, QStringLiteral("history_empty_") + tag);
    }
  }

  // The order's detail page, once it shows the order; null when it does not.
  static OrderDetailPage* openDetail(PageHost& host, FakeBackend& backend, const OrderDetailModel& order, bool delivery) {
    // The answer and the quiet channel are both in place before the page exists. Callers check the
    // result for null before they look for buttons in it.
    backend.orderRepo->details[order.id] = ApiResult<OrderDetailModel>::success(order);
    quietSocket(host);
    auto* page = new OrderDetailPage(prefs(), order.id, delivery, backend.orders, backend.notifications);
    host.nav->push(page, QStringLiteral("orderdetail"));
    return waitUntil([&] { return page->isLoaded(); }) ? page : nullptr;
  }

  static void quietSocket(PageHost& host) {
    // A channel that never connects: the pages only need its notifications.
    host.scope.setSocketServiceFactory([] {
      socketio::ClientOptions options;
      // One failed attempt is the end of it; no retry runs while the shots are taken.
      options.reconnection = false;
      return std::make_unique<SocketService>(QStringLiteral("http://127.0.0.1:9"), options);
    });
  }

  void shoot(PageHost& host, const QString& name) { VERIFY_SCREENSHOT(host.save(shots_, name)); }

  Screenshots shots_{QStringLiteral("order"), "ORDER_SCREENSHOT_DIR"};
  // Optionals let init() build both anew and cleanup() drop them around each data row, while
  // shots_ lives as long as the test object.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(OrderScreenshotsTest)
#include "order_screenshots_test.moc"
