// The profile pages end to end against the stand-in backend: the real root view, routes,
// pages and data layer; only the plugins are fakes. Opening hours, the temporary closing and
// reopening, a cropped logo that the dashboard's avatar then shows, the password, and the
// notifications that bring the badge down.
#include "core/services/local_notification_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "main.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/pages/profile/notifications_page.h"
#include "presentation/pages/profile/profile_page.h"
#include "presentation/pages/profile/restaurant_pick_image_page.h"
#include "presentation/pages/profile/timing_page.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/crop_view.h"
#include "presentation/widgets/profile_avatar.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/switch_button_page.h"
#include "support/demo_backend.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;

// Works the running app through widgets found by object name, then checks the outcome on the page,
// in the preferences or by asking the backend directly through post(). Every test builds its own
// MyApp and reaches the profile through loginAndOpenProfile(), so the account and password there
// have to match what the reset restores. One backend_ serves the whole class; init() resets its
// data and renews the preferences, the fake platform and the temporary folder, which keeps the
// tests independent of their order. Replies arrive while the event loop runs, so results of a
// request are awaited with waitUntil and not compared straight after the click.
class ProfileE2ETest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // A skip in initTestCase() skips every test of the class; the text from missing() is the
    // reason printed.
    if (const QString missing = DemoBackend::missing(); !missing.isEmpty()) QSKIP(qPrintable(missing));
    QVERIFY(backend_.start());
  }

  void cleanupTestCase() { backend_.stop(); }

  // Runs before each test. emplace() destroys a leftover object before building the new one, so
  // nothing carries over even when an earlier test returned early.
  void init() {
    temp_.emplace();
    platform_.emplace();
    files_.emplace();
    // The crop page takes its folder from TEMP, so cropped files land in this test's own folder
    // and go with it.
    qputenv("TEMP", files_->path().toUtf8());
    // Undoes what earlier tests changed, the password among it: without this the next login with
    // demo1234 would be refused. No answer fails init(), and the test function is then not run.
    QVERIFY(post(QStringLiteral("/demo/reset"), QJsonObject()).has_value());
    noStartupRemindersDue();
  }
  // The test's MyApp is a local of the test function, so it is already gone when the fakes and
  // preferences it used are dropped here.
  void cleanup() {
    platform_.reset();
    temp_.reset();
    files_.reset();
  }

  // One session in three stages, each starting from the state the last one left: Monday's hours
  // are saved, the restaurant is closed, then reopened from the dialog that a day's switch brings
  // up.
  void hoursClosingAndReopening() {
    MyApp app;
    loginAndOpenProfile(app);
    auto* profile = top<ProfilePage>(app);
    QVERIFY(waitUntil([&] { return profile->indicators()->showing() == ReadView::Showing::Content; }, 10000));
    // The expected rating is read from the backend itself, so the test does not depend on the
    // figures in the demo data.
    const QJsonObject indicators =
        post(QStringLiteral("/restaurant/getProfileIndicators"), {{"restaurant_id", 57}})->value("data").toObject();
    // Going through QVariant turns a JSON number into the text a label shows, so 4.5 is compared
    // as "4.5".
    QCOMPARE(profile->findChild<QWidget*>(QStringLiteral("ratingIndicator"))->findChild<QLabel*>()->text(),
             indicators.value("averagerating").toVariant().toString());

    profile->tapOption(QStringLiteral("CONFIGURAR HORARIO"));
    auto* timing = top<TimingPage>(app);
    QVERIFY(timing);
    QVERIFY(waitUntil([&] { return timing->readView()->showing() == ReadView::Showing::Content; }, 10000));
    QCOMPARE(timing->timings().size(), 7);

    // New hours for Monday, chosen in the sheet's dropdowns.
    QTest::mouseClick(dayCard(timing, QStringLiteral("Lunes"))->findChild<QPushButton*>(QStringLiteral("editarHorario")),
                      Qt::LeftButton);
    // Fetched without a wait: the button has to push the sheet before mouseClick returns.
    QWidget* sheet = app.navigator()->top()->content();
    auto* opening = sheet->findChild<QComboBox*>(QStringLiteral("abre"));
    auto* closing = sheet->findChild<QComboBox*>(QStringLiteral("cierra"));
    choose(opening, QStringLiteral("07:00:00"));
    choose(closing, QStringLiteral("16:00:00"));
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("guardarCambios")), Qt::LeftButton);
    // The timing page stays in the stack under the sheet, so the pointer is still good, and
    // finding it on top again means the sheet closed itself.
    QVERIFY(waitUntil([&] { return app.navigator()->top()->content() == timing; }, 10000));
    // Waits for the save to reach the backend. The closing time is then read without another wait,
    // as both hours are expected to be stored together.
    QVERIFY(waitUntil([&] { return backendDay(QStringLiteral("Lunes")).value("opening_time") == "07:00:00"; }));
    QCOMPARE(backendDay(QStringLiteral("Lunes")).value("closing_time").toString(), QStringLiteral("16:00:00"));
    // The card is looked up again at each poll, so the check holds even if the page rebuilds its
    // cards after reloading.
    QVERIFY(waitUntil([&] {
      return dayCard(timing, QStringLiteral("Lunes"))->findChild<QLabel*>(QStringLiteral("dayHours"))->text() ==
             QStringLiteral("Apertura: 07:00:00 - Cierre: 16:00:00");
    }));

    // Closing needs the active orders finished first; then close temporarily.
    finishActiveOrders();
    SwitchButtonPage* sw = closingSwitch(timing);
    // The widget has other views besides the switch, so the click has to wait until this one is
    // showing.
    QVERIFY(waitUntil([&] { return sw->view() == SwitchButtonPage::View::Switch; }, 10000));
    QVERIFY(sw->online());
    // The switch does not close anything by itself: it brings up a confirmation, and "desconectar"
    // there does it.
    QTest::mouseClick(sw->findChild<ToggleSwitch*>(QStringLiteral("switchToggle")), Qt::LeftButton);
    QTest::mouseClick(app.navigator()->top()->content()->findChild<QPushButton*>(QStringLiteral("desconectar")),
                      Qt::LeftButton);
    QVERIFY(waitUntil([&] { return !timing->status(); }, 10000));
    // The size is checked in the same condition, so a list caught empty during a reload does not
    // pass as closed.
    QVERIFY(waitUntil([&] { return timing->timings().size() == 7 && !TimingPage::derivedOpen(timing->timings()); }, 10000));
    // The closed state is kept in three places that must agree: the page's status, the stored
    // preference and the backend's account.
    QVERIFY(!prefs().getEstatusRestaurante());
    QCOMPARE(account().value("online").toInt(), 0);
    QVERIFY(!dayCard(timing, QStringLiteral("Lunes"))->findChild<ToggleSwitch*>(QStringLiteral("daySwitch"))->isChecked());

    // A day switched while closed asks to open first; the dialog's switch reopens.
    QTest::mouseClick(dayCard(timing, QStringLiteral("Lunes"))->findChild<ToggleSwitch*>(QStringLiteral("daySwitch")),
                      Qt::LeftButton);
    QCOMPARE(app.navigator()->top()->name(), QStringLiteral("closedDialog"));
    // Searched inside the dialog only; a search from the page would find the closing card's own
    // switch.
    auto* reopen = app.navigator()->top()->content()->findChild<SwitchButtonPage*>();
    QVERIFY(waitUntil([&] { return reopen->view() == SwitchButtonPage::View::Switch; }, 10000));
    QTest::mouseClick(reopen->findChild<ToggleSwitch*>(QStringLiteral("switchToggle")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return app.navigator()->top()->content() == timing; }, 10000));
    QVERIFY(waitUntil([&] { return timing->status() && TimingPage::derivedOpen(timing->timings()); }, 10000));
    QVERIFY(prefs().getEstatusRestaurante());
    QCOMPARE(account().value("online").toInt(), 1);
    // The object name carries the status. The switch is found anew each time and checked for null,
    // as it may be missing while the card changes.
    QVERIFY(waitUntil([&] { return closingSwitch(timing) && closingSwitch(timing)->objectName() == "switch_status_true"; }));
    // Tuesday was off before the closing and stays off.
    QVERIFY(backendDay(QStringLiteral("Martes")).value("day").toString().startsWith(QLatin1Char('_')));
  }

  void croppedLogoReachesTheDashboardsAvatar() {
    MyApp app;
    loginAndOpenProfile(app);
    // The first route is the dashboard, at the bottom of the stack under the profile. The avatar
    // becomes a child of its content, which then owns it.
    QWidget* home = app.navigator()->routes().first()->content();
    auto* dashboardAvatar = new ProfileAvatar(prefs(), 20, ProfileAvatar::Placeholder::WhenNoneStored, home);  // what the dashboard shows
    dashboardAvatar->move(10, 10);
    auto* profile = top<ProfilePage>(app);
    // The upload is noticed by this stored path changing, so it has to be read before the page is
    // used.
    const QString logoBefore = prefs().getRestaurantProfileImg();

    QImage picture(800, 500, QImage::Format_RGB32);
    {
      // The enclosing block ends the painter before the picture is saved.
      QPainter p(&picture);
      p.fillRect(picture.rect(), QColor(0x1E, 0x88, 0xE5));
      p.fillRect(QRect(300, 150, 200, 200), QColor(0xFF, 0xC1, 0x07));
    }
    // PNG keeps the colours exact, which the pixel comparison at the end relies on; the space in
    // the name checks that the path travels whole.
    const QString chosen = files_->filePath(QStringLiteral("mi logo.png"));
    QVERIFY(picture.save(chosen));
    platform_->fileSelector.setAnswer([chosen](const engine::MethodCall&, engine::MethodResult& r) { r.success(chosen); });

    QTest::mouseClick(profile->findChild<QWidget*>(QStringLiteral("editBadge")), Qt::LeftButton);
    auto* pickPage = top<RestaurantPickImagePage>(app);
    QVERIFY(pickPage);
    QTest::mouseClick(pickPage->findChild<QPushButton*>(QStringLiteral("buscarLogo")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return app.navigator()->top()->name() == QStringLiteral("cropDialog"); }));
    auto* crop = app.navigator()->top()->content()->findChild<CropView*>();
    // At zoom 1 the square frame takes the full 500 px of height. At 2.5 it takes 500 / 2.5 = 200
    // px, starting at ((800 - 200) / 2, (500 - 200) / 2) = (300, 150): exactly the yellow square.
    crop->setZoom(2.5);  // the yellow square in the middle fills the frame
    QTest::mouseClick(app.navigator()->top()->content()->findChild<QPushButton*>(QStringLiteral("recortar")),
                      Qt::LeftButton);
    QVERIFY(waitUntil([&] { return prefs().getRestaurantProfileImg() != logoBefore; }, 10000));
    QVERIFY(prefs().getRestaurantProfileImg().startsWith(QStringLiteral("/images/uploads/restaurants/57/logo-")));
    // The path and the picture are both taken while the page is open; after the pops the page
    // cannot be asked and the file is removed.
    const QString cropped = pickPage->logoFile();
    QVERIFY(QFileInfo(cropped).fileName().startsWith(QStringLiteral("crop_")));
    QCOMPARE(QImageReader(cropped).size(), QSize(200, 200));
    const QImage croppedPicture(cropped);  // the file goes with the page
    QVERIFY(waitUntil([&] { return !pickPage->logoPreview()->image().isNull(); }));

    // Back on the dashboard its avatar shows the new logo, read through the image cache.
    app.navigator()->pop();
    // The first pop leaves the logo page, the second the profile.
    app.navigator()->pop();
    QCOMPARE(app.navigator()->routeNames(), QStringList{"home"});
    QVERIFY(waitUntil([&] { return !QFileInfo::exists(cropped); }));
    // The address is a prefix followed by the stored path, so only its end is compared.
    QVERIFY(waitUntil([&] { return dashboardAvatar->url().endsWith(prefs().getRestaurantProfileImg()); }));
    QVERIFY(waitUntil([&] { return dashboardAvatar->hasImage(); }, 10000));
    // The served file has the size of the crop, 200 x 200, so the picture was not rescaled on its
    // way through the backend.
    QCOMPARE(dashboardAvatar->naturalSize(), croppedPicture.size());
    // Decoded at the avatar's size, not the file's.
    const QImage shown = dashboardAvatar->image().convertToFormat(QImage::Format_RGB32);
    // In device pixels: at a ratio of 1.5 a 40 x 40 widget needs a 60 x 60 picture.
    QCOMPARE(shown.size(), dashboardAvatar->size() * dashboardAvatar->devicePixelRatioF());
    // The middle would be yellow with a smaller zoom too; it is the 200 x 200 size above that pins
    // the cut.
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(0xFF, 0xC1, 0x07));
  }

  void passwordChange() {
    MyApp app;
    loginAndOpenProfile(app);
    top<ProfilePage>(app)->tapOption(QStringLiteral("CAMBIAR CONTRASEÑA"));
    QWidget* page = app.navigator()->top()->content();
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("passwordAnterior")), QStringLiteral("demo1234"));
    QTest::keyClicks(page->findChild<QLineEdit*>(QStringLiteral("passwordNuevo")), QStringLiteral("nueva5678"));
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("cambiarPass")), Qt::LeftButton);
    // The alert lies directly on the profile: the password page has left the stack by then.
    QVERIFY(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"home", "profile", "alert"}; }, 10000));
    QCOMPARE(app.navigator()->top()->content()->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
             QStringLiteral("Tu contraseña fue cambiada con exito :)"));
    // Two fresh logins prove the change: the new password is accepted and the old one is not.
    QVERIFY(loginAnswers(QStringLiteral("nueva5678")));
    QVERIFY(!loginAnswers(QStringLiteral("demo1234")));
  }

  void notificationsBringTheBadgeDown() {
    MyApp app;
    // Once it shows, the dashboard reads the notifications, stores the newest as seen and sets
    // the badge; that has to be over before this test moves the last one seen, or it lands
    // on top of the test's own count.
    QObject watch;
    bool dashboardCounted = false;
    // Listening starts before the login, so the dashboard's first count cannot be missed.
    LocalNotificationService::badgeCount().listen(&watch, [&](int) {
      // A value sent while the stored id is still 0 came before the dashboard stored the newest
      // one, so it does not end the wait.
      if (prefs().getLastNotificationId() != 0) dashboardCounted = true;
    });
    loginAndOpenProfile(app);
    QVERIFY(waitUntil([&] { return dashboardCounted; }, 15000));
    app.navigator()->pop();
    // Seen up to now; then the platform sends two more.
    QCoro::waitFor(prefs().setLastNotificationId(newestNotificationId()));
    for (int i = 0; i < 2; ++i) QVERIFY(post(QStringLiteral("/demo/notify"), QJsonObject()).has_value());
    // The test publishes the count itself, worked out as the dashboard does.
    LocalNotificationService::badgeCount().add(dashboardBadgeCount());
    // The -1 tells a badge that was never set from one that is 0.
    QCOMPARE(LocalNotificationService::badgeCount().value().value_or(-1), 2);

    app.navigator()->pushNamed(QStringLiteral("notifications"));
    auto* page = top<NotificationsPage>(app);
    QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }, 10000));
    QCOMPARE(page->findChildren<QWidget*>(QStringLiteral("bellUnread")).size(), 2);
    // Opening the page marks the newest notification as seen, which is what makes the next count
    // 0.
    QVERIFY(waitUntil([&] { return prefs().getLastNotificationId() == newestNotificationId(); }));
    app.navigator()->pop();
    LocalNotificationService::badgeCount().add(dashboardBadgeCount());
    QCOMPARE(LocalNotificationService::badgeCount().value().value_or(-1), 0);
  }

 private:
  // Gives null when the page on top is of another type, so checking the result also checks which
  // page is open.
  template <typename T>
  static T* top(MyApp& app) {
    return qobject_cast<T*>(app.navigator()->top()->content());
  }

  // Leaves the app signed in with the profile on top of home. A QVERIFY that fails in here returns
  // from this helper only: the test is marked as failed, but its caller goes on.
  void loginAndOpenProfile(MyApp& app) {
    app.resize(1280, 720);
    app.show();
    QWidget* login = nullptr;
    // The login page may appear some time after show(); the condition stores the pointer as soon
    // as it is found.
    QVERIFY(waitUntil([&] { return (login = app.navigator()->findChild<LoginPage*>()) != nullptr; }, 10000));
    QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("emailField")), QStringLiteral("demo@zorpraduvere.com"));
    QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("demo1234"));
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
    QVERIFY(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"home"}; }, 10000));
    // Waited for, so the preference is stored before the profile page is built.
    QCoro::waitFor(prefs().setGPSAllowed(true));
    // What the dashboard's avatar does.
    app.navigator()->pushNamed(QStringLiteral("profile"));
    QVERIFY(top<ProfilePage>(app));
  }

  // Matches the name shown on the card, and gives null when no card has it.
  static QWidget* dayCard(TimingPage* page, const QString& name) {
    for (QWidget* c : page->findChildren<QWidget*>(QStringLiteral("dayCard")))
      if (c->findChild<QLabel*>(QStringLiteral("dayName"))->text() == name) return c;
    return nullptr;
  }
  // The closing card has to be on the page; the switch inside it may be null.
  static SwitchButtonPage* closingSwitch(TimingPage* page) {
    return page->findChild<QWidget*>(QStringLiteral("closingCard"))->findChild<SwitchButtonPage*>();
  }
  // Picks an item of a dropdown with the keyboard, as a user can.
  static void choose(QComboBox* box, const QString& text) {
    const int target = box->findText(text);
    // findText gives -1 for a missing item, which the loop below could never reach.
    QVERIFY(target >= 0);
    box->setFocus();
    // Each key moves one item, so from index 3 to 7 it presses Down four times.
    while (box->currentIndex() != target)
      QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
  }

  std::optional<QJsonObject> post(const QString& path, const QJsonObject& body) { return backend_.post(path, body); }
  QJsonObject account() {
    return post(QStringLiteral("/restaurant/getRestaurantInfo"), {{"restaurant_id", 57}, {"day", "Lunes"}})
        .value_or(QJsonObject())
        .value("data")
        .toObject();
  }
  // The backend marks a day that is off with an underscore, as in "_Martes". The mark is removed
  // from a copy for the comparison only, so callers still see it in the object returned. An
  // unknown day, or no answer, gives an empty object.
  QJsonObject backendDay(const QString& name) {
    const auto reply = post(QStringLiteral("/restauranttiming/getTimingByRestaurantId"), {{"restaurant_id", 57}});
    for (const auto& v : reply.value_or(QJsonObject()).value("data").toArray())
      if (v.toObject().value("day").toString().remove(QLatin1Char('_')) == name) return v.toObject();
    return {};
  }
  bool loginAnswers(const QString& password) {
    return post(QStringLiteral("/login"),
                {{"email", "demo@zorpraduvere.com"}, {"password", password}, {"device_token", ""}, {"role", "hotel"}})
        .has_value();
  }
  // Pending orders rejected, pickups handed over, deliveries closed: nothing left active.
  void finishActiveOrders() {
    const auto reply = post(QStringLiteral("/order/getRestaurantOrders"), {{"restaurant_id", 57}});
    for (const auto& v : reply.value_or(QJsonObject()).value("data").toArray()) {
      const QJsonObject o = v.toObject();
      const int id = o.value("id").toInt();
      // Pending is tested before the kind of order: a pickup not yet accepted (hotel_accepted 0,
      // delivery 0) is rejected and not handed over.
      if (o.value("hotel_accepted").toInt() == 0)
        post(QStringLiteral("/order/restaurantResponseOrder"),
             {{"order_id", id}, {"hotel_accepted", 2}, {"rejected_reason", "Cerramos temprano"}});
      else if (o.value("delivery").toInt() == 0)
        post(QStringLiteral("/restaurant/closePickupOrder"), {{"order_id", id}});
      else
        post(QStringLiteral("/demo/emit"), {{"event", "closeOrder"}, {"restaurant_id", 57}, {"order_id", id}});
    }
    // The list is asked for again, as the replies to the requests above are not looked at.
    QCOMPARE(post(QStringLiteral("/order/getRestaurantOrders"), {{"restaurant_id", 57}})->value("data").toArray().size(), 0);
  }
  // Goes through the app's own provider with the stored city and user, so it needs a login first.
  // A failed request gives an empty list.
  QList<qint64> notificationIds() {
    NotificationsProvider provider;
    const auto list = await(provider.getNotifications(prefs().getCiudadId(), prefs().getUserId()));
    QList<qint64> ids;
    if (list.isSuccess())
      for (const auto& n : list.value()) ids << n.id;
    return ids;
  }
  qint64 newestNotificationId() {
    const QList<qint64> ids = notificationIds();
    // Relies on the list arriving newest first. With no notifications it gives 0, the value that
    // stands for none seen.
    return ids.isEmpty() ? 0 : ids.first();
  }
  // The dashboard's count: the notifications newer than the last one seen.
  int dashboardBadgeCount() {
    int count = 0;
    // The list is fetched once for the whole loop. Ids 12, 11 and 10 with 10 last seen count as 2.
    for (qint64 id : notificationIds())
      if (id > prefs().getLastNotificationId()) ++count;
    return count;
  }

  DemoBackend backend_;
  // Held as optionals so that init() can build them afresh and cleanup() can drop them in a chosen
  // order.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
  std::optional<QTemporaryDir> files_;
};

QTEST_MAIN(ProfileE2ETest)
#include "profile_e2e_test.moc"
