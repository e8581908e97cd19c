// The order dashboard driven through its real channel (an in-process Engine.IO server) over
// scripted repositories: rebuilds and reads, the alert, the layouts, the list and its rows,
// the payment state, the search, the top bar and the action button.
#include "pages/fakes/dashboard_fakes.h"

#include "core/async/platform_channel.h"
#include "core/config/app_config.h"
#include "core/services/local_notification_service.h"
#include "core/services/sound_service.h"
#include "presentation/bloc/restaurant_payment_bloc.h"
#include "presentation/pages/orders/home_alert.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/pages/orders/order_search_dialog.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icon_badge.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/speed_dial.h"
#include "presentation/widgets/swipe_row.h"

#include <QApplication>
#include <QScopeGuard>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace testing_support;
using namespace dashboard_testing;

namespace {

// Counts the recorded audio calls whose method name is exactly the one given. The record grows as
// long as the host lives, so the cases note the count before an action and compare with it
// afterwards instead of expecting absolute numbers.
int audioCount(const FakePlatform& p, const QString& method) { return int(p.audio.methods().count(method)); }

// The dialog route on top, if any.
QWidget* topDialog(PageHost& host) {
  // Gives null both for an empty navigator and when a page is on top, so the cases use it in both
  // directions: to wait for a dialog to appear and to wait until it is gone. What it returns is
  // the route's content, not the area around the dialog.
  Route* r = host.nav->top();
  return r && r->kind() != Route::Kind::Page ? r->content() : nullptr;
}

}  // namespace

