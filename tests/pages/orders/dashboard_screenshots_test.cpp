// Renders the dashboard into DASHBOARD_SCREENSHOT_DIR and compares it with its baselines: wide
// and narrow, with orders in every state, waiting, owing and blocked, the selected order, the
// search dialog and the share menu.
#include "pages/fakes/dashboard_fakes.h"

#include "core/config/app_config.h"
#include "core/services/local_notification_service.h"
#include "presentation/bloc/restaurant_payment_bloc.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_search_dialog.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/speed_dial.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkProxy>
#include <QPainter>
#include <QTest>
#include <QToolButton>

using namespace testing_support;
using namespace dashboard_testing;

namespace {

// Five orders, one for each look a row can take: a new delivery, a new pickup, an accepted
// delivery without a courier, one with a courier, and an accepted pickup. The cases below wait for
// exactly five rows and take the detail of 10184, so adding, dropping or renumbering an order here
// means changing them too.
QList<OrderModel> serviceOrders() {
  auto o = [](const char* id, const char* name, bool accepted, bool delivery, bool assigned, const char* at) {
    // The ids are plain digits, but the names hold accents. Read as Latin-1, the two UTF-8 bytes
    // of an "í" would become two wrong letters in the pictures.
    OrderModel m = row(QString::fromLatin1(id), QString::fromUtf8(name), accepted, delivery, assigned);
    m.created = QString::fromLatin1(at);
    return m;
  };
  return {
      o("10187", "María Fernanda López Hernández", false, true, false, "2025-06-10T14:58:02.000Z"),
      o("10186", "Ximena Rivera Castillo", false, false, false, "2025-06-10T14:52:40.000Z"),
      o("10185", "Guadalupe Sánchez Ortiz", true, true, false, "2025-06-10T14:35:11.000Z"),
      o("10184", "José Luis García Méndez", true, true, true, "2025-06-10T14:20:05.000Z"),
      o("10183", "Ricardo Hernández Pérez", true, false, false, "2025-06-10T14:10:47.000Z"),
  };
}

// The amounts agree with each other, so the drawn totals make sense: 2 x 100 for the tacos, 2 x 5
// for the onion, 0 for the salsa and 35 for the drink give the subtotal of 245, and the fee of
// 24.5 is a tenth of it. Only the id comes from the caller.
OrderDetailModel detailOf(const QString& id) {
  OrderDetailModel d;
  d.id = id;
  d.restaurantName = QStringLiteral("Taquería El Fogón");
  d.userFirstName = QStringLiteral("José Luis");
  d.userLastName = QStringLiteral("García Méndez");
  d.userPhone = QStringLiteral("2221114455");
  d.addressStreet = QStringLiteral("Calle 14 Sur 3102, Col. Volcanes");
  d.addressCity = QStringLiteral("Puebla");
  d.addressLat = QStringLiteral("19.0322");
  d.addressLong = QStringLiteral("-98.2011");
  d.riderId = QStringLiteral("871");
  d.riderFirstName = QStringLiteral("Jorge");
  d.riderLastName = QStringLiteral("Ramírez Cruz");
  d.riderPhone = QStringLiteral("2225550101");
  d.created = QStringLiteral("2025-06-10T14:20:05.000Z");
  d.instructions = QStringLiteral("Sin cebolla, por favor");
  d.montoEmpaque = QStringLiteral("10.00");
  d.subTotal = QStringLiteral("245.00");
  d.discount = QStringLiteral("0.00");
  d.restaurantFeePayment = QStringLiteral("24.5");
  d.currencySymbol = QStringLiteral("$");
  d.paymentMethodId = QStringLiteral("0");
  d.hotelAccepted = 1;
  d.status = 1;
  OrderDetailItemModel tacos;
  tacos.name = QStringLiteral("Orden de 5 tacos al pastor");
  tacos.quantity = QStringLiteral("2");
  tacos.price = QStringLiteral("100");
  tacos.orderMenuExtraItems = {{QString(), QString(), QStringLiteral("Salsa verde"), QStringLiteral("2"), QStringLiteral("0")},
                               {QString(), QString(), QStringLiteral("Cebolla asada"), QStringLiteral("2"), QStringLiteral("5")}};
  OrderDetailItemModel agua;
  agua.name = QStringLiteral("Agua de jamaica");
  agua.quantity = QStringLiteral("1");
  agua.price = QStringLiteral("35");
  d.orderDetails = {tacos, agua};
  return d;
}

}  // namespace

