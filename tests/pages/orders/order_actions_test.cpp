// The order actions in their two places, the dashboard's pane and the detail page: accept and
// reject with their effects on the real channel's pending list, the packaging charge, "¡ORDEN
// LISTA!" and the pickup hand-over, each with its failures.
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/order_fixture.h"
#include "pages/page_host.h"
#include "presentation/pages/orders/order_actions.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/widgets/read_view.h"
#include "presentation/ui/theme.h"
#include "presentation/ui/top_bar.h"
#include "sio_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace testing_support;
using namespace order_testing;
using Place = OrderActions::Place;
using sio_testing::SioServer;

Q_DECLARE_METATYPE(OrderActions::Place)
Q_DECLARE_METATYPE(RequestOutcome)

namespace {

// Without an answer a change to an order may still have arrived.
const QString kNoAnswer = QStringLiteral(
    "El servidor no respondió. Es posible que tu solicitud sí haya llegado: revisa tus órdenes antes de intentarlo de nuevo.");

// One of the two places showing one order, over a page "base", with the real channel.
class Stage {
 public:
  Stage(Place place, FakeBackend& backend, const OrderDetailModel& order, bool delivery, SioServer& server)
      : place_(place), backend_(backend), host(QSize(1000, 700)) {
    host.scope.setSocketServiceFactory([&server] {
      socketio::ClientOptions fast;
      fast.reconnectionDelayMs = 10;
      fast.reconnectionDelayMaxMs = 50;
      return std::make_unique<SocketService>(server.baseUrl(), fast);
    });
    backend.orderRepo->details[order.id] = ApiResult<OrderDetailModel>::success(order);
    host.nav->push(new QWidget, QStringLiteral("base"));
    if (place == Place::Dashboard) {
      page_ = new QWidget;
      actions_ = new OrderActions(place, page_, prefs(), backend.orders, backend.notifications,
                                  {.stopFile = [this] { ++stops; }, .refresh = [this] { ++refreshes; }});
      view_ = new OrderView(actions_);
      auto* column = new QVBoxLayout(page_);
      column->addWidget(view_);
      host.nav->push(page_, QStringLiteral("home"));
      view_->setOrder(order, delivery);
    } else {
      auto* page = new OrderDetailPage(prefs(), order.id, delivery, backend.orders, backend.notifications);
      page_ = page;
      host.nav->push(page, QStringLiteral("orderdetail"));
      if (!waitUntil([page] { return page->isLoaded(); })) qWarning("the detail page did not show its order");
      actions_ = page->actions();
      view_ = page->view();
    }
  }

  OrderActions* actions() const { return actions_; }
  OrderView* view() const { return view_; }
  QWidget* page() const { return page_; }
  int reads() const { return int(backend_.orderRepo->script->callsOf(QStringLiteral("getOrder")).size()); }
  // Asked for at the channel's first lookup; the stage waits for it to connect.
  SocketService& socket() { return host.scope.socketService(); }
  QWidget* top() const { return host.top(); }
  QString topName() const { return host.names().isEmpty() ? QString() : host.names().last(); }

  // "¡ORDEN LISTA!" where the place keeps it: the dashboard's top bar takes what the actions
  // build; the detail page has its own.
  QPushButton* readyButton() {
    if (place_ == Place::DetailPage)
      return static_cast<OrderDetailPage*>(page_.data())->topBar()->findChild<QPushButton*>(QStringLiteral("ordenLista"));
    if (!readyButton_) {
      readyButton_ = qobject_cast<QPushButton*>(actions_->orderReadyButton(view_->order(), true, view_->delivery()));
      if (readyButton_) page_->layout()->addWidget(readyButton_);
    }
    return readyButton_;
  }

  // What the alert on top says ("title: message"), or empty.
  QString alert() const {
    if (topName() != QLatin1String("alert")) return {};
    QWidget* c = top();
    return c->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text() + QStringLiteral(": ") +
           c->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text();
  }
  void closeAlert() {
    if (topName() == QLatin1String("alert")) host.nav->pop();
  }

