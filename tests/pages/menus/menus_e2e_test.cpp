// The menu pages end to end against the stand-in backend, inside the real root view with the
// real data layer (only the plugins are fakes): a category, an item with a photo and an
// extra, a schedule, each seen again after the application starts anew.
#include "core/preferences/user_preferences_repository_impl.h"
#include "main.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/pages/menus/menu_item_pick_image_page.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/pages/menus/restaurant_menu_details_page.h"
#include "presentation/utils/currency_input_formatter.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/reorderable_list.h"
#include "pages/fakes/maps_fixture.h"
#include "pages/fakes/menus_fakes.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace testing_support;

namespace {

// The row of a list whose label `name` reads `text`, or -1.
int rowWith(ReorderableList* list, const QString& name, const QString& text) {
  // The search runs from row 0 and stops at the first match, so of two rows with the same text the
  // lower index wins. An empty list skips the loop and gives -1, which callers check before using
  // the index.
  for (int i = 0; i < list->count(); ++i)
    if (textOf(list->ensureRowVisible(i), name) == text) return i;
  return -1;
}

}  // namespace

// A single test slot runs two lives of the application against one backend. The first life makes
// the changes through the pages and the second only reads them back, so the values checked at the
// end are the ones typed or clicked earlier, and both halves must be changed together.
class MenusE2ETest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Qt's application-wide proxy is switched off before any connection is made, so a proxy
    // configured on the machine can't come between the application and the backend.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // A skip raised in initTestCase skips the test slot as well, and the setup below is then not
    // run. A machine that can't start the backend reports a skip with its reason, not a failure.
    if (!backend_.start()) QSKIP(qPrintable(backend_.skipReason()));
    // This has to be set before the first MyApp is built. Both lives of the application get the
    // same directory, which is temporary and goes away with the test object.
    qputenv("RESTAURANT_CACHE_DIR", cache_.path().toUtf8());
    // The fallback under the temporary directory is used only when the variable is not set at all.
    // mkpath then creates missing parent directories too and is content with a directory that
    // already exists.
    shots_ = qEnvironmentVariable("MENUS_SCREENSHOT_DIR", QDir::tempPath() + QStringLiteral("/menus_screenshots"));
    QDir().mkpath(shots_);
  }

  // The preferences, the platform fake and the photo directory are declared outside the inner
  // block, so they outlive the first MyApp and are still there for the second.
  void menuChangesAreReadBackAfterARestart() {
    TempPreferences temp;
    FakePlatform platform;
    noStartupRemindersDue();
    QTemporaryDir files;
    const QString photo = files.filePath(QStringLiteral("chilaquiles.png"));
    // The size check after the upload depends on this 1000 x 800 picture. Another size or shape
    // here changes the expected 800 x 640 there.
    QImage picture(1000, 800, QImage::Format_RGB32);
    picture.fill(QColor(46, 125, 50));
    QVERIFY(picture.save(photo));
    // The path is captured by value, so the answer holds its own copy. The file is already written
    // at this point and its directory lasts until the test ends.
    platform.fileSelector.setAnswer([photo](const engine::MethodCall&, engine::MethodResult& r) { r.success(photo); });

    {
      // The closing brace of this block destroys the first application before the second is built,
      // so nothing the second one shows can come from widgets or objects of the first.
      MyApp app;
      start(app);
      QVERIFY(waitUntil([&] { return app.navigator()->findChild<LoginPage*>() != nullptr; }, 10000));
      auto* login = app.navigator()->findChild<LoginPage*>();
      QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("emailField")), QStringLiteral("demo@zorpraduvere.com"));
      QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("passwordField")), QStringLiteral("demo1234"));
      QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
      // The whole route list is compared, not just its top: the login page must have left the
      // stack, not merely be covered by home.
      QVERIFY(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"home"}; }, 10000));

      // A new category, switched on.
      MenusPage* menus = openMenus(app);
      // The count is taken before the addition and compared relatively, so the test doesn't depend
      // on how many categories the backend starts with.
      const int before = menus->list()->count();
      click(menus, QStringLiteral("menuNew"));
      // Each sheet is a new widget on top of the navigator, so this pointer is fetched again after
      // every opening and isn't used once its sheet has been saved.
      QWidget* sheet = app.navigator()->top()->content();
      type(sheet, QStringLiteral("sheetName"), QStringLiteral("Desayunos"));
      type(sheet, QStringLiteral("sheetDescription"), QStringLiteral("De 8 a 12"));
      QTest::mouseClick(sheet->findChild<BottomSheetSwitch*>(QStringLiteral("sheetActive"))->control(), Qt::LeftButton);
      click(sheet, QStringLiteral("guardarCambios"));
      // Both conditions matter: the new row must be counted and the read must be over, so that the
      // lookup below doesn't walk the rows while a read is still under way.
      QVERIFY(waitUntil([&] { return menus->list()->count() == before + 1 && !menus->readView()->isReading(); }, 10000));
      // The row shows the typed name behind a "Menú: " prefix. The index found here is used again
      // for the schedules further down, so nothing in between may reorder the categories.
      const int row = rowWith(menus->list(), QStringLiteral("categoryTitle"), QStringLiteral("Menú: Desayunos"));
      QVERIFY(row >= 0);
      shot(app, QStringLiteral("e2e_menus"));

      // An item in it, priced by typing cents.
      click(menus->list()->ensureRowVisible(row), QStringLiteral("categoryItems"));
      auto* items = qobject_cast<MenusItemPage*>(app.navigator()->top()->content());
      QVERIFY(items);
      QVERIFY(answered(items->readView(), 10000));
      click(items, QStringLiteral("itemNew"));
      sheet = app.navigator()->top()->content();
      type(sheet, QStringLiteral("sheetName"), QStringLiteral("Chilaquiles"));
      type(sheet, QStringLiteral("sheetDescription"), QStringLiteral("Verdes con pollo"));
      type(sheet, QStringLiteral("sheetPrice"), QStringLiteral("8950"));
      QTest::mouseClick(sheet->findChild<BottomSheetSwitch*>(QStringLiteral("sheetActive"))->control(), Qt::LeftButton);
      click(sheet, QStringLiteral("guardarCambios"));
      // The category was created a moment ago and starts without items, so an absolute count of 1
      // is enough here.
      QVERIFY(waitUntil([&] { return items->menuItems().size() == 1; }, 10000));
      // The typed digits 8950 are read as cents: 8950 / 100 = 89.50 in the row, and 89.5 as the
      // number read back after the restart.
      QCOMPARE(textOf(items->list()->ensureRowVisible(0), QStringLiteral("itemPrice")), QStringLiteral("MXN $89.50"));

      // Its photo, chosen and uploaded; the list shows the picture the backend serves back.
      QTest::mouseClick(items->list()->rowWidget(0)->findChild<menus::TappableImage*>(QStringLiteral("itemPhoto")),
                        Qt::LeftButton);
      auto* pick = qobject_cast<MenuItemPickImagePage*>(app.navigator()->top()->content());
      QVERIFY(pick);
      // The click leads to the fake file selector, which answers with the path set at the start of
      // the test. The answer is waited for, since it need not be there when the click returns.
      click(pick, QStringLiteral("photoSearch"));
      QVERIFY(waitUntil([&] { return !pick->pickedFile().isEmpty(); }, 5000));
      shot(app, QStringLiteral("e2e_photo"));
      click(pick, QStringLiteral("photoDone"));
      // Comparing the pointer shows that the same items page is back on top, not a second one
      // pushed over it.
      QVERIFY(waitUntil([&] { return app.navigator()->top()->content() == items; }, 10000));
      // The return to the list and the arrival of the new path are waited for separately. value(0)
      // gives an empty item if the list is empty during a poll, where an index would go out of
      // range.
      QVERIFY(waitUntil([&] { return items->menuItems().value(0).image.startsWith(QStringLiteral("/images/uploads/menu/")); }, 10000));
      auto* shown = items->list()->rowWidget(0)->findChild<NetworkImage*>(QStringLiteral("itemPhoto"));
      QVERIFY(waitUntil([&] { return shown->hasImage(); }, 10000));
      // The factors are 800 / 1000 = 0.8 for the width and 667 / 800 = 0.83 for the height. The
      // smaller one wins, so 800 x 0.8 gives a height of 640.
      QCOMPARE(shown->naturalSize(), QSize(800, 640));  // scaled to fit 800 x 667 before the upload
      // naturalSize() still reports the served 800 pixels, while the picture held for display may
      // be at most 120 wide.
      QVERIFY(shown->image().width() <= 2 * 60);  // and shown at the photo box's size
      shot(app, QStringLiteral("e2e_items"));

      // An extra: a required section with one priced choice.
      click(items->list()->rowWidget(0), QStringLiteral("itemExtras"));
      auto* extras = qobject_cast<RestaurantMenuDetailsPage*>(app.navigator()->top()->content());
      QVERIFY(extras);
      QVERIFY(waitUntil([&] { return extras->hasAnswered(); }, 10000));
      click(extras, QStringLiteral("sectionNew"));
      sheet = app.navigator()->top()->content();
      type(sheet, QStringLiteral("sheetName"), QStringLiteral("Salsa"));
      QTest::mouseClick(sheet->findChild<BottomSheetCheck*>(QStringLiteral("sheetRequired"))->control(), Qt::LeftButton);
      click(sheet, QStringLiteral("guardarCambios"));
      QVERIFY(waitUntil([&] { return extras->sections().size() == 1; }, 10000));
      // The first row of a section is its header, which carries the add button. A section without
      // choices therefore has one row, and the wait below expects 2 after one choice is added.
      click(extras->sectionRows(0).value(0), QStringLiteral("sectionAdd"));
      sheet = app.navigator()->top()->content();
      type(sheet, QStringLiteral("sheetName"), QStringLiteral("Verde"));
      type(sheet, QStringLiteral("sheetPrice"), QStringLiteral("500"));
      click(sheet, QStringLiteral("guardarCambios"));
      QVERIFY(waitUntil([&] { return extras->sectionRows(0).size() == 2; }, 10000));
      shot(app, QStringLiteral("e2e_extras"));
      // The first pop leaves the extras and the second the items, which brings back the menus page
      // held since the start.
      app.navigator()->pop();
      app.navigator()->pop();

      // A schedule on Monday, within the restaurant's hours that day (13:00 to 22:00).
      QVERIFY(waitUntil([&] { return app.navigator()->top()->content() == menus; }));
      click(menus->list()->ensureRowVisible(row), QStringLiteral("categorySchedules"));
      auto* schedules = qobject_cast<MenusSchedulesPage*>(app.navigator()->top()->content());
      QVERIFY(schedules);
      QVERIFY(answered(schedules->readView(), 10000));
      click(schedules, QStringLiteral("scheduleNew"));
      QComboBox* day = schedules->daySelect();
      day->setCurrentIndex(1);
      // setCurrentIndex doesn't emit activated, which Qt keeps for a choice made by the user, so
      // the signal is sent by hand. Index 1 is the day that reads "Lunes" after the restart.
      emit day->activated(1);
      // Counted hourly with both ends included, 13:00 to 22:00 makes 22 - 13 + 1 = 10 entries. The
      // closing hour is chosen only after this list has been filled for the day.
      QVERIFY(waitUntil([&] { return schedules->openingSelect()->count() == 10; }, 10000));
      QCOMPARE(schedules->openingSelect()->currentText(), QStringLiteral("13:00:00"));
      schedules->chooseClosing(QStringLiteral("15:00:00"));
      sheet = app.navigator()->top()->content();
      QTest::mouseClick(sheet->findChild<BottomSheetSwitch*>(QStringLiteral("sheetActive"))->control(), Qt::LeftButton);
      click(sheet, QStringLiteral("guardarCambios"));
      QVERIFY(waitUntil([&] { return schedules->menuschedules().size() == 1 && !schedules->readView()->isReading(); }, 10000));
      shot(app, QStringLiteral("e2e_schedules"));
    }

    // The application starts anew with the stored session: everything is read back.
    MyApp app;
    start(app);
    QVERIFY(waitUntil([&] { return app.navigator()->routeNames() == QStringList{"home"}; }, 10000));
    MenusPage* menus = openMenus(app);
    const int row = rowWith(menus->list(), QStringLiteral("categoryTitle"), QStringLiteral("Menú: Desayunos"));
    QVERIFY(row >= 0);
    click(menus->list()->ensureRowVisible(row), QStringLiteral("categoryItems"));
    auto* items = qobject_cast<MenusItemPage*>(app.navigator()->top()->content());
    QVERIFY(answered(items->readView(), 10000));
    QCOMPARE(items->menuItems().size(), 1);
    QCOMPARE(items->menuItems()[0].name, QStringLiteral("Chilaquiles"));
    QCOMPARE(items->menuItems()[0].price, 89.5);
    QVERIFY(items->menuItems()[0].image.startsWith(QStringLiteral("/images/uploads/menu/")));
    click(items->list()->rowWidget(0), QStringLiteral("itemExtras"));
    auto* extras = qobject_cast<RestaurantMenuDetailsPage*>(app.navigator()->top()->content());
    QVERIFY(waitUntil([&] { return extras->hasAnswered(); }, 10000));
    QCOMPARE(extras->sections().size(), 1);
    QCOMPARE(extras->sections()[0].name, QStringLiteral("Salsa"));
    QCOMPARE(extras->sections()[0].required, 1);
    QCOMPARE(extras->sections()[0].items.value(0).name, QStringLiteral("Verde"));
    // The 500 typed for this choice is in cents as well, so it comes back as 5.0.
    QCOMPARE(extras->sections()[0].items.value(0).price, 5.0);
    app.navigator()->pop();
    app.navigator()->pop();
    QVERIFY(waitUntil([&] { return app.navigator()->top()->content() == menus; }));
    click(menus->list()->ensureRowVisible(row), QStringLiteral("categorySchedules"));
    auto* schedules = qobject_cast<MenusSchedulesPage*>(app.navigator()->top()->content());
    QVERIFY(answered(schedules->readView(), 10000));
    QCOMPARE(schedules->menuschedules().size(), 1);
    QCOMPARE(textOf(schedules->list()->ensureRowVisible(0), QStringLiteral("scheduleDay")), QStringLiteral("Lunes"));
    QCOMPARE(textOf(schedules->list()->rowWidget(0), QStringLiteral("scheduleHours")),
             QStringLiteral("Apertura: 13:00:00 - Cierre: 15:00:00"));
    QCOMPARE(schedules->menuschedules()[0].active, 1);
  }

 private:
  static void start(MyApp& app) {
    app.resize(1280, 720);
    app.show();
  }

  // The profile page opens "menus" by name; here the name is opened directly.
  MenusPage* openMenus(MyApp& app) {
    app.navigator()->pushNamed(QStringLiteral("menus"));
    auto* page = qobject_cast<MenusPage*>(app.navigator()->top()->content());
    // Null stands for both a wrong page on top and a read that didn't answer in time. QVERIFY
    // can't be used here, because it returns without a value and this method must return a
    // pointer.
    if (!page || !answered(page->readView(), 10000)) return nullptr;
    return page;
  }

  // The short wait runs the event loop so that pending layout and painting reach the screen before
  // the grab. These pictures are only saved, over any earlier one of the same name, and are not
  // compared with anything.
  void shot(MyApp& app, const QString& name) {
    QTest::qWait(60);
    app.screen()->grabWindow(app.winId()).save(shots_ + QLatin1Char('/') + name + QStringLiteral(".png"));
  }

  // The backend belongs to the test object and so outlives both applications. That is what lets
  // the second one find the changes of the first.
  DemoBackend backend_;
  QTemporaryDir cache_;
  QString shots_;
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(MenusE2ETest)
#include "menus_e2e_test.moc"
