// The one rendering of an order in its two places, the dashboard's pane and the detail page:
// what each shows of the same order, when the packaging line, the hand-over and "¡ORDEN
// LISTA!" are offered, the person cards and the detail page's two layouts.
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/order_fixture.h"
#include "pages/page_host.h"
#include "presentation/pages/orders/order_actions.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/widgets/flip_card.h"
#include "presentation/widgets/read_view.h"
#include "presentation/ui/top_bar.h"

#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace testing_support;
using namespace order_testing;
using Place = OrderActions::Place;

// The data tables carry Place in a QVariant, through addColumn and QFETCH, so the type is declared
// to the meta-type system. The macro has to stand at global scope, outside the unnamed namespace
// below.
Q_DECLARE_METATYPE(OrderActions::Place)

namespace {

// A page holding the view as one of the two places does.
struct ViewHost {
  // Puts the page together in the order its parts need: the page, the actions that work on it, the
  // view that draws from the actions, and last the push, under the route name that belongs to the
  // place. The callbacks capture this, so a ViewHost must stay where it was built and not be
  // copied or moved. No order is shown until the test calls setOrder().
  ViewHost(Place place, FakeBackend& backend, QSize size = {1000, 700}) : host(size) {
    page = new QWidget;
    actions = new OrderActions(place, page, prefs(), backend.orders, backend.notifications,
                               {.stopFile = [this] { ++stops; }, .refresh = [this] { ++refreshes; }});
    view = new OrderView(actions);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view);
    host.nav->push(page, place == Place::Dashboard ? QStringLiteral("home") : QStringLiteral("orderdetail"));
  }
  QString value(const QString& label) const {
    auto* row = view->findChild<QWidget*>(QStringLiteral("itemCuerpo_") + label);
    return row ? row->property("value").toString() : QStringLiteral("<none>");
  }
  // Keeps the order in which findChildren returns the labels; amountsInEachPlace() compares the
  // whole list, so that order counts.
  QStringList texts(const QString& objectName) const {
    QStringList out;
    for (auto* l : view->findChildren<QLabel*>(objectName)) out << l->text();
    return out;
  }
  PageHost host;
  // Plain pointers to what the navigator holds. Once the page has been replaced, as after a
  // hand-over, neither it nor its view may be used; comparing the address is all that is left.
  QWidget* page;
  OrderActions* actions;
  OrderView* view;
  int stops = 0;
  int refreshes = 0;
};

// To be called before the detail page is pushed. With no retries, the notifications a test sees
// are those it causes itself through restartPendingOrder().
void quietSocket(PageHost& host) {
  host.scope.setSocketServiceFactory([] {
    socketio::ClientOptions options;
    options.reconnection = false;
    return std::make_unique<SocketService>(QStringLiteral("http://127.0.0.1:9"), options);
  });
}

}  // namespace

class OrderViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each data row, so the packaging preference is on again even after a row of
  // whatEachPlaceOffers() has switched it off.
  void init() {
    temp_.emplace();
    platform_.emplace();
    QCoro::waitFor(prefs().setCapturaEmpaque(true));
  }
  // Reverse order of init().
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // Both places reach the same total by different lines. The pane lists the retention: 200.00 +
  // 10.00 - 20.00 - 15.50 = 174.50. The detail page takes it off the subtotal first, 200.00 -
  // 15.50 = 184.50, and then 184.50 + 10.00 - 20.00 = 174.50. The line values differ as well:
  // 136.50 is three times the pane's 45.5, 150.00 five times 30.00 and 20.00 twice 10.
  void amountsInEachPlace_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QStringList>("lines");      // label=value, top to bottom
    QTest::addColumn<QStringList>("lineValues");  // order lines, then extras
    QTest::newRow("pane") << Place::Dashboard
                          << QStringList{"EMPAQUE=$10.00", "SUBTOTAL=$200.00", "DESCUENTO=$20.00",
                                         "RETENCION DE COMISIONES ZORP= - $15.50", "TOTAL=$174.50"}
                          << QStringList{"$45.5", "$30.00", "$10"};
    QTest::newRow("detail page") << Place::DetailPage
                                 << QStringList{"EMPAQUE=$10.00", "SUBTOTAL=$184.50", "DESCUENTO=$20.00", "TOTAL=$174.50"}
                                 << QStringList{"$136.50", "$150.00", "$20.00"};
  }
  // Checks the payment lines twice, once as paymentLines() computes them for the place's policy
  // and once as the widgets hold them, so a failure tells whether the calculation or the drawing
  // is off.
  void amountsInEachPlace() {
    QFETCH(Place, place);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, lineValues);
    FakeBackend backend;
    ViewHost h(place, backend);
    h.view->setOrder(deliveryOrder(), true);
    QStringList shown;
    // Takes the order back from the view, which also proves that the view has kept it.
    for (const auto& l : OrderView::paymentLines(h.view->order(), h.actions->policy(), false))
      shown << l.label + u'=' + l.value;
    QCOMPARE(shown, lines);
    for (const QString& entry : lines) {
      // Splits at the first equals sign: "EMPAQUE=$10.00" gives the label EMPAQUE, which is also
      // the end of the widget's name, and the value $10.00.
      const QString label = entry.section(u'=', 0, 0);
      QCOMPARE(h.value(label), entry.section(u'=', 1));
    }
    QCOMPARE(h.texts(QStringLiteral("lineValue")) + h.texts(QStringLiteral("extraValue")), lineValues);
    QCOMPARE(h.view->findChild<QLabel*>(QStringLiteral("orderItemCount"))->text(), QStringLiteral("( TOTAL DE ARTICULOS: 2 )"));
    QCOMPARE(h.view->findChild<QLabel*>(QStringLiteral("orderTitle"))->text(), QStringLiteral("ORDEN #10110"));
    QCOMPARE(h.view->findChild<QLabel*>(QStringLiteral("orderDate"))->text(), QStringLiteral("2025-03-07. 13:45:10"));
    QCOMPARE(h.view->findChild<QLabel*>(QStringLiteral("instructionsText"))->text(), QStringLiteral("Traer cambio de $500"));
    QCOMPARE(h.view->findChild<QWidget*>(QStringLiteral("paymentMethod"))->property("value").toString(),
             QStringLiteral("EFECTIVO"));

    // Thousands are grouped; a missing retention counts as nothing withheld.
    OrderDetailModel big = deliveryOrder();
    // With packaging and discount at zero and the retention empty, the total must be the subtotal
    // itself: 1234.5 becomes $1,234.50, with the comma and the second decimal added.
    big.subTotal = QStringLiteral("1234.5");
    big.montoEmpaque = QStringLiteral("0.00");
    big.discount = QStringLiteral("0.00");
    big.restaurantFeePayment.clear();
    // Method "1" is the card payment; the order before this one showed EFECTIVO in the same label.
    big.paymentMethodId = QStringLiteral("1");
    h.view->setOrder(big, true);
    QCOMPARE(h.value(QStringLiteral("TOTAL")), QStringLiteral("$1,234.50"));
    // The pane keeps its retention line even when nothing is withheld. The detail page has no such
    // line, so its subtotal is checked for having lost nothing.
    if (place == Place::Dashboard) QCOMPARE(h.value(QStringLiteral("RETENCION DE COMISIONES ZORP")), QStringLiteral(" - $0.00"));
    else QCOMPARE(h.value(QStringLiteral("SUBTOTAL")), QStringLiteral("$1,234.50"));
    QCOMPARE(h.view->findChild<QLabel*>(QStringLiteral("paymentMethod"))->text(), QStringLiteral("PAGADO CON TARJETA"));
  }

  void anAmountThatIsNotANumberKeepsTheOrderShown_data() {
    QTest::addColumn<Place>("place");
    QTest::newRow("pane") << Place::Dashboard;
    QTest::newRow("detail page") << Place::DetailPage;
  }
  // The view has to read all amounts before it changes anything. The bad order carries another id,
  // so a change applied halfway would show up in the id even if the total had stayed.
  void anAmountThatIsNotANumberKeepsTheOrderShown() {
    QFETCH(Place, place);
    FakeBackend backend;
    ViewHost h(place, backend);
    h.view->setOrder(deliveryOrder(), true);
    OrderDetailModel bad = deliveryOrder(QStringLiteral("10111"));
    // A word instead of digits makes setOrder() throw std::invalid_argument.
    bad.discount = QStringLiteral("veinte");
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, h.view->setOrder(bad, true));
    QCOMPARE(h.view->order().id, QStringLiteral("10110"));
    QCOMPARE(h.value(QStringLiteral("TOTAL")), QStringLiteral("$174.50"));
  }

  // The rules behind the rows: the answer buttons belong to the detail page and need an order not
  // yet answered (accepted 0). The hand-over needs an accepted pickup. The packaging line is
  // editable in both places for an accepted order, delivery or pickup, as long as its status is
  // not 2.
  void whatEachPlaceOffers_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("delivery");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("answer");    // RECHAZAR / ACEPTAR under the title
    QTest::addColumn<bool>("handOver");  // ENTREGAR
    QTest::addColumn<bool>("editable");  // the packaging line
    // place, delivery, hotel_accepted, status -> answer, hand-over, packaging
    QTest::newRow("pane pending delivery") << Place::Dashboard << true << 0 << 0 << false << false << false;
    QTest::newRow("pane accepted pickup") << Place::Dashboard << false << 1 << 1 << false << true << true;
    // Here the places part: a finished pickup can still be handed over from the pane, while the
    // detail page no longer offers it.
    QTest::newRow("pane finished pickup") << Place::Dashboard << false << 1 << 2 << false << true << false;
    QTest::newRow("pane rejected pickup") << Place::Dashboard << false << 2 << 2 << false << false << false;
    QTest::newRow("pane accepted delivery") << Place::Dashboard << true << 1 << 1 << false << false << true;
    QTest::newRow("detail pending delivery") << Place::DetailPage << true << 0 << 0 << true << false << false;
    QTest::newRow("detail pending pickup") << Place::DetailPage << false << 0 << 0 << true << false << false;
    QTest::newRow("detail accepted pickup") << Place::DetailPage << false << 1 << 1 << false << true << true;
    QTest::newRow("detail finished pickup") << Place::DetailPage << false << 1 << 2 << false << false << false;
    // Status 0 with accepted 1: it is the acceptance that opens the packaging line, and the status
    // need not have reached 1.
    QTest::newRow("detail accepted delivery") << Place::DetailPage << true << 1 << 0 << false << false << true;
    QTest::newRow("detail rejected") << Place::DetailPage << true << 2 << 2 << false << false << false;
  }
  void whatEachPlaceOffers() {
    QFETCH(Place, place);
    QFETCH(bool, delivery);
    QFETCH(int, accepted);
    QFETCH(int, status);
    QFETCH(bool, answer);
    QFETCH(bool, handOver);
    QFETCH(bool, editable);
    FakeBackend backend;
    ViewHost h(place, backend);
    // The fixture supplies the rest of the order; accepted and status are overwritten, so the
    // outcome depends on the row and not on the fixture's own state.
    OrderDetailModel o = delivery ? deliveryOrder() : pickupOrder();
    o.hotelAccepted = accepted;
    o.status = status;
    h.view->setOrder(o, delivery);
    // A button that is not offered must not exist at all; one that is merely hidden would fail
    // this check.
    QCOMPARE(h.view->findChild<QPushButton*>(QStringLiteral("aceptar")) != nullptr, answer);
    QCOMPARE(h.view->findChild<QPushButton*>(QStringLiteral("rechazar")) != nullptr, answer);
    QCOMPARE(h.view->findChild<QPushButton*>(QStringLiteral("entregar")) != nullptr, handOver);
    if (handOver) {  // never flush against what lies below the view (the pane's bottom bar)
      auto* block = h.view->findChild<QWidget*>(QStringLiteral("handOverBlock"));
      auto* button = block->findChild<QPushButton*>(QStringLiteral("entregar"));
      // Applies a layout that is still pending, since the geometry read next could otherwise be
      // out of date.
      block->layout()->activate();
      // QRect::bottom() is the last row inside the button, so one is added to get its edge. In a
      // block 60 high with the button on rows 0 to 47, 60 - 48 leaves 12, which is enough.
      QVERIFY2(block->height() - (button->geometry().bottom() + 1) >= 10, qPrintable(QString::number(block->height())));
    }
    auto* packaging = h.view->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE"));
    QCOMPARE(packaging->property("editable").toBool(), editable);
    // A tap on the line opens the packaging dialog only when it is editable.
    QTest::mouseClick(packaging, Qt::LeftButton);
    // For a line that is not editable there is no event to wait for, so a short fixed time gives a
    // wrongly opened dialog the chance to appear.
    QTest::qWait(20);
    QCOMPARE(h.host.names().contains(QStringLiteral("empaque")), editable);

    // Without the preference nothing is editable.
    QCoro::waitFor(prefs().setCapturaEmpaque(false));
    h.host.nav->pop();
    // The order is unchanged, so the view is asked to draw itself again under the new preference.
    h.view->rebuild();
    QVERIFY(!h.view->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE"))->property("editable").toBool());
  }

  void theViewActsOnTheOrderItShows_data() {
    QTest::addColumn<Place>("place");
    QTest::newRow("pane") << Place::Dashboard;
    QTest::newRow("detail page") << Place::DetailPage;
  }
  // Follows one view through several orders and reads the ids out of the repository's call log,
  // because alike amounts would hide an action still bound to the order shown before.
  void theViewActsOnTheOrderItShows() {
    QFETCH(Place, place);
    FakeBackend backend;
    ViewHost h(place, backend);
    // Two pickup orders alike in every amount: the second one shown is the one acted on.
    h.view->setOrder(pickupOrder(QStringLiteral("10107")), false);
    h.view->setOrder(pickupOrder(QStringLiteral("10108")), false);
    QTest::mouseClick(h.view->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return h.host.names().last() == QLatin1String("empaque"); }));
    auto* field = h.host.top()->findChild<QLineEdit*>(QStringLiteral("empaqueField"));
    // The click gives the field the focus before the keys are sent.
    QTest::mouseClick(field, Qt::LeftButton);
    // Digits fill the amount from the cents upwards: typing 500 is sent as 5.00, as the recorded
    // call shows.
    QTest::keyClicks(field, QStringLiteral("500"));
    QTest::mouseClick(h.host.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden")), Qt::LeftButton);
    // The alert comes after the update has been answered, so the call is in the log by the time it
    // is read.
    QVERIFY(waitUntil([&] { return h.host.names().last() == QLatin1String("alert"); }));
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("restaurantAddingEmpaque")), QStringList{"restaurantAddingEmpaque 10108 5.00"});
    h.host.nav->pop();
    // The delivery flag travels with the order: a delivery order never offers the hand-over.
    h.view->setOrder(deliveryOrder(QStringLiteral("10109")), true);
    QVERIFY(!h.view->findChild<QPushButton*>(QStringLiteral("entregar")));
    // Returns to 10108 after a delivery order, so the close call below shows that neither the id
    // nor the delivery flag of 10109 has stuck.
    h.view->setOrder(pickupOrder(QStringLiteral("10108")), false);
    QTest::mouseClick(h.view->findChild<QPushButton*>(QStringLiteral("entregar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return h.host.names().last() == QLatin1String("entregar"); }));
    QTest::mouseClick(h.host.top()->findChild<QPushButton*>(QStringLiteral("entregarArchivar")), Qt::LeftButton);
    // Comparing the full list afterwards also proves that the order was closed just once. From
    // here on the view must not be used, as its page is being replaced.
    QVERIFY(waitUntil([&] { return !backend.orderRepo->script->callsOf(QStringLiteral("closePickupOrder")).isEmpty(); }));
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("closePickupOrder")), QStringList{"closePickupOrder 10108"});
    // (The page under the dialog has become a new dashboard.)
    QVERIFY(waitUntil([&] { return h.host.names().last() == QLatin1String("home") && h.host.top() != h.page; }));
  }

  void orderReadyIsOfferedForAnAcceptedDeliveryWithACourier_data() {
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("delivery");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("courier");
    QTest::addColumn<bool>("shown");
    // The one row where the button appears; the others take away a condition at a time, except
    // that the pending one changes both accepted and status. The courier id has to be a whole
    // number above zero: empty, "0", "null", "-4" and "8.5" all count as no courier.
    QTest::newRow("all hold") << true << true << 1 << 1 << "871" << true;
    QTest::newRow("not loaded yet") << false << true << 1 << 1 << "871" << false;
    QTest::newRow("pickup") << true << false << 1 << 1 << "871" << false;
    QTest::newRow("pending") << true << true << 0 << 0 << "871" << false;
    QTest::newRow("finished") << true << true << 1 << 2 << "871" << false;
    QTest::newRow("no courier") << true << true << 1 << 1 << "" << false;
    QTest::newRow("courier 0") << true << true << 1 << 1 << "0" << false;
    QTest::newRow("courier null") << true << true << 1 << 1 << "null" << false;
    QTest::newRow("courier negative") << true << true << 1 << 1 << "-4" << false;
    QTest::newRow("courier not whole") << true << true << 1 << 1 << "8.5" << false;
  }
  // Tests the bare rule first and then the button built from it in both places, so that the two
  // cannot drift apart.
  void orderReadyIsOfferedForAnAcceptedDeliveryWithACourier() {
    QFETCH(bool, loaded);
    QFETCH(bool, delivery);
    QFETCH(int, accepted);
    QFETCH(int, status);
    QFETCH(QString, courier);
    QFETCH(bool, shown);
    OrderDetailModel o = deliveryOrder();
    o.hotelAccepted = accepted;
    o.status = status;
    o.riderId = courier;
    QCOMPARE(OrderActions::orderReadyShown(o, loaded, delivery), shown);
    FakeBackend backend;
    for (Place place : {Place::Dashboard, Place::DetailPage}) {
      ViewHost h(place, backend);
      // The place's number is appended to the id, because the ready flag is stored per order: with
      // a shared id, the flag set in the first place would disable the button in the second from
      // the start.
      o.id = QStringLiteral("1011%1").arg(int(place));
      // The button is built by itself and not put into the view, so the test holds it and frees
      // it. Null means that it is not offered.
      std::unique_ptr<QWidget> button(h.actions->orderReadyButton(o, loaded, delivery));
      QCOMPARE(button != nullptr, shown);
      if (!button) continue;
      QVERIFY(button->isEnabled());
      // Once stored, the button stays but is disabled, wherever it is built.
      QCoro::waitFor(prefs().setIsOrderReady(o.id));
      // The flag is looked at when a button is built, so a second one is made to see the effect of
      // storing it.
      std::unique_ptr<QWidget> again(h.actions->orderReadyButton(o, loaded, delivery));
      QVERIFY(again && !again->isEnabled());
    }
  }

  // One story told in order: the pickup starts without a courier, the customer's card is turned
  // over, and then the courier arrives. The later steps rely on the earlier ones, since the card
  // turned here is the one whose map button is pressed at the end.
  void personCards() {
    FakeBackend backend;
    ViewHost h(Place::Dashboard, backend);
    OrderDetailModel o = pickupOrder();
    h.view->setOrder(o, false);
    QVERIFY(h.view->findChild<QWidget*>(QStringLiteral("customerCard")));
    QVERIFY(!h.view->findChild<QWidget*>(QStringLiteral("courierCard")));
    // Looks the card up again at each call, because setOrder() may have put another one in its
    // place.
    auto secondLine = [&] {
      return h.view->findChild<QWidget*>(QStringLiteral("customerCard"))->findChild<QLabel*>(QStringLiteral("cardSecondLine"))->text();
    };
    // No address, no lone comma; a part that is there shows alone.
    QCOMPARE(secondLine(), QString());
    // Street and city are joined by a comma only when both are there. In the last entry each part
    // is a single space, which has to count as missing.
    const struct {
      const char* street;
      const char* city;
      const char* shown;
    } addresses[] = {{"Av. Reforma 1520", "Puebla", "Av. Reforma 1520, Puebla"}, {"Av. Reforma 1520", "", "Av. Reforma 1520"},
                     {"", "Puebla", "Puebla"}, {" ", " ", ""}};
    for (const auto& a : addresses) {
      OrderDetailModel other = o;
      other.addressStreet = QString::fromUtf8(a.street);
      other.addressCity = QString::fromUtf8(a.city);
      h.view->setOrder(other, false);
      QCOMPARE(secondLine(), QString::fromUtf8(a.shown));
    }
    // Back to the order without an address, which the map check at the end depends on.
    h.view->setOrder(o, false);

    // A later read that carries the courier adds its card; the customer's card stays as it
    // was (a card turned over stays turned).
    auto* customer = h.view->findChild<QWidget*>(QStringLiteral("customerCard"))->findChild<FlipCard*>();
    // A short turn; it is waited for so that the card is at rest on its back when the next order
    // comes in.
    customer->setDuration(10);
    customer->toggle();
    QVERIFY(waitUntil([&] { return !customer->isFlipping(); }));
    // From here the order has a courier but the same id, so the view should treat it as a later
    // state of the order already shown.
    o.riderId = QStringLiteral("872");
    o.riderFirstName = QStringLiteral("Luis Ángel");
    o.riderLastName = QStringLiteral("Martínez Soto");
    o.riderPhone = QStringLiteral("522225550102");
    h.view->setOrder(o, false);
    auto* courierSlot = h.view->findChild<QWidget*>(QStringLiteral("courierCard"));
    QVERIFY(courierSlot);
    QCOMPARE(courierSlot->findChild<QLabel*>(QStringLiteral("cardName"))->toolTip(), QStringLiteral("Luis Ángel Martínez Soto"));
    QCOMPARE(courierSlot->findChild<QLabel*>(QStringLiteral("cardSecondLine"))->text(), QStringLiteral("Repartidor Zorp Raduvere"));
    // Compares the pointer, so a new card that merely looks the same would fail; the next check
    // adds that it still lies on its back.
    QCOMPARE(h.view->findChild<QWidget*>(QStringLiteral("customerCard"))->findChild<FlipCard*>(), customer);
    QVERIFY(!customer->isFront());

    // The courier card: a tap turns it over, the back's buttons act without turning it.
    auto* card = courierSlot->findChild<FlipCard*>();
    card->setDuration(10);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(200, 45));
    QVERIFY(waitUntil([&] { return !card->isFlipping() && !card->isFront(); }));
    QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("cardPhone")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return h.host.names().last() == QLatin1String("phone"); }));
    // Longer than the 10 ms turn, so a turn wrongly started by the button would be over by now.
    // That is why the side is checked as well as the movement.
    QTest::qWait(30);
    QVERIFY(!card->isFlipping() && !card->isFront());
    auto* dialog = h.host.nav->top()->content();
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Teléfono del repartidor"));
    // The stored phone is 522225550102; the dialog leaves out the leading 52 and shows the other
    // ten digits.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("2225550102"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("phoneOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return h.host.names().last() != QLatin1String("phone"); }));

    // Messaging and the map go to the system with the card's phone and position.
    QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("cardMessage")), Qt::LeftButton);
    auto* customerBack = customer->findChild<QToolButton*>(QStringLiteral("cardMap"));
    QTest::mouseClick(customerBack, Qt::LeftButton);
    // Both launches reach the platform fake asynchronously, so the test waits for two calls before
    // it reads them.
    QVERIFY(waitUntil([&] { return platform_->urlLauncher.calls().size() >= 2; }));
    QStringList urls;
    // The addresses are gathered and later joined into one text, so it does not matter which
    // launch was recorded first.
    for (const auto& c : platform_->urlLauncher.calls()) urls << c.arguments.toMap().value(QStringLiteral("url")).toString();
    QVERIFY2(urls.join(u' ').contains(QStringLiteral("2225550102")), qPrintable(urls.join(u' ')));
    // The check above would also pass with the long number, since 522225550102 ends in 2225550102.
    // This one makes sure that the 52 was really dropped.
    QVERIFY2(!urls.join(u' ').contains(QStringLiteral("522225550102")), qPrintable(urls.join(u' ')));
    // A customer without an address: the map gets two empty texts.
    QVERIFY2(urls.join(u' ').contains(QStringLiteral("query=,")), qPrintable(urls.join(u' ')));
  }

  // The limit lies between 600 and 601 and holds for the detail page alone; the pane stays in one
  // column even at 1000.
  void theDetailPageUsesTwoColumnsAbove600Pixels_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("two");
    QTest::newRow("detail 600") << Place::DetailPage << 600 << false;
    QTest::newRow("detail 601") << Place::DetailPage << 601 << true;
    QTest::newRow("pane 1000") << Place::Dashboard << 1000 << false;
  }
  // Starts on one side of the limit and then resizes across it, so the switch is tested in both
  // directions.
  void theDetailPageUsesTwoColumnsAbove600Pixels() {
    QFETCH(Place, place);
    QFETCH(int, width);
    QFETCH(bool, two);
    FakeBackend backend;
    ViewHost h(place, backend, QSize(width, 700));
    h.view->setOrder(deliveryOrder(), true);
    // The size takes effect through the event loop, so the column count is read only after the
    // view has reached its width.
    QTRY_COMPARE(h.view->width(), width);
    QCOMPARE(h.view->isTwoColumns(), two);
    // A change of size switches the layout and keeps the blocks.
    h.host.resize(QSize(two ? 600 : 601, 700));
    // The detail page must now have the opposite layout, two columns going to one or one to two,
    // while the pane has one column before and after.
    QTRY_COMPARE(h.view->isTwoColumns(), !two && place == Place::DetailPage);
    // The payment block must have found a visible place in the new layout.
    QVERIFY(h.view->findChild<QWidget*>(QStringLiteral("orderPayment"))->isVisible());
  }

  // Another order opens at its first dish; the same order read again stays where it was.
  void anotherOrderOpensAtItsTop_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QSize>("size");
    QTest::newRow("pane") << Place::Dashboard << QSize(700, 420);
    QTest::newRow("detail page, two columns") << Place::DetailPage << QSize(900, 420);
  }
  // Scrolls everything to the end, shows the same id again and then another id. The id decides
  // whether the position is kept, since the contents are equal in all three orders.
  void anotherOrderOpensAtItsTop() {
    QFETCH(Place, place);
    QFETCH(QSize, size);
    FakeBackend backend;
    ViewHost h(place, backend, size);
    auto longOrder = [](const QString& id) {
      OrderDetailModel o = deliveryOrder(id);
      // The added dishes go after the fixture's own, so "Taco al pastor" remains the first, and
      // thirty of them are more than the 420 pixels of height can show.
      for (int i = 0; i < 30; ++i) o.orderDetails << line(QStringLiteral("Platillo %1").arg(i), QStringLiteral("1"), QStringLiteral("10"));
      return o;
    };
    // Collects the bars anew at each call, leaving out hidden areas and those with nothing to
    // scroll. The two-column layout may have more than one.
    auto bars = [&] {
      QList<QScrollBar*> out;
      for (auto* area : h.view->findChildren<QScrollArea*>())
        if (area->isVisible() && area->verticalScrollBar()->maximum() > 0) out << area->verticalScrollBar();
      return out;
    };
    h.view->setOrder(longOrder(QStringLiteral("10110")), true);
    // The bars have a range only after the layout has run, and setting their value before that
    // would do nothing.
    QVERIFY(waitUntil([&] { return !bars().isEmpty(); }));
    for (QScrollBar* bar : bars()) bar->setValue(bar->maximum());

    h.view->setOrder(longOrder(QStringLiteral("10110")), true);  // read again
    QTest::qWait(20);
    // Being at the maximum, not at a remembered number, is the test, so a range that changed
    // slightly in the rebuild does no harm.
    for (QScrollBar* bar : bars()) QCOMPARE(bar->value(), bar->maximum());

    h.view->setOrder(longOrder(QStringLiteral("10111")), true);
    QVERIFY(waitUntil([&] { return !bars().isEmpty(); }));
    QTest::qWait(20);  // a restore of the old position would have run by now
    for (QScrollBar* bar : bars()) QCOMPARE(bar->value(), 0);
    // A bar at 0 does not prove that the dish can be seen, so the label itself is looked up and
    // measured.
    QLabel* first = nullptr;
    for (auto* l : h.view->findChildren<QLabel*>())
      if (l->text() == QStringLiteral("Taco al pastor") && l->isVisible()) first = l;
    QVERIFY(first);
    auto* area = qobject_cast<QScrollArea*>(first->parentWidget());
    // Climbs from the label through its parents to the nearest scroll area, the one that could
    // hide it.
    for (QWidget* w = first; w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
    QVERIFY(area);
    // The label's rectangle in the coordinates of the viewport; contains() requires all of it to
    // lie inside, so a dish cut off at the top fails as well.
    const QRect shown(first->mapTo(area->viewport(), QPoint(0, 0)), first->size());
    QVERIFY2(area->viewport()->rect().contains(shown), "the first dish is hidden above");
  }

  // A word longer than the pane is broken across lines: the amounts below stay on screen.
  void aLongWordInTheNoteKeepsTheAmountsOnScreen_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<int>("width");
    // The width is that of the window. The detail page gets all of it and the pane half, rounded
    // down: 601 becomes 300 and 1920 becomes 960.
    for (int w : {601, 683, 800, 1280, 1920}) {
      QTest::newRow(qPrintable(QStringLiteral("pane %1").arg(w))) << Place::Dashboard << w / 2;
      QTest::newRow(qPrintable(QStringLiteral("detail %1").arg(w))) << Place::DetailPage << w;
    }
  }
  // If such a word set the minimum width of the contents, the amounts, which stand at the right
  // edge, would be pushed out of view.
  void aLongWordInTheNoteKeepsTheAmountsOnScreen() {
    QFETCH(Place, place);
    QFETCH(int, width);
    FakeBackend backend;
    ViewHost h(place, backend, QSize(width, 700));
    OrderDetailModel o = deliveryOrder();
    // Wide letters without a single space leave no ordinary place to break the line, both in the
    // note and in a dish's name.
    o.instructions = QString(5000, QLatin1Char('W'));
    o.orderDetails.first().name = QString(3000, QLatin1Char('M'));
    h.view->setOrder(o, true);
    QTRY_COMPARE(h.view->width(), width);
    QTest::qWait(20);
    for (const QString& label : {QStringLiteral("EMPAQUE"), QStringLiteral("SUBTOTAL"), QStringLiteral("TOTAL")}) {
      auto* row = h.view->findChild<QWidget*>(QStringLiteral("itemCuerpo_") + label);
      QVERIFY(row);
      auto* value = row->findChild<QLabel*>(QStringLiteral("itemCuerpoValue"));
      // The rectangle in the view's coordinates. QRect::right() is the last column inside it, so
      // in a view 300 wide the value may reach 299 at most.
      const QRect r(value->mapTo(h.view, QPoint(0, 0)), value->size());
      QVERIFY2(r.right() < h.view->width(), qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(label).arg(r.right()).arg(h.view->width())));
    }
    // The whole note is there, over as many lines as it takes.
    auto* note = h.view->findChild<QLabel*>(QStringLiteral("instructionsText"));
    // The text is the original one, neither shortened nor given line breaks of its own.
    QCOMPARE(note->text(), o.instructions);
    QVERIFY(note->width() <= h.view->width());
    // Proves that the note really wraps: to fit 5000 letters into ten lines, even the widest row,
    // 1920 pixels, would leave less than 4 pixels for each.
    QVERIFY(note->height() > 10 * note->fontMetrics().height());
  }

  // Counts the getOrder calls to tell a rebuild from a read, and then takes the two ways a read
  // can go wrong on pages of their own.
  void theDetailPageReadsOnceAndFollowsTheChannelWithoutReading() {
    FakeBackend backend;
    backend.orderRepo->details[QStringLiteral("10110")] = ApiResult<OrderDetailModel>::success(deliveryOrder());
    PageHost host(QSize(1000, 700));
    quietSocket(host);
    auto* page = new OrderDetailPage(prefs(), QStringLiteral("10110"), true, backend.orders, backend.notifications);
    host.nav->push(page, QStringLiteral("orderdetail"));
    QVERIFY(waitUntil([&] { return page->isLoaded(); }));
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("getOrder")).size(), 1);
    // The button sits in the page's top bar and not in the view, and it is there because the order
    // is an accepted delivery with a courier.
    QVERIFY(page->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista")));

    // Each notification of the channel rebuilds the page; nothing is read again. A ready flag
    // stored elsewhere shows at that rebuild.
    QVERIFY(host.scope.hasSocketService());
    // Written behind the page's back: nothing tells the page about it, so the button can change
    // only through the rebuild that the next line sets off.
    QCoro::waitFor(prefs().setIsOrderReady(QStringLiteral("10110")));
    host.scope.socketService().restartPendingOrder();
    QTRY_VERIFY(!page->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista"))->isEnabled());
    // Gives a wrongly started read time to reach the log before the calls are counted again.
    QTest::qWait(30);
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("getOrder")).size(), 1);

    // A failure of the read shows its message; an error shows the page's own text.
    backend.orderRepo->details.clear();
    auto* missing = new OrderDetailPage(prefs(), QStringLiteral("1"), true, backend.orders, backend.notifications);
    host.nav->push(missing, QStringLiteral("orderdetail"));
    QVERIFY(waitUntil([&] { return missing->readView()->hasAnswered(); }));
    QCOMPARE(missing->readView()->message(), QStringLiteral("No se encontraron datos"));
    // Now the call throws instead of returning a failure, so there is no message to pass on and
    // the page falls back to kErrorText.
    backend.orderRepo->script->throws << QStringLiteral("getOrder");
    auto* broken = new OrderDetailPage(prefs(), QStringLiteral("1"), true, backend.orders, backend.notifications);
    host.nav->push(broken, QStringLiteral("orderdetail"));
    QVERIFY(waitUntil([&] { return broken->readView()->hasAnswered(); }));
    QCOMPARE(broken->readView()->message(), QString::fromUtf8(OrderDetailPage::kErrorText));
  }

 private:
  // Built in init() and dropped in cleanup(), so stored ready flags and recorded launches do not
  // pass from one row to the next.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(OrderViewTest)
#include "order_view_test.moc"