// Each case scripts the answers first, opens the dashboard, waits until the rows are there and
// only then takes pictures. A picture taken earlier would show whatever the reads had reached at
// that moment.
class DashboardScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    isolateFromNetwork();
  }
  // Qt Test runs this after every data row. The count of pending alert operations belongs to the
  // process and not to one dashboard, so it has to fall to zero before the next host is built.
  void cleanup() { QVERIFY(waitUntil([] { return home_alert::pending() == 0; })); }

  // The row names end up in the picture names ("orders_wide", "orders_narrow"), so renaming a row
  // asks for baselines under the new name.
  void states_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
  }
  void states() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    DashboardHost d(size);
    RestaurantIndicatorsModel figures;
    figures.todaytrips = QStringLiteral("14");
    figures.todayincome = QStringLiteral("2350");
    d.fakes.users->indicators = ok(figures);
    d.fakes.orders->orders = ok(serviceOrders());
    d.fakes.orders->details.insert(QStringLiteral("10184"), ok(detailOf(QStringLiteral("10184"))));
    OrderDetailModel found = detailOf(QStringLiteral("10184"));
    d.fakes.orders->search = ok(found);
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 5; }));
    LocalNotificationService::badgeCount().add(3);
    shoot(d, QStringLiteral("orders_") + tag);

    // A new order waits: the logo rocks.
    d.newOrder(10188);
    QVERIFY(waitUntil([&] { return page->isAlerting(); }));
    shoot(d, QStringLiteral("waiting_") + tag);

    // Only the Tablet layout has a pane to show a selected order in. The narrow run photographs
    // the open action button instead and closes it again, or its entries would lie over the
    // pictures that follow.
    if (page->layout() == HomePage::Layout::Tablet) {
      page->selectOrder(QStringLiteral("10184"), true);
      QVERIFY(waitUntil([&] { return page->isLoaded(); }));
      shoot(d, QStringLiteral("selected_") + tag);
    } else {
      page->actionButton()->open();
      shoot(d, QStringLiteral("action_button_") + tag);
      page->actionButton()->close();
    }

    // The search dialog with its result.
    OrderSearchDialog* search = page->crearEmergenteBuscador();
    QTest::keyClicks(search->field(), QStringLiteral("10184"));
    // The search starts a second after the last key, so this wait gets a longer limit of its own.
    QVERIFY(waitUntil([&] { return search->results()->showing() == ReadView::Showing::Content; }, 8000));
    shoot(d, QStringLiteral("search_") + tag);
    d.host.nav->pop();

    // The share menu, drawn where it opens.
    QMenu* menu = page->createShareMenu(page->shareButton()->mapToGlobal(QPoint(10, 30)));
    QVERIFY(waitUntil([&] { return menu->isVisible(); }));
    QTest::qWait(100);
    settleScreen();
    // The menu is a popup window of its own and a grab of the host does not contain it. It is
    // grabbed separately and painted into the image at the place where it opens.
    QImage shot = d.host.scope.grab().toImage();
    {
      // The inner block ends the painter before the image is compared; an image should not be read
      // while a painter is still active on it.
      QPainter p(&shot);
      const QPoint at = d.host.scope.mapFromGlobal(page->shareButton()->mapToGlobal(QPoint(10, 30)));
      // Keeps the menu inside the picture with 4 pixels to spare: in a shot 420 wide, a menu 200
      // wide starts at x = 216 at the latest.
      const QPoint inside(std::min(at.x(), shot.width() - menu->width() - 4), at.y());
      p.drawPixmap(inside, menu->grab());
    }
    VERIFY_SCREENSHOT(shots_.check(shot, QStringLiteral("share_menu_") + tag, movingAreas(&d.host.scope)));
    menu->close();

    // Owing: the notice over a box of rows; blocked: the disabled-account text.
    d.host.scope.restaurantPaymentBloc().add(setStatusEvent(true, false));
    shoot(d, QStringLiteral("owing_") + tag);
    d.host.scope.restaurantPaymentBloc().add(setStatusEvent(true, true));
    shoot(d, QStringLiteral("blocked_") + tag);
    // Back to a paid-up account before the list is emptied, otherwise the disabled-account text
    // would stand where the empty view is expected.
    d.host.scope.restaurantPaymentBloc().add(setStatusEvent(false, false));
    d.fakes.orders->orders = ok(QList<OrderModel>{});
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return page->listView()->emptyViewShown(); }));
    shoot(d, QStringLiteral("empty_") + tag);
  }

  // On a full HD monitor: the list and the selected order's pane.
  void fullHd() {
    DashboardHost d({1920, 1080});
    RestaurantIndicatorsModel figures;
    figures.todaytrips = QStringLiteral("14");
    figures.todayincome = QStringLiteral("2350");
    d.fakes.users->indicators = ok(figures);
    d.fakes.orders->orders = ok(serviceOrders());
    d.fakes.orders->details.insert(QStringLiteral("10184"), ok(detailOf(QStringLiteral("10184"))));
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 5; }));
    // Makes sure the picture really shows the list beside the pane before an order is selected.
    QCOMPARE(page->layout(), HomePage::Layout::Tablet);
    page->selectOrder(QStringLiteral("10184"), true);
    QVERIFY(waitUntil([&] { return page->isLoaded(); }));
    shoot(d, QStringLiteral("selected_1920"));
  }

  void landscape() {
    // Wider than 600 and lower than 400, which is what selects the Landscape layout. No order is
    // selected here, so no detail is scripted.
    DashboardHost d({900, 380});
    RestaurantIndicatorsModel figures;
    figures.todaytrips = QStringLiteral("14");
    figures.todayincome = QStringLiteral("2350");
    d.fakes.users->indicators = ok(figures);
    d.fakes.orders->orders = ok(serviceOrders());
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 5; }));
    QCOMPARE(page->layout(), HomePage::Layout::Landscape);
    shoot(d, QStringLiteral("landscape"));
  }

 private:
  void shoot(DashboardHost& d, const QString& name) {
    VERIFY_SCREENSHOT(d.host.save(shots_, name, 700));  // animations settle (badge, rows)
  }

  // One set of pictures for the whole class, so each name must be unique across the cases; the
  // size tag and "selected_1920" see to that.
  Screenshots shots_{QStringLiteral("dashboard"), "DASHBOARD_SCREENSHOT_DIR"};
};

QTEST_MAIN(DashboardScreenshotsTest)
#include "dashboard_screenshots_test.moc"
