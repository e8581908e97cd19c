// The password change, the ratings with their star bar, the notifications list with its
// last-seen id, the tips and the store.
#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/page_host.h"
#include "presentation/pages/profile/clamped_text.h"
#include "presentation/pages/profile/notifications_page.h"
#include "presentation/pages/profile/change_pass_page.h"
#include "presentation/pages/profile/rating_page.h"
#include "presentation/pages/profile/store_page.h"
#include "presentation/pages/profile/tips_page.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/star_rating_bar.h"
#include "pages/fakes/profile_fakes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace testing_support;
using namespace profile_fakes;

namespace {

// Fills in only star, comment and created and leaves the other fields of the model at their
// defaults. An empty comment or created stands for a review without that detail, as in the second
// card of ratingCards.
RatingModel review(int star, const QString& comment, const QString& created) {
  RatingModel r;
  r.star = star;
  r.comment = comment;
  r.created = created;
  return r;
}

// Title and body both carry the id, so a test can tell from a label which entry a row holds: id
// 10000 gives "Aviso 10000". The default created value is the one whose displayed form
// notificationsMarkAndStore checks, so the two must change together.
NotificationsModel notification(qint64 id, const QString& created = QStringLiteral("2024-05-01T10:20:30.000Z")) {
  NotificationsModel n;
  n.id = id;
  n.title = QStringLiteral("Aviso %1").arg(id);
  n.body = QStringLiteral("Texto del aviso %1").arg(id);
  n.created = created;
  return n;
}

// Types into a field the way a user does, one key at a time.
void type(QLineEdit* field, const QString& text) {
  // QChar::toLatin1 gives 0 for a character outside Latin-1, so the texts typed through here have
  // to stay within that range. Spaces are sent like any other key, which passwordChanged relies
  // on.
  field->setFocus();
  for (QChar c : text) QTest::keyClick(field, c.toLatin1());
}

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first, to supply the
// rows of the test with the same name. State shared between tests is limited to temp_ and
// platform_, which are rebuilt for each row.
class ProfilePagesTest : public QObject {
  Q_OBJECT

 private slots:
  // Pages the route table builds read through the real data layer: a closed local port.
  void initTestCase() { AppConfig::instance().setOverride(QStringLiteral("backend_url"), QStringLiteral("http://127.0.0.1:9")); }

  // Runs before each test and each data row. The three ids reappear in the calls the fakes record:
  // "getRating 57", "changePass 301" and "getNotifications 3 301". waitFor blocks until each write
  // has finished, so a page built by the test reads the ids already stored.
  void init() {
    temp_.emplace();
    platform_.emplace();
    QCoro::waitFor(prefs().setRestaurantId(57));
    QCoro::waitFor(prefs().setUserId(301));
    QCoro::waitFor(prefs().setCiudadId(3));
  }
  // Tears down in the reverse order of init(). Qt Test calls it after a failed row as well, so
  // stored ids such as the last notification do not leak into the next one.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // ---- password ----------------------------------------------------------

  void passwordRule_data() {
    // An empty message column means the text is accepted. The rows sit on both sides of the limit:
    // five characters are refused, six pass.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "El campo de password no puede ir vacio";
    QTest::newRow("one") << "a" << "El password debe contener al menos 6 caracteres";
    QTest::newRow("five") << "abcde" << "El password debe contener al menos 6 caracteres";
    QTest::newRow("six") << "abcdef" << "";
    // Six spaces pass because the rule counts characters without trimming; trimmed, the text would
    // be empty and get the first message.
    QTest::newRow("blanks count") << "      " << "";
  }
  void passwordRule() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The rule returns no value for an acceptable password; value_or turns that into an empty
    // string so both outcomes can be compared with one column.
    QCOMPARE(ChangePassPage::validatePassword(text).value_or(QString()), message);
  }

