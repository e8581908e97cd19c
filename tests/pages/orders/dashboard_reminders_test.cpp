// The dashboard's start-up reminders and the badge count, on a fixed clock and a scripted
// random source: each reminder's rule, what it stores, and the order of the sequence.
#include "pages/fakes/dashboard_fakes.h"

#include "core/config/app_config.h"
#include "core/services/local_notification_service.h"
#include "presentation/pages/orders/startup_reminders.h"
#include "presentation/widgets/switch_button_page.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTest>

using namespace testing_support;
using namespace dashboard_testing;

namespace {

// Plays the reminders singly or as the whole sequence over a bare page, with the clock, the random
// draws and the backend's answers set by the test. A reminder is a coroutine that stays suspended
// while its dialog is open, so launch starts it without blocking and returns a flag. The test
// waits for the dialog, presses a button and waits for the flag before it reads what was stored.
// Env gives every test and data row a fresh store, fakes and page. Times are milliseconds since
// the epoch, and many data rows sit right at a limit.
constexpr qint64 kHour = 3600000;
// Takes the 64-bit type of kHour, which the sums below need: 30 * kDay is 2592000000, more than a
// 32-bit int holds.
constexpr qint64 kDay = 24 * kHour;

// Local time, the same as the QDateTime values and calendar dates it is compared with. Noon when
// no hour is given.
qint64 at(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)).toMSecsSinceEpoch(); }

// Runs a task without waiting for it; the flag turns true when it is done.
std::shared_ptr<bool> launch(QCoro::Task<> task) {
  // Shared by the coroutine and the caller, so a test that returns early on a failed check does
  // not leave the coroutine writing to a dead flag.
  auto done = std::make_shared<bool>(false);
  // The lambda captures nothing and takes both values as parameters: parameters are moved into the
  // coroutine's frame, while captures would die with the lambda object at the end of this
  // statement.
  [](QCoro::Task<> t, std::shared_ptr<bool> d) -> QCoro::Task<> {
    // A task that throws counts as done as well, so the flag tells that it ended and not that it
    // succeeded.
    try {
      co_await t;
    } catch (...) {
    }
    *d = true;
  }(std::move(task), done);
  return done;
}

}  // namespace

class RemindersTest : public QObject {
  Q_OBJECT

  struct Env {
    // The members are already built when this body runs, so the quiet session is written to the
    // store of this Env.
    Env() {
      Fakes::quietSession();
      page = new QWidget;
      host.nav->push(page, QStringLiteral("home"));
    }
    std::shared_ptr<StartupReminders> reminders() {
      // A new object on every call. What a second reminder in the same test knows of the first one
      // therefore comes from the preferences.
      return std::make_shared<StartupReminders>(page, fakes.deps(), prefs());
    }
    QString topName() const { return host.nav->top() ? host.nav->top()->name() : QString(); }
    bool dialogShown(const QString& name) { return waitUntil([&] { return topName() == name; }); }
    void press(const QString& button) {
      QWidget* content = host.nav->top()->content();
      auto* b = content->findChild<QPushButton*>(button);
      // A failed check here returns from press and marks the test as failed, but the calling test
      // goes on with its next line.
      QVERIFY2(b, qPrintable(button));
      QTest::mouseClick(b, Qt::LeftButton);
    }
    // Enter where the focus is in the dialog.
    void enter() {
      QWidget* focused = QApplication::focusWidget();
      QWidget* content = host.nav->top()->content();
      // The key goes to the focused widget when that lies inside the dialog, and otherwise to the
      // dialog's content, so that it does not depend on where the window system left the focus.
      QTest::keyClick(focused && content->isAncestorOf(focused) ? focused : content, Qt::Key_Return);
    }

    // Members are destroyed from the bottom up: the host with its page goes first and the store
    // last, so the page never outlives the fakes and preferences it uses.
    TempPreferences store;
    FakePlatform platform;
    Fakes fakes;
    PageHost host;
    // Turns null when the page is deleted, which the last test does by hand.
    QPointer<QWidget> page;
  };

 private slots:
  void initTestCase() { isolateFromNetwork(); }

