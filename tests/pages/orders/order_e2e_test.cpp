// The order pages end to end against the stand-in backend and its real Socket.IO server: an
// order that arrives on the channel is accepted, charged for packaging and marked ready once
// a courier is assigned; a pickup order is handed over; yesterday is browsed in the history.
// Real pages, routes, providers and channel; only the plugins are fakes.
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "support/demo_backend.h"
#include "pages/page_host.h"
#include "presentation/pages/orders/home_page.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/pages/orders/record_page.h"
#include "presentation/widgets/date_strip.h"
#include "presentation/ui/month_calendar.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/read_view.h"
#include "presentation/ui/top_bar.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace testing_support;

namespace {

// Looks a row up by its object name and reads its dynamic "value" property. A missing row gives an
// empty string, so a comparison fails with a readable message instead of dereferencing null.
QString value(OrderView* view, const QString& label) {
  auto* row = view->findChild<QWidget*>(QStringLiteral("itemCuerpo_") + label);
  return row ? row->property("value").toString() : QString();
}

// Reads order_id from the queued entries as text, in queue order, so the ids compare directly with
// the QString ids the tests hold.
QStringList pendingIds(SocketService& socket) {
  QStringList ids;
  for (const QVariant& v : socket.pendingOrders()) ids << v.toMap().value(QStringLiteral("order_id")).toString();
  return ids;
}

}  // namespace