  void passwordFieldsAndEyes() {
    Pass p;
    QCOMPARE(p.page->oldField()->echoMode(), QLineEdit::Password);
    QCOMPARE(p.page->newField()->echoMode(), QLineEdit::Password);
    // Each eye acts on its own field: the first click reveals the old password while the new one
    // stays masked, and the second click masks it again.
    QTest::mouseClick(p.page->findChild<QToolButton*>(QStringLiteral("passwordAnteriorEye")), Qt::LeftButton);
    QCOMPARE(p.page->oldField()->echoMode(), QLineEdit::Normal);
    QCOMPARE(p.page->newField()->echoMode(), QLineEdit::Password);
    QTest::mouseClick(p.page->findChild<QToolButton*>(QStringLiteral("passwordAnteriorEye")), Qt::LeftButton);
    QCOMPARE(p.page->oldField()->echoMode(), QLineEdit::Password);
    QVERIFY(p.page->findChild<NavigationBarPage*>());
  }

  void invalidPasswordsSendNothing() {
    Pass p;
    // Five characters in the old field and nothing in the new one break a different rule in each.
    // Both messages have to show after one click, so the check may not stop at the first bad
    // field.
    type(p.page->oldField(), QStringLiteral("abcde"));
    QTest::mouseClick(p.page->button(), Qt::LeftButton);
    QCOMPARE(p.page->findChild<QLabel*>(QStringLiteral("passwordAnteriorError"))->text(),
             QStringLiteral("El password debe contener al menos 6 caracteres"));
    QCOMPARE(p.page->findChild<QLabel*>(QStringLiteral("passwordNuevoError"))->text(),
             QStringLiteral("El campo de password no puede ir vacio"));
    // A request would be sent asynchronously, so the event loop gets a moment to run before the
    // empty call list is taken as proof that nothing went out.
    QTest::qWait(20);
    QVERIFY(p.users->script->calls.isEmpty());
  }

  void passwordChanged() {
    Pass p;
    // The space before the old password and the one after the new one are there to show that
    // neither text is trimmed on its way to the repository.
    type(p.page->oldField(), QStringLiteral(" demo1234"));
    type(p.page->newField(), QStringLiteral("nueva123 "));
    QTest::mouseClick(p.page->button(), Qt::LeftButton);
    // On success the password page leaves the stack and the alert lies directly on "profile". On
    // failure it stays between the two, as passwordNotChanged expects.
    QVERIFY(waitUntil([&] { return p.host.names() == QStringList{"profile", "alert"}; }));
    QCOMPARE(p.users->script->calls, QStringList{"changePass 301"});
    QCOMPARE(p.users->passwords, (QStringList{" demo1234", "nueva123 "}));  // exactly as typed
    QCOMPARE(alertOf(p.host), QStringLiteral("Cambio de password | Tu contraseña fue cambiada con exito :)"));
    QVERIFY(p.host.nav->routes().at(1)->content() != nullptr);
    QCOMPARE(Route::of(p.host.top())->name(), QStringLiteral("alert"));
    // Nothing of either password is kept in the preferences.
    QFile file(temp_->path());
    // Reads the raw bytes from disk instead of asking the preferences for a key, so a password
    // stored under any name would be found. The searched texts leave out the typed spaces and so
    // match a trimmed copy too.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(!stored.contains("demo1234") && !stored.contains("nueva123"));
  }