  void theFirstStart() {
    Env e;
    auto& p = prefs();
    // Without these two keys the store looks like that of a new install.
    p.removeRaw(QStringLiteral("installTime"));
    p.removeRaw(QStringLiteral("nextTipsReminder"));
    // Zero puts the last showing at the epoch, far more than 30 days back, so the menu reminder is
    // due.
    await(p.setLastShownMenuAndTiming(0));
    await(p.setLastNotificationId(0));
    // No holiday follows this day, so the holiday reminder stays out of the way.
    e.fakes.now = at(2025, 6, 10, 12);
    e.fakes.randoms = {3, 9, 30};  // days offset, hour, minute
    NotificationsModel newest, older;
    newest.id = 140;
    older.id = 130;
    e.fakes.notifications->answer = ok(QList<NotificationsModel>{newest, older});
    // Starts above zero, so that the zero expected at the end shows that the count was really
    // written.
    LocalNotificationService::badgeCount().add(9);
    auto done = launch(StartupReminders::run(e.reminders()));
    QVERIFY(e.dialogShown(QStringLiteral("menuAndTimingReminder")));
    e.enter();  // presses "Entendido"
    QVERIFY(waitUntil([&] { return *done; }));
    QCOMPARE(p.getLastShownMenuAndTiming(), e.fakes.now);
    QCOMPARE(p.getRawInt(QStringLiteral("installTime")).value_or(0), e.fakes.now);
    const QDateTime next = QDateTime::fromMSecsSinceEpoch(p.getRawInt(QStringLiteral("nextTipsReminder")).value_or(0));
    // Sixty days plus the drawn offset of 3 makes 63: from June 10 to August 12, at the drawn
    // 9:30.
    QCOMPARE(next, QDateTime(QDate(2025, 6, 10).addDays(63), QTime(9, 30)));
    // With no id stored before, the newest one is taken as seen, so neither notification counts
    // for the badge.
    QCOMPARE(p.getLastNotificationId(), 140);
    QVERIFY(waitUntil([] { return LocalNotificationService::badgeCount().value() == 0; }));
    QCOMPARE(e.topName(), QStringLiteral("home"));
  }

  void theRemindersComeOneAfterTheOtherThenTheBadge() {
    Env e;
    auto& p = prefs();
    e.fakes.now = at(2025, 4, 16, 12);  // the eve of a holiday
    // The values from here on make every reminder due at once: closed for 13 hours where 12 are
    // enough, hours off for 20 where 12 are enough, and the menu reminder 31 days old where 30 are
    // enough.
    p.setRawInt(QStringLiteral("saveClosingTime"), e.fakes.now - 13 * kHour);
    await(p.setEstatusRestaurante(false));
    e.fakes.timing->days = {{"_Lunes", "13:00:00", "22:00:00", 57}, {"_Martes", "13:00:00", "22:00:00", 57}};
    await(p.setLastTimingDisabled(e.fakes.now - 20 * kHour));
    await(p.setLastShownMenuAndTiming(e.fakes.now - 31 * kDay));
    // The draw adds at most 7 days to 60, so 70 days after the install the tips are due whatever
    // the offset is.
    p.setRawInt(QStringLiteral("installTime"), e.fakes.now - 70 * kDay);
    p.removeRaw(QStringLiteral("nextTipsReminder"));
    // Leaves 150 and 140 as the newer ones, which gives the badge of 2 at the end.
    await(p.setLastNotificationId(130));
    NotificationsModel a, b, c;
    a.id = 150;
    b.id = 140;
    c.id = 130;
    e.fakes.notifications->answer = ok(QList<NotificationsModel>{a, b, c});
    auto done = launch(StartupReminders::run(e.reminders()));

    QVERIFY(e.dialogShown(QStringLiteral("closedReminder")));
    QCOMPARE(e.fakes.script->count("getTimingByRestaurantId"), 0);  // the next waits for this one
    await(p.setEstatusRestaurante(true));  // opened meanwhile: the hours reminder may show
    e.press(QStringLiteral("noGracias"));
    // Declining stores the current time, so the twelve hours start again.
    QCOMPARE(p.getRawInt(QStringLiteral("saveClosingTime")).value_or(0), e.fakes.now);
    QVERIFY(e.dialogShown(QStringLiteral("timingReminder")));
    e.press(QStringLiteral("noGracias"));
    QCOMPARE(p.getLastTimingDisabled().value_or(0), e.fakes.now);
    QVERIFY(e.dialogShown(QStringLiteral("menuAndTimingReminder")));
    e.press(QStringLiteral("entendido"));
    QVERIFY(e.dialogShown(QStringLiteral("holidayReminder")));
    e.press(QStringLiteral("entendido"));
    QVERIFY(e.dialogShown(QStringLiteral("tipsReminder")));
    // The badge is the last step: its request is not made while the tips dialog is still open.
    QCOMPARE(e.fakes.script->count("getNotifications"), 0);
    e.press(QStringLiteral("noGracias"));
    QVERIFY(waitUntil([&] { return *done; }));
    // Comparing the filtered list checks the arguments and also that the request was made once.
    QCOMPARE(e.fakes.script->calls.filter("getNotifications"), QStringList{"getNotifications 3 301"});
    QVERIFY(waitUntil([] { return LocalNotificationService::badgeCount().value() == 2; }));
  }

