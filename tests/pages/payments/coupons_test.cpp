// The coupon list, its edit sheet and its usage statistics against a fake backend on loopback.
#include "domain/providers/restaurant_coupons_provider.h"
#include "pages/page_host.h"
#include "pages/fakes/fake_coupons_repository.h"
#include "pages/fakes/payments_fixture.h"
#include "presentation/pages/payments/coupons_details_page.h"
#include "presentation/pages/payments/coupons_page.h"
#include "presentation/pages/payments/coupons_statistics_page.h"
#include "presentation/widgets/bar_bottom_sheet.h"
#include "presentation/widgets/circular_progress_ring.h"
#include "presentation/widgets/date_picker_dialog.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/profile_avatar.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/rolling_toggle.h"
#include "presentation/widgets/swipe_row.h"
#include "presentation/ui/theme.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace testing_support;

namespace {

// Drives the coupon pages through their widgets with clicks, swipes and keys, and checks both the
// labels shown and the exact requests that reach the backend. The usual path is to script the
// replies, open a PageHost, push the page or sheet, wait for a condition, act, and compare.
// Replies are scripted, and the connection cut where a test needs it, before the step that sends
// the request. The small builders at the top make the reply JSON, and init() renews the
// preferences, platform and clock that the tests share. A slot ending in _data supplies the rows
// for the test of the same name.
QString iso(const QDateTime& t) { return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// Builds one coupon as the backend would send it. The restaurant is 57, the id the request bodies
// are compared with, and the type is "Ambos", which the sheet is expected to send back. `visible`
// is an int rather than a bool so that a test can send a value such as 2. The expiry carries a
// time but no zone, as iso() writes it.
nlohmann::json coupon(int id, const QString& code, int discount, const QDateTime& expiry, int limit, int visible) {
  return {{"id", id},       {"restaurant_id", 57},       {"coupon_code", code.toStdString()},
          {"discount", discount}, {"expire_date", iso(expiry).toStdString()}, {"type", "Ambos"},
          {"limit_users", limit}, {"visible", visible}};
}

// Puts the items under "data", the shape of a readable list reply. For no items, pass
// nlohmann::json::array(): a default-constructed json would be written as null, not as [].
QByteArray list(const nlohmann::json& items) { return QByteArray::fromStdString(nlohmann::json{{"data", items}}.dump()); }

// Searches the whole tree below `page` for cards that exist as widgets at this moment, so for a
// long list its size is the number of cards built, not the number of coupons. Call it again after
// a read instead of keeping the result, as the cards may have been replaced.
QList<SwipeRow*> rows(QWidget* page) { return page->findChildren<SwipeRow*>(QStringLiteral("couponRow")); }

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each data row, so no
// row sees the preferences or platform of the one before.
class CouponsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    temp_.emplace();
    platform_.emplace();
    logInDemoRestaurant();
    // One instant serves the whole row: the dates put into replies and the dates expected in
    // labels and request bodies both come from it, so they agree without reading the clock again.
    now_ = QDateTime::currentDateTime();
  }
  // Undoes init() in reverse order, the platform before the preferences. Qt Test also calls this
  // when a check has failed and the test returned early, so the next row still starts afresh.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  void validity_data() {
    QTest::addColumn<QString>("expiry");
    QTest::addColumn<bool>("valid");
    const QDateTime now = QDateTime::currentDateTime();
    // iso() drops the milliseconds, so the text is at or before `now`, and validity() reads the
    // clock later still. With now at 10:00:00.400 the text says 10:00:00, which has passed by the
    // time it is compared.
    QTest::newRow("now: expired") << iso(now) << false;
    QTest::newRow("a second ago") << iso(now.addSecs(-1)) << false;
    QTest::newRow("in a minute") << iso(now.addSecs(60)) << true;
    // Tomorrow rather than today makes the answer independent of the hour: even read as midnight,
    // the start of that day is still ahead.
    QTest::newRow("date only, tomorrow") << now.date().addDays(1).toString(Qt::ISODate) << true;
    // The text ends in Z and must be read as UTC. In a zone two hours ahead, 12:00 local is 10:00Z
    // and the row says 11:00Z; taken as local time that would be an hour ago and the coupon would
    // wrongly count as expired.
    QTest::newRow("UTC timestamp") << now.toUTC().addSecs(3600).toString(Qt::ISODateWithMs) << true;
    QTest::newRow("unreadable") << "pronto" << false;
  }
  void validity() {
    QFETCH(QString, expiry);
    QFETCH(bool, valid);
    RestaurantCouponsModel c;
    c.expireDate = expiry;
    QCOMPARE(CouponsPage::isValid(c, QDateTime::currentDateTime()), valid);
    // Checked for every row, "pronto" included: text that cannot be read still gives a valid
    // QDateTime, although the coupon counts as expired. Code that formats the expiry relies on
    // getting a real date.
    QVERIFY(CouponsPage::expiryOf(c).isValid());
  }

  // Each card shows its coupon's code, discount, day, limit, visibility and state.
  void cards() {
    BackendFake backend;
    // The three coupons separate the two badges: 71 is current and public, 72 expired two days ago
    // and has visible 0, and 73 is current with visible 2. State and visibility are thus shown to
    // be decided independently, since 73 is private without being expired.
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", 200,
               list({coupon(71, "FOGON10", 10, now_.addDays(30), 100, 1), coupon(72, "VIEJO", 15, now_.addDays(-2), 5, 0),
                     coupon(73, "RARO", 20, now_.addDays(3), 7, 2)}));
    PageHost host({1280, 720});
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return rows(page).size() == 3; }));
    // Compared byte for byte, so key order and spacing count as well as the values. The test hands
    // the page no restaurant id; the page has to find 57 itself after the login in init().
    QCOMPARE(backend.requestsTo("/restaurantcoupon/getCouponsbyRestaurantId").first().body, QByteArray("{\"restaurant_id\":57}"));
    const QList<SwipeRow*> r = rows(page);
    QVERIFY(labels(r[0]).contains(QStringLiteral("Disponible al: ") + now_.addDays(30).date().toString(Qt::ISODate) +
                                  QStringLiteral(" o hasta utilizar 100 cupones.")));
    QVERIFY(labels(r[0]).contains(QStringLiteral("PÚBLICO")));
    QVERIFY(labels(r[0]).contains(QStringLiteral("VIGENTE")));
    QVERIFY(labels(r[1]).contains(QStringLiteral("PRIVADO")));
    QVERIFY(labels(r[1]).contains(QStringLiteral("EXPIRADO")));
    // An expired coupon's card is grey.
    QVERIFY(r[1]->child()->styleSheet().contains(theme::css(theme::palette::grey100)));
    QVERIFY(labels(r[2]).contains(QStringLiteral("PRIVADO")));  // any visible but 1 is private
    // Opened as the first page it is a tab: the avatar, and the bottom bar.
    QVERIFY(qobject_cast<ProfileAvatar*>(page->findChild<ProfileAvatar*>()));
    QVERIFY(!page->findChild<QWidget*>(QStringLiteral("backButton")));
  }

  void pushedShowsTheBackButton() {
    BackendFake backend;
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", 200, list(nlohmann::json::array()));
    PageHost host({420, 760});
    // A plain widget stands in as the opener, so the coupons page is the second route and gets a
    // back button instead of the avatar.
    host.nav->push(new QWidget, QStringLiteral("profile"));
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->coupons().has_value(); }));
    QVERIFY(page->findChild<QWidget*>(QStringLiteral("backButton")));
    QVERIFY(!page->findChild<ProfileAvatar*>());
    QVERIFY(labels(page).contains(QStringLiteral("Aún no tienes cupones \n\n registrados.")));
    // Its opener removed after the push (as the start page does): a tab again, with the avatar.
    host.nav->removeRoute(host.nav->routes().first());
    // The page is not pushed again here: the same object has to notice that it has become the
    // first route. The wait allows the header to change a little after removeRoute() returns.
    QVERIFY(waitUntil([&] { return page->findChild<ProfileAvatar*>() != nullptr; }));
  }

  // What the list area shows for each end of the read: a failure answer its message, as
  // plain text (never an empty area), a reply that cannot be read the page's error text, a
  // backend that stays silent the spinner.
  void readOutcomes_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("offline") << "offline" << "Actualmente no tienes conexion a internet";
    QTest::newRow("400") << "400" << "No se encontraron datos";
    QTest::newRow("500") << "500" << "Error de servidor";
    QTest::newRow("not the expected JSON") << "unreadable" << "Error al consultar las notificaciones";
    QTest::newRow("closed without an answer") << "no answer" << "Error al consultar las notificaciones";
    // The text is empty because a read without an end has no message; readOutcomes() takes a
    // separate branch for this row and does not compare it.
    QTest::newRow("silence") << "silence" << QString();
  }
  void readOutcomes() {
    QFETCH(QString, answer);
    QFETCH(QString, text);
    BackendFake backend;
    std::optional<Offline> offline;
    // The connection has to be cut before the page is pushed, because opening the page starts the
    // read. The optional is declared ahead of the host, so the page is gone before the connection
    // comes back.
    if (answer == QLatin1String("offline")) offline.emplace();
    // Plays the backend's part for the row. The last line serves "unreadable": it is valid JSON
    // with status 200, but "data" is an object where a list is expected. The "offline" row does
    // not get here, as the count of requests further down confirms.
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", [answer](const RecordedRequest&) {
      if (answer == QLatin1String("400")) return ScriptedReply::json(400, "{}");
      if (answer == QLatin1String("500")) return ScriptedReply::json(500, "{}");
      if (answer == QLatin1String("no answer")) return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
      if (answer == QLatin1String("silence")) return ScriptedReply::withMode(ScriptedReply::Mode::hold);
      return ScriptedReply::json(200, "{\"data\":{}}");
    });
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(page);
    // A silent backend gives no end to wait for, so this branch waits until the request has
    // arrived and then looks at the spinner. Checking earlier could pass before the page had asked
    // for anything.
    if (answer == QLatin1String("silence")) {
      QVERIFY(waitUntil([&] { return backend.count("/restaurantcoupon/getCouponsbyRestaurantId") == 1; }));
      QCOMPARE(page->readView()->showing(), ReadView::Showing::Spinner);
    } else {
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }, 20000));
      QCOMPARE(page->readView()->message(), text);
      QVERIFY(labels(page).contains(text));
      // Finds the label that carries the message, to check its format. The fallback to the first
      // label keeps `shown` set if the text is not matched, and value(0) gives null instead of
      // asserting on an empty list.
      auto* shown = page->readView()->findChildren<QLabel*>().value(0);
      for (QLabel* l : page->readView()->findChildren<QLabel*>())
        if (l->text() == text) shown = l;
      // A QLabel left at its default format guesses whether its text is rich text, so a message
      // with tags in it would be rendered as markup. Plain text shows it letter for letter.
      QCOMPARE(shown->textFormat(), Qt::PlainText);
    }
    // (Qt asks once more when the connection closes before any reply byte.)
    const int asked = backend.count("/restaurantcoupon/getCouponsbyRestaurantId");
    // `offline` is tested as an optional: engaged means no request may have arrived. The closed
    // connection allows one or more, because of Qt's own repeat, and the other rows demand exactly
    // one, so the page does not retry by itself.
    QVERIFY2(offline ? asked == 0 : answer == QLatin1String("no answer") ? asked >= 1 : asked == 1, qPrintable(QString::number(asked)));
    QVERIFY(rows(page).isEmpty());
    // The empty-list text belongs to a read that succeeded with no coupons. Showing it after a
    // failure would tell the restaurant that it has no coupons when that is not known.
    QVERIFY(!labels(page->list()).contains(QStringLiteral("Aún no tienes cupones \n\n registrados.")));
  }

  // A swipe only opens its dialog; the confirmation acts on the card's own coupon, even after
  // a newer read has put another coupon in its row.
  void swipeActsOnTheCardsCoupon_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("right: end its validity") << int(SwipeRow::Direction::StartToEnd) << "Deshabilitar cupón" << "Desactivar"
                                             << QByteArray("/restaurantcoupon/closeCoupon");
    QTest::newRow("left: delete") << int(SwipeRow::Direction::EndToStart) << "Eliminar cupón" << "Eliminar"
                                  << QByteArray("/restaurantcoupon/deleteCoupon");
  }
  void swipeActsOnTheCardsCoupon() {
    QFETCH(int, direction);
    QFETCH(QString, title);
    QFETCH(QString, button);
    QFETCH(QByteArray, path);
    BackendFake backend;
    int reads = 0;
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", [&](const RecordedRequest&) {
      ++reads;
      // The second read lists a new coupon first: row 1 then holds another coupon.
      nlohmann::json items = {coupon(71, "A", 10, now_.addDays(3), 10, 1), coupon(72, "B", 10, now_.addDays(3), 10, 1)};
      // The first read gives 71, 72 and later ones give 80, 71, 72. Row 1 therefore changes from
      // coupon 72 to coupon 71, and a dialog that remembered the row instead of the coupon would
      // act on 71.
      if (reads > 1) items.insert(items.begin(), coupon(80, "NUEVO", 10, now_.addDays(3), 10, 1));
      return ScriptedReply::json(200, list(items));
    });
    backend.on(path, 200, QByteArray::fromStdString(nlohmann::json{{"data", coupon(72, "B", 10, now_, 10, 1)}}.dump()));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return rows(page).size() == 2; }));
    // Row 1 is coupon 72 at this point. The swipe is repeated after the cancel, so the test also
    // shows that a cancelled dialog leaves the card usable.
    rows(page)[1]->swipe(SwipeRow::Direction(direction));
    QTRY_COMPARE(host.names().last(), QStringLiteral("confirm"));
    QVERIFY(labels(host.nav->top()->content()).contains(title));
    QCOMPARE(rows(page).size(), 2);  // the card stays
    // "Cancelar" changes nothing and reads nothing.
    QTest::mouseClick(host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("confirmCancel")), Qt::LeftButton);
    QCOMPARE(host.names().last(), QStringLiteral("coupons"));
    // The read made on opening is still the only one, which shows that a cancel does not refresh
    // the list.
    QCOMPARE(reads, 1);
    rows(page)[1]->swipe(SwipeRow::Direction(direction));
    QTRY_COMPARE(host.names().last(), QStringLiteral("confirm"));
    // Refreshes behind the open dialog: this is the second read, the one that moves coupon 72 down
    // to row 2. The three rows are awaited before confirming, so the press surely falls after the
    // change.
    page->refresh();
    QVERIFY(waitUntil([&] { return rows(page).size() == 3; }));
    auto* ok = host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("confirmOk"));
    QCOMPARE(ok->text(), button);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The third read is the one the page makes after the confirmed change. Waiting for it together
    // with the route name covers both the closing of the dialog and the renewed list.
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("coupons") && reads == 3; }));
    QCOMPARE(backend.requestsTo(path).size(), 1);
    QCOMPARE(backend.requestsTo(path).first().body, QByteArray("{\"id\":72}"));
  }

  // Ten thousand coupons: only the cards on screen are built, and the first and the last card
  // can be reached and used (double tap, statistics, both swipes) on their own coupon.
  void longListBuildsOnlyTheCardsOnScreen() {
    const int n = 10000;
    // An in-memory repository replaces the backend for the list. It counts the reads and records
    // the ids that were closed and deleted, which is what this test compares instead of request
    // bodies.
    auto repo = std::make_shared<FakeCouponsRepository>();
    for (int i = 0; i < n; ++i) {
      RestaurantCouponsModel c;
      // Ids run from 1, so the card at index 0 is coupon 1 and the one at 9999 is coupon 10000. An
      // id of 0 is what the edit sheet takes for a coupon yet to be created.
      c.id = 1 + i;
      c.restaurantId = 57;
      c.couponCode = QStringLiteral("CUPON%1").arg(i);
      c.discount = 10;
      c.expireDate = iso(now_.addDays(3));
      c.limitUsers = 10;
      c.visible = 1;
      repo->list << c;
    }
    BackendFake backend;  // the statistics sheet reads from it
    PageHost host({1280, 720});
    // Built by hand instead of through pushNamed() so that the page reads from this repository and
    // the test keeps hold of it.
    auto* page = new CouponsPage(prefs(), std::make_shared<RestaurantCouponsProvider>(repo));
    host.nav->push(page, QStringLiteral("coupons"));
    QVERIFY(waitUntil([&] { return page->coupons().has_value(); }));
    LazyColumn* column = page->column();
    QCOMPARE(column->count(), n);
    // The bound is on widgets, not coupons: count() above has already shown that the column knows
    // all 10000 rows.
    QVERIFY2(rows(page).size() < 30, qPrintable(QString::number(rows(page).size())));
    // Compares the whole route list, not just its last name, so it holds once every sheet and
    // dialog above the page is gone.
    auto back = [&] { return waitUntil([&] { return host.names() == QStringList{QStringLiteral("coupons")}; }); };
    for (int index : {0, n - 1}) {
      const QString code = QStringLiteral("CUPON%1").arg(index);
      auto* row = qobject_cast<SwipeRow*>(column->ensureRowVisible(index));
      QVERIFY(row);
      QVERIFY(column->viewport()->rect().contains(row->geometry()));
      QCOMPARE(row->findChild<QWidget*>(QStringLiteral("couponCode"))->toolTip(), code);
      QWidget* card = row->child();
      QTest::mouseDClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 10));
      auto* sheet = host.nav->findChild<CouponsDetailsPage*>();
      QVERIFY(sheet);
      QCOMPARE(sheet->codeField()->text(), code);
      host.nav->pop();
      QVERIFY(back());
      // The card is asked for again after each sheet or dialog, because the column may build and
      // drop its widgets and an old pointer need not be the card now on screen.
      row = qobject_cast<SwipeRow*>(column->ensureRowVisible(index));
      QTest::mouseClick(row->findChild<QPushButton*>(QStringLiteral("statisticsChip")), Qt::LeftButton);
      auto* statistics = host.nav->findChild<CouponsStatisticsPage*>();
      QVERIFY(statistics);
      QVERIFY(labels(statistics).contains(QStringLiteral("CUPÓN: ") + code));
      host.nav->pop();
      QVERIFY(back());
      for (auto direction : {SwipeRow::Direction::StartToEnd, SwipeRow::Direction::EndToStart}) {
        row = qobject_cast<SwipeRow*>(column->ensureRowVisible(index));
        // Position and read count are both taken before the swipe. Afterwards the test waits for a
        // higher count and for the read to end, since checking the position sooner would look at
        // the list from before the refresh.
        const int y = row->y();
        const int reads = repo->reads();
        row->swipe(direction);
        QTRY_COMPARE(host.names().last(), QStringLiteral("confirm"));
        QTest::mouseClick(host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("confirmOk")), Qt::LeftButton);
        QVERIFY(back());
        // Read again, the list keeps its place.
        QVERIFY(waitUntil([&] { return repo->reads() > reads && !page->readView()->isReading(); }));
        // rowWidget() is used here, not ensureRowVisible(), which would scroll the card into view
        // and hide a lost position. The card must still be built and at the same y; for index 9999
        // a list that jumped to its top would fail.
        QVERIFY(column->rowWidget(index));
        QCOMPARE(column->rowWidget(index)->y(), y);
      }
      QCOMPARE(repo->closed.last(), qint64(1 + index));
      QCOMPARE(repo->deleted.last(), qint64(1 + index));
    }
    // Two ends of the list, each closed once and deleted once. A swipe that did both actions, or a
    // confirmation that counted twice, would raise these numbers.
    QCOMPARE(repo->closed.size(), 2);
    QCOMPARE(repo->deleted.size(), 2);
    // After travelling from the first card to the last, the number built is still small, so cards
    // left behind are not piling up.
    QVERIFY(rows(page).size() < 30);
  }

  // A confirmation sends one request: its button waits for the answer (a second press, or
  // Enter, sends nothing), and the dialog closes once it came.
  void oneRequestPerConfirmation_data() {
    QTest::addColumn<bool>("close");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("Desactivar") << true << QByteArray("/restaurantcoupon/closeCoupon");
    QTest::newRow("Eliminar") << false << QByteArray("/restaurantcoupon/deleteCoupon");
  }
  void oneRequestPerConfirmation() {
    QFETCH(bool, close);
    QFETCH(QByteArray, path);
    BackendFake backend;
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", 200, list(nlohmann::json::array({coupon(71, "A", 10, now_.addDays(3), 10, 1)})));
    // The reply is held back until releaseHeld(), which gives the test a stretch of time with the
    // request under way in which to press again.
    backend.on(path, [this](const RecordedRequest&) {
      ScriptedReply reply =
          ScriptedReply::json(200, QByteArray::fromStdString(nlohmann::json{{"data", coupon(71, "A", 10, now_, 10, 1)}}.dump()));
      reply.mode = ScriptedReply::Mode::hold;
      return reply;
    });
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return rows(page).size() == 1; }));
    if (close) page->askClose(page->coupons()->first());
    else page->askDelete(page->coupons()->first());
    QWidget* dialog = host.nav->top()->content();
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("confirmOk"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QTest::keyClick(dialog, Qt::Key_Return);
    // Emitting the signal bypasses the disabled state that stops the mouse, so it runs whatever is
    // connected to the button. One request in the end therefore shows that the handler refuses a
    // repeat too, not just the button.
    emit ok->clicked();
    QVERIFY(waitUntil([&] { return backend.server.heldCount() == 1; }));
    QCOMPARE(host.names().last(), QStringLiteral("confirm"));
    // generation() is noted before the answer is released. A larger value afterwards means that a
    // new read of the list began because of the answer, and not that the opening read was still
    // being counted.
    const int reads = page->readView()->generation();
    backend.server.releaseHeld();
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("coupons") && page->readView()->generation() > reads; }));
    QVERIFY(waitUntil([&] { return !page->readView()->isReading(); }));
    QCOMPARE(backend.count(path), 1);
  }

  // A confirmed change the backend did not make is said with its cause, once the dialog has
  // closed; the list is read again and shows the coupons as they are.
  void aConfirmedChangeNotMadeIsSaid_data() {
    QTest::addColumn<bool>("close");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("text");
    // Makes each unsuccessful answer into two rows, one for each action. The sentence passed in is
    // the action's own, so a dialog that mixed up closing and deleting would show the wrong text.
    for (bool close : {true, false})
      for (const NotMade& row :
           notMadeAnswers(close ? QStringLiteral("No se pudo desactivar el cupón.") : QStringLiteral("No se pudo eliminar el cupón.")))
        QTest::addRow("%s, %s", close ? "Desactivar" : "Eliminar", row.name) << close << row.answer << row.text;
  }
  void aConfirmedChangeNotMadeIsSaid() {
    QFETCH(bool, close);
    QFETCH(QString, answer);
    QFETCH(QString, text);
    BackendFake backend;
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", 200, list(nlohmann::json::array({coupon(71, "A", 10, now_.addDays(3), 10, 1)})));
    backend.on(close ? "/restaurantcoupon/closeCoupon" : "/restaurantcoupon/deleteCoupon",
               [answer](const RecordedRequest&) { return changeReply(answer); });
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return rows(page).size() == 1 && !page->readView()->isReading(); }));
    std::optional<Offline> offline;
    // Here the connection is cut after the first read, unlike in readOutcomes(): the page needs
    // its coupon on screen before there is anything to confirm.
    if (answer == QLatin1String("offline")) offline.emplace();
    if (close) page->askClose(page->coupons()->first());
    else page->askDelete(page->coupons()->first());
    const int reads = page->readView()->generation();
    QTest::mouseClick(host.nav->top()->content()->findChild<QPushButton*>(QStringLiteral("confirmOk")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 20000));
    // The exact list shows that the confirmation has left before the alert appears; an alert
    // stacked on top of "confirm" would give three names.
    QCOMPARE(host.names(), (QStringList{"coupons", "alert"}));
    QCOMPARE(host.nav->top()->content()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), text);
    QCOMPARE(host.nav->top()->content()->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("IMPORTANTE"));
    // The list is read again even though the change failed, as the outcome of a lost answer is
    // unknown to the page and only a new read tells how the coupon stands.
    QVERIFY(page->readView()->generation() > reads);
    offline.reset();
    QVERIFY(waitUntil([&] { return !page->readView()->isReading(); }));
  }

  // The add button always opens an empty coupon; saved with a code, it sends the defaults.
  void newCouponSavedAtOnce() {
    BackendFake backend;
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", 200, list(nlohmann::json::array()));
    backend.on("/restaurantcoupon/createCoupon", 200,
               QByteArray::fromStdString(nlohmann::json{{"data", coupon(90, "", 10, now_, 10, 1)}}.dump()));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->coupons().has_value(); }));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addCoupon")), Qt::LeftButton);
    auto* sheet = host.nav->findChild<CouponsDetailsPage*>();
    QVERIFY(sheet);
    // rgb() leaves the alpha out, so this compares the colour of the barrier behind the sheet and
    // not how opaque it is.
    QCOMPARE(host.nav->top()->content()->property("barrierColor").value<QColor>().rgb(), QColor(0xF9, 0xA8, 0x25).rgb());
    QCOMPARE(sheet->codeField()->text(), QString());
    QCOMPARE(sheet->discountList()->currentText(), QStringLiteral("10"));
    QCOMPARE(sheet->limitField()->text(), QStringLiteral("10"));
    QCOMPARE(sheet->visibilityToggle()->currentText(), QStringLiteral("PUBLICO"));
    QCOMPARE(sheet->codeField()->placeholderText(), QStringLiteral("Ejemplo: ENERO2025"));
    const int reads = backend.count("/restaurantcoupon/getCouponsbyRestaurantId");
    QTest::keyClicks(sheet->codeField(), QStringLiteral("ENERO2025"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("coupons"); }));
    // The untouched fields must arrive as the defaults checked above: 10 percent, limit 10,
    // visible 1 and today's date, sent without a time. A new coupon carries restaurant_id and no
    // id; an update, in editExistingCoupon(), is the other way round.
    QCOMPARE(backend.requestsTo("/restaurantcoupon/createCoupon").first().body,
             QByteArray("{\"restaurant_id\":57,\"coupon_code\":\"ENERO2025\",\"discount\":10,\"expire_date\":\"") +
                 now_.date().toString(Qt::ISODate).toUtf8() + "\",\"type\":\"Ambos\",\"limit_users\":10,\"visible\":1}");
    QVERIFY(waitUntil([&] { return backend.count("/restaurantcoupon/getCouponsbyRestaurantId") > reads; }));
  }

  // Tab goes round the sheet's fields in reading order and stays in it, Escape closes it,
  // Enter in a field presses "GUARDAR CUPÓN".
  void couponSheetKeys() {
    BackendFake backend;
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", 200, list(nlohmann::json::array()));
    backend.on("/restaurantcoupon/createCoupon", 200,
               QByteArray::fromStdString(nlohmann::json{{"data", coupon(90, "", 10, now_, 10, 1)}}.dump()));
    PageHost host({420, 760});
    // Keyboard focus and Tab need an active window, so the test makes sure of one before sending
    // keys.
    host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return page->coupons().has_value(); }));
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addCoupon")), Qt::LeftButton);
    auto* sheet = host.nav->findChild<CouponsDetailsPage*>();
    QVERIFY(sheet);
    const QString problem = tabOrderProblem(host.top(), sheet->codeField(),
                                            {QStringLiteral("couponCodeField"), QStringLiteral("discountList"),
                                             QStringLiteral("couponLimitField"), QStringLiteral("guardarCupon")});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // The QPointer turns null when the sheet is destroyed. Waiting for that, and not just for the
    // route name, keeps the next findChild() from returning the sheet that is closing.
    QPointer<CouponsDetailsPage> closing(sheet);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("coupons") && !closing; }));

    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("addCoupon")), Qt::LeftButton);
    sheet = host.nav->findChild<CouponsDetailsPage*>();
    QVERIFY(sheet);
    sheet->codeField()->setFocus();
    QTest::keyClicks(sheet->codeField(), QStringLiteral("ENERO2025"));
    QTest::keyClick(sheet->codeField(), Qt::Key_Return);
    QVERIFY(waitUntil([&] { return backend.count("/restaurantcoupon/createCoupon") == 1; }));
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("coupons"); }));
  }

  // A double tap edits the card's coupon: the fields, the toggle and the limit rules.
  void editExistingCoupon() {
    const QDateTime expiry = now_.addDays(-3);  // expired: keeps its date unless another is picked
    BackendFake backend;
    // The code is in lower case and the discount is 12, a value outside the offered choices. Both
    // must come back unchanged in the update, so opening and saving a coupon does not quietly
    // alter it.
    backend.on("/restaurantcoupon/getCouponsbyRestaurantId", 200, list(nlohmann::json::array({coupon(71, "fogon", 12, expiry, 30, 1)})));
    backend.on("/restaurantcoupon/updateCoupon", 200,
               QByteArray::fromStdString(nlohmann::json{{"data", coupon(71, "fogon", 12, expiry, 30, 0)}}.dump()));
    PageHost host({420, 760});
    host.nav->pushNamed(QStringLiteral("coupons"));
    auto* page = qobject_cast<CouponsPage*>(host.top());
    QVERIFY(waitUntil([&] { return rows(page).size() == 1; }));
    QWidget* card = rows(page).first()->child();
    QTest::mouseDClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 10));
    auto* sheet = host.nav->findChild<CouponsDetailsPage*>();
    QVERIFY(sheet);
    QCOMPARE(sheet->codeField()->text(), QStringLiteral("fogon"));
    QCOMPARE(sheet->discountList()->currentText(), QStringLiteral("12"));  // not a choice: kept
    QCOMPARE(sheet->dateField()->text(), expiry.date().toString(Qt::ISODate));
    QTest::mouseClick(sheet->visibilityToggle(), Qt::LeftButton);
    QCOMPARE(sheet->visibleFlag(), 0);
    QCOMPARE(sheet->codeField()->placeholderText(), QStringLiteral("Ejemplo: INFLUENCERS"));
    QVERIFY(sheet->explanation()->text().startsWith(QStringLiteral("Cupones Privados: No aparecen en la app y  son ideales")));
    sheet->limitField()->clear();
    // A cleared field means the default of 10, whereas a typed 0 is a limit in its own right.
    // After "0x" the x is refused, the field holds "0", and limit() gives 0 and not 10; the
    // request below then sends limit_users 0.
    QCOMPARE(sheet->limit(), qint64(10));
    QTest::keyClicks(sheet->limitField(), QStringLiteral("0x"));  // only digits go in
    QCOMPARE(sheet->limitField()->text(), QStringLiteral("0"));
    QCOMPARE(sheet->limit(), qint64(0));
    sheet->saveButton()->click();
    QVERIFY(waitUntil([&] { return backend.count("/restaurantcoupon/updateCoupon") == 1; }));
    // The expiry three days ago goes out again as a plain date: saving an expired coupon does not
    // move it to today.
    QCOMPARE(backend.requestsTo("/restaurantcoupon/updateCoupon").first().body,
             QByteArray("{\"id\":71,\"coupon_code\":\"fogon\",\"discount\":12,\"expire_date\":\"") +
                 expiry.date().toString(Qt::ISODate).toUtf8() + "\",\"type\":\"Ambos\",\"limit_users\":0,\"visible\":0}");
  }

  // The discount list shows its current choice as it opens, and the one under the pointer,
  // readable, with and without the application's style.
  void discountListIsReadable() {
    for (const bool styled : {false, true}) {
      if (styled) theme::applyApplicationStyle();
      // The guard clears the style at the end of each pass, and also when a check fails and
      // returns early, so the style does not leak into later tests. It is declared before the
      // host, so the widgets are destroyed first.
      const auto unstyled = qScopeGuard([] { qApp->setStyleSheet(QString()); });
      PageHost host({1280, 720});
      host.nav->push(new QWidget, QStringLiteral("coupons"));
      auto* sheet = new CouponsDetailsPage(prefs(), 0, QString(), 10, now_, 10, 1);
      host.nav->showBottomSheet(sheet);
      QString why;
      QVERIFY2(listRowsReadable(sheet->discountList(), 2, &why), qPrintable(why));
    }
  }

  void limitTexts() {
    QCOMPARE(CouponsDetailsPage::limitOf(QStringLiteral("25")), qint64(25));
    QCOMPARE(CouponsDetailsPage::limitOf(QString()), qint64(10));
    // Twenty nines exceed the largest qint64, 9223372036854775807. The text then counts as
    // unreadable and gives the default 10; it is not cut down to the maximum.
    QCOMPARE(CouponsDetailsPage::limitOf(QStringLiteral("99999999999999999999")), qint64(10));
    QCOMPARE(CouponsDetailsPage::setModeText(QStringLiteral("PRIVADO")), 0);
    QCOMPARE(CouponsDetailsPage::setModeText(QStringLiteral("PUBLICO")), 1);
    // Text that is neither mode gives 1, public. The cards lean the other way: there a `visible`
    // number other than 1 is shown as private.
    QCOMPARE(CouponsDetailsPage::setModeText(QStringLiteral("otro")), 1);
  }

  // The picker offers today up to 365 days later, opens on today; a cancel changes nothing.
  void datePicking() {
    PageHost host({420, 760});
    // The coupon's own date is 40 days ahead, inside the range the picker offers. That makes the
    // check for opening on today meaningful, as the picker could have opened on the coupon's date.
    auto* sheet = new CouponsDetailsPage(prefs(), 5, QStringLiteral("X"), 10, now_.addDays(40), 10, 1);
    host.nav->push(sheet, QStringLiteral("sheet"));
    sheet->selectDate();
    auto* picker = host.nav->findChild<DatePickerDialog*>();
    QVERIFY(picker);
    QCOMPARE(picker->calendar()->minimumDate(), now_.date());
    // 31536000 seconds are 365 days of 86400 seconds.
    QCOMPARE(picker->calendar()->maximumDate(), now_.addSecs(31536000).date());
    QCOMPARE(picker->selectedDate(), now_.date());
    QCOMPARE(picker->calendar()->locale().name(), QStringLiteral("es_MX"));
    picker->cancel();
    // Gives a change that arrives late the chance to show before the field is compared; without
    // the pause, the check could pass too early.
    QTest::qWait(20);
    QCOMPARE(sheet->dateField()->text(), now_.addDays(40).date().toString(Qt::ISODate));
    sheet->selectDate();
    picker = host.nav->findChild<DatePickerDialog*>();
    picker->calendar()->setSelectedDate(now_.date().addDays(7));
    picker->accept();
    QTRY_COMPARE(sheet->dateField()->text(), now_.date().addDays(7).toString(Qt::ISODate));
    QCOMPARE(sheet->selectedDate().date(), now_.date().addDays(7));
  }

  // A code of blanks (or none) is refused under its field and nothing is sent; the message
  // goes once a code is typed.
  void blankCodeIsRefused_data() {
    QTest::addColumn<QString>("code");
    // The blank codes are handed to the constructor instead of typed, so the check at saving is
    // tested by itself. The tab row shows that other white space counts as blank too.
    QTest::newRow("none") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("a tab and a blank") << "\t ";
  }
  void blankCodeIsRefused() {
    QFETCH(QString, code);
    BackendFake backend;
    backend.on("/restaurantcoupon/createCoupon", 200, "{\"data\":{}}");
    PageHost host({420, 760});
    host.nav->push(new QWidget, QStringLiteral("coupons"));
    auto* sheet = new CouponsDetailsPage(prefs(), 0, code, 10, now_, 10, 1);
    host.nav->showBottomSheet(sheet);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    auto* error = sheet->findChild<QLabel*>(QStringLiteral("couponCodeError"));
    QVERIFY(error && error->isVisible());
    QCOMPARE(error->text(), QStringLiteral("Campo requerido"));
    // A request would leave asynchronously, so the test waits a moment before it declares that
    // none was sent. The list of requests covers every path, not just createCoupon.
    QTest::qWait(50);
    QVERIFY(backend.server.requests().isEmpty());
    QVERIFY(host.nav->findChild<CouponsDetailsPage*>());
    // The letters are typed into a field that may already hold blanks, so the code can become "
    // ENERO". One visible character is enough to take the message away.
    QTest::keyClicks(sheet->codeField(), QStringLiteral("ENERO"));
    QVERIFY(!error->isVisible());
  }

  // One save at a time: "GUARDAR CUPÓN" is off while its request runs and more presses send
  // nothing; the answer closes the sheet.
  void couponSavedOnceAtATime() {
    BackendFake backend;
    backend.on("/restaurantcoupon/createCoupon", [this](const RecordedRequest&) {
      ScriptedReply reply = ScriptedReply::json(
          200, QByteArray::fromStdString(nlohmann::json{{"data", coupon(90, "ENERO", 10, now_, 10, 1)}}.dump()));
      reply.mode = ScriptedReply::Mode::hold;
      return reply;
    });
    PageHost host({420, 760});
    host.nav->push(new QWidget, QStringLiteral("coupons"));
    auto* sheet = new CouponsDetailsPage(prefs(), 0, QStringLiteral("ENERO"), 10, now_, 10, 1);
    host.nav->showBottomSheet(sheet);
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QVERIFY(!sheet->saveButton()->isEnabled());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    // Calls the slot directly, past the disabled button, so save() itself must refuse while a
    // request is running.
    sheet->save();
    QVERIFY(waitUntil([&] { return backend.server.heldCount() == 1; }));
    QTest::qWait(100);
    QCOMPARE(backend.count("/restaurantcoupon/createCoupon"), 1);
    backend.server.releaseHeld();
    QVERIFY(waitUntil([&] { return !host.nav->findChild<CouponsDetailsPage*>(); }));
    // Counted again once the answer is in: the refused presses were dropped, not queued to be sent
    // after the first save.
    QCOMPARE(backend.count("/restaurantcoupon/createCoupon"), 1);
  }

  // A save the backend did not make is not taken for a saved coupon: the sheet says why and
  // stays with what was typed, ready for another try.
  void couponFailedSaveKeepsTheSheet_data() {
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");
    for (bool isNew : {false, true})
      for (const NotMade& row : notMadeAnswers(QStringLiteral("No se pudo guardar el cupón.")))
        QTest::addRow("%s, %s", isNew ? "create" : "update", row.name) << isNew << row.answer << row.text;
  }
  void couponFailedSaveKeepsTheSheet() {
    QFETCH(bool, isNew);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    BackendFake backend;
    std::optional<Offline> offline;
    if (answer == QLatin1String("offline")) offline.emplace();
    backend.on(isNew ? "/restaurantcoupon/createCoupon" : "/restaurantcoupon/updateCoupon",
               [answer](const RecordedRequest&) { return changeReply(answer); });
    PageHost host({420, 760});
    host.nav->push(new QWidget, QStringLiteral("coupons"));
    auto* sheet = new CouponsDetailsPage(prefs(), isNew ? 0 : 71, QStringLiteral("FOGON"), 10, now_.addDays(5), 10, 1);
    host.nav->showBottomSheet(sheet);
    QSignalSpy saved(sheet, &CouponsDetailsPage::saved);
    // Both values differ from those the sheet was built with, FOGON and 10. A sheet that went back
    // to its starting values after the failure would be caught by the comparisons at the end.
    sheet->codeField()->setText(QStringLiteral("FOGON20"));
    sheet->limitField()->setText(QStringLiteral("25"));
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }, 20000));
    QCOMPARE(host.nav->top()->content()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(), message);
    // Closes the alert, which lies above the sheet. The sheet must still be there underneath, with
    // no saved() signal sent, since a listener would take the signal for a stored coupon.
    host.nav->pop();
    QVERIFY(host.nav->findChild<CouponsDetailsPage*>());
    QCOMPARE(saved.count(), 0);
    QCOMPARE(sheet->codeField()->text(), QStringLiteral("FOGON20"));
    QCOMPARE(sheet->limitField()->text(), QStringLiteral("25"));
    QVERIFY(sheet->saveButton()->isEnabled());
  }

  // ---- usage statistics ------------------------------------------------------------------

  void statistics_data() {
    QTest::addColumn<int>("uses");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<double>("sweep");
    QTest::addColumn<QString>("daysTitle");
    // The sweep is uses divided by limit, held to at most 1: 3 of 10 gives 0.3, while 12 of 10
    // would be 1.2 and gives 1.0. A limit of 0 cannot be divided by, so it counts as full once
    // used and as empty when unused. The spelling of the days title, with or without its accent,
    // depends on whether there are uses.
    QTest::newRow("three of ten") << 3 << 10 << "3/10" << 0.3 << "Dias para terminar";
    QTest::newRow("unused") << 0 << 10 << "0/10" << 0.0 << "Días para terminar";
    QTest::newRow("past its limit") << 12 << 10 << "12/10" << 1.0 << "Dias para terminar";
    QTest::newRow("limit 0, used") << 2 << 0 << "2/0" << 1.0 << "Dias para terminar";
    QTest::newRow("limit 0, unused") << 0 << 0 << "0/0" << 0.0 << "Días para terminar";
  }
  void statistics() {
    QFETCH(int, uses);
    QFETCH(int, limit);
    QFETCH(QString, usage);
    QFETCH(double, sweep);
    QFETCH(QString, daysTitle);
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < uses; ++i)
      items.push_back({{"order_id", 10100 + i}, {"coupon_id", 71}, {"created", "2025-01-31T14:05:00.000Z"}});
    BackendFake backend;
    backend.on("/couponused/getCouponsUsedById", 200, list(items));
    PageHost host({420, 760});
    host.nav->push(new QWidget, QStringLiteral("coupons"));
    // 25 hours leave one whole day and an hour to spare, so the time the test takes cannot turn
    // the expected 1 into 0.
    auto* sheet = new CouponsStatisticsPage(QStringLiteral("FOGON10"), 71, limit, now_.addSecs(25 * 3600));
    host.nav->showBottomSheet(sheet);
    QVERIFY(waitUntil([&] { return sheet->readView()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(backend.requestsTo("/couponused/getCouponsUsedById").first().body, QByteArray("{\"coupon_id\":71}"));
    QVERIFY(labels(sheet).contains(QStringLiteral("CUPÓN: FOGON10")));
    QCOMPARE(sheet->usageRing()->centerText(), usage);
    QCOMPARE(CircularProgressRing::sweepOf(sheet->usageRing()->fraction()), sweep);
    QVERIFY(labels(sheet).contains(daysTitle));
    QCOMPARE(sheet->daysRing()->centerText(), uses > 0 ? QStringLiteral("1 dias") : QStringLiteral("1 días"));
    QCOMPARE(sheet->daysRing()->fraction(), 1.0);
    // usesList() can be null, when the sheet shows its empty text instead of a list; that counts
    // as no uses.
    QCOMPARE(sheet->usesList() ? sheet->usesList()->count() : 0, uses);
    if (uses > 0) {
      QVERIFY(labels(sheet).contains(QStringLiteral("Usado en la Orden: #10100")));
      // The timestamp is split into day and time, and its milliseconds and Z are dropped. The hour
      // stays 14:05 as sent, without conversion to local time, so the label is the same in every
      // zone.
      QVERIFY(labels(sheet).contains(QStringLiteral("El dia: 2025-01-31. 14:05:00")));
    } else {
      QVERIFY(labels(sheet).contains(QStringLiteral("Tu cupón no ha \n\n sido usado aún.")));
    }
    // The arc grows to its fraction over a second.
    QVERIFY(waitUntil([&] { return std::abs(sheet->usageRing()->shownFraction() - sheet->usageRing()->fraction()) < 1e-9; }, 3000));
  }

  // However many uses and however small the window, the sheet fits in it and its list
  // scrolls to the last use.
  void statisticsListScrollsToTheLastUse_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x720") << QSize(1280, 720);
    QTest::newRow("683x700") << QSize(683, 700);
    QTest::newRow("601x600") << QSize(601, 600);
    QTest::newRow("420x760") << QSize(420, 760);
  }
  void statisticsListScrollsToTheLastUse() {
    QFETCH(QSize, size);
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 30; ++i)
      items.push_back({{"order_id", 10100 + i}, {"coupon_id", 71}, {"created", "2025-01-31T14:05:00.000Z"}});
    BackendFake backend;
    backend.on("/couponused/getCouponsUsedById", 200, list(items));
    PageHost host(size);
    host.nav->push(new QWidget, QStringLiteral("coupons"));
    auto* sheet = new CouponsStatisticsPage(QStringLiteral("FOGON10"), 71, 50, now_.addDays(3));
    BarBottomSheet::show(host.top(), sheet);
    QVERIFY(waitUntil([&] { return sheet->readView()->showing() == ReadView::Showing::Content; }));
    QTest::qWait(50);
    LazyColumn* scroll = sheet->usesList();
    QVERIFY(scroll);
    QCOMPARE(scroll->count(), 30);
    QScrollBar* bar = scroll->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Moving the bar changes which rows are on screen; pending events are run so that the last
    // card is built before rowWidget(29) is asked for it.
    QCoreApplication::processEvents();
    QWidget* last = scroll->rowWidget(29);
    QVERIFY(last);
    QVERIFY(labels(last).contains(QStringLiteral("Usado en la Orden: #10129")));
    const QRect window = host.scope.rect();
    // The card, the list's viewport and the window each have coordinates of their own. Mapping the
    // first two to the window puts all three rectangles in one system, where contains() has a
    // meaning.
    const QRect lastInWindow(last->mapTo(&host.scope, QPoint(0, 0)), last->size());
    const QRect viewport(scroll->viewport()->mapTo(&host.scope, QPoint(0, 0)), scroll->viewport()->size());
    QVERIFY2(window.contains(viewport), qPrintable(QStringLiteral("%1 below %2").arg(viewport.bottom()).arg(window.bottom())));
    QVERIFY(viewport.contains(lastInWindow));
    // Keeps the list from being squeezed to a sliver in a small window: being able to scroll to
    // the last use is of little help if less than two cards fit.
    QVERIFY(viewport.height() >= 2 * last->height());
  }

  // A coupon used ten thousand times: only the cards on screen are built, and the first and
  // the last use can be scrolled to.
  void statisticsOfALongUsageBuildOnlyTheCardsOnScreen() {
    const int n = 10000;
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < n; ++i)
      items.push_back({{"order_id", 20000 + i}, {"coupon_id", 71}, {"created", "2025-01-31T14:05:00.000Z"}});
    BackendFake backend;
    backend.on("/couponused/getCouponsUsedById", 200, list(items));
    PageHost host({1280, 720});
    host.nav->push(new QWidget, QStringLiteral("coupons"));
    auto* sheet = new CouponsStatisticsPage(QStringLiteral("FOGON10"), 71, n, now_.addDays(3));
    BarBottomSheet::show(host.top(), sheet);
    QVERIFY(waitUntil([&] { return sheet->readView()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(sheet->usageRing()->centerText(), QStringLiteral("10000/10000"));
    LazyColumn* uses = sheet->usesList();
    QCOMPARE(uses->count(), n);
    auto built = [&] { return int(sheet->findChildren<QWidget*>(QStringLiteral("couponUse")).size()); };
    QVERIFY2(built() < 30, qPrintable(QString::number(built())));
    // The last use comes first, so the list has to jump the whole distance and then come all the
    // way back. The title is checked against the index: 9999 must show order 29999, not whatever
    // card was built earlier.
    for (int index : {n - 1, 0}) {
      QWidget* card = uses->ensureRowVisible(index);
      QVERIFY(card);
      QVERIFY(uses->viewport()->rect().contains(card->geometry()));
      QCOMPARE(card->findChild<QLabel*>(QStringLiteral("useTitle"))->text(),
               QStringLiteral("Usado en la Orden: #%1").arg(20000 + index));
    }
    // Cards that scrolled away may be waiting for deleteLater() and would still be found as
    // children. Running the deferred deletions first makes the count below that of the cards
    // really kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(built() < 30);
  }

  void daysLeft_data() {
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("days");
    // Whole days only, rounded down: 23 hours give 0 and 25 hours give 1. The extra 60 seconds
    // place ten days just past the boundary, and an expiry three days ago gives 0, not -3.
    QTest::newRow("23 hours") << qint64(23 * 3600) << qint64(0);
    QTest::newRow("25 hours") << qint64(25 * 3600) << qint64(1);
    QTest::newRow("ten days") << qint64(10 * 86400 + 60) << qint64(10);
    QTest::newRow("past") << qint64(-3 * 86400) << qint64(0);
  }
  void daysLeft() {
    QFETCH(qint64, seconds);
    QFETCH(qint64, days);
    const QDateTime now = QDateTime::currentDateTime();
    // The current time is passed in, so the difference is exactly the row's seconds however slowly
    // the test runs.
    QCOMPARE(CouponsStatisticsPage::timeElapsed(now.addSecs(seconds), now), days);
    QCOMPARE(CouponsStatisticsPage::usageFraction(3, 10), 0.3);
  }

  void statisticsFailures_data() {
    // Sets up the columns that fetchReadAnswer() reads back in the test: status, body and text.
    // The rows must give their values in that order.
    readAnswerColumns();
    QTest::newRow("400") << 400 << QByteArray("{}") << "No se encontraron datos";
    // Status 200 with a body that is not JSON: a good status alone does not make a read succeed,
    // and the sheet shows its own error text.
    QTest::newRow("error") << 200 << QByteArray("nada") << "Error al consultar el uso de cupones";
  }
  void statisticsFailures() {
    const auto [status, body, text] = fetchReadAnswer();
    BackendFake backend;
    backend.on("/couponused/getCouponsUsedById", status, body);
    PageHost host({420, 760});
    host.nav->push(new QWidget, QStringLiteral("coupons"));
    auto* sheet = new CouponsStatisticsPage(QStringLiteral("X"), 71, 10, now_);
    host.nav->showBottomSheet(sheet);
    QVERIFY(waitUntil([&] { return sheet->readView()->hasAnswered(); }));
    QCOMPARE(sheet->readView()->message(), text);
  }

 private:
  QDateTime now_;
  // Held in optionals so that init() can build both anew and cleanup() can destroy both at a
  // chosen moment, while the test object itself lives on through all the tests.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// Supplies main() with the application object that widgets need before they can be created. The
// .moc file is included after it because a class with Q_OBJECT defined in a source file needs its
// generated code in that same file.
QTEST_MAIN(CouponsTest)
#include "coupons_test.moc"