// QtTest runs these private slots in the order declared. One backend serves the whole run, while
// init() and cleanup() rebuild the preferences and the fake platform around each test, so a test
// must not count on what an earlier one stored.
class OrderE2ETest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first test. A QSKIP here skips the whole class, so a machine that cannot
  // start the backend reports skips rather than failures.
  void initTestCase() {
    if (!backend_.start()) QSKIP(qPrintable(backend_.skipReason()));
    // The environment variable overrides the folder for screenshots; without it they go below the
    // system's temporary directory.
    shots_ = qEnvironmentVariable("ORDER_SCREENSHOT_DIR", QDir::tempPath() + QStringLiteral("/order_screenshots"));
    QDir().mkpath(shots_);
  }

  // Runs before each test and each data row. The preferences come first because the session below
  // is written into them, and a failed QVERIFY here keeps the test body from running.
  void init() {
    temp_.emplace();
    platform_.emplace();
    // The tests read requests(...)[0] and one counts a single notification although an earlier
    // test sends one too, so they rely on the recorded requests and the orders starting afresh
    // here.
    QVERIFY(backend_.reset());
    // The session a login of demo@zorpraduvere.com stores.
    QCoro::waitFor(prefs().setRestaurantId(57));
    QCoro::waitFor(prefs().setUserId(301));
    // This 3 comes back as tax_id in the courier's notification.
    QCoro::waitFor(prefs().setCiudadId(3));
    // The name is quoted in the notification text, accent included, so changing it here breaks
    // that comparison.
    QCoro::waitFor(prefs().setRestaurantName(QStringLiteral("Taquería El Fogón")));
    // Both packaging scenarios expect the EMPAQUE row to be editable with this set.
    QCoro::waitFor(prefs().setCapturaEmpaque(true));
    QCoro::waitFor(prefs().setRestaurantProfileImg(QStringLiteral("/images/restaurants/57/logo.png")));
    QCoro::waitFor(prefs().setMenuActivo(1));
    noStartupRemindersDue();
  }
  // Tears down in the reverse order of init(), so the platform goes while the preferences still
  // exist.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // Follows one delivery order through its own detail page: accept, charge for packaging, get a
  // courier, announce it as ready. The steps build on each other, since the same id is carried
  // from start to end.
  void aNewOrderIsAcceptedChargedAndMarkedReady() {
    PageHost host(QSize(1280, 720));
    SocketService& socket = host.scope.socketService();
    // The channel must be up before anything is emitted, or the event could go out with no client
    // listening.
    QVERIFY(waitUntil([&] { return socket.client().isConnected(); }, 10000));

    // A new order arrives on the channel.
    const QJsonObject emitted = backend_.call(QStringLiteral("/demo/emit"), {{"event", "newOrder"}});
    // The reply carries order_id as a number, while the queue, the pages and the request bodies
    // use it as text.
    const QString id = QString::number(emitted.value(QStringLiteral("order_id")).toInt());
    QVERIFY(waitUntil([&] { return pendingIds(socket).contains(id); }));
    // The order just emitted is taken from the end of the queue, so this relies on arrivals being
    // appended.
    const QVariantMap entry = socket.pendingOrders().last().toMap();
    QVERIFY2(entry.value(QStringLiteral("raduvere")).toInt() == 1, "the stand-in's first new order is a delivery order");

    // The last argument is true for this delivery order and false where the tests open pickup
    // orders.
    auto* page = new OrderDetailPage(prefs(), id, true);
    host.nav->push(page, QStringLiteral("orderdetail"));
    QVERIFY(waitUntil([&] { return page->isLoaded(); }));
    shoot(host, QStringLiteral("e2e_detail_new_order"));

    // Accept with a comment for the courier.
    QTest::mouseClick(page->view()->findChild<QPushButton*>(QStringLiteral("aceptar")), Qt::LeftButton);
    // The last name is the route on top of the stack, so waiting for it ensures that host.top()
    // below is the dialog and not the page under it.
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("aceptar"); }));
    host.top()->findChild<QPlainTextEdit*>(QStringLiteral("answerText"))->setPlainText(QStringLiteral("Recoger en 20 min"));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    // The button vanishing is the sign that the answer has been applied. Checking the stack or the
    // order earlier would race the request.
    QVERIFY(waitUntil([&] { return !page->view()->findChild<QPushButton*>(QStringLiteral("aceptar")); }, 10000));
    QCOMPARE(host.names().last(), QStringLiteral("orderdetail"));
    QCOMPARE(page->view()->order().hotelAccepted, 1);
    // Answering must also take the order out of the socket's queue, not just change the page.
    QVERIFY(!pendingIds(socket).contains(id));
    const QJsonArray answers = backend_.requests(QStringLiteral("/order/restaurantResponseOrder"));
    QCOMPARE(answers.size(), 1);
    // The raw body is compared as text, which fixes details a parsed comparison would hide: the
    // key order, order_id as a quoted string, hotel_accepted as a bare number and the unused
    // reason sent as an empty string.
    QCOMPARE(answers[0].toObject().value(QStringLiteral("raw")).toString(),
             QStringLiteral(R"({"order_id":"%1","hotel_accepted":1,"accepted_reason":"Recoger en 20 min","rejected_reason":""})")
                 .arg(id));

    // A packaging charge of 15.00.
    QVERIFY(page->view()->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE"))->property("editable").toBool());
    QTest::mouseClick(page->view()->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("empaque"); }));
    auto* field = host.top()->findChild<QLineEdit*>(QStringLiteral("empaqueField"));
    QTest::mouseClick(field, Qt::LeftButton);
    // The digits fill the amount from the cents upwards: typing 1500 gives 15.00, shown later as
    // $15.00 and sent as 15.0.
    QTest::keyClicks(field, QStringLiteral("1500"));
    shoot(host, QStringLiteral("e2e_dialog_empaque"));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 10000));
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Orden Actualizada"));
    // The alert stays until it is popped; the page beneath already holds the new amount, so it is
    // read without waiting.
    host.nav->pop();
    QCOMPARE(value(page->view(), QStringLiteral("EMPAQUE")), QStringLiteral("$15.00"));
    QCOMPARE(backend_.requests(QStringLiteral("/order/restaurantAddingEmpaque"))[0].toObject().value(QStringLiteral("raw")).toString(),
             QStringLiteral(R"({"order_id":"%1","monto_empaque":15.0})").arg(id));
    // Asks the backend itself, so the charge is proved stored and not just drawn. It comes back as
    // text with two decimals, unlike the number that was sent.
    const QJsonObject stored = backend_.call(QStringLiteral("/order/getRiderRecordbyOrderId"), {{"order_id", id}});
    QCOMPARE(stored.value(QStringLiteral("data")).toObject().value(QStringLiteral("monto_empaque")).toString(), QStringLiteral("15.00"));

    // No courier yet: no "¡ORDEN LISTA!". Then "-assignedOrder" brings one; the page opened
    // again (its reads are its opening and its answers) offers the button.
    QVERIFY(!page->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista")));
    const QJsonObject assigned = backend_.call(QStringLiteral("/demo/emit"), {{"event", "assignedOrder"}, {"order_id", id.toInt()}});
    QCOMPARE(assigned.value(QStringLiteral("event")).toString(), QStringLiteral("57-assignedOrder"));
    // An absence cannot be waited for, so this leaves the event time to arrive before checking
    // that the open page still lacks the button.
    QTest::qWait(200);
    QVERIFY(!page->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista")));
    host.nav->pop();
    // The pointer is moved to the new page because the popped one must not be used again; the view
    // and top bar are looked up through it from here on.
    page = new OrderDetailPage(prefs(), id, true);
    host.nav->push(page, QStringLiteral("orderdetail"));
    QVERIFY(waitUntil([&] { return page->isLoaded(); }));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("courierCard")));
    // The courier's picture loads on its own after the page reports itself loaded, so it needs its
    // own wait before the screenshot.
    QVERIFY(waitUntil([&] { return page->findChild<QWidget*>(QStringLiteral("courierCard"))->findChild<NetworkImage*>()->hasImage(); }));
    auto* ready = page->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista"));
    QVERIFY(ready && ready->isEnabled());
    shoot(host, QStringLiteral("e2e_detail_courier_assigned"));
    QTest::mouseClick(ready, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("ordenLista"); }));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("lista")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 10000));
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("¡Éxito!"));
    host.nav->pop();
    QCOMPARE(host.names().last(), QStringLiteral("orderdetail"));
    // Readiness is remembered per order in the preferences, and the button stays in the bar but
    // disabled, so the courier is not called twice.
    QVERIFY(prefs().getIsOrderReady(id));
    QVERIFY(!page->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista"))->isEnabled());
    const QJsonObject notice = backend_.requests(QStringLiteral("/notifications/createNotification"))[0].toObject();
    const QJsonObject body = notice.value(QStringLiteral("body")).toObject();
    // The expected rider is read from the backend because the emitted event chose it; the id sits
    // under data, riderOrder, rider.
    const QJsonObject withCourier = backend_.call(QStringLiteral("/order/getRiderRecordbyOrderId"), {{"order_id", id}});
    const int riderId = withCourier.value(QStringLiteral("data")).toObject().value(QStringLiteral("riderOrder")).toObject()
                            .value(QStringLiteral("rider")).toObject().value(QStringLiteral("id")).toInt();
    // A missing key in that chain reads as 0, and so would a missing user_id. Without this check
    // the comparison below could pass as 0 against 0.
    QVERIFY(riderId > 0);
    QCOMPARE(body.value(QStringLiteral("user_id")).toInt(), riderId);
    QCOMPARE(body.value(QStringLiteral("tax_id")).toInt(), 3);
    QCOMPARE(body.value(QStringLiteral("body")).toString(),
             QStringLiteral("La orden #%1 de Taquería El Fogón te está esperando. ¡Ya puedes pasar por ella!").arg(id));
    shoot(host, QStringLiteral("e2e_detail_ready_sent"));
  }

  // The pane beside the dashboard's list: the same actions in the real dashboard.
  void thePaneBesideTheListAnswersChargesMarksReadyAndHandsOver() {
    PageHost host(QSize(1280, 720));
    SocketService& socket = host.scope.socketService();
    // Opened by route name, so the dashboard is built as the application builds it, and then
    // fetched from the top of the stack.
    host.nav->pushNamed(QStringLiteral("home"));
    auto* home = qobject_cast<HomePage*>(host.top());
    QVERIFY(home);
    QVERIFY(waitUntil([&] { return home->layout() == HomePage::Layout::Tablet; }));
    QVERIFY(waitUntil([&] { return socket.client().isConnected(); }, 10000));
    // Waiting for the first rows separates the initial load from the arrival tested next.
    QVERIFY(waitUntil([&] { return home->listView()->rowCount() > 0; }, 10000));

    // A new delivery order arrives and is accepted from its row.
    const QJsonObject emitted = backend_.call(QStringLiteral("/demo/emit"), {{"event", "newOrder"}});
    const QString id = QString::number(emitted.value(QStringLiteral("order_id")).toInt());
    QVERIFY(waitUntil([&] { return home->listView()->rowFor(id) != nullptr; }, 10000));
    QVERIFY(pendingIds(socket).contains(id));
    QTest::mouseClick(home->listView()->rowFor(id)->aceptarButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("aceptar"); }));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("home"); }, 10000));
    // The whole queue must be empty here, not just free of this id, so no other order may be
    // waiting when it is answered.
    QVERIFY(socket.pendingOrders().isEmpty());
    // No comment was typed this time, yet accepted_reason is still sent, as an empty string.
    QCOMPARE(backend_.requests(QStringLiteral("/order/restaurantResponseOrder"))[0].toObject().value(QStringLiteral("raw")).toString(),
             QStringLiteral(R"({"order_id":"%1","hotel_accepted":1,"accepted_reason":"","rejected_reason":""})").arg(id));

    // Selected, the pane shows it accepted, with an editable packaging line.
    QVERIFY(waitUntil([&] { return home->listView()->rowFor(id) && home->listView()->rowFor(id)->aceptarButton()->isHidden(); }, 10000));
    // Without a point QTest clicks the centre of the widget; (20, 10) aims near the row's top left
    // corner instead.
    QTest::mouseClick(home->listView()->rowFor(id), Qt::LeftButton, {}, QPoint(20, 10));
    OrderView* pane = home->orderView();
    // The pane may still show another order or be loading, so the wait needs the id to match and
    // the load to be over.
    QVERIFY(waitUntil([&] { return pane->hasOrder() && pane->order().id == id && home->isLoaded(); }, 10000));
    QCOMPARE(pane->order().hotelAccepted, 1);
    QVERIFY(!pane->findChild<QPushButton*>(QStringLiteral("aceptar")));
    // Handing over belongs to pickup orders. This accepted delivery order offers neither that
    // button nor the answer buttons.
    QVERIFY(!pane->findChild<QPushButton*>(QStringLiteral("entregar")));

    QWidget* packaging = pane->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE"));
    QVERIFY(packaging && packaging->property("editable").toBool());
    QTest::mouseClick(packaging, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("empaque"); }));
    auto* field = host.top()->findChild<QLineEdit*>(QStringLiteral("empaqueField"));
    QTest::mouseClick(field, Qt::LeftButton);
    // As on the detail page the digits end in cents: 2250 becomes $22.50.
    QTest::keyClicks(field, QStringLiteral("2250"));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 10000));
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Orden Actualizada"));
    host.nav->pop();
    // The dashboard reads the order again: the backend's own text.
    QVERIFY(waitUntil([&] { return value(pane, QStringLiteral("EMPAQUE")) == QLatin1String("$22.50"); }, 10000));

    // No courier yet; "-assignedOrder" brings one and the dashboard's top bar offers the button.
    QVERIFY(!home->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista")));
    backend_.call(QStringLiteral("/demo/emit"), {{"event", "assignedOrder"}, {"order_id", id.toInt()}});
    // Unlike the detail page, the dashboard picks up the courier while it stays open, so the
    // button is awaited without opening anything again.
    QVERIFY(waitUntil([&] { return home->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista")) != nullptr; }, 10000));
    QVERIFY(pane->findChild<QWidget*>(QStringLiteral("courierCard")));
    shoot(host, QStringLiteral("e2e_pane_courier_assigned"));
    QTest::mouseClick(home->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("ordenLista"); }));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("lista")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 10000));
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("¡Éxito!"));
    host.nav->pop();
    QVERIFY(prefs().getIsOrderReady(id));
    // The button is looked up anew on each poll, since the bar may replace it when it updates, and
    // a kept pointer could dangle.
    QVERIFY(waitUntil([&] {
      auto* b = home->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista"));
      return b && !b->isEnabled();
    }));
    QCOMPARE(backend_.requests(QStringLiteral("/notifications/createNotification")).size(), 1);

    // An accepted pickup order: selected, its pane hands it over and a new dashboard opens.
    QString pickup;
    // Keeps the last match in the list. With no accepted pickup order the id stays empty, and the
    // check below stops the test there.
    for (const OrderModel& o : home->listView()->orders())
      if (!o.delivery && o.hotelAccepted) pickup = o.id;
    QVERIFY(!pickup.isEmpty());
    QTest::mouseClick(home->listView()->showRow(pickup), Qt::LeftButton, {}, QPoint(20, 10));
    // Matching the id is not enough, as the hand-over button has to be present before it is
    // clicked.
    QVERIFY(waitUntil([&] { return pane->order().id == pickup && pane->findChild<QPushButton*>(QStringLiteral("entregar")); }, 10000));
    QVERIFY(!home->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista")));
    shoot(host, QStringLiteral("e2e_pane_pickup"));
    QTest::mouseClick(pane->findChild<QPushButton*>(QStringLiteral("entregar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("entregar"); }));
    // A QPointer turns null if the old dashboard is deleted, so the comparison below never reads a
    // dangling pointer.
    QPointer<HomePage> old(home);
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("entregarArchivar")), Qt::LeftButton);
    // The stack reads "home" both for the old dashboard and for the new one, so the page itself
    // must differ too. If the top is no dashboard and the old one is gone, null equals null and
    // the wait goes on.
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"home"} && qobject_cast<HomePage*>(host.top()) != old; }, 10000));
    QCOMPARE(backend_.requests(QStringLiteral("/restaurant/closePickupOrder"))[0].toObject().value(QStringLiteral("raw")).toString(),
             QStringLiteral(R"({"order_id":"%1"})").arg(pickup));
    // The old home and pane pointers are finished with here; the list is checked through the new
    // page.
    auto* fresh = qobject_cast<HomePage*>(host.top());
    QVERIFY(waitUntil([&] { return fresh->listView()->rowCount() > 0; }, 10000));
    QCOMPARE(fresh->listView()->indexOf(pickup), -1);
  }

  void aNewPickupOrderIsRejected() {
    PageHost host(QSize(420, 760));
    // The order is picked from the backend's own list rather than by a fixed id. In these records
    // raduvere 0 marks a pickup order, and hotel_accepted is 0 while unanswered, 1 once accepted
    // and 2 once rejected.
    const QJsonArray active = backend_.call(QStringLiteral("/order/getRestaurantOrders"), {{"restaurant_id", 57}})
                                  .value(QStringLiteral("data")).toArray();
    QString id;
    for (const auto& v : active)
      if (v.toObject().value(QStringLiteral("raduvere")).toInt() == 0 && v.toObject().value(QStringLiteral("hotel_accepted")).toInt() == 0)
        id = QString::number(v.toObject().value(QStringLiteral("id")).toInt());
    QVERIFY(!id.isEmpty());
    auto* page = new OrderDetailPage(prefs(), id, false);
    host.nav->push(page, QStringLiteral("orderdetail"));
    QVERIFY(waitUntil([&] { return page->isLoaded(); }));
    QTest::mouseClick(page->view()->findChild<QPushButton*>(QStringLiteral("rechazar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("rechazar"); }));
    host.top()->findChild<QPlainTextEdit*>(QStringLiteral("answerText"))->setPlainText(QStringLiteral("Se terminó la masa"));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    // Waits on the order held by the view, which turns to 2 when the rejection has been applied.
    QVERIFY(waitUntil([&] { return page->view()->order().hotelAccepted == 2; }, 10000));
    QVERIFY(!page->view()->findChild<QPushButton*>(QStringLiteral("rechazar")));
    // The mirror image of an acceptance: the text lands in rejected_reason and accepted_reason is
    // empty.
    QCOMPARE(backend_.requests(QStringLiteral("/order/restaurantResponseOrder"))[0].toObject().value(QStringLiteral("raw")).toString(),
             QStringLiteral(R"({"order_id":"%1","hotel_accepted":2,"accepted_reason":"","rejected_reason":"Se terminó la masa"})")
                 .arg(id));
  }

  void aPickupOrderIsHandedOver() {
    PageHost host(QSize(1280, 720));
    // The history goes on the stack first because the test is about where the hand-over leads from
    // there.
    host.nav->pushNamed(QStringLiteral("record"));
    // Asks the backend afresh on each call, so the same lambda gives the list before and after the
    // hand-over.
    const auto activePickups = [&] {
      QStringList ids;
      const QJsonArray active = backend_.call(QStringLiteral("/order/getRestaurantOrders"), {{"restaurant_id", 57}})
                                    .value(QStringLiteral("data")).toArray();
      for (const auto& v : active)
        if (v.toObject().value(QStringLiteral("raduvere")).toInt() == 0 && v.toObject().value(QStringLiteral("hotel_accepted")).toInt() == 1)
          ids << QString::number(v.toObject().value(QStringLiteral("id")).toInt());
      return ids;
    };
    const QStringList before = activePickups();
    // Exactly one accepted pickup order is needed at the start, since the test ends by expecting
    // none.
    QCOMPARE(before.size(), 1);
    const QString id = before.first();
    auto* page = new OrderDetailPage(prefs(), id, false);
    host.nav->push(page, QStringLiteral("orderdetail"));
    QVERIFY(waitUntil([&] { return page->isLoaded(); }));
    shoot(host, QStringLiteral("e2e_detail_pickup"));
    QTest::mouseClick(page->view()->findChild<QPushButton*>(QStringLiteral("entregar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("entregar"); }));
    QTest::mouseClick(host.top()->findChild<QPushButton*>(QStringLiteral("entregarArchivar")), Qt::LeftButton);
    // Opened from the history, the detail page becomes a dashboard above it.
    QVERIFY(waitUntil([&] { return host.names() == QStringList({"record", "home"}); }, 10000));
    QCOMPARE(backend_.requests(QStringLiteral("/restaurant/closePickupOrder"))[0].toObject().value(QStringLiteral("raw")).toString(),
             QStringLiteral(R"({"order_id":"%1"})").arg(id));
    QVERIFY(activePickups().isEmpty());
  }

  // Each row runs the test once more, with its own init() and cleanup(), and its tag ends up in
  // the screenshot's name.
  void yesterdayInTheHistory_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrow") << QSize(420, 760);
    QTest::newRow("wide") << QSize(1280, 720);
  }
  void yesterdayInTheHistory() {
    QFETCH(QSize, size);
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The expected day is fetched before the page exists, with the page's own date format, so both
    // ask for the same day.
    const QJsonArray expected = backend_.call(QStringLiteral("/order/getRestaurantRecordbyDate"),
                                              {{"restaurant_id", 57}, {"date", RecordPage::dateText(yesterday)}})
                                    .value(QStringLiteral("data")).toArray();
    QVERIFY(!expected.isEmpty());
    qint64 cents = 0;
    for (const auto& v : expected) {
      const QJsonObject o = v.toObject();
      // Income is the price less the fee and the tip, rounded to whole cents per order so that
      // floating-point errors do not add up. A price of 250.00 with a fee of 30.00 and a tip of
      // 20.00 adds 20000.
      cents += qRound64((o.value("price").toString().toDouble() - o.value("raduvere_fee").toString().toDouble() -
                         o.value("rider_tip").toString().toDouble()) * 100);
    }

    // The history tab of the bottom bar opens the page.
    PageHost host(size);
    QCoro::waitFor(prefs().setSubrole(QString()));
    host.nav->pushNamed(QStringLiteral("home"));
    // The tab replaces the dashboard rather than covering it, which is why the stack is expected
    // to hold "record" alone.
    host.nav->findChild<NavigationBarPage*>()->tap(0);
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"record"}; }));
    auto* page = qobject_cast<RecordPage*>(host.top());
    QVERIFY(page);
    // The day shown at opening must have answered first, so that its reply is not mixed up with
    // the one for yesterday.
    QVERIFY(waitUntil([&] { return page->dayView()->hasAnswered(); }, 10000));
    // The two sizes choose the day differently: the wide page through its month calendar, the
    // narrow one through the strip of dates.
    if (page->isWide()) {
      page->calendar()->pick(yesterday);
    } else {
      DateStrip* strip = page->dateStrip();
      // The strip scrolls some time after it is shown. A cell's position depends on that scroll,
      // so clicking earlier could hit another day.
      QTRY_VERIFY(strip->horizontalScrollBar()->value() > 0);
      // The click goes to the strip's inner widget, while cellRect is given in the strip's
      // coordinates, hence the mapping.
      QTest::mouseClick(strip->widget(), Qt::LeftButton, {}, strip->widget()->mapFrom(strip, strip->cellRect(yesterday).center()));
    }
    // Yesterday is shown once its newest order leads the rows: today may hold as many orders.
    const QString newest = QString::number(expected.first().toObject().value("id").toInteger());
    // The rows are searched again on each poll because they are replaced when the day changes, and
    // the empty check guards first().
    QVERIFY(waitUntil([&] {
      const auto rows = page->findChildren<QWidget*>(QStringLiteral("recordRow"));
      return page->chosenDate() == yesterday && !rows.isEmpty() && rows.first()->property("orderId").toString() == newest;
    }, 10000));
    QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("recordRow")).size(), expected.size());
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("recordServices"))->text(), QString::number(expected.size()));
    // Both sides go through the same formatter, so this checks the sum and not the money format.
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("recordIncome"))->text(), RecordPage::incomeText(cents));
    shoot(host, QStringLiteral("e2e_history_yesterday_") + QString::fromLatin1(QTest::currentDataTag()));

    // A row opens its order.
    QWidget* row = page->findChildren<QWidget*>(QStringLiteral("recordRow")).first();
    const QString id = row->property("orderId").toString();
    QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("verMas")), Qt::LeftButton);
    // The detail page is expected on top as soon as the click returns; its order still has to
    // load.
    auto* detail = qobject_cast<OrderDetailPage*>(host.top());
    QVERIFY(detail);
    QVERIFY(waitUntil([&] { return detail->isLoaded(); }, 10000));
    QCOMPARE(detail->view()->findChild<QLabel*>(QStringLiteral("orderTitle"))->text(), QStringLiteral("ORDEN #") + id);
    QCOMPARE(host.names(), (QStringList{"record", "orderdetail"}));
  }

 private:
  // Pauses and drains the event queue so that pending painting is done before the grab. A failed
  // save marks the test as failed, but QVERIFY returns from this helper alone and the calling test
  // goes on.
  void shoot(PageHost& host, const QString& name) {
    QTest::qWait(150);
    QApplication::processEvents();
    QVERIFY(host.scope.grab().save(shots_ + QLatin1Char('/') + name + QStringLiteral(".png")));
  }

  DemoBackend backend_;
  QString shots_;
  // Optionals let init() build a new instance for each test and cleanup() destroy it at a set
  // moment, while the test object itself lives for the whole run.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// Supplies main() with the application object the widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(OrderE2ETest)
#include "order_e2e_test.moc"