  void theClosedReminder_data() {
    QTest::addColumn<qint64>("closedAgo");  // -1: never closed through the switch
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("shown");
    QTest::newRow("11 h 59 min") << (12 * kHour - 60000) << false << false;
    // The limit itself counts: exactly twelve hours show the dialog, a minute less does not.
    QTest::newRow("12 h") << 12 * kHour << false << true;
    QTest::newRow("12 h, open") << 12 * kHour << true << false;
    QTest::newRow("never closed") << qint64(-1) << false << false;
    // A negative age puts the stored time after now. It does not clash with the -1 of the row
    // above, since it is -7200000.
    QTest::newRow("in the future") << -2 * kHour << false << false;
  }
  void theClosedReminder() {
    QFETCH(qint64, closedAgo);
    QFETCH(bool, open);
    QFETCH(bool, shown);
    Env e;
    auto& p = prefs();
    await(p.setEstatusRestaurante(open));
    if (closedAgo == -1)
      p.removeRaw(QStringLiteral("saveClosingTime"));
    else
      p.setRawInt(QStringLiteral("saveClosingTime"), e.fakes.now - closedAgo);
    auto done = launch(e.reminders()->showClosedReminder());
    if (!shown) {
      // The flag together with the unchanged top shows that the reminder ended without waiting for
      // a dialog.
      QVERIFY(waitUntil([&] { return *done; }));
      QCOMPARE(e.topName(), QStringLiteral("home"));
      return;
    }
    QVERIFY(e.dialogShown(QStringLiteral("closedReminder")));
    // Not closed by a tap outside or the back action.
    QVERIFY(!e.host.nav->maybePop());
    // Opening through the switch closes it a second after the backend accepted.
    auto* toggle = e.host.nav->top()->content()->findChild<SwitchButtonPage*>();
    QVERIFY(toggle);
    // The toggle has to have reached its switch view before there is something to click.
    QVERIFY(waitUntil([&] { return toggle->view() == SwitchButtonPage::View::Switch; }));
    QTest::mouseClick(toggle->findChild<QWidget*>(QStringLiteral("switchToggle")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return e.fakes.script->count("switchMode 57 1") == 1; }));
    // Half of the second has passed and the dialog must still be open; the wait after it leaves
    // enough room for the other half.
    QTest::qWait(500);
    QCOMPARE(e.topName(), QStringLiteral("closedReminder"));
    QVERIFY(waitUntil([&] { return *done; }, 2000));
    QCOMPARE(e.topName(), QStringLiteral("home"));
  }

  void theHoursReminder_data() {
    QTest::addColumn<QStringList>("days");  // day:opening:closing
    QTest::addColumn<qint64>("offAgo");     // -1: not stored
    QTest::addColumn<bool>("open");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<qint64>("storedAfter");  // -1 removed, -2 unchanged, else ms before now
    // A leading underscore marks a day as switched off. The last day has none, but its hours from
    // 00:00:00 to 00:00:00 make it an unset day, which does not count as on.
    const QStringList off{"_Lunes|13:00:00|22:00:00", "_Martes|13:00:00|22:00:00", "Miercoles|00:00:00|00:00:00"};
    // The first time the days are found off, the moment is only stored; the dialog comes on a
    // start at least twelve hours later.
    QTest::newRow("first seen off") << off << qint64(-1) << true << false << qint64(0);
    QTest::newRow("off 12 h, open") << off << 12 * kHour << true << true << qint64(0);
    QTest::newRow("off 11 h, open") << off << 11 * kHour << true << false << -2LL;
    // A closed restaurant is not asked about its hours, and the stored time stays for when it
    // opens.
    QTest::newRow("off 12 h, closed") << off << 12 * kHour << false << false << -2LL;
    // One day with real hours and no underscore is enough to clear the stored time.
    QTest::newRow("a day on") << QStringList{"_Lunes|13:00:00|22:00:00", "Martes|13:00:00|22:00:00"} << 20 * kHour << true
                              << false << -1LL;
    // With no day that has real hours there is nothing switched off, so nothing is shown or
    // stored. The LL suffix matters in these rows because a value's type has to match its column
    // exactly.
    QTest::newRow("only unset days") << QStringList{"Lunes|00:00:00|00:00:00", "_Martes|00:00:00|00:00:00"} << 20 * kHour
                                     << true << false << -2LL;
  }
  void theHoursReminder() {
    QFETCH(QStringList, days);
    QFETCH(qint64, offAgo);
    QFETCH(bool, open);
    QFETCH(bool, shown);
    QFETCH(qint64, storedAfter);
    Env e;
    auto& p = prefs();
    QList<RestaurantTimingModel> list;
    for (const QString& d : days) {
      // Split at the bar because the times contain colons: "_Lunes|13:00:00|22:00:00" gives
      // "_Lunes", "13:00:00" and "22:00:00".
      const QStringList f = d.split('|');
      list << RestaurantTimingModel{f[0], f[1], f[2], 57};
    }
    e.fakes.timing->days = list;
    await(p.setEstatusRestaurante(open));
    if (offAgo == -1)
      await(p.resetLastTimingDisabled());
    else
      await(p.setLastTimingDisabled(e.fakes.now - offAgo));
    // Read back after the setup, so the unchanged rows compare with what the store really held,
    // including nothing.
    const std::optional<qint64> before = p.getLastTimingDisabled();
    // The ages grow by this second too: 12 hours become 12 hours and a second, and 11 hours stay
    // below the limit.
    e.fakes.now += 1000;  // "now" differs from any stored time
    auto done = launch(e.reminders()->showTimingReminder());
    if (shown) {
      QVERIFY(e.dialogShown(QStringLiteral("timingReminder")));
      // Declining stores the moved clock, which is the 0 in the last column of the shown row.
      e.press(QStringLiteral("noGracias"));
    }
    QVERIFY(waitUntil([&] { return *done; }));
    QCOMPARE(e.topName(), QStringLiteral("home"));
    if (storedAfter == -1)
      QVERIFY(!p.getLastTimingDisabled());
    else if (storedAfter == -2)
      QCOMPARE(p.getLastTimingDisabled(), before);
    else
      QCOMPARE(p.getLastTimingDisabled(), std::optional<qint64>(e.fakes.now - storedAfter));
  }

  void theHoursReminderLeadsToTheHours() {
    Env e;
    e.fakes.timing->days = {{"_Lunes", "13:00:00", "22:00:00", 57}};
    await(prefs().setLastTimingDisabled(e.fakes.now - 13 * kHour));
    auto done = launch(e.reminders()->showTimingReminder());
    QVERIFY(e.dialogShown(QStringLiteral("timingReminder")));
    e.press(QStringLiteral("irAHorarios"));
    QVERIFY(waitUntil([&] { return *done; }));
    // The dialog is gone from the stack before the hours page is looked for, so the two names are
    // all that may remain.
    QCOMPARE(e.host.names(), (QStringList{"home", "timing"}));
    // A failed read skips the reminder silently.
    e.fakes.script->failures.insert(QStringLiteral("getTimingByRestaurantId"), QStringLiteral("Error de servidor"));
    auto again = launch(e.reminders()->showTimingReminder());
    QVERIFY(waitUntil([&] { return *again; }));
    // An unchanged stack means that no dialog and no error page was put on top.
    QCOMPARE(e.host.names(), (QStringList{"home", "timing"}));
  }

  void theMenuReminderEvery30Days_data() {
    QTest::addColumn<qint64>("ago");
    QTest::addColumn<bool>("shown");
    QTest::newRow("29 days 23 h") << (30 * kDay - kHour) << false;
    // Thirty days exactly are enough, an hour less is not.
    QTest::newRow("30 days") << 30 * kDay << true;
    QTest::newRow("in the future") << -kDay << false;
  }
  void theMenuReminderEvery30Days() {
    QFETCH(qint64, ago);
    QFETCH(bool, shown);
    Env e;
    await(prefs().setLastShownMenuAndTiming(e.fakes.now - ago));
    auto done = launch(e.reminders()->showMenuAndTimingReminder());
    if (shown) {
      QVERIFY(e.dialogShown(QStringLiteral("menuAndTimingReminder")));
      QVERIFY(!e.host.nav->maybePop());
      e.fakes.now += 5000;  // closed a little later: the time the reminder began is stored
      e.press(QStringLiteral("entendido"));
    }
    QVERIFY(waitUntil([&] { return *done; }));
    // When shown, the clock has moved on by 5000, so taking that off gives the time at which the
    // reminder began. Otherwise the old value has to be untouched.
    QCOMPARE(prefs().getLastShownMenuAndTiming(), shown ? e.fakes.now - 5000 : e.fakes.now - ago);
  }

  void theHolidayReminder_data() {
    QTest::addColumn<qint64>("now");
    QTest::addColumn<qint64>("lastShown");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("shown");
    const qint64 eve = at(2025, 4, 16, 14);
    QTest::newRow("eve, never shown") << eve << qint64(0) << 0 << true;
    QTest::newRow("eve, 5 h after the first") << eve << eve - 5 * kHour << 1 << false;
    // Six hours is the shortest gap between two showings on the same day, and the limit itself
    // counts.
    QTest::newRow("eve, 6 h after the first") << eve << eve - 6 * kHour << 1 << true;
    // Seven hours would be enough, but two showings are the most for one day.
    QTest::newRow("eve, shown twice") << eve << eve - 7 * kHour << 2 << false;
    // Twelve hours later, on another date, the count of 2 no longer holds and the reminder shows
    // again.
    QTest::newRow("next eve, new day") << at(2025, 4, 17, 8) << at(2025, 4, 16, 20) << 2 << true;
    QTest::newRow("no holiday tomorrow") << at(2025, 6, 10) << qint64(0) << 0 << false;
    // The holiday looked for is tomorrow's, here the first day of the next year.
    QTest::newRow("eve of 2026") << at(2025, 12, 31) << qint64(0) << 0 << true;
    QTest::newRow("after the table") << at(2026, 1, 1) << qint64(0) << 0 << false;
    QTest::newRow("last shown in the future") << eve << eve + 2 * kHour << 0 << false;
  }
  void theHolidayReminder() {
    QFETCH(qint64, now);
    QFETCH(qint64, lastShown);
    QFETCH(int, count);
    QFETCH(bool, shown);
    Env e;
    auto& p = prefs();
    e.fakes.now = now;
    await(p.setLastShownHoliday(lastShown));
    await(p.setLastCountHoliday(count));
    // A new day is told by the local date and not by 24 hours having passed: 20:00 on the 16th and
    // 8:00 on the 17th are different days.
    const bool sameDay = QDateTime::fromMSecsSinceEpoch(lastShown).date() == QDateTime::fromMSecsSinceEpoch(now).date();
    auto done = launch(e.reminders()->showHolidayReminder());
    if (shown) {
      QVERIFY(e.dialogShown(QStringLiteral("holidayReminder")));
      e.press(QStringLiteral("entendido"));
    }
    QVERIFY(waitUntil([&] { return *done; }));
    QCOMPARE(e.topName(), QStringLiteral("home"));
    QCOMPARE(p.getLastShownHoliday(), shown ? now : lastShown);
    const int countBefore = sameDay ? count : 0;
    // The count starts again on a new date before a showing is added: 2 from the day before
    // becomes 0 and then 1, while 1 from the same day becomes 2.
    QCOMPARE(p.getLastCountHoliday(), shown ? countBefore + 1 : countBefore);
  }

  void theTipsReminder_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("days");
    // The offset is added to 60 days, so the reminder falls between 53 and 67 days after the last
    // one.
    QTest::newRow("earliest") << -7 << 53;
    QTest::newRow("latest") << 7 << 67;
  }
  void theTipsReminder() {
    QFETCH(int, offset);
    QFETCH(int, days);
    Env e;
    auto& p = prefs();
    const qint64 base = at(2025, 3, 1, 10);
    p.setRawInt(QStringLiteral("lastTipsReminder"), base);
    p.removeRaw(QStringLiteral("nextTipsReminder"));
    // Drawn in this order: days, hour, minute.
    e.fakes.randoms = {offset, 23, 59};
    e.fakes.now = base + days * kDay;  // that day at 10:00, before 23:59
    auto first = launch(e.reminders()->showTipsReminder());
    // The first run finds no next time, draws and stores one, and ends without a dialog because
    // that time is still ahead.
    QVERIFY(waitUntil([&] { return *first; }));
    QCOMPARE(e.topName(), QStringLiteral("home"));
    const qint64 next = p.getRawInt(QStringLiteral("nextTipsReminder")).value_or(0);
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(next), QDateTime(QDate(2025, 3, 1).addDays(days), QTime(23, 59)));

    // Past that time it shows; "Ir a Tips" opens the tips and the next time is drawn anew.
    e.fakes.now = next + 60000;
    auto second = launch(e.reminders()->showTipsReminder());
    QVERIFY(e.dialogShown(QStringLiteral("tipsReminder")));
    e.press(QStringLiteral("irATips"));
    QVERIFY(waitUntil([&] { return *second; }));
    QCOMPARE(e.host.names(), (QStringList{"home", "TipsPage"}));
    // The new interval counts from this showing. The next time is removed rather than drawn here,
    // so a later run will draw it.
    QCOMPARE(p.getRawInt(QStringLiteral("lastTipsReminder")).value_or(0), e.fakes.now);
    QVERIFY(!p.getRawInt(QStringLiteral("nextTipsReminder")));
  }

  void theBadgeCount_data() {
    QTest::addColumn<qint64>("lastId");
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<bool>("failure");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("storedAfter");
    // With no id stored, the newest is stored as seen and the badge stays at zero, so a new user
    // does not start with a count of old notifications.
    QTest::newRow("nothing seen yet") << qint64(0) << QList<qint64>{150, 140} << false << qint64(0) << qint64(150);
    // 150 and 140 are above 130. The stored id stays at 130: counting them does not mark them as
    // seen.
    QTest::newRow("two newer") << qint64(130) << QList<qint64>{150, 140, 130, 120} << false << qint64(2) << qint64(130);
    QTest::newRow("all seen") << qint64(150) << QList<qint64>{150, 140} << false << qint64(0) << qint64(150);
    QTest::newRow("empty list") << qint64(0) << QList<qint64>{} << false << qint64(0) << qint64(0);
    // A failed read gives a count of zero and leaves the stored id alone.
    QTest::newRow("failure") << qint64(130) << QList<qint64>{} << true << qint64(0) << qint64(130);
  }
  void theBadgeCount() {
    QFETCH(qint64, lastId);
    QFETCH(QList<qint64>, ids);
    QFETCH(bool, failure);
    QFETCH(qint64, count);
    QFETCH(qint64, storedAfter);
    Env e;
    await(prefs().setLastNotificationId(lastId));
    QList<NotificationsModel> list;
    for (qint64 id : ids) {
      NotificationsModel n;
      n.id = id;
      list << n;
    }
    e.fakes.notifications->answer = failure ? failed<QList<NotificationsModel>>(QStringLiteral("Error de servidor")) : ok(list);
    // No dialog is involved, so the result can be awaited directly instead of through launch.
    QCOMPARE(await(e.reminders()->getNotificationBadgeCount()), count);
    QCOMPARE(prefs().getLastNotificationId(), storedAfter);
  }

  void aRequestWithoutAnswerEndsTheSequence() {
    Env e;
    // The menu reminder is due, so its absence below shows that the sequence stopped before
    // reaching it.
    await(prefs().setLastShownMenuAndTiming(0));
    // An exception, unlike the failed answer used for the hours reminder above, which is skipped
    // so that the sequence can go on.
    e.fakes.script->throws << QStringLiteral("getTimingByRestaurantId");
    LocalNotificationService::badgeCount().add(5);
    auto done = launch(StartupReminders::run(e.reminders()));
    QVERIFY(waitUntil([&] { return *done; }));
    QCOMPARE(e.topName(), QStringLiteral("home"));
    QCOMPARE(e.fakes.script->count("getNotifications"), 0);
    // Leaves time for a late badge update, which would change the 5 set above.
    QTest::qWait(20);
    QCOMPARE(LocalNotificationService::badgeCount().value(), 5);
  }

  void aDashboardGoneShowsNothing() {
    Env e;
    await(prefs().setLastShownMenuAndTiming(0));
    auto reminders = e.reminders();
    // Deleted after the reminders were built with it and before they run, as when the user leaves
    // the dashboard in between.
    delete e.page.data();
    auto done = launch(StartupReminders::run(reminders));
    QVERIFY(waitUntil([&] { return *done; }));
    // A dialog would be a route of another kind on top.
    QCOMPARE(e.host.nav->top()->kind(), Route::Kind::Page);
    // A reminder that could not be shown is not recorded as shown, so it stays due.
    QCOMPARE(prefs().getLastShownMenuAndTiming(), 0);
  }
};

QTEST_MAIN(RemindersTest)
#include "dashboard_reminders_test.moc"