// Nearly every case follows one pattern: build a host, script what the repositories answer, open
// the dashboard, note the counters, cause one event, then wait for the effect. Scripting comes
// before opening because the page reads as soon as it is built. Checks that something did not
// happen let the event loop run for a while first, since a count compared at once would prove
// nothing.
class DashboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { isolateFromNetwork(); }

  void cleanup() {
    // The alert's operations of one test finish before the next starts.
    QVERIFY(waitUntil([] { return home_alert::pending() == 0; }));
  }

  // The rows sit on both sides of each limit. Up to 600 wide the layout is Narrow whatever the
  // height, as 600 x 300 shows; from 601 on the height decides, with 400 still Tablet and 399
  // already Landscape.
  void chooserEdges_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("layout");
    QTest::newRow("600 wide, tall") << QSize(600, 900) << int(HomePage::Layout::Narrow);
    QTest::newRow("600 wide, low") << QSize(600, 300) << int(HomePage::Layout::Narrow);
    QTest::newRow("601 x 400") << QSize(601, 400) << int(HomePage::Layout::Tablet);
    QTest::newRow("601 x 399") << QSize(601, 399) << int(HomePage::Layout::Landscape);
    QTest::newRow("1280 x 720") << QSize(1280, 720) << int(HomePage::Layout::Tablet);
  }
  void chooserEdges() {
    QFETCH(QSize, size);
    QFETCH(int, layout);
    // The chooser is a pure function of width and height and is checked alone first, so that a
    // failure further down points at the live page and not at the rule.
    QCOMPARE(int(HomePage::chooseLayout(size.width(), size.height())), layout);
    // The live page follows a resize and reads again.
    DashboardHost d({500, 800});
    // The page starts Narrow at 500 x 800. For the two rows that stay Narrow the wait for the
    // layout is met at once, and it is the wait for a new read that proves the resize was noticed.
    HomePage* page = d.openReady();
    const int reads = d.fakes.script->count("getOrders");
    d.host.resize(size);
    QVERIFY(waitUntil([&] { return int(page->layout()) == layout; }));
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") > reads; }));
    // Landscape reads the band beside the list directly; the others once the list answered.
    QCOMPARE(page->indicatorBand()->isVisibleTo(page), true);
  }

  // Follows one new-order event through the sound, the list and the indicators, and then checks
  // that a burst of events is merged into a single rebuild.
  void aNotificationPlaysAndReadsOnce() {
    DashboardHost d;
    d.fakes.orders->orders = ok(rows(3));
    HomePage* page = d.openReady();
    QVERIFY(!page->isAlerting());
    const int reads = d.fakes.script->count("getOrders");
    const int indicators = d.fakes.script->count("getTodayIndicators");
    // The fourth order is scripted only after the page has shown three, so the fourth row can come
    // only from a read made after this point.
    d.fakes.orders->orders = ok(rows(4));
    d.newOrder(901);
    QVERIFY(waitUntil([&] { return page->isAlerting(); }));
    QVERIFY(waitUntil([&] { return audioCount(d.platform, "play") >= 1; }));
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 4; }));
    // Exactly one read more: the event must not lead to one read for the alert and another for the
    // list.
    QCOMPARE(d.fakes.script->count("getOrders"), reads + 1);
    // The indicators have a read of their own that may come later than the rows, so it is waited
    // for and not compared directly.
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getTodayIndicators") == indicators + 1; }));

    // Many notifications in one turn: one rebuild, one read round.
    DashboardHost::settle();
    // The counters are taken after the loop has settled, otherwise a rebuild left over from the
    // first part would be counted with the burst.
    const int builds = page->buildCount();
    const int rounds = page->readRounds();
    // No pending order has the id "none", so the pending list stays as it is, but each call still
    // notifies the dashboard. All five fall in the same turn of the event loop, and that is what
    // lets them share one rebuild.
    for (int i = 0; i < 5; ++i) d.socket().removePendingOrder(QStringLiteral("none"));
    DashboardHost::settle();
    QCOMPARE(page->buildCount(), builds + 1);
    QCOMPARE(page->readRounds(), rounds + 1);
  }

  void aNotificationWithoutPendingOrdersSilencesAndReads() {
    DashboardHost d;
    HomePage* page = d.openReady();
    const int reads = d.fakes.script->count("getOrders");
    const int stops = audioCount(d.platform, "stop");
    // An assignment changes the list without adding a pending order. The dashboard has to read
    // again but must not ring.
    d.assignedOrder(7);
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") == reads + 1; }));
    QVERIFY(!page->isAlerting());
    QCOMPARE(audioCount(d.platform, "play"), 0);
    // No player was made yet, so nothing to stop; the clearing still ran.
    QCOMPARE(audioCount(d.platform, "stop"), stops);
  }

  // While another page covers the dashboard its reads are put off, but the alert is not, because a
  // new order has to be heard on any page. Uncovering then makes up for the missed events with a
  // single read.
  void coveredDefersReadsAndUncoveredReadsOnce() {
    DashboardHost d;
    HomePage* page = d.openReady();
    d.host.nav->pushNamed(QStringLiteral("profile"));
    DashboardHost::settle();
    // Noted only after the covering page has settled, so that reads belonging to the opening do
    // not count.
    const int reads = d.fakes.script->count("getOrders");
    const int rounds = page->readRounds();
    d.newOrder(1);
    d.newOrder(2);
    d.assignedOrder(1);
    // The alert runs while covered; the reads wait.
    QVERIFY(waitUntil([&] { return audioCount(d.platform, "play") >= 1; }));
    // A read that ignored the cover would start soon after the events; these 150 ms give it time
    // to show up before the counts are compared.
    DashboardHost::settle(150);
    QCOMPARE(d.fakes.script->count("getOrders"), reads);
    QCOMPARE(page->readRounds(), rounds);
    d.host.nav->pop();
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") == reads + 1; }));
    DashboardHost::settle(150);
    QCOMPARE(page->readRounds(), rounds + 1);
    // Three events arrived while covered, and still only one read was added. The second wait just
    // before this gives any extra read the time to appear.
    QCOMPARE(d.fakes.script->count("getOrders"), reads + 1);
    QVERIFY(page->isAlerting());

    // A dialog over the dashboard leaves it visible: it reads at once.
    muestraAlerta(page, QStringLiteral("Aviso"), QStringLiteral("texto"));
    DashboardHost::settle();
    d.newOrder(3);
    // Two more than the starting count: one for the uncovering and one for this order. If a dialog
    // counted as a cover, the count would stay at one more.
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") == reads + 2; }));
  }

  void tappingTheRockingLogoSilencesAndKeepsTheOrders() {
    DashboardHost d;
    d.fakes.orders->orders = ok(rows(2));
    HomePage* page = d.openReady();
    d.newOrder(901);
    QVERIFY(waitUntil([&] { return page->isAlerting() && audioCount(d.platform, "play") >= 1; }));
    // The play has to be finished before the stops are counted. Otherwise a stop belonging to the
    // start of the alert could be taken for the answer to the tap.
    QVERIFY(waitUntil([&] { return home_alert::pending() == 0; }));
    const int stops = audioCount(d.platform, "stop");
    auto* logo = page->findChild<QWidget*>(QStringLiteral("rockingLogo"));
    QVERIFY(logo);
    QTest::mouseClick(logo, Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !page->isAlerting(); }));
    // The tap empties the socket's pending orders, which keep the alert going, while the rows
    // stay: silencing is not answering.
    QVERIFY(d.socket().pendingOrders().isEmpty());
    QVERIFY(waitUntil([&] { return audioCount(d.platform, "stop") > stops; }));
    QCOMPARE(page->listView()->rowCount(), 2);
    // With the pending orders gone, nothing may start the sound again. The play count is compared
    // after 100 ms to catch a late repeat.
    const int plays = audioCount(d.platform, "play");
    DashboardHost::settle(100);
    QCOMPARE(audioCount(d.platform, "play"), plays);
  }

  // The rocking logo stands on the white of the page around it, under the application's style
  // sheet as the program runs (the window colour of the palette is a light grey there).
  void theRockingLogoStandsOnThePagesWhite_data() {
    // All the sizes are wider than 600 and at least 400 high, so each one gives the Tablet layout.
    // The rows are named after the widths, which therefore have to differ.
    QTest::addColumn<QSize>("size");
    for (QSize s : {QSize(601, 500), QSize(683, 768), QSize(800, 600), QSize(1280, 720), QSize(1920, 1080)})
      QTest::newRow(qPrintable(QStringLiteral("%1").arg(s.width()))) << s;
  }
  void theRockingLogoStandsOnThePagesWhite() {
    QFETCH(QSize, size);
    theme::applyApplicationStyle();
    // The style sheet belongs to the application and would leak into the following cases. The
    // guard takes it off on every way out, including the early return of a failed QVERIFY.
    auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    DashboardHost d(size);
    d.fakes.orders->orders = ok(rows(2));
    HomePage* page = d.openReady();
    d.newOrder(902);
    QVERIFY(waitUntil([&] { return page->isAlerting(); }));
    auto* logo = page->findChild<QWidget*>(QStringLiteral("rockingLogo"));
    QVERIFY(logo && logo->isVisible());
    DashboardHost::settle(50);
    const QImage shot = d.host.scope.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The picture is of the whole host, so the logo's rectangle is moved into the host's
    // coordinates. The corners of a QRect are the first and last pixels inside it, which keeps all
    // four samples within the logo.
    const QRect r(logo->mapTo(&d.host.scope, QPoint(0, 0)), logo->size());
    // Its corners (where the rotated logo never reaches) and the page just beside it.
    for (QPoint p : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
      QCOMPARE(QColor(shot.pixel(p)), QColor(theme::surface));
    // One pixel to the left of the logo, at mid height: the page itself. With the corners it shows
    // that no edge is visible between the two.
    QCOMPARE(QColor(shot.pixel(r.left() - 1, r.center().y())), QColor(theme::surface));
  }

  void silencingStopsTheSoundEvenWhenClearingFails() {
    DashboardHost d;
    // The delay makes the failure arrive from a resumed coroutine and not during the call itself,
    // so the error has to be handled where the result is awaited.
    d.fakes.clearNotifications = []() -> QCoro::Task<> {
      co_await async::delay(std::chrono::milliseconds(1));
      throw std::runtime_error("no se pudieron quitar las notificaciones");
    };
    HomePage* page = d.openReady();
    d.newOrder(5);
    QVERIFY(waitUntil([&] { return page->isAlerting() && audioCount(d.platform, "play") >= 1; }));
    const int stops = audioCount(d.platform, "stop");
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("rockingLogo")), Qt::LeftButton);
    // The stop must be sent although removing the notifications threw. If the sound waited for
    // that to succeed, it would go on ringing after the tap.
    QVERIFY(waitUntil([&] { return audioCount(d.platform, "stop") > stops; }));
  }

  void aSilencingAskedAfterAPlayIsNeverOvertaken() {
    // The player's creation answers slowly: a stop asked for meanwhile comes after the play.
    DashboardHost d;
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([] { return home_alert::pending() == 0; }));
    // Releases the player that may exist already, so that the next alert has to create one and
    // passes through the slow "create" scripted below.
    testing_support::await(SoundService::disposeSound());
    auto calls = std::make_shared<QStringList>();
    // Takes the place of the platform's own audio handler, so from here on the calls are found in
    // the shared list and not through audioCount. The handler holds the list by shared pointer,
    // because it may stay registered after this function has returned.
    engine::Messenger::instance().setHandler(
        QString::fromLatin1(channels::kAudio),
        [calls](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> r) {
          *calls << call.method;
          if (call.method == QLatin1String("create")) {
            // Creation is answered only after 80 ms, with player id 3. The result object is kept
            // alive by the copy in the timer's lambda; the other methods are answered at once.
            QTimer::singleShot(80, [r] { r->success(qint64(3)); });
            return;
          }
          r->success();
        });
    d.newOrder(5);
    QVERIFY(waitUntil([&] { return page->isAlerting(); }));
    // The tap comes while the creation is normally still open, so both the play and the stop are
    // waiting for the player. They have to reach it in the order they were asked for.
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("rockingLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([] { return home_alert::pending() == 0; }, 3000));
    const QStringList methods = *calls;
    // Compares the last of each kind: a play sent after the last stop would leave the sound on
    // although the user had silenced it. On failure the whole sequence is printed.
    QVERIFY2(methods.lastIndexOf("stop") > methods.lastIndexOf("play"), qPrintable(methods.join(',')));
  }

  // Two dashboards exist for a moment during a replacement and share one player. If the old one
  // released it after the new one had started to play, the new alert would fall silent.
  void aReplacedDashboardReleasesThePlayerBeforeTheNewOnePlays() {
    DashboardHost d;
    HomePage* first = d.openReady();
    d.newOrder(5);
    QVERIFY(waitUntil([&] { return first->isAlerting() && audioCount(d.platform, "play") >= 1; }));
    QVERIFY(waitUntil([] { return home_alert::pending() == 0; }));
    // Marks the end of the calls made so far, so that the part looked at below holds only what the
    // replacement caused.
    const int before = int(d.platform.audio.calls().size());
    auto* second = new HomePage(prefs(), d.fakes.deps());
    d.host.nav->pushReplacement(second, QStringLiteral("home"));
    QVERIFY(waitUntil([&] { return second->buildCount() >= 1; }));
    QVERIFY(waitUntil([] { return home_alert::pending() == 0; }));
    QStringList after = d.platform.audio.methods().mid(before);
    QVERIFY2(after.indexOf("dispose") >= 0, qPrintable(after.join(',')));
    // Order 5 was never answered or silenced, so the second dashboard has to ring for it too. Its
    // play must follow the release made by the first.
    QVERIFY2(after.indexOf("dispose") < after.lastIndexOf("play"), qPrintable(after.join(',')));
    // Nothing may come after the play. A release arriving late would be the last entry here, and
    // no player would be left.
    QCOMPARE(after.last(), QStringLiteral("play"));
    QVERIFY(SoundService::hasPlayer());

    // Leaving the navigator stops the alert and releases the player.
    d.host.nav->pushReplacementNamed(QStringLiteral("coupons"));
    QVERIFY(waitUntil([] { return home_alert::pending() == 0 && !SoundService::hasPlayer(); }));
    // With no dashboard left to take over, the release is the final audio call, whereas after the
    // first replacement it was a play.
    QCOMPARE(d.platform.audio.methods().last(), QStringLiteral("dispose"));
  }

  // Acceptance decides the text colour and the answer buttons: black with buttons while the order
  // waits, grey without them afterwards. The icon follows another rule: a pickup's is orange from
  // the start, a delivery's is black while new and orange once it has a courier.
  void rowsShowTheOrdersState_data() {
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("delivery");
    QTest::addColumn<bool>("assigned");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QColor>("iconColor");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("buttons");
    const QColor black(Qt::black), orange(0xFF, 0x98, 0x00), grey(0x9E, 0x9E, 0x9E);
    QTest::newRow("new delivery") << false << true << false << "A DOMICILIO" << "scooter" << black << black << true;
    QTest::newRow("accepted, courier") << true << true << true << "A DOMICILIO" << "scooter" << orange << grey << false;
    QTest::newRow("new pickup") << false << false << false << "PARA RECOGER" << "box-seam" << orange << black << true;
    QTest::newRow("accepted pickup") << true << false << false << "PARA RECOGER" << "box-seam" << orange << grey << false;
  }
  void rowsShowTheOrdersState() {
    QFETCH(bool, accepted);
    QFETCH(bool, delivery);
    QFETCH(bool, assigned);
    QFETCH(QString, kind);
    QFETCH(QString, icon);
    QFETCH(QColor, iconColor);
    QFETCH(QColor, text);
    QFETCH(bool, buttons);
    OrderRow r(row(QStringLiteral("10101"), QStringLiteral("María Fernanda"), accepted, delivery, assigned));
    // The row stands alone here without a window or a layout, so it is given the height it asks
    // for itself.
    r.resize(350, r.sizeHint().height());
    QCOMPARE(r.titleText(), QStringLiteral("#10101 - María Fernanda"));
    QCOMPARE(r.dateText(), QStringLiteral("2025-06-10. 13:45:10"));
    QCOMPARE(r.kindText(), kind);
    QCOMPARE(r.kindIcon(), icon);
    QCOMPARE(r.kindIconColor(), iconColor);
    QCOMPARE(r.textColor(false), text);
    // The other text colour differs only while the order waits, when it is orange; an accepted
    // order stays grey in both.
    QCOMPARE(r.textColor(true), accepted ? text : QColor(0xFF, 0x98, 0x00));
    // The row is never shown, so isVisible() would be false for both buttons in every case.
    // isHidden() tells whether the row itself put them away.
    QCOMPARE(!r.aceptarButton()->isHidden(), buttons);
    QCOMPARE(!r.rechazarButton()->isHidden(), buttons);
  }

  // Covers four changes to a scrolled list: an order changed, one removed, one added at the top
  // and two swapped. In each the same widgets have to be kept, because new ones would lose the
  // scroll position and the focus.
  void rowsAreUpdatedInPlaceAndKeepTheScrollPosition() {
    DashboardHost d({500, 700});
    QList<OrderModel> list = rows(30);
    d.fakes.orders->orders = ok(list);
    HomePage* page = d.openReady();
    OrderListView* view = page->listView();
    QVERIFY(waitUntil([&] { return view->rowCount() == 30; }));
    QScrollBar* bar = view->rowsArea()->verticalScrollBar();
    // Without room to scroll beyond 300, setValue would be cut to a smaller value and the later
    // comparison with 300 would mean nothing.
    QVERIFY(bar->maximum() > 300);
    bar->setValue(300);
    DashboardHost::settle();
    // An order on screen is answered elsewhere and the last one goes.
    OrderRow* kept = view->rowFor(QStringLiteral("10004"));
    QVERIFY(kept && kept->isVisible());
    // Index 4 is order 10004, the row noted above. Its state is flipped and the last order taken
    // off, so a single read has to bring a change on screen and a removal far below it.
    list[4].hotelAccepted = !list[4].hotelAccepted;
    list.removeAt(29);
    d.fakes.orders->orders = ok(list);
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return view->rowCount() == 29; }));
    // Same pointer as before the read: the row was updated and not built again.
    QCOMPARE(view->rowFor(QStringLiteral("10004")), kept);
    QCOMPARE(kept->order().hotelAccepted, list[4].hotelAccepted);
    QCOMPARE(bar->value(), 300);
    // A new order enters at the top; the rows on screen keep their widgets and their place.
    const int y = kept->mapTo(view->rowsArea()->viewport(), QPoint()).y();
    // The place of the row is measured in the viewport this time. An order added above makes the
    // content longer, so the scroll value may have to change for the row to stay where it is.
    list.prepend(row(QStringLiteral("20000"), QStringLiteral("Nuevo"), false, true));
    d.fakes.orders->orders = ok(list);
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return view->rowCount() == 30; }));
    QCOMPARE(view->rowsArea()->keyOf(0), QStringLiteral("20000"));
    QCOMPARE(view->rowFor(QStringLiteral("10004")), kept);
    // The user may be about to press something on this row, so it must not move when an order
    // comes in above it.
    QCOMPARE(kept->mapTo(view->rowsArea()->viewport(), QPoint()).y(), y);
    QCOMPARE(page->lastOrders(), list);
    // Orders that change places take their rows with them.
    OrderRow* next = view->rowFor(QStringLiteral("10005"));
    QVERIFY(next);
    // With 20000 in front, 10004 is at index 5 and 10005 at index 6. After the swap, 10005 is
    // expected at 5, and both rows have to keep their widgets.
    list.swapItemsAt(5, 6);
    d.fakes.orders->orders = ok(list);
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return view->rowsArea()->keyOf(5) == QLatin1String("10005"); }));
    QCOMPARE(view->rowFor(QStringLiteral("10004")), kept);
    QCOMPARE(view->rowFor(QStringLiteral("10005")), next);
    DashboardHost::settle();
    QWidget* holder = view->rowsArea()->viewport();
    const QList<OrderRow*> shown = view->rows();
    // The keys alone would not show a row left in its old place, so the positions on screen are
    // compared as well: each row must start below the one before.
    for (int i = 1; i < shown.size(); ++i)
      QVERIFY(shown.at(i - 1)->mapTo(holder, QPoint()).y() < shown.at(i)->mapTo(holder, QPoint()).y());
    QVERIFY(next->mapTo(holder, QPoint()).y() < kept->mapTo(holder, QPoint()).y());
    // Scrolled to the end, the last row lies clear of the action button.
    bar->setValue(bar->maximum());
    DashboardHost::settle();
    QVERIFY(page->hasActionButton());
    OrderRow* last = view->rowAt(view->rowCount() - 1);
    QVERIFY(last && last->isVisible());
    // Both rectangles have to be in the page's coordinates to be compared, as the row lies several
    // widgets deeper than the button.
    const QRect lastRow(last->mapTo(page, QPoint()), last->size());
    QVERIFY(!lastRow.intersects(page->actionButton()->buttonRect()));
  }

  void aLongListBuildsOnlyTheRowsOnScreen_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("narrow") << QSize(500, 800);
    QTest::newRow("wide") << QSize(1280, 720);
  }
  // With ten thousand orders, building a widget for each would make the list unusable. The case
  // checks that few exist, and that a row made on demand at either end of the list is as complete
  // as any other.
  void aLongListBuildsOnlyTheRowsOnScreen() {
    // Ten thousand orders; the first and the last wait for their answer and are for pickup.
    QFETCH(QSize, size);
    DashboardHost d(size);
    QList<OrderModel> list = rows(10000);
    // Pickup orders that are not yet accepted offer everything tried below: the two answer buttons
    // and the swipe that archives. Their ids stand apart from those of the generated rows.
    list.first() = row(QStringLiteral("1"), QStringLiteral("Primera"), false, false);
    list.last() = row(QStringLiteral("99999"), QStringLiteral("Última"), false, false);
    d.fakes.orders->orders = ok(list);
    HomePage* page = d.openReady();
    OrderListView* view = page->listView();
    QVERIFY(waitUntil([&] { return view->rowCount() == 10000; }));
    QWidget* viewport = view->rowsArea()->viewport();
    // About as many row widgets as the view holds rows of the shortest kind (71 pixels).
    const int fits = viewport->height() / 71 + 1;
    // Returns a bool and leaves the check to the caller, since QVERIFY contains a plain return and
    // cannot be used in a lambda that gives back a value.
    auto fewRows = [&]() -> bool {
      DashboardHost::settle(20);
      const int made = int(view->findChildren<OrderRow*>().size());
      if (made <= 4 * fits) return true;
      qWarning("%d row widgets for %d rows on screen", made, fits);
      return false;
    };
    QVERIFY(fewRows());

    // The same steps for the first and the last order, so that both ends of the scroll range are
    // tried.
    for (const QString& id : {QStringLiteral("1"), QStringLiteral("99999")}) {
      OrderRow* r = view->showRow(id);
      QVERIFY(r);
      // showRow has to bring the row completely into view. A row that is only partly visible could
      // take the clicks below outside the viewport.
      QVERIFY(viewport->rect().contains(QRect(r->mapTo(viewport, QPoint()), r->size())));
      QVERIFY(fewRows());
      // Its buttons answer that order.
      QTest::mouseClick(r->rechazarButton(), Qt::LeftButton);
      // The refusal is only opened and then dismissed with pop, so nothing is sent; the acceptance
      // after it is carried through.
      QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("rechazar"); }));
      d.host.nav->pop();
      QVERIFY(waitUntil([&] { return !topDialog(d.host); }));
      QTest::mouseClick(r->aceptarButton(), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("aceptar"); }));
      QTest::mouseClick(topDialog(d.host)->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
      // The call recorded must name this very order. With rows built on demand, a widget still
      // tied to another order would send that order's id.
      QVERIFY(waitUntil([&] { return d.fakes.script->count(QStringLiteral("restaurantResponseOrder %1 1").arg(id)) == 1; }));
      QVERIFY(waitUntil([&] { return !topDialog(d.host); }));
      // A tap selects it beside the list, or opens its detail.
      r = view->showRow(id);
      // The point lies in the upper left part of the row, away from its buttons, so that the tap
      // goes to the row itself.
      QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(40, 12));
      if (page->layout() == HomePage::Layout::Tablet) {
        QVERIFY(waitUntil([&] { return page->selectedOrderId() == id; }));
      } else {
        QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("orderdetail"); }));
        QCOMPARE(d.host.nav->top()->argument().toMap().value("orderId").toString(), id);
        d.host.nav->pop();
      }
      // A swipe archives it once confirmed; the backend stops listing it.
      list.removeAt(id == QLatin1String("1") ? 0 : list.size() - 1);
      // Scripted before the swipe, so that the read following the archiving already comes without
      // the order. The list shrinks to 9999 in the first round and to 9998 in the second.
      d.fakes.orders->orders = ok(list);
      view->showRow(id);
      SwipeRow* swipe = view->swipeRowFor(id);
      QVERIFY(swipe);
      swipe->swipe(SwipeRow::Direction::EndToStart);
      QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("archiveConfirm"); }));
      QTest::mouseClick(topDialog(d.host)->findChild<QPushButton*>(QStringLiteral("archiveYes")), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return d.fakes.script->count(QStringLiteral("closePickupOrder ") + id) == 1; }));
      // An index of -1 means that the order is gone from the list's data, not merely scrolled out
      // of sight.
      QVERIFY(waitUntil([&] { return view->indexOf(id) == -1 && view->rowCount() == int(list.size()); }));
    }
    // Jumping to both ends has created rows along the way; those no longer needed must not have
    // piled up.
    QVERIFY(fewRows());
  }

  void thePreviousAnswerStaysAndAStaleReadIsDropped() {
    DashboardHost d;
    d.fakes.orders->orders = ok(rows(2));
    HomePage* page = d.openReady();
    ReadView* view = page->listView()->readView();
    QCOMPARE(view->showing(), ReadView::Showing::Content);
    // A slow read, then a fast one: the slow one answers last and is dropped.
    const auto slow = d.fakes.script->holdNext(QStringLiteral("getOrders"));
    d.fakes.orders->orders = ok(rows(5));
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return view->isReading(); }));
    QCOMPARE(view->showing(), ReadView::Showing::Content);  // no spinner over the old rows
    QCOMPARE(page->listView()->rowCount(), 2);
    d.fakes.orders->orders = ok(rows(7));
    page->scheduleBuild();
    // The second read overtakes the first, and its seven rows are shown while the first is still
    // open.
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 7; }));
    *slow = false;
    QVERIFY(waitUntil([&] { return !view->isReading(); }));
    // Gives an answer that has only just been released the chance to be delivered before the rows
    // are counted once more.
    QCoreApplication::processEvents();
    QCOMPARE(page->listView()->rowCount(), 7);
  }

  // One fault per row, so that each message can be traced to its source. An empty text means that
  // this part shows no message.
  void failuresOfTheListAndTheBand_data() {
    QTest::addColumn<bool>("listFails");
    QTest::addColumn<bool>("listThrows");
    QTest::addColumn<bool>("bandFails");
    QTest::addColumn<bool>("bandThrows");
    QTest::addColumn<QString>("listMessage");
    QTest::addColumn<QString>("bandMessage");
    QTest::newRow("list offline") << true << false << false << false
                                  << "Actualmente no tienes conexion a internet" << "";
    QTest::newRow("list error") << false << true << false << false << "Error al consultar la información" << "";
    QTest::newRow("band failure") << false << false << true << false << "" << "Error de servidor";
    QTest::newRow("band error") << false << false << false << true << "" << "Error al consultar los indicadores";
  }
  void failuresOfTheListAndTheBand() {
    QFETCH(bool, listFails);
    QFETCH(bool, listThrows);
    QFETCH(bool, bandFails);
    QFETCH(bool, bandThrows);
    QFETCH(QString, listMessage);
    QFETCH(QString, bandMessage);
    DashboardHost d({500, 800});
    // Two ways to fail: an answer that carries a failure is shown with its own message, while a
    // read that throws gives the fixed text of the list or of the band.
    if (listFails) d.fakes.orders->orders = failed<QList<OrderModel>>(QStringLiteral("Actualmente no tienes conexion a internet"));
    if (listThrows) d.fakes.script->throws << QStringLiteral("getOrders");
    if (bandFails) d.fakes.users->indicators = failed<RestaurantIndicatorsModel>(QStringLiteral("Error de servidor"));
    if (bandThrows) d.fakes.script->throws << QStringLiteral("getTodayIndicators");
    HomePage* page = d.openReady();
    ReadView* list = page->listView()->readView();
    QVERIFY(waitUntil([&] { return list->hasAnswered(); }));
    DashboardHost::settle();
    QCOMPARE(list->message(), listMessage);
    if (!listMessage.isEmpty()) {
      // A failed list read hides the indicators too.
      QCOMPARE(d.fakes.script->count("getTodayIndicators"), 0);
      return;
    }
    QVERIFY(waitUntil([&] { return page->indicatorBand()->readView()->hasAnswered(); }));
    QCOMPARE(page->indicatorBand()->readView()->message(), bandMessage);
    // In the band rows the orders were left unscripted, which gives an empty list. A broken band
    // must not keep the list from showing its empty view.
    QVERIFY(page->listView()->emptyViewShown());
  }

  // While the list shows no list (the error text of a read that got no answer or could not
  // be read, or a failure message), the dashboard reads again by itself, sooner at first and
  // then less often, until a read brings the list; then it stops.
  void aFailedListComesBackByItself_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("message");
    QTest::newRow("no answer") << true << "Error al consultar la información";
    QTest::newRow("a failure") << false << "Error de servidor";
  }
  void aFailedListComesBackByItself() {
    QFETCH(bool, throws);
    QFETCH(QString, message);
    DashboardHost d({500, 800});
    QList<int> failures;
    // Stands in for the real waits and notes the number of failures in a row it is given. The
    // waits become 30, 60 and 90 ms, so the case sees several retries in a fraction of a second.
    d.fakes.retryDelayMs = [&failures](int n) {
      failures << n;
      return 30 * n;
    };
    if (throws)
      d.fakes.script->throws << QStringLiteral("getOrders");
    else
      d.fakes.orders->orders = failed<QList<OrderModel>>(QStringLiteral("Error de servidor"));
    HomePage* page = d.openReady();
    ReadView* list = page->listView()->readView();
    QVERIFY(waitUntil([&] { return list->message() == message; }));
    // No tap, no event: the reads come by themselves, each wait longer than the one before.
    QVERIFY(waitUntil([&] { return failures.size() >= 3; }));
    // The count rises by one with each failed read. If it were reset by every attempt, the list
    // would hold only ones and the waits would never grow.
    QCOMPARE(failures.mid(0, 3), (QList<int>{1, 2, 3}));
    QVERIFY(d.fakes.script->count("getOrders") >= 4);
    QCOMPARE(list->message(), message);

    // Both kinds of failure are taken away, so that the next retry, whenever it comes, finds the
    // two orders. Nothing here asks for a rebuild.
    d.fakes.script->throws.remove(QStringLiteral("getOrders"));
    d.fakes.orders->orders = ok(rows(2));
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 2 && list->showing() == ReadView::Showing::Content; }));
    QVERIFY(!page->isRetrying());
    const int reads = d.fakes.script->count("getOrders");
    // The first waits of 30, 60 and 90 ms would fit in this time, so a retry still scheduled after
    // the good answer would show as another read.
    DashboardHost::settle(400);
    QCOMPARE(d.fakes.script->count("getOrders"), reads);

    // A later failure starts again from the shortest wait.
    d.fakes.orders->orders = failed<QList<OrderModel>>(QStringLiteral("Error de servidor"));
    failures.clear();
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return !failures.isEmpty(); }));
    // The good answer in between has to reset the count. Carried on, the number here would be
    // above 3 and the first retry needlessly late.
    QCOMPARE(failures.first(), 1);
  }

  void theRetriesBackOffToAMinute() {
    // Empty dependencies completed with the real ones, so this is the delay the program uses and
    // not the short one of the fakes.
    const HomeDependencies real = HomeDependencies{}.completed();
    QList<int> waits;
    for (int n = 1; n <= 8; ++n) waits << real.retryDelayMs(n);
    // Three seconds doubled for each further failure and held at one minute: the fifth gives 3000
    // x 16 = 48000, the sixth would give 96000 and is cut to 60000.
    QCOMPARE(waits, (QList<int>{3000, 6000, 12000, 24000, 48000, 60000, 60000, 60000}));
  }

  // The channel's reconnection reads at once, whatever the wait still to run.
  void aReconnectedChannelReadsAtOnce() {
    DashboardHost d({500, 800});
    // Ten minutes, far longer than the case may take, so the rows that appear below cannot come
    // from the retry.
    d.fakes.retryDelayMs = [](int) { return 600000; };
    d.fakes.script->throws << QStringLiteral("getOrders");
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->readView()->showing() == ReadView::Showing::Error; }));
    QVERIFY(page->isRetrying());
    // The backend is well again before the connection drops, so the reconnection's first read is
    // able to bring the list.
    d.fakes.script->throws.remove(QStringLiteral("getOrders"));
    d.fakes.orders->orders = ok(rows(3));
    const int connections = d.engine.connectionCount();
    d.engine.dropConnection();
    // A higher count means that the client has connected anew; the rows are looked for only after
    // that.
    QVERIFY(waitUntil([&] { return d.engine.connectionCount() > connections; }));
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 3; }));
    // The good read must also cancel the long wait, or a needless read would follow ten minutes
    // later.
    QVERIFY(!page->isRetrying());
  }

  void theRetriesEndWithThePage() {
    DashboardHost d({500, 800});
    d.fakes.retryDelayMs = [](int) { return 40; };
    d.fakes.script->throws << QStringLiteral("getOrders");
    d.open();
    // At least two reads show that the retries are running when the page is taken away. Removing
    // it before the first failure would test nothing.
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") >= 2; }));
    d.host.nav->removeRoute(d.host.nav->top());
    DashboardHost::settle(100);
    // Counted 100 ms after the removal, so that a read already under way has been recorded. The
    // 400 ms that follow have room for ten waits of 40 ms.
    const int reads = d.fakes.script->count("getOrders");
    DashboardHost::settle(400);
    QCOMPARE(d.fakes.script->count("getOrders"), reads);
  }

  void theDayIndicatorsHideTheIncomeOfASubAccount_data() {
    QTest::addColumn<QString>("subrole");
    QTest::addColumn<bool>("income");
    QTest::newRow("main account") << "" << true;
    QTest::newRow("sub-account") << "cajero" << false;
  }
  void theDayIndicatorsHideTheIncomeOfASubAccount() {
    QFETCH(QString, subrole);
    QFETCH(bool, income);
    DashboardHost d;
    // The role is stored before the page opens, so that it is already there when the band is first
    // built.
    testing_support::await(prefs().setSubrole(subrole));
    RestaurantIndicatorsModel m;
    m.todaytrips = QStringLiteral("14");
    m.todayincome = QStringLiteral("1234");
    d.fakes.users->indicators = ok(m);
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->indicatorBand()->readView()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(page->indicatorBand()->tripsText(), QStringLiteral("14"));
    // The text is filled in for both kinds of account; only whether it is shown depends on the
    // role. That is why the same amount is expected in both rows.
    QCOMPARE(page->indicatorBand()->incomeText(), QStringLiteral("$ 1234"));
    QCOMPARE(page->indicatorBand()->showsIncome(), income);
  }

  void aPickupRowIsArchivedBySwipingAndConfirming_data() {
    QTest::addColumn<QString>("answer");  // the confirmation's way out
    QTest::newRow("yes") << "archiveYes";
    QTest::newRow("no") << "archiveNo";
    QTest::newRow("tap outside") << "";
  }
  // Archiving tells the backend that the order was handed over, so a swipe alone must not do it.
  // The case tries the three ways out of the confirmation, and only one may send anything.
  void aPickupRowIsArchivedBySwipingAndConfirming() {
    QFETCH(QString, answer);
    DashboardHost d({500, 800});
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("1"), QStringLiteral("Ana"), false, false),
                                                  row(QStringLiteral("2"), QStringLiteral("Luis"), true, true)});
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 2; }));
    QVERIFY(!page->listView()->swipeRowFor(QStringLiteral("2")));  // a delivery row cannot be swiped
    SwipeRow* swipe = page->listView()->swipeRowFor(QStringLiteral("1"));
    QVERIFY(swipe);
    swipe->swipe(SwipeRow::Direction::EndToStart);
    QVERIFY(waitUntil([&] { return topDialog(d.host) != nullptr; }));
    QWidget* dialog = topDialog(d.host);
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text() == QStringLiteral("CONFIRMACION"));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
             QStringLiteral("Solo para confirmar, ¿Ya entregaste este pedido?"));
    const int reads = d.fakes.script->count("getOrders");
    // No button name means a tap beside the dialog. It goes to the widget around the content, near
    // its corner, and has to count as a refusal.
    if (answer.isEmpty())
      QTest::mouseClick(d.host.nav->top()->content()->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    else
      QTest::mouseClick(dialog->findChild<QPushButton*>(answer), Qt::LeftButton);
    if (answer == QLatin1String("archiveYes")) {
      QVERIFY(waitUntil([&] { return d.fakes.script->count("closePickupOrder 1") == 1; }));
      // The dashboard reads the list once more after the call, so that the backend and not the
      // swipe decides what is shown.
      QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") == reads + 1; }));
      return;
    }
    // Refusing has to bring the row back: the dialog closes and the row slides to offset 0, where
    // it covers the band behind it again.
    QVERIFY(waitUntil([&] { return topDialog(d.host) == nullptr && swipe->offset() == 0; }));
    DashboardHost::settle(100);
    QCOMPARE(d.fakes.script->count("closePickupOrder"), 0);
    // The same swipe row as before, so it can be swiped again at once.
    QCOMPARE(page->listView()->swipeRowFor(QStringLiteral("1")), swipe);
  }

  // The pane follows the list: an order handed over on its row, or gone from the backend's
  // active list, leaves the pane, so "ENTREGAR" cannot hand it over a second time. A hand-over
  // refused or unanswered is said, and the order goes back to the list and the pane.
  void anOrderThatLeavesTheListLeavesThePane_data() {
    QTest::addColumn<QString>("how");  // "archived", "archive failed", "archive unanswered", "closed elsewhere"
    QTest::newRow("archived on its row") << "archived";
    QTest::newRow("archiving refused") << "archive failed";
    QTest::newRow("archiving unanswered") << "archive unanswered";
    QTest::newRow("closed elsewhere") << "closed elsewhere";
  }
  // Order 61 is selected in the pane and then leaves the list in one of four ways. The pane has to
  // let it go at once and take it back only when the hand-over did not succeed.
  void anOrderThatLeavesTheListLeavesThePane() {
    QFETCH(QString, how);
    DashboardHost d({1280, 720});
    const OrderModel pickup = row(QStringLiteral("61"), QStringLiteral("Ana"), true, false);
    const OrderModel other = row(QStringLiteral("62"), QStringLiteral("Luis"), true, false);
    d.fakes.orders->orders = ok(QList<OrderModel>{pickup, other});
    OrderDetailModel detail;
    detail.id = QStringLiteral("61");
    detail.hotelAccepted = 1;
    d.fakes.orders->details.insert(QStringLiteral("61"), ok(detail));
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 2; }));
    QTest::mouseClick(page->listView()->rowFor(QStringLiteral("61")), Qt::LeftButton, {}, QPoint(40, 12));
    QVERIFY(waitUntil([&] { return page->orderView()->order().id == QLatin1String("61") && !page->paneShowsLogo(); }));
    auto* entregar = page->orderView()->findChild<QPushButton*>(QStringLiteral("entregar"));
    // An accepted pickup offers the hand-over button in the pane. It has to be there first, or its
    // absence at the end would prove nothing.
    QVERIFY(entregar && entregar->isVisible());

    const int reads = d.fakes.script->count("getOrders");
    if (how == QLatin1String("closed elsewhere")) {
      // Someone else closed the order: the backend stops listing it, and an event that says
      // nothing of a closing makes the dashboard read. The missing entry alone has to clear the
      // pane.
      d.fakes.orders->orders = ok(QList<OrderModel>{other});
      d.assignedOrder(61);
    } else {
      // The call is held back so that the state between the tap and the answer can be looked at.
      const auto gate = d.fakes.script->holdNext(QStringLiteral("closePickupOrder"));
      // The refused and the unanswered call leave 61 in the backend's list; the successful one
      // takes it off. That is what the read after the answer will find.
      if (how == QLatin1String("archive failed"))
        d.fakes.orders->closePickup = failed<QString>(QStringLiteral("Error de servidor"));
      else if (how == QLatin1String("archive unanswered"))
        d.fakes.script->unanswered << QStringLiteral("closePickupOrder");
      else
        d.fakes.orders->orders = ok(QList<OrderModel>{other});
      page->listView()->swipeRowFor(QStringLiteral("61"))->swipe(SwipeRow::Direction::EndToStart);
      QVERIFY(waitUntil([&] { return topDialog(d.host) != nullptr; }));
      QTest::mouseClick(topDialog(d.host)->findChild<QPushButton*>(QStringLiteral("archiveYes")), Qt::LeftButton);
      // At once, before any answer: the row and the pane both let it go.
      QVERIFY(waitUntil([&] { return page->paneShowsLogo(); }));
      // "0" is the id the dashboard holds when no order is selected.
      QCOMPARE(page->selectedOrderId(), QStringLiteral("0"));
      *gate = false;
    }
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") > reads; }));
    // The space matters: "archive failed" and "archive unanswered" begin with "archive ", while
    // "archived" and "closed elsewhere" do not. So it is true for just the two hand-overs that did
    // not succeed.
    const bool kept = how.startsWith(QLatin1String("archive "));
    // The list read again has answered, and a failure is told.
    QVERIFY(waitUntil([&] {
      return !page->listView()->readView()->isReading() && (!kept || d.host.names().last() == QLatin1String("alert"));
    }));
    QCoreApplication::processEvents();
    // A refusal is told in the server's own words. Without an answer nobody knows whether the
    // order was closed, so the message asks the user to look at the orders before trying again.
    if (kept) {
      QCOMPARE(d.host.names().last(), QStringLiteral("alert"));
      QCOMPARE(topDialog(d.host)->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
               how == QLatin1String("archive failed")
                   ? QStringLiteral("Error de servidor")
                   : QStringLiteral("El servidor no respondió. Es posible que tu solicitud sí haya llegado: revisa tus "
                                    "órdenes antes de intentarlo de nuevo."));
      d.host.nav->pop();
      // The selection comes back by itself; the user does not have to find the order in the list
      // again.
      QCOMPARE(page->selectedOrderId(), QStringLiteral("61"));
      QVERIFY(waitUntil([&] { return !page->paneShowsLogo() && page->orderView()->order().id == QLatin1String("61"); }));
    } else {
      QVERIFY(page->paneShowsLogo());
      QCOMPARE(page->selectedOrderId(), QStringLiteral("0"));
      QVERIFY(!entregar->isVisible());
    }
    QCOMPARE(page->listView()->indexOf(QStringLiteral("61")) >= 0, kept);
    // Sent once at most. An automatic repeat after a missing answer could hand the order over
    // twice, and an order closed elsewhere must cause no call.
    QCOMPARE(d.fakes.script->count("closePickupOrder"), how == QLatin1String("closed elsewhere") ? 0 : 1);
    // The other order is still there to select.
    QTest::mouseClick(page->listView()->rowFor(QStringLiteral("62")), Qt::LeftButton, {}, QPoint(40, 12));
    QVERIFY(waitUntil([&] { return page->selectedOrderId() == QLatin1String("62"); }));
  }

  // Every notification of the channel rebuilds the dashboard: the focus that Tab gave to a row
  // of the list, a button of the pane or the top bar's "¡ORDEN LISTA!" stays there, with its
  // mark, and Tab goes on from there.
  void theFocusSurvivesANotification_data() {
    QTest::addColumn<QString>("stop");  // a row's order, or a button's name
    QTest::newRow("list row") << "62";
    QTest::newRow("pane button") << "entregar";
    QTest::newRow("top bar button") << "ordenLista";
  }
  // One selected order and one other are enough for the three kinds of stop. Focus is given with
  // real Tab keys, because the mark is meant for the keyboard and a plain setFocus would not show
  // that it is kept.
  void theFocusSurvivesANotification() {
    QFETCH(QString, stop);
    theme::applyApplicationStyle();  // the focus mark
    auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    DashboardHost d({1280, 720});
    // The button that hands over exists for a pickup, the one that reports an order ready belongs
    // to a delivery with a courier. So order 61 changes its kind with the stop under test.
    const bool pickup = stop == QLatin1String("entregar");
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("61"), QStringLiteral("Ana"), true, !pickup),
                                                  row(QStringLiteral("62"), QStringLiteral("Luis"), true, false)});
    OrderDetailModel detail;
    detail.id = QStringLiteral("61");
    detail.hotelAccepted = 1;
    detail.status = 1;
    if (!pickup) detail.riderId = QStringLiteral("871");
    d.fakes.orders->details.insert(QStringLiteral("61"), ok(detail));
    HomePage* page = d.openReady();
    d.host.scope.activateWindow();
    // Qt reports no focus widget for the application while none of its windows is active, so the
    // window has to be active before Tab is sent.
    QVERIFY(QTest::qWaitForWindowActive(&d.host.scope));
    page->selectOrder(QStringLiteral("61"), !pickup);
    QVERIFY(waitUntil([&] { return page->isLoaded() && page->orderView()->order().id == QLatin1String("61"); }));
    DashboardHost::settle();
    // For "62" the focus may be on the row or on something inside it. The other two stops are not
    // order ids, so rowFor finds nothing for them and the object's name is compared.
    const auto reached = [&] {
      QWidget* f = QApplication::focusWidget();
      if (!f) return false;
      if (QWidget* r = page->listView()->rowFor(stop)) return r == f || r->isAncestorOf(f);
      return f->objectName() == stop;
    };
    QVERIFY2(tabUntil(d.host.nav, reached), "Tab never reaches the stop");
    QVERIFY(QApplication::focusWidget()->property("keyFocus").toBool());
    const int builds = page->buildCount();
    // The space at the end keeps the list's "getOrders" out of the count, so that only reads of a
    // single order are counted.
    const int details = d.fakes.script->count("getOrder ");
    d.newOrder(63);
    // Waits for the rebuild and for the answers of both the list and the pane. The focus could be
    // lost at either of them, so checking after the rebuild alone would be too early.
    QVERIFY(waitUntil([&] {
      return page->buildCount() > builds && d.fakes.script->count("getOrder ") > details && !page->paneReadView()->isReading() &&
             !page->listView()->readView()->isReading();
    }));
    QCoreApplication::processEvents();
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(reached(), qPrintable(QStringLiteral("the focus went to %1").arg(focused ? focused->objectName() : QStringLiteral("nothing"))));
    // The mark is checked apart from the focus: a widget that lost and regained the focus in code
    // could hold it without showing it.
    QVERIFY(focused->property("keyFocus").toBool());
    QTest::keyClick(focused, Qt::Key_Tab);
    // Tab has to lead to another widget of the same page, which shows that the tab order was not
    // broken by the rebuild.
    QVERIFY(QApplication::focusWidget() != focused && page->isAncestorOf(QApplication::focusWidget()));
  }

  // A ready flag lasts as long as its order is in the active list the dashboard read; a list
  // that could not be read leaves every flag alone.
  void readyFlagsGoWithTheirOrders() {
    DashboardHost d({500, 800});
    // Three orders are flagged, but the backend lists only 71 and 73. The first read must
    // therefore take the flag of 72 away and leave the other two.
    for (const char* id : {"71", "72", "73"}) testing_support::await(prefs().setIsOrderReady(QString::fromLatin1(id)));
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("71"), QStringLiteral("Ana"), true, true, true),
                                                  row(QStringLiteral("73"), QStringLiteral("Eva"), true, true, true)});
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 2; }));
    QStringList flagged = prefs().ordersWithReadyFlag();
    // Sorted because the order in which the store lists its keys is of no concern here.
    flagged.sort();
    QCOMPARE(flagged, (QStringList{"71", "73"}));
    QVERIFY(prefs().getIsOrderReady(QStringLiteral("71")));
    QVERIFY(!prefs().getIsOrderReady(QStringLiteral("72")));

    d.fakes.orders->orders = failed<QList<OrderModel>>(QStringLiteral("Error de servidor"));
    const int reads = d.fakes.script->count("getOrders");
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") > reads && !page->listView()->readView()->isReading(); }));
    // A failed read says nothing about which orders are active. Treated as an empty list, it would
    // wipe both flags.
    QCOMPARE(prefs().ordersWithReadyFlag().size(), 2);

    d.fakes.orders->orders = ok(QList<OrderModel>{});
    page->scheduleBuild();
    // A list that was read and is empty is a real answer, unlike the failure above, so now the
    // flags go.
    QVERIFY(waitUntil([&] { return prefs().ordersWithReadyFlag().isEmpty(); }));
    // The other keys of the store stay.
    QCOMPARE(prefs().getRestaurantId(), 57);
  }

  void rowsFollowEachOtherWhateverTheirHeightBecomes() {
    // Two new pickup orders over a delivery order; both pickups are accepted elsewhere, so
    // their rows lose the answer line while they stay in their swipe rows.
    DashboardHost d({500, 800});
    QList<OrderModel> list{row(QStringLiteral("1"), QStringLiteral("Ana"), false, false),
                           row(QStringLiteral("2"), QStringLiteral("Eva"), false, false),
                           row(QStringLiteral("3"), QStringLiteral("Luis"), false, true)};
    d.fakes.orders->orders = ok(list);
    HomePage* page = d.openReady();
    OrderListView* view = page->listView();
    QVERIFY(waitUntil([&] { return view->rowCount() == 3; }));
    // The height with the answer line, noted to show later that the row really became lower.
    const int tall = view->rowFor(QStringLiteral("1"))->height();
    list[0].hotelAccepted = true;
    list[1].hotelAccepted = true;
    d.fakes.orders->orders = ok(list);
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return !view->rowFor(QStringLiteral("2"))->isActive(); }));
    QWidget* holder = view->rowsArea()->viewport();
    // Adds up the heights and expects each row to start at the sum so far: with rows 100, 100 and
    // 120 high, at 0, 100 and 200. Pickups are measured by their swipe row, the delivery by the
    // row itself, as it has none.
    auto checkStacked = [&]() -> bool {
      int y = 0;
      for (const QString& id : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
        OrderRow* r = view->rowFor(id);
        QWidget* outer = view->swipeRowFor(id) ? static_cast<QWidget*>(view->swipeRowFor(id)) : r;
        // The swipe band is exactly as tall as its row, and each row starts where the last ended.
        if (outer->height() != r->height() || outer->mapTo(holder, QPoint()).y() != y) return false;
        y += r->height();
      }
      return true;
    };
    // The rows get their new height and place in a later layout pass, so the check is repeated
    // until it holds.
    QVERIFY(waitUntil(checkStacked));
    QVERIFY(view->rowFor(QStringLiteral("1"))->height() < tall);
    // And back: an order that waits again gets its taller row without overlapping the next.
    list[1].hotelAccepted = false;
    d.fakes.orders->orders = ok(list);
    page->scheduleBuild();
    QVERIFY(waitUntil([&] { return view->rowFor(QStringLiteral("2"))->isActive(); }));
    // Growing is the harder direction: if the rows below were not moved down, the second would
    // cover part of the third.
    QVERIFY(waitUntil(checkStacked));
  }

  void aRefusedAnswerStillReadsTheListAgain() {
    // The order was answered elsewhere: the backend refuses this answer and lists it accepted.
    DashboardHost d({500, 800});
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("77"), QStringLiteral("Ana"), false, true)});
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 1; }));
    d.newOrder(77);
    QVERIFY(waitUntil([&] { return page->isAlerting() && audioCount(d.platform, "play") >= 1; }));
    OrderRow* r = page->listView()->rowFor(QStringLiteral("77"));
    QVERIFY(!r->aceptarButton()->isHidden());
    QTest::mouseClick(r->aceptarButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("aceptar"); }));
    // Set while the dialog is open, so that only the answer about to be sent meets the refusal and
    // only reads from here on find the order accepted.
    d.fakes.orders->response = RequestOutcome{true, 400};
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("77"), QStringLiteral("Ana"), true, true)});
    // The count before sending. The read expected below has to happen although the answer failed,
    // because a refusal often means that the row on screen is out of date.
    const int reads = d.fakes.script->count("getOrders");
    QTest::mouseClick(topDialog(d.host)->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("alert"); }));
    QCOMPARE(topDialog(d.host)->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
             QStringLiteral("No se encontraron datos"));
    // The list is read again and the row shows the backend's state: no more answer buttons.
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") > reads; }));
    // The same row object is asked as before the read, since rows are updated in place; its
    // buttons have to disappear without a new row.
    QVERIFY(waitUntil([&] { return r->aceptarButton()->isHidden() && r->rechazarButton()->isHidden(); }));
    // Answered elsewhere: the read takes its pending entry off, and the alert stops.
    QVERIFY(waitUntil([&] { return d.socket().pendingOrders().isEmpty() && !page->isAlerting(); }));
  }

  // The alert belongs to all pending orders together. Answering one takes only that one off, and
  // the sound goes on until the last is answered.
  void answeringOneOfTwoOrdersKeepsTheAlertForTheOther() {
    DashboardHost d({500, 800});
    QList<OrderModel> list{row(QStringLiteral("11"), QStringLiteral("Ana"), false, true),
                           row(QStringLiteral("10"), QStringLiteral("Luis"), false, true)};
    HomePage* page = d.openReady();
    d.fakes.orders->orders = ok(list);
    d.newOrder(10);
    d.newOrder(11);
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 2 && d.socket().pendingOrders().size() == 2; }));
    // The operations started by both events are over before the stops are counted, so that any
    // later stop comes from the answers.
    QVERIFY(waitUntil([&] { return home_alert::pending() == 0; }));
    const int stops = audioCount(d.platform, "stop");
    // Index 1 is order 10, the one about to be accepted. The changed list is given to the backend
    // only once the dialog is open, as an earlier read would hide the button.
    list[1].hotelAccepted = true;
    QTest::mouseClick(page->listView()->rowFor(QStringLiteral("10"))->aceptarButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("aceptar"); }));
    d.fakes.orders->orders = ok(list);
    QTest::mouseClick(topDialog(d.host)->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.fakes.script->count(QStringLiteral("restaurantResponseOrder 10 1")) == 1; }));
    QVERIFY(waitUntil([&] { return page->listView()->rowFor(QStringLiteral("10"))->aceptarButton()->isHidden(); }));
    DashboardHost::settle(100);
    QCOMPARE(d.socket().pendingOrders().size(), 1);
    QVERIFY(page->isAlerting());
    // Not one stop in between: stopping and starting again for the remaining order would be heard
    // as a gap.
    QCOMPARE(audioCount(d.platform, "stop"), stops);
    // The second answered too: silence.
    QTest::mouseClick(page->listView()->rowFor(QStringLiteral("11"))->aceptarButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("aceptar"); }));
    QTest::mouseClick(topDialog(d.host)->findChild<QPushButton*>(QStringLiteral("answerSend")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !page->isAlerting() && audioCount(d.platform, "stop") > stops; }));
  }

  // Socket.IO replays nothing: an order made while the channel was down rings once the
  // reconnection's read shows it, also while another page covers the dashboard; one already
  // waiting at the start does not.
  void anOrderMadeWhileTheChannelWasDownRingsAfterTheReconnection() {
    DashboardHost d;
    // Order 5 waits from the beginning. It is in the first list the page reads, and that read only
    // sets what is already known.
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("5"), QStringLiteral("Ana"), false, true)});
    HomePage* page = d.openReady();
    DashboardHost::settle(100);
    QVERIFY(!page->isAlerting());
    QCOMPARE(audioCount(d.platform, "play"), 0);
    d.host.nav->pushNamed(QStringLiteral("profile"));
    DashboardHost::settle();
    // Order 6 appears in the backend without any event, as if it had been made during the gap. The
    // dashboard can learn of it only by comparing a list with the one before.
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("6"), QStringLiteral("Luis"), false, true),
                                                  row(QStringLiteral("5"), QStringLiteral("Ana"), false, true)});
    const int connections = d.engine.connectionCount();
    d.engine.dropConnection();
    QVERIFY(waitUntil([&] { return d.engine.connectionCount() > connections; }));
    // The profile page still covers the dashboard, so this also shows that the read after a
    // reconnection is not put off as ordinary ones are.
    QVERIFY(waitUntil([&] { return audioCount(d.platform, "play") >= 1; }));
    // Only 6 becomes pending. Order 5 is still unanswered as well, but it was known before the
    // connection dropped.
    QCOMPARE(d.socket().pendingOrders().size(), 1);
    QCOMPARE(d.socket().pendingOrders().first().toMap().value("order_id").toString(), QStringLiteral("6"));
    d.host.nav->pop();
    QVERIFY(waitUntil([&] { return page->isAlerting(); }));
    // One tap silences it, and the next read does not bring it back.
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("rockingLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !page->isAlerting(); }));
    const int reads = d.fakes.script->count("getOrders");
    // An event about the other order causes a read in which 6 is still unanswered. It was silenced
    // once already and must not count as new again.
    d.assignedOrder(5);
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") > reads; }));
    DashboardHost::settle(100);
    QVERIFY(!page->isAlerting());
  }

  // While the channel is down and the list answers, it is read at the channel's pace; a failed
  // read's backoff holds instead; a channel that is up again ends it.
  void whileTheChannelIsDownTheListIsReadAgain() {
    DashboardHost d;
    d.fakes.channelDownReadMs = 150;
    // Ten minutes, so that the repeated reads below can only follow the channel's own pace of 150
    // ms.
    d.fakes.retryDelayMs = [](int) { return 600000; };
    HomePage* page = d.openReady();
    // No connection from now on: the server takes the WebSocket and never opens the channel.
    d.engine.openFrame.clear();
    // The open frame was emptied first, so the client's new attempts get no opening and the socket
    // stays down for the rest of the case.
    d.engine.dropConnection();
    QVERIFY(waitUntil([&] { return !d.socket().isConnected(); }));
    const int reads = d.fakes.script->count("getOrders");
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("6"), QStringLiteral("Luis"), false, true)});
    // Three more reads without an event: one or two could be leftovers of the dropped connection,
    // three need the repeating timer.
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrders") >= reads + 3; }));
    // The order reaches the alert through these reads as well, so new orders ring even when no
    // event can arrive.
    QVERIFY(waitUntil([&] { return page->isAlerting(); }));
    // A failed read: the backoff (here ten minutes) holds.
    d.fakes.script->throws << QStringLiteral("getOrders");
    QVERIFY(waitUntil([&] { return page->isRetrying(); }));
    const int failed = d.fakes.script->count("getOrders");
    DashboardHost::settle(500);
    // In 500 ms the channel's pace would bring three more reads. None may come, or a backend in
    // trouble would be asked far more often than the backoff allows.
    QCOMPARE(d.fakes.script->count("getOrders"), failed);
  }

  void theBarShowsTheTabOfThePageOnScreen() {
    // From the history, an accepted pickup order is handed over: a new dashboard replaces the
    // detail page, above the history, and its bar shows the dashboard's tab.
    DashboardHost d;
    // The dashboard the hand-over opens runs on the real clock.
    noStartupRemindersDue();
    // Tab 0 is the stored one at the start. The dashboard's tab is 1, so the two can be told apart
    // below.
    testing_support::await(prefs().setMenuActivo(0));
    OrderDetailModel pickup;
    pickup.id = QStringLiteral("501");
    pickup.hotelAccepted = 1;
    pickup.status = 1;
    pickup.subTotal = QStringLiteral("100.00");
    pickup.currencySymbol = QStringLiteral("$");
    d.fakes.orders->details.insert(pickup.id, ok(pickup));
    d.host.nav->pushNamed(QStringLiteral("record"));
    HomeDependencies deps = d.fakes.deps();
    auto* detail = new OrderDetailPage(prefs(), pickup.id, false, deps.orders, deps.notifications);
    d.host.nav->push(detail, QStringLiteral("orderdetail"));
    // The button for the hand-over depends on the order's data, so the detail has to be loaded
    // before it is pressed.
    QVERIFY(waitUntil([&] { return detail->isLoaded(); }));
    QCOMPARE(detail->findChild<NavigationBarPage*>()->selectedIndex(), 0);  // not a tab: the stored one
    QTest::mouseClick(detail->findChild<QPushButton*>(QStringLiteral("entregar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("entregar"); }));
    QTest::mouseClick(topDialog(d.host)->findChild<QPushButton*>(QStringLiteral("entregarArchivar")), Qt::LeftButton);
    // The new dashboard took the place of the detail page, and the history below it is still
    // there. Any other stack is printed.
    QVERIFY2(waitUntil([&] { return d.host.names() == QStringList({"record", "home"}); }), qPrintable(d.host.names().join(",")));
    QCOMPARE(d.host.top()->findChild<NavigationBarPage*>()->selectedIndex(), 1);
    // The bar of the history page keeps its own tab. If every bar followed the stored value, this
    // one would have jumped to 1 with the new dashboard.
    QCOMPARE(d.host.nav->routes().first()->content()->findChild<NavigationBarPage*>()->selectedIndex(), 0);
  }

  // An account is owing when the answer says so, and blocked when, besides, the commissions reach
  // 1.2 times the limit: 1200 of 1000 is blocked, 1199.99 is not. Without a limit, 0 reaches 0 and
  // blocks; 5000 of 10 does not block an account that is not owing.
  void paymentStatusOfTheDebtAnswer_data() {
    QTest::addColumn<bool>("failure");
    QTest::addColumn<bool>("debe");
    QTest::addColumn<double>("comisiones");
    QTest::addColumn<qint64>("limite");
    QTest::addColumn<bool>("owing");
    QTest::addColumn<bool>("blocked");
    QTest::newRow("1200 of 1000: blocked") << false << true << 1200.0 << qint64(1000) << true << true;
    QTest::newRow("just below 1.2 times") << false << true << 1199.99 << qint64(1000) << true << false;
    // Neither 3.6 nor 1.2 has an exact double, so this row makes sure that rounding does not push
    // an account standing right at the limit to the unblocked side.
    QTest::newRow("3.6 of 3: exactly 1.2") << false << true << 3.6 << qint64(3) << true << true;
    QTest::newRow("between limit and 1.2") << false << true << 1100.0 << qint64(1000) << true << false;
    QTest::newRow("no limit") << false << true << 0.0 << qint64(0) << true << true;
    QTest::newRow("not owing") << false << false << 5000.0 << qint64(10) << false << false;
    QTest::newRow("offline") << true << false << 0.0 << qint64(0) << false << false;
  }
  void paymentStatusOfTheDebtAnswer() {
    QFETCH(bool, failure);
    QFETCH(bool, debe);
    QFETCH(double, comisiones);
    QFETCH(qint64, limite);
    QFETCH(bool, owing);
    QFETCH(bool, blocked);
    // A failed answer carries no amounts. It gives neither owing nor blocked, so being offline
    // cannot lock an account.
    const auto answer = failure ? failed<OwningModel>(QStringLiteral("Actualmente no tienes conexion a internet"))
                                : ok(OwningModel{comisiones, limite, debe});
    const setStatusEvent e = paymentStatusOf(answer);
    QCOMPARE(e.isOwing, owing);
    QCOMPARE(e.isBlocked, blocked);
  }

  void thePaymentCheckSetsTheSharedState() {
    DashboardHost d;
    // Twice the limit, well above 1.2 times, so the check on opening has to report the account as
    // blocked.
    d.fakes.users->owing = ok(OwningModel{2000.0, 1000, true});
    RestaurantPaymentBloc& bloc = d.host.scope.restaurantPaymentBloc();
    int states = 0;
    // Counts the changes announced, not the values, because the next step depends on an equal
    // state being announced again.
    connect(&bloc, &BlocBase::stateChanged, this, [&] { ++states; });
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return bloc.state()->isBlocked(); }));
    QVERIFY(bloc.state()->isOwing());
    QVERIFY(waitUntil([&] { return !page->listView()->disabledText().isEmpty(); }));

    // The same answer again still reaches the readers.
    const int seen = states;
    d.host.nav->pushReplacement(new HomePage(prefs(), d.fakes.deps()), QStringLiteral("home"));
    // The second dashboard gets the same answer. Had the bloc swallowed a state equal to the last
    // one, a page waiting for the result would hear nothing.
    QVERIFY(waitUntil([&] { return states == seen + 1; }));

    // No answer: the state stays.
    d.fakes.script->throws << QStringLiteral("isOweningMoney");
    d.host.nav->pushReplacement(new HomePage(prefs(), d.fakes.deps()), QStringLiteral("home"));
    DashboardHost::settle(150);
    // The check threw, and no state was sent. The account stays blocked because that was the last
    // thing known.
    QCOMPARE(states, seen + 1);
    QVERIFY(bloc.state()->isBlocked());

    // A dashboard gone before the answer changes nothing.
    d.fakes.script->throws.remove(QStringLiteral("isOweningMoney"));
    d.fakes.users->owing = ok(OwningModel{0.0, 1000, false});
    // The answer would now lift the block, but it takes 200 ms, and the dashboard that asked is
    // replaced after about 30.
    d.fakes.script->delays[QStringLiteral("isOweningMoney")] = 200;
    d.host.nav->pushReplacement(new HomePage(prefs(), d.fakes.deps()), QStringLiteral("home"));
    DashboardHost::settle(30);
    d.host.nav->pushReplacementNamed(QStringLiteral("coupons"));
    DashboardHost::settle(400);
    // Looked at well after the 200 ms, so the late answer has arrived and was dropped.
    QVERIFY(bloc.state()->isBlocked());
  }

  // Blocked counts only together with owing, as the row with the flag alone shows. An owing list
  // keeps its rows in a box 440 high under the notice, and -1 stands for no such box. A blocked
  // account sees the text in place of rows or empty view, worded differently when there are no
  // orders.
  void thePaymentStateDecidesWhatTheListShows_data() {
    QTest::addColumn<int>("orders");
    QTest::addColumn<bool>("owing");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("disabled");
    QTest::addColumn<bool>("rowsShown");
    QTest::addColumn<int>("box");
    QTest::addColumn<bool>("empty");
    const QString full = QStringLiteral(
        "Tu cuenta fue deshabilitada porque tienes un adeudo pendiente. Para poder reactivarla es necesario que saldes "
        "la cuenta de la semana.");
    const QString none = QStringLiteral(
        "Tu cuenta fue deshabilitada porque tienes un adeudo pendiente. Para poder reactivarla es necesario saldar el "
        "pago pendiente.");
    QTest::newRow("orders, blocked") << 3 << true << true << true << full << false << -1 << false;
    QTest::newRow("orders, owing") << 3 << true << false << true << "" << true << 440 << false;
    QTest::newRow("orders, fine") << 3 << false << false << false << "" << true << -1 << false;
    QTest::newRow("orders, blocked flag alone") << 3 << false << true << false << "" << true << -1 << false;
    QTest::newRow("empty, blocked") << 0 << true << true << true << none << false << -1 << false;
    QTest::newRow("empty, owing") << 0 << true << false << true << "" << false << -1 << true;
    QTest::newRow("empty, fine") << 0 << false << false << false << "" << false << -1 << true;
  }
  void thePaymentStateDecidesWhatTheListShows() {
    QFETCH(int, orders);
    QFETCH(bool, owing);
    QFETCH(bool, blocked);
    QFETCH(bool, notice);
    QFETCH(QString, disabled);
    QFETCH(bool, rowsShown);
    QFETCH(int, box);
    QFETCH(bool, empty);
    DashboardHost d({500, 800});
    d.fakes.orders->orders = ok(rows(orders));
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->readView()->hasAnswered(); }));
    // A new payment state changes the list without reading it again.
    const int reads = d.fakes.script->count("getOrders");
    d.host.scope.restaurantPaymentBloc().add(setStatusEvent(owing, blocked));
    DashboardHost::settle();
    // The orders already read are shown in another way. Reading them again for a payment state
    // would cost a request and could replace them with an error.
    QCOMPARE(d.fakes.script->count("getOrders"), reads);
    OrderListView* list = page->listView();
    QCOMPARE(list->noticeShown(), notice);
    QCOMPARE(list->disabledText(), disabled);
    QCOMPARE(list->rowsShown(), rowsShown);
    QCOMPARE(list->rowsBoxHeight(), box);
    if (rowsShown) {
      // Never cut off: the rows' area ends inside the list, within its box.
      QVERIFY(waitUntil([&] { return list->rowsArea()->height() > 0; }));
      // The lower edge of the rows in the list's coordinates. In a low window the notice leaves
      // less than the box's 440 pixels, and the area then has to shrink instead of running out of
      // the list.
      const int bottom = list->rowsArea()->mapTo(list, QPoint(0, list->rowsArea()->height())).y();
      QVERIFY2(bottom <= list->height(), qPrintable(QStringLiteral("%1 > %2").arg(bottom).arg(list->height())));
      if (box > 0) QVERIFY(list->rowsArea()->height() <= box);
    }
    QCOMPARE(list->emptyViewShown(), empty);
    if (notice) {
      // The notice is also the way to the payment page, so it has to react to a tap in the owing
      // and in the blocked state.
      QTest::mouseClick(list->paymentNotice(), Qt::LeftButton);
      QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("balancePayment"); }));
    }
  }

  void theDisabledAccountTextKeepsItsSidePadding_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("orders");
    QTest::newRow("narrow, orders") << QSize(500, 800) << 3;
    QTest::newRow("wide, no orders") << QSize(1280, 720) << 0;
  }
  void theDisabledAccountTextKeepsItsSidePadding() {
    QFETCH(QSize, size);
    QFETCH(int, orders);
    DashboardHost d(size);
    d.fakes.orders->orders = ok(rows(orders));
    d.fakes.users->owing = ok(OwningModel{2000.0, 1000, true});
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return !page->listView()->disabledText().isEmpty(); }));
    DashboardHost::settle(100);
    // More than one widget may carry this name, for the list with orders and for the one without.
    // The one on screen is the one to measure.
    QWidget* shown = nullptr;
    for (auto* w : page->listView()->findChildren<QWidget*>(QStringLiteral("disabledAccount")))
      if (w->isVisible()) shown = w;
    QVERIFY(shown);
    auto* text = shown->findChild<QLabel*>(QStringLiteral("sinDatosMessage"));
    QVERIFY(text);
    QCOMPARE(text->text(), page->listView()->disabledText());
    // Where the words may go: 20 pixels clear of both sides of the view.
    const QRect words(text->mapTo(shown, text->contentsRect().topLeft()), text->contentsRect().size());
    // QRect::right() is the last pixel inside, hence 21 and not 20: in a view 500 wide the words
    // may end at pixel 479, which leaves 480 to 499 free.
    QVERIFY2(words.left() >= 20 && words.right() <= shown->width() - 21,
             qPrintable(QStringLiteral("%1..%2 of %3").arg(words.left()).arg(words.right()).arg(shown->width())));
  }

  // One digit is drawn at 13 pixels in medium weight; two digits get 10 pixels in bold so that
  // they fit the same badge. At zero the badge is hidden and keeps the style for one digit.
  void theBellBadge_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("weight");
    QTest::newRow("0") << 0 << false << 13 << int(QFont::Medium);
    QTest::newRow("7") << 7 << true << 13 << int(QFont::Medium);
    QTest::newRow("12") << 12 << true << 10 << int(QFont::Bold);
  }
  void theBellBadge() {
    QFETCH(int, count);
    QFETCH(bool, shown);
    QFETCH(int, pixelSize);
    QFETCH(int, weight);
    DashboardHost d;
    HomePage* page = d.openReady();
    LocalNotificationService::badgeCount().add(count);
    QVERIFY(waitUntil([&] { return page->bell()->count() == count; }));
    // The badge is animated when its count changes, so its final look can be read only after that.
    QVERIFY(waitUntil([&] { return !page->bell()->isAnimating(); }, 2000));
    QCOMPARE(page->bell()->isBadgeShown(), shown);
    QCOMPARE(page->bell()->badgePixelSize(), pixelSize);
    QCOMPARE(int(page->bell()->badgeWeight()), weight);
    // A tap resets the badge before the notifications open.
    QTest::mouseClick(page->bell(), Qt::LeftButton);
    // The fallback of -1 makes a counter without a value fail the comparison instead of passing
    // for a zero.
    QCOMPARE(LocalNotificationService::badgeCount().value().value_or(-1), 0);
    QCOMPARE(d.host.names().last(), QStringLiteral("notifications"));
  }

  void theSearchWaitsASecondAfterTheLastKey() {
    DashboardHost d;
    OrderDetailModel found;
    found.id = QStringLiteral("123");
    found.userFirstName = QStringLiteral("José Luis");
    found.userLastName = QStringLiteral("García Méndez");
    d.fakes.orders->search = ok(found);
    HomePage* page = d.openReady();
    OrderSearchDialog* dialog = page->crearEmergenteBuscador();
    QVERIFY(dialog);
    QVERIFY(!dialog->resultsShown());
    QCOMPARE(dialog->field()->placeholderText(), QStringLiteral("Folio de la orden..."));
    QTest::keyClicks(dialog->field(), QStringLiteral("a -"));
    // Letters, spaces and the dash never reach the field; it takes digits only.
    QCOMPARE(dialog->field()->text(), QString());
    // Keys typed less than a second apart search once, a second after the last one. (A machine
    // that stalls a second between two keys searches in between, as it should: the count is
    // judged only when every pause was shorter.)
    QElapsedTimer sinceKey;
    qint64 longestPause = 0;
    // Three keys 300 ms apart, each well inside the second. A search started by every key, or a
    // second after the first one, would show as an extra call or as one with "1" or "12".
    for (const char* key : {"1", "2", "3"}) {
      // Measured just before the next key, so that it includes the time a busy machine added to
      // the wait.
      if (sinceKey.isValid()) longestPause = std::max(longestPause, sinceKey.elapsed());
      QTest::keyClicks(dialog->field(), QString::fromLatin1(key));
      sinceKey.start();
      QTest::qWait(300);
    }
    if (longestPause < 900 && sinceKey.elapsed() < 900) QCOMPARE(d.fakes.script->count("getOrderFromRestaurant"), 0);
    QVERIFY(waitUntil([&] { return d.fakes.script->calls.filter("getOrderFromRestaurant 123").size() == 1; }));
    QVERIFY(sinceKey.elapsed() >= 900);  // a coarse timer may end up to 5 % early
    if (longestPause < 900) QCOMPARE(d.fakes.script->count("getOrderFromRestaurant"), 1);
    // The recorded call holds the query and then the restaurant's id, 57, so the search stays
    // within this restaurant's orders.
    QCOMPARE(d.fakes.script->calls.filter("getOrderFromRestaurant").last(), QStringLiteral("getOrderFromRestaurant 123 57"));
    QVERIFY(waitUntil([&] { return dialog->results()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(dialog->resultLine(), QStringLiteral("#123 - José Luis García Méndez"));

    // "VER MAS..." opens the detail above the dialog, as a delivery order, with the query.
    QTest::mouseClick(dialog->verMasButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("orderdetail"); }));
    // The entry second from the top is still the search dialog, so going back from the detail
    // returns to the results.
    QCOMPARE(d.host.nav->routes().at(d.host.nav->depth() - 2)->name(), QStringLiteral("orderSearch"));
    const QVariantMap arg = d.host.nav->top()->argument().toMap();
    QCOMPARE(arg.value("orderId").toString(), QStringLiteral("123"));
    QCOMPARE(arg.value("isRaduvere").toBool(), true);
    auto* found123 = qobject_cast<OrderDetailPage*>(d.host.top());
    QVERIFY(found123);
    QCOMPARE(found123->orderId(), QStringLiteral("123"));
    QVERIFY(found123->isRaduvere());
    d.host.nav->pop();

    // Clearing the field removes the results a second later.
    dialog->field()->clear();
    QTest::qWait(500);
    // After half a second the old result still has to be there: clearing waits for the same pause
    // as typing.
    QVERIFY(dialog->resultsShown());
    QVERIFY(waitUntil([&] { return !dialog->resultsShown(); }, 2000));
  }

  void theSearchOutcomes_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such order") << false << "SIN DATOS QUE MOSTRAR";
    QTest::newRow("no answer") << true << "Error al realizar la busqueda";
  }
  void theSearchOutcomes() {
    QFETCH(bool, throws);
    QFETCH(QString, message);
    DashboardHost d;
    // Without a throw the search stays unscripted, which stands for an answer that holds no order.
    if (throws) d.fakes.script->throws << QStringLiteral("getOrderFromRestaurant");
    HomePage* page = d.openReady();
    OrderSearchDialog* dialog = page->crearEmergenteBuscador();
    QTest::keyClicks(dialog->field(), QStringLiteral("77"));
    // The limit has to cover the second before the search starts as well as the answer.
    QVERIFY(waitUntil([&] { return dialog->results()->hasAnswered(); }, 3000));
    QCOMPARE(dialog->results()->message(), message);
  }

  // The same tap has two meanings. With a pane beside the list it selects and opens no page; in a
  // narrow window it opens the detail page with the order's id and kind as the argument.
  void aRowTapSelectsInTheWideLayoutAndOpensTheDetailElsewhere() {
    DashboardHost d({1280, 720});
    d.fakes.orders->orders = ok(QList<OrderModel>{row(QStringLiteral("41"), QStringLiteral("Ana"), true, true, true),
                                                  row(QStringLiteral("42"), QStringLiteral("Luis"), false, false)});
    OrderDetailModel detail;
    detail.id = QStringLiteral("41");
    detail.hotelAccepted = 1;
    d.fakes.orders->details.insert(QStringLiteral("41"), ok(detail));
    HomePage* page = d.openReady();
    QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 2; }));
    QVERIFY(page->paneShowsLogo());
    QVERIFY(page->hasActionButton());
    QTest::mouseClick(page->listView()->rowFor(QStringLiteral("41")), Qt::LeftButton, {}, QPoint(40, 12));
    QVERIFY(waitUntil([&] { return page->selectedOrderId() == QLatin1String("41"); }));
    // The kind comes from the row that was tapped and goes along with the id: 41 is a delivery,
    // while 42, a pickup, gives false further down.
    QVERIFY(page->selectedDelivery());
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrder 41") >= 1; }));
    QVERIFY(waitUntil([&] { return page->isLoaded(); }));
    QCOMPARE(page->selectedOrder().id, QStringLiteral("41"));
    QCOMPARE(page->orderView()->order().id, QStringLiteral("41"));
    QVERIFY(!page->hasActionButton());
    // Still only the dashboard on the stack, so the selection did not open a page as well.
    QCOMPARE(d.host.names(), QStringList{"home"});
    // Every later rebuild reads the selected order again.
    const int reads = d.fakes.script->count("getOrder 41");
    d.assignedOrder(41);
    // One event, one more read of the order in the pane. Without it the pane would go on showing
    // the state from the time of the tap.
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrder 41") == reads + 1; }));
    // In the narrow layout the action button is gone for good too, and a tap opens the detail.
    d.host.resize({500, 800});
    QVERIFY(waitUntil([&] { return page->layout() == HomePage::Layout::Narrow; }));
    QVERIFY(!page->hasActionButton());
    // The row's "see more" button is used here and not the row, so both ways into the detail are
    // covered in this case.
    QTest::mouseClick(page->listView()->rowFor(QStringLiteral("42"))->verMasButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("orderdetail"); }));
    QCOMPARE(d.host.nav->top()->argument().toMap().value("orderId").toString(), QStringLiteral("42"));
    QCOMPARE(d.host.nav->top()->argument().toMap().value("isRaduvere").toBool(), false);
    // The detail page itself, reading through the dashboard's providers.
    auto* detailPage = qobject_cast<OrderDetailPage*>(d.host.top());
    QVERIFY(detailPage);
    QCOMPARE(detailPage->orderId(), QStringLiteral("42"));
    QVERIFY(!detailPage->isRaduvere());
    QVERIFY(waitUntil([&] { return d.fakes.script->count("getOrder 42") >= 1; }));
  }

  void theActionButtonsEntries() {
    DashboardHost d({500, 800});
    // The number is stored before the page opens; the link handed to the launcher below has to
    // contain it.
    testing_support::await(prefs().setCallCenter(QStringLiteral("2229876543")));
    HomePage* page = d.openReady();
    SpeedDial* fab = page->actionButton();
    QVERIFY(fab);
    QTest::mouseClick(fab->button(), Qt::LeftButton);
    QVERIFY(fab->isOpen());
    QStringList labels;
    for (SpeedDialEntry* e : fab->entries()) labels << e->label();
    // The spaces around the texts belong to the labels and are compared too.
    QCOMPARE(labels, (QStringList{" Call Center   ", "Solicitar Mandado", "Buscar una orden "}));
    const int builds = page->buildCount();
    QTest::mouseClick(fab->entries().at(0), Qt::LeftButton);
    // Choosing an entry closes the dial, so it has to be opened again for each of the next two.
    QVERIFY(!fab->isOpen());
    QVERIFY(waitUntil([&] { return !d.platform.urlLauncher.calls().empty(); }));
    QVERIFY(d.platform.urlLauncher.calls().back().arguments.toMap().value("url").toString().contains("2229876543"));
    QVERIFY(waitUntil([&] { return page->buildCount() > builds; }));
    fab->open();
    QTest::mouseClick(fab->entries().at(1), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("mandados"); }));
    d.host.nav->pop();
    fab->open();
    QTest::mouseClick(fab->entries().at(2), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("orderSearch"); }));
    // In the narrow layout a selection never happens, so the button stays.
    QVERIFY(page->hasActionButton());
  }

  void theShareMenuOpensWherePressed() {
    DashboardHost d;
    testing_support::await(prefs().setRestaurantName(QStringLiteral("Taquería El Fogón")));
    HomePage* page = d.openReady();
    // It opens as the button goes down.
    QTest::mousePress(page->shareButton(), Qt::LeftButton);
    // The menu deletes itself after closing. The guarded pointer becomes null then, which is how
    // the case sees that it is gone; a plain one would be left dangling.
    QPointer<QMenu> menu;
    QVERIFY(waitUntil([&] { return (menu = page->findChild<QMenu*>(QStringLiteral("shareMenu"))) && menu->isVisible(); }));
    menu->close();
    QVERIFY(waitUntil([&] { return !menu; }));
    // Anchored at the point given (the pressed one), where the screen leaves room.
    menu = page->createShareMenu(QPoint(50, 60));
    QVERIFY(waitUntil([&] { return menu && menu->isVisible(); }));
    QCOMPARE(menu->pos(), QPoint(50, 60));
    const QList<QAction*> actions = menu->actions();
    QStringList labels;
    for (QAction* a : actions) labels << a->text();
    QCOMPARE(labels, (QStringList{"Copiar enlace", "Compartir"}));
    actions.at(0)->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("*Taquería El Fogón*")));
    actions.at(1)->trigger();
    // The share goes through a platform channel, so it is waited for, while the clipboard above is
    // filled at once.
    QVERIFY(waitUntil([&] { return d.platform.share.methods().contains("shareText"); }));
    QVERIFY(d.platform.share.calls().back().arguments.toMap().value("text").toString().startsWith("*Taquería"));
    // Each share names the restaurant stored at that moment.
    testing_support::await(prefs().setRestaurantName(QStringLiteral("Cocina Doña Lupe")));
    // The very same menu entry as before, made when the old name was stored. The name therefore
    // has to be read when the entry is chosen, not when the menu is built.
    actions.at(0)->trigger();
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("*Cocina Doña Lupe*")));
  }

  // "Compartir" goes through the mail program; without one (or without the share plugin) the
  // user is told so, and pointed to "Copiar enlace".
  void shareWithoutAMailProgramSaysSo_data() {
    QTest::addColumn<QString>("answer");  // what the share plugin answers
    QTest::addColumn<QString>("text");    // the alert's message; empty: none
    const QString copy = QStringLiteral("\n\nCon \"Copiar enlace\" puedes pegarla donde quieras.");
    QTest::newRow("mail program opened") << "true" << QString();
    QTest::newRow("no mail program") << "false"
                                     << QStringLiteral("No hay un programa de correo en este equipo para compartir la invitación.") + copy;
    QTest::newRow("plugin error") << "error" << QStringLiteral("No se pudo compartir la invitación en este equipo.") + copy;
  }
  void shareWithoutAMailProgramSaysSo() {
    QFETCH(QString, answer);
    QFETCH(QString, text);
    DashboardHost d;
    // The plugin's three answers: true when a mail program was opened, false when there is none,
    // and an error when the call itself fails. The last two get different messages, both ending
    // with the hint about copying.
    d.platform.share.setAnswer([answer](const engine::MethodCall&, engine::MethodResult& r) {
      if (answer == QLatin1String("error")) r.error(QStringLiteral("unavailable"), QStringLiteral("sin plugin"));
      else r.success(answer == QLatin1String("true"));
    });
    HomePage* page = d.openReady();
    QPointer<QMenu> menu = page->createShareMenu(QPoint(50, 60));
    QVERIFY(waitUntil([&] { return menu && menu->isVisible(); }));
    const QStringList before = d.host.names();
    menu->actions().at(1)->trigger();
    QVERIFY(waitUntil([&] { return d.platform.share.methods().contains("shareText"); }));
    if (text.isEmpty()) {
      // Answered already: a later share shows that nothing came of the first.
      d.platform.share.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
      page->createShareMenu(QPoint(50, 60))->actions().at(1)->trigger();
      QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("alert"); }));
      // Two shares were made, and only one alert was added to the stack. An alert from the first
      // would make it two.
      QCOMPARE(d.host.names().size(), before.size() + 1);
      return;
    }
    QVERIFY(waitUntil([&] { return d.host.names().last() == QLatin1String("alert"); }));
    auto* content = d.host.nav->top()->content();
    QCOMPARE(content->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Compartir"));
    QCOMPARE(content->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), text);
  }

  // The listed routes carry the bar; "benefits" stands for a page without it, so a bar put on
  // every page would fail too.
  void everyTabPageCarriesTheBottomBar_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<bool>("bar");
    for (const char* r : {"record", "coupons", "profile", "rating", "timing", "menus", "changepass", "orderdetail"})
      QTest::newRow(r) << QString::fromLatin1(r) << true;
    QTest::newRow("benefits") << "benefits" << false;
  }
  void everyTabPageCarriesTheBottomBar() {
    QFETCH(QString, route);
    QFETCH(bool, bar);
    // These pages need no dashboard, so the case sets up the store, a quiet session and a bare
    // host itself. The store is declared first and so outlives the host and its pages.
    TempPreferences store;
    Fakes::quietSession();
    PageHost host;
    host.nav->pushNamed(route);
    auto* page = host.top();
    QVERIFY(page);
    auto* navBar = page->findChild<NavigationBarPage*>();
    QCOMPARE(navBar != nullptr, bar);
    if (!bar) return;
    navBar->tap(1);
    // Tab 1 is the dashboard. Choosing it leaves only "home" on the stack, so the page the tap
    // came from does not stay underneath.
    QCOMPARE(host.names(), QStringList{"home"});
  }
};

QTEST_MAIN(DashboardTest)
#include "dashboard_test.moc"