  int stops = 0;
  int refreshes = 0;

 private:
  Place place_;
  FakeBackend& backend_;

 public:
  PageHost host;

 private:
  QPointer<QWidget> page_;
  OrderActions* actions_ = nullptr;
  OrderView* view_ = nullptr;
  QPointer<QPushButton> readyButton_;
};

QStringList pendingIds(SocketService& socket) {
  QStringList ids;
  for (const QVariant& v : socket.pendingOrders()) ids << v.toMap().value(QStringLiteral("order_id")).toString();
  return ids;
}

}  // namespace

class OrderActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY2(SioServer::ensureInstalled(), "socket.io is not installed in tools/demo-backend (npm ci)");
    server_.emplace();
    QVERIFY(server_->start());
  }
  void cleanupTestCase() { server_.reset(); }

  void init() {
    temp_.emplace();
    platform_.emplace();
    QCoro::waitFor(prefs().setRestaurantId(57));
    QCoro::waitFor(prefs().setCiudadId(3));
    QCoro::waitFor(prefs().setCapturaEmpaque(true));
    noStartupRemindersDue();  // a dashboard opened by a hand-over shows no reminder over itself
  }
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  void answering_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("pendingAfter");
    // Two new orders wait: 10110 and 10111. Either place takes only the answered one off.
    QTest::newRow("pane accepts, empty comment") << Place::Dashboard << true << "" << "restaurantResponseOrder 10110 1 []"
                                                 << QStringList{"10111"};
    QTest::newRow("pane rejects") << Place::Dashboard << false << "Se terminó el pastor"
                                  << "restaurantResponseOrder 10110 2 [Se terminó el pastor]" << QStringList{"10111"};
    QTest::newRow("detail accepts") << Place::DetailPage << true << "Recoger en 20 min"
                                    << "restaurantResponseOrder 10110 1 [Recoger en 20 min]" << QStringList{"10111"};
    QTest::newRow("detail rejects, empty reason") << Place::DetailPage << false << ""
                                                  << "restaurantResponseOrder 10110 2 []" << QStringList{"10111"};
  }
  void answering() {
    QFETCH(Place, place);
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QStringList, pendingAfter);
    FakeBackend backend;
    backend.orderRepo->onResponse = [&backend](const QString& id, bool yes) {
      OrderDetailModel o = backend.orderRepo->details[id].value();
      o.hotelAccepted = yes ? 1 : 2;
      backend.orderRepo->details[id] = ApiResult<OrderDetailModel>::success(o);
    };
    Stage stage(place, backend, deliveryOrder(QStringLiteral("10110"), 0, false), true, *server_);
    twoPending(stage);

    openAnswer(stage, place, accept);
    typeAnswer(stage, typed);
    const int readsBefore = stage.reads();
    // One answer per press: the button waits for its request.
    backend.orderRepo->script->delayMs = 60;
    auto* send = stage.top()->findChild<QPushButton*>(QStringLiteral("answerSend"));
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(!send->isEnabled());
    QTest::mouseClick(send, Qt::LeftButton);
    QTest::keyClick(send, Qt::Key_Return);
    QVERIFY(waitUntil([&] { return stage.topName() != (accept ? "aceptar" : "rechazar"); }));
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("restaurantResponseOrder")), QStringList{sent});
    QTRY_COMPARE(pendingIds(stage.socket()), pendingAfter);
    if (place == Place::Dashboard) {
      // The alert goes on for the other order: the dashboard's rebuild decides, not the answer.
      QCOMPARE(stage.stops, 0);
      QCOMPARE(stage.refreshes, 1);
    } else {
      // The detail page reads its order again; the answered order loses its buttons.
      QTRY_COMPARE(stage.reads(), readsBefore + 1);
      QTRY_VERIFY(!stage.view()->findChild<QPushButton*>(QStringLiteral("aceptar")));
      QCOMPARE(stage.view()->order().hotelAccepted, accept ? 1 : 2);
    }
  }

  // The backend announced one order twice: one entry, gone with the answer on the detail page.
  void twoEventsOfOneOrderAnsweredOnTheDetailPage() {
    FakeBackend backend;
    Stage stage(Place::DetailPage, backend, deliveryOrder(QStringLiteral("10110"), 0, false), true, *server_);
    SocketService& socket = stage.socket();
    QVERIFY(waitUntil([&] { return socket.client().isConnected(); }, 10000));
    socket.restartPendingOrder();
    server_->emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":10110}}])");
    server_->emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":"10110"}}])");
    server_->emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":10111}}])");
    QVERIFY(waitUntil([&] { return pendingIds(socket).contains(QStringLiteral("10111")); }));
    QCOMPARE(pendingIds(socket), (QStringList{"10110", "10111"}));
    openAnswer(stage, Place::DetailPage, true);
    QTest::mouseClick(stage.top()->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    QTRY_COMPARE(pendingIds(socket), QStringList{"10111"});
  }

  void anAnswerThatDidNotReachTheBackendKeepsTheOrderWaiting_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<RequestOutcome>("outcome");
    QTest::addColumn<QString>("alert");
    for (Place place : {Place::Dashboard, Place::DetailPage}) {
      const char* p = place == Place::Dashboard ? "pane" : "detail";
      QTest::addRow("%s offline", p) << place << RequestOutcome{false, 0}
                                     << "Importante: Actualmente no tienes conexion a internet";
      QTest::addRow("%s 400", p) << place << RequestOutcome{true, 400} << "Importante: No se encontraron datos";
      QTest::addRow("%s 500", p) << place << RequestOutcome{true, 500} << "Importante: Error de servidor";
      QTest::addRow("%s no answer", p) << place << RequestOutcome{} << "Importante: " + kNoAnswer;
    }
  }
  void anAnswerThatDidNotReachTheBackendKeepsTheOrderWaiting() {
    QFETCH(Place, place);
    QFETCH(RequestOutcome, outcome);
    QFETCH(QString, alert);
    FakeBackend backend;
    backend.orderRepo->response = outcome;
    const bool unanswered = alert.endsWith(kNoAnswer);
    if (unanswered) backend.orderRepo->script->unanswered << QStringLiteral("restaurantResponseOrder");
    Stage stage(place, backend, deliveryOrder(QStringLiteral("10110"), 0, false), true, *server_);
    twoPending(stage);
    const int reads = stage.reads();

    openAnswer(stage, place, true);
    typeAnswer(stage, QStringLiteral("Listo en 15"));
    QWidget* dialog = stage.top();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !stage.alert().isEmpty(); }));
    QCOMPARE(stage.alert(), alert);
    stage.closeAlert();
    // The button is back for another try.
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("answerSend"))->isEnabled());
    // The dialog is still there with the comment, the order still waits, the alert still rings.
    QCOMPARE(stage.topName(), QStringLiteral("aceptar"));
    QCOMPARE(dialog->findChild<QPlainTextEdit*>()->toPlainText(), QStringLiteral("Listo en 15"));
    QCOMPARE(pendingIds(stage.socket()), (QStringList{"10110", "10111"}));
    QCOMPARE(stage.stops, 0);
    // The page reads again: the order may have been answered elsewhere, or this answer may
    // have arrived without its reply.
    Q_UNUSED(unanswered);
    if (place == Place::Dashboard) {
      QCOMPARE(stage.refreshes, 1);
    } else {
      QTRY_COMPARE(stage.reads(), reads + 1);
      QTest::qWait(30);
      QCOMPARE(stage.reads(), reads + 1);
    }

    // Closing the dialog without sending sends nothing more.
    stage.host.nav->maybePop();
    QTest::qWait(30);
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("restaurantResponseOrder")).size(), 1);
    QCOMPARE(pendingIds(stage.socket()).size(), 2);
  }

  void packagingCharge_data() {
    QTest::addColumn<Place>("place");
    QTest::newRow("pane") << Place::Dashboard;
    QTest::newRow("detail page") << Place::DetailPage;
  }
  void packagingCharge() {
    QFETCH(Place, place);
    FakeBackend backend;
    Stage stage(place, backend, deliveryOrder(), true, *server_);
    const int reads = stage.reads();

    // The first text "0" is refused and nothing is sent.
    QLineEdit* field = openPackaging(stage);
    QCOMPARE(field->text(), QStringLiteral("0"));
    QTest::mouseClick(stage.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden")), Qt::LeftButton);
    QCOMPARE(error(stage), QStringLiteral("El importe debe ser mayor a cero"));
    QVERIFY(backend.orderRepo->script->callsOf(QStringLiteral("restaurantAddingEmpaque")).isEmpty());

    // Deleting everything leaves 0.00, refused as well.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("0.00"));
    QCOMPARE(error(stage), QStringLiteral("El importe debe ser mayor a cero"));

    // 1, 5, 0, 0 is 15.00, sent as 15 for the order shown.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("1500"));
    QCOMPARE(field->text(), QStringLiteral("15.00"));
    QCOMPARE(error(stage), QString());
    // Enter in the field presses "ACTUALIZAR ORDEN".
    QTest::keyClick(field, Qt::Key_Return);
    QVERIFY(waitUntil([&] { return !stage.alert().isEmpty(); }));
    QCOMPARE(stage.alert(), QStringLiteral("Orden Actualizada: Tu orden ha sido actualizada con éxito."));
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("restaurantAddingEmpaque")),
             QStringList{"restaurantAddingEmpaque 10110 15.00"});
    QCOMPARE(value(stage, QStringLiteral("EMPAQUE")), QStringLiteral("$15.00"));
    QCOMPARE(value(stage, QStringLiteral("TOTAL")), QStringLiteral("$179.50"));
    // The dashboard's rebuild reads the order again; the detail page only shows the amount.
    QCOMPARE(stage.refreshes, place == Place::Dashboard ? 1 : 0);
    QCOMPARE(stage.reads(), reads);
    stage.closeAlert();

    // The next opening starts from what was typed; a failure is told and changes nothing.
    backend.orderRepo->empaque = ApiResult<bool>::failure(QStringLiteral("No se encontraron datos"));
    field = openPackaging(stage);
    QCOMPARE(field->text(), QStringLiteral("15.00"));
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("25"));
    QCOMPARE(field->text(), QStringLiteral("0.25"));
    QTest::mouseClick(stage.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !stage.alert().isEmpty(); }));
    QCOMPARE(stage.alert(), QStringLiteral("Importante: No se encontraron datos"));
    QCOMPARE(value(stage, QStringLiteral("EMPAQUE")), QStringLiteral("$15.00"));
    stage.closeAlert();
    QCOMPARE(stage.topName(), place == Place::Dashboard ? QStringLiteral("home") : QStringLiteral("orderdetail"));

    // No answer: said over the dialog, which stays with its text; the button works again.
    backend.orderRepo->script->unanswered << QStringLiteral("restaurantAddingEmpaque");
    field = openPackaging(stage);
    auto* update = stage.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden"));
    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(!update->isEnabled());  // one request at a time
    QVERIFY(waitUntil([&] { return !stage.alert().isEmpty(); }));
    QCOMPARE(stage.alert(), "Importante: " + kNoAnswer);
    stage.closeAlert();
    QVERIFY(update->isEnabled());
    QCOMPARE(stage.topName(), QStringLiteral("empaque"));
    QCOMPARE(field->text(), QStringLiteral("0.25"));
    QCOMPARE(value(stage, QStringLiteral("EMPAQUE")), QStringLiteral("$15.00"));

    // Closed before a failure or no answer: the failure is still told over the page.
    backend.orderRepo->script->delayMs = 80;
    QTest::mouseClick(update, Qt::LeftButton);
    stage.host.nav->maybePop();
    QVERIFY(waitUntil([&] { return !stage.alert().isEmpty(); }));
    QCOMPARE(stage.alert(), "Importante: " + kNoAnswer);
    stage.closeAlert();
    backend.orderRepo->script->unanswered.clear();
    openPackaging(stage);
    update = stage.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden"));
    QTest::mouseClick(update, Qt::LeftButton);
    stage.host.nav->maybePop();
    QVERIFY(waitUntil([&] { return !stage.alert().isEmpty(); }));
    QCOMPARE(stage.alert(), QStringLiteral("Importante: No se encontraron datos"));
    stage.closeAlert();

    // Closed before a success: nothing is shown and nothing changes here.
    backend.orderRepo->empaque = ApiResult<bool>::success(true);
    openPackaging(stage);
    update = stage.top()->findChild<QPushButton*>(QStringLiteral("actualizarOrden"));
    auto gate = backend.orderRepo->script->holdNext(QStringLiteral("restaurantAddingEmpaque"));
    const int answered = backend.orderRepo->script->answered;
    QTest::mouseClick(update, Qt::LeftButton);
    QVERIFY(stage.host.nav->maybePop());
    *gate = false;
    QVERIFY(waitUntil([&] { return backend.orderRepo->script->answered > answered; }));
    QCoreApplication::processEvents();
    QCOMPARE(stage.alert(), QString());
    QCOMPARE(value(stage, QStringLiteral("EMPAQUE")), QStringLiteral("$15.00"));
  }

  void theAnswerFieldShowsItsLabelOnce_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("label");
    QTest::newRow("accept") << true << "Ejemplo: Recoger en 20 min...";
    QTest::newRow("reject") << false << "Ingresa tu motivo de rechazo";
  }
  void theAnswerFieldShowsItsLabelOnce() {
    QFETCH(bool, accept);
    QFETCH(QString, label);
    FakeBackend backend;
    Stage stage(Place::DetailPage, backend, deliveryOrder(QStringLiteral("10110"), 0, false), true, *server_);
    openAnswer(stage, Place::DetailPage, accept);
    auto* caption = stage.top()->findChild<QLabel*>(QStringLiteral("answerCaption"));
    auto* edit = stage.top()->findChild<QPlainTextEdit*>(QStringLiteral("answerText"));
    QVERIFY(caption && edit);
    QCOMPARE(caption->text(), label);
    // Either the label above the field or the same words inside it, never both.
    auto shows = [&](bool above) {
      return waitUntil([&] {
        return caption->isVisible() == above && edit->placeholderText() == (above ? QString() : label);
      });
    };
    QTRY_VERIFY(edit->hasFocus());  // the dialog opens with the field ready
    QVERIFY(shows(true));
    QTest::keyClicks(edit, QStringLiteral("Listo"));
    QVERIFY(shows(true));
    stage.top()->findChild<QPushButton*>(QStringLiteral("answerSend"))->setFocus();
    QVERIFY(shows(true));  // text in it: the label stays above
    edit->clear();
    QVERIFY(shows(false));
    const int captionTop = caption->y(), editTop = edit->y();
    edit->setFocus();
    QVERIFY(shows(true));
    QCOMPARE(edit->y(), editTop);  // the label keeps its room: nothing moves
    QCOMPARE(caption->y(), captionTop);
  }

  void thePackagingDialogGrowsForItsMessage() {
    FakeBackend backend;
    Stage stage(Place::DetailPage, backend, deliveryOrder(), true, *server_);
    QVERIFY(openPackaging(stage));
    QWidget* panel = stage.top();
    auto* scroll = panel->findChild<QScrollArea*>();
    QVERIFY(scroll);
    QTest::qWait(30);
    const int before = panel->height();
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("actualizarOrden")), Qt::LeftButton);
    QCOMPARE(error(stage), QStringLiteral("El importe debe ser mayor a cero"));
    // The window has room: the dialog takes the line's height instead of scrolling.
    QVERIFY(waitUntil([&] { return panel->height() > before; }));
    QTest::qWait(30);
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
    auto* button = panel->findChild<QPushButton*>(QStringLiteral("actualizarOrden"));
    QVERIFY(button->mapTo(scroll->viewport(), QPoint(0, button->height())).y() <= scroll->viewport()->height());
  }

  void orderReady_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("outcome");  // ok, failure, error
    QTest::addColumn<QString>("alert");
    for (Place place : {Place::Dashboard, Place::DetailPage}) {
      const char* p = place == Place::Dashboard ? "pane" : "detail";
      QTest::addRow("%s sent", p) << place << "ok" << "¡Éxito!: El repartidor ha sido notificado.";
      QTest::addRow("%s refused", p) << place << "failure"
                                     << "Importante: El repartidor no ha sido notificado. Error de servidor";
      QTest::addRow("%s no answer", p) << place << "error" << "Importante: " + kNoAnswer;
    }
  }
  void orderReady() {
    QFETCH(Place, place);
    QFETCH(QString, outcome);
    QFETCH(QString, alert);
    FakeBackend backend;
    backend.notificationRepo->script->delayMs = 40;
    if (outcome == QLatin1String("failure"))
      backend.notificationRepo->created = ApiResult<NotificationsModel>::failure(QStringLiteral("Error de servidor"));
    if (outcome == QLatin1String("error")) backend.notificationRepo->script->unanswered << QStringLiteral("createNotification");
    Stage stage(place, backend, deliveryOrder(), true, *server_);
    const int reads = stage.reads();
    QPushButton* ready = stage.readyButton();
    QVERIFY(ready && ready->isEnabled());

    // "Cancelar" sends nothing.
    QTest::mouseClick(ready, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return stage.topName() == QLatin1String("ordenLista"); }));
    QTest::mouseClick(stage.top()->findChild<QPushButton*>(QStringLiteral("cancelar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return stage.topName() != QLatin1String("ordenLista"); }));
    QVERIFY(backend.notificationRepo->script->calls.isEmpty());

    QTest::mouseClick(ready, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return stage.topName() == QLatin1String("ordenLista"); }));
    QTest::mouseClick(stage.top()->findChild<QPushButton*>(QStringLiteral("lista")), Qt::LeftButton);
    QCOMPARE(stage.topName(), QStringLiteral("loading_dialog"));
    QVERIFY(waitUntil([&] { return stage.topName() == QLatin1String("alert"); }));
    QCOMPARE(backend.notificationRepo->script->calls,
             QStringList{"createNotification 3 871 [La orden #10110 de Taquería El Fogón te está esperando. "
                         "¡Ya puedes pasar por ella!]"});
    QCOMPARE(stage.alert(), alert);
    stage.closeAlert();
    // The wait dialog and the confirmation are gone in every case.
    QCOMPARE(stage.topName(), place == Place::Dashboard ? QStringLiteral("home") : QStringLiteral("orderdetail"));
    const bool sent = outcome == QLatin1String("ok");
    QCOMPARE(prefs().getIsOrderReady(QStringLiteral("10110")), sent);
    ready = stage.readyButton();
    QVERIFY(ready);
    QCOMPARE(ready->isEnabled(), !sent);
    QCOMPARE(stage.refreshes, sent && place == Place::Dashboard ? 1 : 0);
    QCOMPARE(stage.reads(), reads);
  }

  void handOver_data() {
    QTest::addColumn<Place>("place");
    QTest::addColumn<QString>("outcome");  // ok, failure, error
    for (Place place : {Place::Dashboard, Place::DetailPage}) {
      const char* p = place == Place::Dashboard ? "pane" : "detail";
      QTest::addRow("%s delivered", p) << place << "ok";
      QTest::addRow("%s refused", p) << place << "failure";
      QTest::addRow("%s no answer", p) << place << "error";
    }
  }
  void handOver() {
    QFETCH(Place, place);
    QFETCH(QString, outcome);
    FakeBackend backend;
    if (outcome == QLatin1String("failure"))
      backend.orderRepo->closePickup = ApiResult<QString>::failure(QStringLiteral("Actualmente no tienes conexion a internet"));
    if (outcome == QLatin1String("error")) backend.orderRepo->script->unanswered << QStringLiteral("closePickupOrder");
    backend.orderRepo->script->delayMs = 40;
    Stage stage(place, backend, pickupOrder(), false, *server_);
    const QString pageName = stage.topName();
    auto* entregar = stage.view()->findChild<QPushButton*>(QStringLiteral("entregar"));
    QVERIFY(entregar);

    // "NO, CANCELAR" sends nothing.
    QTest::mouseClick(entregar, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return stage.topName() == QLatin1String("entregar"); }));
    auto* dialog = stage.top();
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("CONFIRMACIÓN"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), QStringLiteral("¿Ya entregaste este pedido?"));
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("noCancelar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return stage.topName() == pageName; }));
    QVERIFY(backend.orderRepo->script->callsOf(QStringLiteral("closePickupOrder")).isEmpty());

    QTest::mouseClick(entregar, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return stage.topName() == QLatin1String("entregar"); }));
    auto* yes = stage.top()->findChild<QPushButton*>(QStringLiteral("entregarArchivar"));
    QTest::mouseClick(yes, Qt::LeftButton);
    QTest::mouseClick(yes, Qt::LeftButton);  // pressed again while it is sent: nothing more
    QVERIFY(waitUntil([&] { return !backend.orderRepo->script->callsOf(QStringLiteral("closePickupOrder")).isEmpty(); }));
    if (outcome != QLatin1String("ok")) {
      // Not handed over: said, and the order stays where it was. Without an answer the
      // confirmation stays for another try; its "NO, CANCELAR" closes it.
      QVERIFY(waitUntil([&] { return !stage.alert().isEmpty(); }));
      const bool unanswered = outcome == QLatin1String("error");
      QCOMPARE(stage.alert(), "Importante: " + (unanswered ? kNoAnswer : QStringLiteral("Actualmente no tienes conexion a internet")));
      stage.closeAlert();
      QCOMPARE(stage.host.names(), unanswered ? (QStringList{"base", pageName, "entregar"}) : (QStringList{"base", pageName}));
      QVERIFY(stage.page());
      QCOMPARE(stage.view()->order().id, QStringLiteral("10107"));
      QVERIFY(stage.view()->findChild<QPushButton*>(QStringLiteral("entregar")));
      QCOMPARE(stage.refreshes, place == Place::Dashboard ? 1 : 0);
      QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("closePickupOrder")), QStringList{"closePickupOrder 10107"});
      return;
    }
    QCOMPARE(backend.orderRepo->script->callsOf(QStringLiteral("closePickupOrder")), QStringList{"closePickupOrder 10107"});
    // Handed over: the page under the dialog becomes a new dashboard.
    QVERIFY2(waitUntil([&] { return stage.host.names() == QStringList({"base", "home"}); }),
             qPrintable(stage.host.names().join(u' ')));
    QVERIFY(!stage.page());
  }

  // The detail page rebuilds at every notification of the channel: the focus that Tab gave
  // to its top bar's button or to a row of the order stays there, with its mark, also when
  // the row is made again (a new packaging charge).
  void theFocusSurvivesARebuild_data() {
    QTest::addColumn<QString>("stop");
    QTest::addColumn<bool>("newCharge");
    QTest::newRow("top bar button") << "ordenLista" << false;
    QTest::newRow("row") << "itemCuerpo_EMPAQUE" << false;
    QTest::newRow("row made again") << "itemCuerpo_EMPAQUE" << true;
  }
  void theFocusSurvivesARebuild() {
    QFETCH(QString, stop);
    QFETCH(bool, newCharge);
    theme::applyApplicationStyle();  // the focus mark, as the logic's entry point sets it up (last here)
    FakeBackend backend;
    Stage stage(Place::DetailPage, backend, deliveryOrder(), true, *server_);
    stage.host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&stage.host.scope));
    SocketService& socket = stage.socket();
    QVERIFY(waitUntil([&] { return socket.client().isConnected(); }, 10000));
    // Tab to the stop, as a keyboard user gets there.
    QVERIFY2(tabUntil(stage.host.nav, [&] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == stop; }),
             "Tab never reaches the stop");
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused->property("keyFocus").toBool());
    const QPointer<QWidget> ready = stage.readyButton();
    const QPointer<QWidget> row = stage.view()->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE"));
    const int scrolled = stage.view()->findChild<QScrollArea*>()->verticalScrollBar()->value();
    if (newCharge)
      emit stage.actions()->packagingChanged(QStringLiteral("10110"), QStringLiteral("25.00"));
    else
      server_->emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":10111}}])");
    // The top bar's button is made again at each notification, the row with a new charge.
    QVERIFY(waitUntil([&] { return newCharge ? !row : !ready; }));
    QCoreApplication::processEvents();
    focused = QApplication::focusWidget();
    QVERIFY2(focused && focused->objectName() == stop,
             qPrintable(QStringLiteral("the focus went to %1").arg(focused ? focused->objectName() : QStringLiteral("nothing"))));
    QVERIFY(stage.page()->isAncestorOf(focused));
    QVERIFY(focused->property("keyFocus").toBool());
    QCOMPARE(stage.view()->findChild<QScrollArea*>()->verticalScrollBar()->value(), scrolled);
    if (newCharge) QVERIFY(focused->property("value").toString().contains(QStringLiteral("25")));
    // Tab goes on from there.
    QTest::keyClick(focused, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != focused && stage.page()->isAncestorOf(QApplication::focusWidget()));
  }

 private:
  void twoPending(Stage& stage) {
    SocketService& socket = stage.socket();
    QVERIFY(waitUntil([&] { return socket.client().isConnected(); }, 10000));
    socket.restartPendingOrder();
    server_->emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":10110}}])");
    server_->emitEvent(QStringLiteral("57-newOrder"), R"([{"data":{"order_id":10111}}])");
    QVERIFY(waitUntil([&] { return socket.pendingOrders().size() == 2; }));
  }
  static void openAnswer(Stage& stage, Place place, bool accept) {
    const QString name = accept ? QStringLiteral("aceptar") : QStringLiteral("rechazar");
    if (place == Place::Dashboard) {
      // The dashboard's rows open the dialogs with the row's id.
      accept ? stage.actions()->crearEmergenteAceptar(QStringLiteral("10110"))
             : stage.actions()->crearEmergenteRechazar(QStringLiteral("10110"));
    } else {
      QTest::mouseClick(stage.view()->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    QVERIFY(waitUntil([&] { return stage.topName() == name; }));
  }
  static void typeAnswer(Stage& stage, const QString& text) {
    auto* edit = stage.top()->findChild<QPlainTextEdit*>(QStringLiteral("answerText"));
    QVERIFY(edit);
    // Accents do not go through keyClicks; the field takes the text as typed.
    edit->setPlainText(text);
  }
  static QLineEdit* openPackaging(Stage& stage) {
    QTest::mouseClick(stage.view()->findChild<QWidget*>(QStringLiteral("itemCuerpo_EMPAQUE")), Qt::LeftButton);
    if (!waitUntil([&] { return stage.topName() == QLatin1String("empaque"); })) return nullptr;
    return stage.top()->findChild<QLineEdit*>(QStringLiteral("empaqueField"));
  }
  static QString error(Stage& stage) {
    auto* label = stage.top()->findChild<QLabel*>(QStringLiteral("empaqueError"));
    return label && !label->isHidden() ? label->text() : QString();
  }
  static QString value(Stage& stage, const QString& label) {
    auto* row = stage.view()->findChild<QWidget*>(QStringLiteral("itemCuerpo_") + label);
    return row ? row->property("value").toString() : QString();
  }

  std::optional<SioServer> server_;
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(OrderActionsTest)
#include "order_actions_test.moc"