  // Tab goes through the fields in reading order, Enter in a field presses "CAMBIAR
  // CONTRASEÑA", Escape goes back.
  void passwordKeys() {
    Pass p;
    // Keyboard focus only moves in an active window, so the Tab walk has to wait until the window
    // system has activated this one.
    p.host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.host.scope));
    const QString problem = tabOrderProblem(p.page, p.page->oldField(),
                                            {QStringLiteral("passwordAnterior"), QStringLiteral("passwordNuevo"),
                                             QStringLiteral("cambiarPass")});
    // An empty string means the order matched the expected names; otherwise the text describes the
    // mismatch and becomes the failure message.
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    type(p.page->oldField(), QStringLiteral("vieja123"));
    type(p.page->newField(), QStringLiteral("nueva123"));
    QTest::keyClick(p.page->newField(), Qt::Key_Return);
    QVERIFY(waitUntil([&] { return p.users->script->calls == QStringList{"changePass 301"}; }));
    QVERIFY(waitUntil([&] { return p.host.names() == QStringList{"profile", "alert"}; }));

    // The first host has already left its password page, so Escape is tried on a new stack with
    // its own fake repository, whose call list starts empty.
    Pass again;
    again.host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&again.host.scope));
    again.page->oldField()->setFocus();
    QTest::keyClick(again.page->oldField(), Qt::Key_Escape);
    QVERIFY(waitUntil([&] { return again.host.names() == QStringList{"profile"}; }));
    QVERIFY(again.users->script->calls.isEmpty());
  }

  // The old password is blamed only when the backend refused it (its 400); offline, a server
  // error and no answer say what they are. The page stays with both texts.
  void passwordNotChanged_data() {
    // The column does two jobs: "throws" and "unanswered" select how the fake misbehaves, while
    // any other text is returned as the message of a failed result.
    QTest::addColumn<QString>("failure");  // "throws": no usable answer, "unanswered": none at all
    QTest::addColumn<QString>("message");
    const QString refused =
        QStringLiteral("No se pudo cambiar la contraseña, posiblemente tu contraseña anterior esta incorrecta.");
    QTest::newRow("refused") << refused << refused;
    QTest::newRow("offline") << "Actualmente no tienes conexion a internet" << "Actualmente no tienes conexion a internet";
    QTest::newRow("server error") << "Error de servidor" << "Error de servidor";
    // An exception has no message fit for the user, so the page falls back to the same text as for
    // a server error.
    QTest::newRow("unreadable answer") << "throws" << "Error de servidor";
    QTest::newRow("no answer") << "unanswered" << "El servidor no respondió.";
  }
  void passwordNotChanged() {
    QFETCH(QString, failure);
    QFETCH(QString, message);
    Pass p;
    if (failure == QLatin1String("throws"))
      p.users->script->throws << QStringLiteral("changePass");
    else if (failure == QLatin1String("unanswered"))
      p.users->script->unanswered << QStringLiteral("changePass");
    else
      p.users->changeAnswer = ApiResult<bool>::failure(failure);
    type(p.page->oldField(), QStringLiteral("vieja123"));
    type(p.page->newField(), QStringLiteral("nueva123"));
    QTest::mouseClick(p.page->button(), Qt::LeftButton);
    // Waits only for the number of routes and compares the names afterwards, so that a wrong stack
    // is reported with both lists and not just as a wait that ran out.
    QVERIFY(waitUntil([&] { return p.host.names().size() == 3; }));
    QCOMPARE(p.host.names(), (QStringList{"profile", "changepass", "alert"}));
    QCOMPARE(alertOf(p.host), QStringLiteral("Cambio de password | ") + message);
    QCOMPARE(p.users->script->calls, QStringList{"changePass 301"});
    QCOMPARE(p.page->oldField()->text(), QStringLiteral("vieja123"));
    QCOMPARE(p.page->newField()->text(), QStringLiteral("nueva123"));
  }

  // ---- ratings -----------------------------------------------------------

  void starBar_data() {
    QTest::addColumn<double>("rating");
    QTest::addColumn<int>("full");
    QTest::addColumn<bool>("half");
    // A half star appears from a fraction of .5 on: 3.4 gives three full stars and no half, 3.5
    // gives three and a half. Ratings outside the scale are held to its ends, so 9 fills five
    // stars and -2 fills none.
    QTest::newRow("0") << 0.0 << 0 << false;
    QTest::newRow("3") << 3.0 << 3 << false;
    QTest::newRow("3.4") << 3.4 << 3 << false;
    QTest::newRow("3.5") << 3.5 << 3 << true;
    QTest::newRow("5") << 5.0 << 5 << false;
    QTest::newRow("above") << 9.0 << 5 << false;
    QTest::newRow("below") << -2.0 << 0 << false;
  }
  void starBar() {
    QFETCH(double, rating);
    QFETCH(int, full);
    QFETCH(bool, half);
    // The arguments are the rating, the number of stars and the star size in pixels; the size is
    // what the height hint must return.
    StarRatingBar bar(rating, 5, 16);
    QCOMPARE(bar.fullStars(), full);
    QCOMPARE(bar.hasHalfStar(), half);
    QCOMPARE(bar.sizeHint().height(), 16);
  }

  void ratingLayoutByWidth_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("landscape");
    // The limit itself belongs to the portrait layout: 600 is still portrait and 601 is the first
    // landscape width.
    QTest::newRow("601") << 601 << true;
    QTest::newRow("600") << 600 << false;
  }
  void ratingLayoutByWidth() {
    QFETCH(int, width);
    QFETCH(bool, landscape);
    auto repo = std::make_shared<FakeRatingRepository>();
    PageHost host(QSize(width, 700));
    auto* page = new RatingPage(prefs(), QStringLiteral("4.5"), std::make_shared<RatingProvider>(repo));
    host.nav->push(page, QStringLiteral("rating"));
    QVERIFY(waitUntil([&] { return page->isLandscape() == landscape; }));
  }

  void ratingCards() {
    auto repo = std::make_shared<FakeRatingRepository>();
    // The second review has neither comment nor date. Its card must show the placeholder "...Sin
    // comentarios" for the one and leave the other label empty, without dropping the label.
    repo->answer = ApiResult<QList<RatingModel>>::success(
        {review(4, QStringLiteral("Muy rico"), QStringLiteral("2025-01-20T14:05:00")), review(2, QString(), QString())});
    PageHost host;
    auto* page = new RatingPage(prefs(), QStringLiteral("4.5"), std::make_shared<RatingProvider>(repo));
    host.nav->push(page, QStringLiteral("rating"));
    // Checked before waiting for the read: the average comes from the constructor argument and
    // must be there even while the list is still loading.
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("averageRating"))->text(), QStringLiteral("4.5"));
    // A property that was never set reads as an empty string, so a missing tag fails here just
    // like a wrong one.
    QCOMPARE(page->findChild<QWidget*>(QStringLiteral("averageBlock"))->property("transitionTag").toString(),
             QStringLiteral("calif"));
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(repo->script->calls, QStringList{"getRating 57"});
    const auto cards = page->findChildren<QWidget*>(QStringLiteral("ratingCard"));
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[0]->findChild<QLabel*>(QStringLiteral("ratingComment"))->text(), QStringLiteral("Muy rico"));
    // The date of a review is shown exactly as received, unlike that of a notification, which is
    // reformatted.
    QCOMPARE(cards[0]->findChild<QLabel*>(QStringLiteral("ratingDate"))->text(), QStringLiteral("2025-01-20T14:05:00"));
    QCOMPARE(cards[0]->findChild<StarRatingBar*>()->fullStars(), 4);
    QCOMPARE(cards[1]->findChild<QLabel*>(QStringLiteral("ratingComment"))->text(), QStringLiteral("...Sin comentarios"));
    QCOMPARE(cards[1]->findChild<QLabel*>(QStringLiteral("ratingDate"))->text(), QString());
    QCOMPARE(page->calificaciones().size(), 2);
    // Every rebuild asks again: a window resize, say.
    host.resize(QSize(900, 700));
    QVERIFY(waitUntil([&] { return repo->script->calls.size() == 2; }));
    // The route table hands the average to the page.
    host.nav->pushNamed(QStringLiteral("rating"), QStringLiteral("3.8"));
    // The label is looked up in the top page, because the earlier rating page is still on the
    // stack below with its own averageRating label reading 4.5.
    QCOMPARE(host.top()->findChild<QLabel*>(QStringLiteral("averageRating"))->text(), QStringLiteral("3.8"));
  }

  void ratingEmptyAndFailures_data() {
    // Kind 0 changes nothing in the fake and so uses its initial answer. A failure result brings
    // its own text to the screen, while a thrown error is replaced by the fixed text of the page.
    QTest::addColumn<int>("kind");  // 0 empty, 1 failure, 2 error
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << 0 << "Aún no tienes calificaciones \n\n en tu historial.";
    QTest::newRow("failure") << 1 << "No se encontraron datos";
    QTest::newRow("error") << 2 << "Error al consultar las calificaciones";
  }
  void ratingEmptyAndFailures() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    auto repo = std::make_shared<FakeRatingRepository>();
    if (kind == 1) repo->answer = ApiResult<QList<RatingModel>>::failure(QStringLiteral("No se encontraron datos"));
    if (kind == 2) repo->script->throws << QStringLiteral("getRating");
    PageHost host;
    auto* page = new RatingPage(prefs(), QStringLiteral("0"), std::make_shared<RatingProvider>(repo));
    host.nav->push(page, QStringLiteral("rating"));
    QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
    // An empty list is a valid answer and has its own label inside the content; failures and
    // errors are shown through the message of the ReadView.
    const QString text = kind == 0 ? page->findChild<QLabel*>(QStringLiteral("sinDatosMessage"))->text()
                                   : page->readView()->message();
    QCOMPARE(text, shown);
    // The average does not depend on the list, so it must stay visible whatever the read returned.
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("averageRating"))->isVisible());
  }

  // ---- notifications -----------------------------------------------------

  void notificationsMarkAndStore_data() {
    // An entry is unread when its id is greater than the stored one. With 10 stored, 12 and 11 are
    // unread and 10 is read.
    QTest::addColumn<qint64>("stored");  // -1: nothing stored
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<int>("unread");
    QTest::newRow("nothing stored: all unread") << qint64(-1) << QList<qint64>{12, 11, 10} << 3;
    QTest::newRow("newest seen: all read") << qint64(12) << QList<qint64>{12, 11, 10} << 0;
    QTest::newRow("some new") << qint64(10) << QList<qint64>{12, 11, 10} << 2;
    // Against 5, the ids 8 and 20 are unread and 3 is read. Afterwards 8 must be stored, the id of
    // the first entry, although 20 is greater.
    QTest::newRow("the first is stored, not the greatest") << qint64(5) << QList<qint64>{8, 20, 3} << 2;
  }
  void notificationsMarkAndStore() {
    QFETCH(qint64, stored);
    QFETCH(QList<qint64>, ids);
    QFETCH(int, unread);
    // With -1 the preference is never written, which leaves it as on a first visit.
    if (stored >= 0) QCoro::waitFor(prefs().setLastNotificationId(stored));
    auto repo = std::make_shared<FakeNotificationsRepository>();
    QList<NotificationsModel> list;
    for (qint64 id : ids) list << notification(id);
    repo->answer = ApiResult<QList<NotificationsModel>>::success(list);
    PageHost host;
    auto* page = new NotificationsPage(prefs(), std::make_shared<NotificationsProvider>(repo));
    host.nav->push(page, QStringLiteral("notifications"));
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }));
    QCOMPARE(repo->script->calls, QStringList{"getNotifications 3 301"});
    QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("bellUnread")).size(), unread);
    // Each card has exactly one of the two bells, so the read count is whatever the unread count
    // leaves of the list.
    QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("bellRead")).size(), int(ids.size()) - unread);
    // The list is shown before the new id is necessarily written, so the preference has to be
    // waited for.
    QVERIFY(waitUntil([&] { return prefs().getLastNotificationId() == ids.first(); }));
    // The marks hold for the whole visit, though the id has moved on.
    page->refresh();
    // Both conditions are needed: the second call alone may still be running, and an idle view
    // alone may mean that the refresh has not started yet.
    QVERIFY(waitUntil([&] { return repo->script->calls.size() == 2 && !page->readView()->isReading(); }));
    // With 10 stored at first, the preference is now 12. Marking against the current value would
    // give 0 unread, while the test still expects 2, so the page has to keep the value it started
    // with.
    QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("bellUnread")).size(), unread);
    // "2024-05-01T10:20:30.000Z" loses the T, the milliseconds and the Z. The hour is not
    // converted to local time, so the result does not depend on the time zone of the machine.
    QCOMPARE(page->findChild<QLabel*>(QStringLiteral("notificationDate"))->text(), QStringLiteral("2024-05-01. 10:20:30"));
  }

  void notificationsEmptyOrFailedStoreNothing_data() {
    QTest::addColumn<int>("kind");  // 0 empty, 1 failure, 2 error
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << 0 << "Aún no tienes notificaciones \n\n en tu historial.";
    QTest::newRow("failure") << 1 << "Actualmente no tienes conexion a internet";
    QTest::newRow("error") << 2 << "Error al consultar las notificaciones";
  }
  void notificationsEmptyOrFailedStoreNothing() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    // A known id is stored first so that any write, even one that resets the preference, would
    // show as a change from 7.
    QCoro::waitFor(prefs().setLastNotificationId(7));
    auto repo = std::make_shared<FakeNotificationsRepository>();
    if (kind == 1)
      repo->answer = ApiResult<QList<NotificationsModel>>::failure(QStringLiteral("Actualmente no tienes conexion a internet"));
    if (kind == 2) repo->script->throws << QStringLiteral("getNotifications");
    PageHost host;
    auto* page = new NotificationsPage(prefs(), std::make_shared<NotificationsProvider>(repo));
    host.nav->push(page, QStringLiteral("notifications"));
    QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
    const QString text = kind == 0 ? page->findChild<QLabel*>(QStringLiteral("sinDatosMessage"))->text()
                                   : page->readView()->message();
    QCOMPARE(text, shown);
    // Nothing signals that a write did not happen, so the test leaves time for a late one before
    // it reads the preference.
    QTest::qWait(50);
    QCOMPARE(prefs().getLastNotificationId(), 7);
  }

  void longBodiesEndInAnEllipsis() {
    QString text;
    // 200 words need far more than twenty lines at a width of 300, so the text reaches the limit
    // and has to be cut.
    for (int i = 0; i < 200; ++i) text += QStringLiteral("palabra ");
    ClampedText clamped(text, 20, 1.4);
    QCOMPARE(clamped.lineCount(300), 20);
    QVERIFY(clamped.isElided(300));
    // The line break in the text starts a new line, giving two lines well below the limit of 20
    // and therefore no ellipsis.
    ClampedText shortText(QStringLiteral("Dos\nlíneas"), 20, 1.4);
    QCOMPARE(shortText.lineCount(300), 2);
    QVERIFY(!shortText.isElided(300));
    // The factor 1.4 spreads the lines, so two of them must take more than two plain font heights.
    QVERIFY(shortText.heightForWidth(300) > 2 * QFontMetrics(shortText.font()).height());
  }

  // ---- long lists --------------------------------------------------------

  // Ten thousand cards: only those on screen are built, the first and the last can be
  // reached, and a new read keeps the place in the list.
  void longListsBuildOnlyTheCardsOnScreen_data() {
    QTest::addColumn<bool>("notifications");
    QTest::newRow("notifications") << true;
    QTest::newRow("ratings") << false;
  }
  void longListsBuildOnlyTheCardsOnScreen() {
    QFETCH(bool, notifications);
    const int n = 10000;
    auto alerts = std::make_shared<FakeNotificationsRepository>();
    auto reviews = std::make_shared<FakeRatingRepository>();
    QList<NotificationsModel> alertList;
    QList<RatingModel> reviewList;
    for (int i = 0; i < n; ++i) {
      // Ids run downwards from 10000, so row i holds id n - i: row 0 is "Aviso 10000" and row 9999
      // is "Aviso 1". The reviews are numbered by row instead, which is why the expected texts
      // below differ between the two cases.
      alertList << notification(n - i);
      reviewList << review(1 + i % 5, QStringLiteral("Reseña %1").arg(i), QString());
    }
    alerts->answer = ApiResult<QList<NotificationsModel>>::success(alertList);
    reviews->answer = ApiResult<QList<RatingModel>>::success(reviewList);
    PageHost host;
    // Only one of the two pages is created per row and the other pointer stays null, so every
    // later use has to choose by the notifications flag.
    NotificationsPage* alertsPage = nullptr;
    RatingPage* reviewsPage = nullptr;
    if (notifications)
      host.nav->push(alertsPage = new NotificationsPage(prefs(), std::make_shared<NotificationsProvider>(alerts)));
    else
      host.nav->push(reviewsPage = new RatingPage(prefs(), QStringLiteral("4.5"), std::make_shared<RatingProvider>(reviews)));
    ReadView* view = notifications ? alertsPage->readView() : reviewsPage->readView();
    LazyColumn* list = notifications ? alertsPage->list() : reviewsPage->list();
    QVERIFY(waitUntil([&] { return view->showing() == ReadView::Showing::Content; }));
    const QString card = notifications ? QStringLiteral("notificationCard") : QStringLiteral("ratingCard");
    const QString text = notifications ? QStringLiteral("notificationTitle") : QStringLiteral("ratingComment");
    // Works only for a row that is currently built, since rowWidget is dereferenced without a
    // check. Rows further down must be brought in with ensureRowVisible first.
    auto textOf = [&](int i) { return list->rowWidget(i)->findChild<QLabel*>(text)->text(); };
    auto built = [&] { return int(host.top()->findChildren<QWidget*>(card).size()); };
    // Counts the card widgets that exist, not those painted, so an approach that builds all of
    // them and hides most would fail. The count is printed on failure.
    QVERIFY2(built() < 30, qPrintable(QString::number(built())));
    QCOMPARE(textOf(0), notifications ? QStringLiteral("Aviso 10000") : QStringLiteral("Reseña 0"));
    QVERIFY(list->ensureRowVisible(n - 1));
    // The last card has to lie completely inside the viewport; a card cut off at the lower edge
    // would not count as reached.
    QVERIFY(list->viewport()->rect().contains(list->rowWidget(n - 1)->geometry()));
    QCOMPARE(textOf(n - 1), notifications ? QStringLiteral("Aviso 1") : QStringLiteral("Reseña 9999"));
    // Cards left behind by the jump may be removed a little later, so the count is retried instead
    // of checked once.
    QTRY_VERIFY(built() < 30);

    // Row 5000 is far from both ends, so a list that jumped to the top or bottom on refresh could
    // not keep it in place by chance.
    QWidget* middle = list->ensureRowVisible(n / 2);
    const int y = middle->y();
    if (notifications)
      alertsPage->refresh();
    else
      reviewsPage->refresh();
    // Only the repository of the page under test is ever asked, so the sum reaches 2 with its
    // first read and the refresh.
    QVERIFY(waitUntil([&] { return (alerts->script->calls.size() + reviews->script->calls.size()) == 2 && !view->isReading(); }));
    // Checks that the row is still built before the next lines dereference it. Its y must then
    // match the one noted before the refresh, to the pixel.
    QVERIFY(list->rowWidget(n / 2));
    QCOMPARE(list->rowWidget(n / 2)->y(), y);
    QCOMPARE(textOf(n / 2), notifications ? QStringLiteral("Aviso %1").arg(n - n / 2) : QStringLiteral("Reseña %1").arg(n / 2));
  }

  // ---- tips and store ----------------------------------------------------

  void tips() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("TipsPage"));
    QWidget* page = host.top();
    QVERIFY(!page->findChild<NavigationBarPage*>());
    QTest::qWait(30);
    // The thumbnail outside its play button does nothing.
    auto* packing = page->findChild<QWidget*>(QStringLiteral("videoPacking"));
    // The point near the corner keeps the click off the play button; without it mouseClick would
    // aim at the centre of the widget.
    QTest::mouseClick(packing->findChild<QWidget*>(QStringLiteral("videoThumbnail")), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(30);
    QVERIFY(platform_->urlLauncher.calls().empty());
    QTest::mouseClick(packing->findChild<QToolButton*>(QStringLiteral("playButton")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !platform_->urlLauncher.calls().empty(); }));
    // The launcher fake keeps the arguments of each call as a map, and the link is read from its
    // "url" entry.
    QCOMPARE(platform_->urlLauncher.calls().back().arguments.toMap().value(QStringLiteral("url")).toString(),
             TipsPage::packingVideoLink());
    auto* errand = page->findChild<QWidget*>(QStringLiteral("videoErrand"));
    // Both videos have a child named playButton, so the search starts at the widget of the wanted
    // video and not at the page.
    QTest::mouseClick(errand->findChild<QToolButton*>(QStringLiteral("playButton")), Qt::LeftButton);
    // The recorded calls are not cleared in between, so the second video brings the list to 2 and
    // back() is its entry.
    QVERIFY(waitUntil([&] { return platform_->urlLauncher.calls().size() == 2; }));
    QCOMPARE(platform_->urlLauncher.calls().back().arguments.toMap().value(QStringLiteral("url")).toString(),
             TipsPage::errandVideoLink());
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("couponPicture")), Qt::LeftButton);
    QCOMPARE(host.names(), (QStringList{"TipsPage", "coupons"}));
    host.nav->pop();
    QCOMPARE(host.names(), QStringList{"TipsPage"});
  }

  void tipsBodyKeepsItsWidthInAWideWindow() {
    PageHost host(QSize(1600, 800));
    host.nav->pushNamed(QStringLiteral("TipsPage"));
    QTest::qWait(30);
    // findChildren searches all levels, so the parent's name is checked to keep only the direct
    // children. Each of them has to stay within 600 pixels although the window is 1600 wide.
    for (QWidget* w : host.top()->findChild<QWidget*>(QStringLiteral("tipsBody"))->findChildren<QWidget*>())
      if (w->parentWidget()->objectName() == QStringLiteral("tipsBody")) QVERIFY(w->width() <= 600);
  }

  // A page whose whole area is covered by opaque children gets no paint event of its own; its
  // post-frame callbacks still run once the window has drawn.
  void postFrameCallbackOfACoveredPage() {
    PageHost host;
    auto* page = new QWidget;
    auto* cover = new QWidget(page);
    cover->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cover);
    host.nav->push(page);
    // Lets the drawing caused by the push settle first, so the callback cannot pass merely because
    // that first frame was still pending.
    QTest::qWait(50);
    bool ran = false;
    host.nav->addPostFrameCallback([&] { ran = true; });
    QVERIFY(waitUntil([&] { return ran; }, 2000));
  }

  // The edit sheets' body is white over whatever page lies beneath.
  void editSheetIsOpaque() {
    PageHost host(QSize(800, 600));
    auto* page = new QLabel(QStringLiteral("página"));
    page->setAutoFillBackground(true);
    // A strong blue beneath makes any transparency visible: a sheet that is not fully opaque would
    // give a bluish pixel instead of pure white.
    QPalette blue = page->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    page->setPalette(blue);
    host.nav->push(page);
    QTest::qWait(50);
    auto* sheet = new EditSheet(QStringLiteral("Instrucciones"));
    for (int i = 0; i < 4; ++i) sheet->fields()->addWidget(new QLabel(QStringLiteral("campo")));
    EditSheet::show(page, sheet);
    // The sheet fades and slides in: on a busy machine that takes longer, so wait for its end.
    const auto inBody = [&] { return sheet->mapTo(&host.scope, QPoint(sheet->width() - 12, sheet->height() / 2)); };
    // The sampled point, 12 pixels from the right edge at half height, is worked out anew on every
    // retry, because the sheet moves until its animation ends.
    QTRY_COMPARE(host.scope.grab().toImage().pixelColor(inBody()), QColor(Qt::white));
  }

  void store() {
    PageHost host;
    host.nav->pushNamed(QStringLiteral("StorePage"));
    QStringList texts;
    // Collects the texts of all labels, so the check does not depend on object names or on where
    // the two texts stand.
    for (QLabel* l : host.top()->findChildren<QLabel*>()) texts << l->text();
    QVERIFY(texts.contains(QStringLiteral("TIENDA")));
    QVERIFY(texts.contains(QStringLiteral("PRÓXIMAMENTE")));
    QVERIFY(!host.top()->findChild<NavigationBarPage*>());
  }

 private:
  // A password page on top of an empty "profile" page, so that going back has somewhere to land
  // and names() shows whether the page has left. It reads prefs() and so may only be built after
  // init() has run.
  struct Pass {
    Pass() {
      users = std::make_shared<FakeUserRepository>();
      host.nav->push(new QWidget, QStringLiteral("profile"));
      page = new ChangePassPage(prefs(), std::make_shared<RestaurantUserProvider>(users, std::make_shared<FakeOrderRepository>()));
      host.nav->push(page, QStringLiteral("changepass"));
    }
    PageHost host;
    // Kept beside the provider that also holds it, so a test can set the answer before clicking
    // and read the recorded calls and passwords afterwards.
    std::shared_ptr<FakeUserRepository> users;
    // A plain pointer that does not keep the page alive, so a test should not use it once the page
    // has left the stack; passwordChanged looks only at the host and the fake from then on.
    ChangePassPage* page;
  };

  // Held as optionals so that init() can build a new pair for each row and cleanup() can destroy
  // it while the test object itself lives on.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ProfilePagesTest)
#include "profile_pages_test.moc"
