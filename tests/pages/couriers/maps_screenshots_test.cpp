// Renders the courier-request and address pages against the stand-in backend (its maps web
// services and its tiles) into MAPS_SCREENSHOT_DIR, wide and narrow, and compares them with
// their baselines.
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/maps_fixture.h"
#include "pages/page_host.h"
#include "presentation/bloc/location_bloc.h"
#include "presentation/pages/couriers/add_address_widget.h"
#include "presentation/pages/couriers/address_page.h"
#include "presentation/pages/couriers/mandado_address_page.h"
#include "presentation/pages/couriers/mandado_page.h"
#include "presentation/pages/couriers/restaurant_pick_location_windows_page.h"
#include "presentation/widgets/raduvere_preview_map_windows.h"
#include "presentation/widgets/read_view.h"

#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

using namespace testing_support;

// Takes pictures of single pages in a PageHost, without the root view or a login: init writes the
// restaurant's data straight into the preferences. A test opens a route, brings the page into a
// state through its widgets, waits until the data and tiles are in, and hands the host or one
// widget to shoot, which checks it against its baseline. Most tests run once for each size in
// courierPage_data, and the row's tag ends the picture's name, so each size has its own baseline.
// The backend is shared and reset before each test, which keeps the pictured data the same from
// run to run.
class MapsScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    if (!backend_.start()) QSKIP(qPrintable(backend_.skipReason()));
  }

  void init() {
    temp_.emplace();
    platform_.emplace();
    QVERIFY(backend_.post(QStringLiteral("/demo/reset"), QJsonObject()));
    // Name and position are those the end-to-end test sees after its login, so both work with the
    // same restaurant.
    UserPreferencesRepositoryImpl& p = prefs();
    // waitFor runs the event loop until the setter's coroutine is done, so all the values are
    // stored before a test builds its page.
    QCoro::waitFor(p.setRestaurantId(57));
    QCoro::waitFor(p.setUserId(301));
    QCoro::waitFor(p.setCiudadId(3));
    QCoro::waitFor(p.setRestaurantName(QStringLiteral("Taquería El Fogón")));
    QCoro::waitFor(p.setRestaurantProfileImg(QStringLiteral("/images/restaurants/57/logo.png")));
    QCoro::waitFor(p.setLatitud(QStringLiteral("19.0433")));
    QCoro::waitFor(p.setLongitud(QStringLiteral("-98.1981")));
    QCoro::waitFor(p.setCityName(QStringLiteral("Puebla")));
    QCoro::waitFor(p.setHasAgreements(true));
  }
  void cleanup() {
    // The PageHost is local to each test and already gone here, so no page is left using the
    // platform or the preferences.
    platform_.reset();
    temp_.reset();
  }

  void courierPage_data() {
    // The row names become part of the file names: renaming a row makes its pictures look for
    // other baselines.
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
  }
  void courierPage() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    PageHost host(size);
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = qobject_cast<MandadoPage*>(host.top());
    QVERIFY(page);
    // The narrow layout passes at once, having no preview to wait for. In the wide one the preview
    // may not exist yet, hence the null check before its tiles are asked about.
    QVERIFY(waitUntil([&] {
      auto* m = page->previewMap();
      return !page->isWide() || (m && m->map()->allTilesShown());
    }, 15000));
    // The state can be reached before it is painted, so the event loop gets a moment for layouts
    // and repaints still queued.
    QTest::qWait(150);
    shoot(&host.scope, QStringLiteral("courier_start_") + tag);

    page->openSearchSheet(false);
    auto* field = host.find<QLineEdit>(QStringLiteral("searchField"));
    QVERIFY(field);
    QTest::keyClicks(field, QStringLiteral("colonia"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }, 8000));
    QTest::qWait(50);
    shoot(&host.scope, QStringLiteral("courier_search_sheet_") + tag);
    // keyClicks adds to the text already there: without clearing, this search would be for
    // "coloniazz".
    field->clear();
    QTest::keyClicks(field, QStringLiteral("zz"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("noResults")) != nullptr; }, 8000));
    shoot(&host.scope, QStringLiteral("courier_search_none_") + tag);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("angelopolis"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }, 8000));
    QTest::mouseClick(host.find<QWidget>(QStringLiteral("resultRow")), Qt::LeftButton);
    // With the price in and the sheet closed, the pictures below show the finished quote and not
    // the search over it.
    QVERIFY(waitUntil([&] { return page->price() > 0 && !page->searchSheet(); }, 8000));

    if (page->isWide()) {
      RaduverePreviewMapWindows* preview = page->previewMap();
      QVERIFY(preview);
      // Animations end on their first frame here: the reveal is put half way by hand, with every
      // tile in, then back at its end.
      QVariantAnimation& reveal = preview->curvatureController();
      // The animation must have stopped before it is moved by hand; a running one would go on and
      // overwrite the time set below.
      QVERIFY(waitUntil([&] {
        return reveal.state() == QAbstractAnimation::Stopped && preview->visiblePoints().size() == 101 &&
               preview->map()->allTilesShown();
      }, 15000));
      QTest::qWait(150);
      // setCurrentTime moves a stopped animation without starting it, so the route holds still for
      // the picture. Half way, 51 of the 101 points show: the first one and half of the 100 that
      // follow.
      reveal.setCurrentTime(RaduverePreviewMapWindows::kRevealMs / 2);
      QCOMPARE(preview->visiblePoints().size(), 51);
      shoot(preview, QStringLiteral("route_mid_animation"));
      // The picture of the whole page below needs the full route too, so the reveal must not be
      // left half way.
      reveal.setCurrentTime(RaduverePreviewMapWindows::kRevealMs);
      QCOMPARE(preview->visiblePoints().size(), 101);
      shoot(preview, QStringLiteral("route_finished"));
    }
    host.find<QLineEdit>(QStringLiteral("preguntarPor"))->setText(QStringLiteral("María Hernández"));
    QTest::keyClicks(host.find<QLineEdit>(QStringLiteral("telefono")), QStringLiteral("2221234567"));
    QTest::qWait(150);
    shoot(&host.scope, QStringLiteral("courier_route_") + tag);
  }

  // At 601 px the left column gives way: the charge type and the hints read whole.
  void courierPageAt601() {
    PageHost host(QSize(601, 720));
    host.nav->pushNamed(QStringLiteral("mandados"));
    auto* page = qobject_cast<MandadoPage*>(host.top());
    QVERIFY(page && page->isWide());
    // 601 px already counts as wide, so here the preview has to appear; unlike in courierPage, its
    // absence keeps the wait going.
    QVERIFY(waitUntil([&] {
      auto* m = page->previewMap();
      return m && m->map()->allTilesShown();
    }, 15000));
    QTest::qWait(150);
    shoot(&host.scope, QStringLiteral("courier_start_601"));
  }

  // Qt looks for a data function named after each test, so the shared sizes are passed on through
  // one of that name.
  void addressPages_data() { courierPage_data(); }
  void addressPages() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    PageHost host(size);
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = qobject_cast<AddressPage*>(host.top());
    QVERIFY(book);
    // The reset backend holds 10 addresses. Waiting for the end of loading as well keeps a loading
    // state out of the picture.
    QVERIFY(waitUntil([&] { return book->addresses().size() == 10 && !book->isLoading(); }, 8000));
    QTest::qWait(100);
    shoot(&host.scope, QStringLiteral("address_book_") + tag);

    book->openAddAddress();
    auto* search = host.find<QLineEdit>(QStringLiteral("addressSearchField"));
    QVERIFY(search);
    QTest::qWait(100);
    shoot(&host.scope, QStringLiteral("add_address_empty_") + tag);
    QTest::keyClicks(search, QStringLiteral("colonia"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("resultRow")) != nullptr; }, 8000));
    QTest::qWait(50);
    shoot(&host.scope, QStringLiteral("add_address_results_") + tag);
    QTest::mouseClick(host.find<QWidget>(QStringLiteral("resultRow")), Qt::LeftButton);
    auto* sheet = host.find<AddAddressWidget>(QStringLiteral("addAddressSheet"));
    // The contact fields are filled in only once the picked place has left the form alone in the
    // sheet.
    QVERIFY(waitUntil([&] { return sheet->isFormAlone(); }, 8000));
    host.find<QLineEdit>(QStringLiteral("contactName"))->setText(QStringLiteral("Rosa Méndez"));
    // Two digits typed and two deleted leave the phone empty but edited, which setText or an
    // untouched field would not reproduce. The picture shows the form in that state.
    QTest::keyClicks(host.find<QLineEdit>(QStringLiteral("contactPhone")), QStringLiteral("22"));
    QTest::keyClick(host.find<QLineEdit>(QStringLiteral("contactPhone")), Qt::Key_Backspace);
    QTest::keyClick(host.find<QLineEdit>(QStringLiteral("contactPhone")), Qt::Key_Backspace);
    QTest::qWait(50);
    shoot(&host.scope, QStringLiteral("add_address_form_") + tag);
    // The form is dropped without saving, so the picker opened next still lists the same 10
    // addresses.
    host.nav->pop();

    host.nav->pushNamed(QStringLiteral("mandado_address"));
    auto* picker = qobject_cast<MandadoAddressPage*>(host.top());
    QVERIFY(picker);
    QVERIFY(waitUntil([&] { return picker->addresses().size() == 10 && !picker->isLoading(); }, 8000));
    QTest::qWait(100);
    shoot(&host.scope, QStringLiteral("saved_address_picker_") + tag);
  }

  // The add-address form saying what is missing: a place not picked (beside the other empty
  // fields), then a search that found nothing.
  void addAddressSaysWhatIsMissing_data() { courierPage_data(); }
  void addAddressSaysWhatIsMissing() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    PageHost host(size);
    host.nav->pushNamed(QStringLiteral("address"));
    auto* book = qobject_cast<AddressPage*>(host.top());
    QVERIFY(book);
    QVERIFY(waitUntil([&] { return !book->isLoading(); }, 8000));
    book->openAddAddress();
    // Pressed with nothing filled in, which brings up the messages. No state is polled here, so a
    // fixed wait stands before the picture.
    QTest::mouseClick(host.find<QPushButton>(QStringLiteral("guardar")), Qt::LeftButton);
    QTest::qWait(100);
    shoot(&host.scope, QStringLiteral("add_address_missing_place_") + tag);
    // Typed into the same sheet without reopening it, so the search runs in a form whose save has
    // already been tried.
    QTest::keyClicks(host.find<QLineEdit>(QStringLiteral("addressSearchField")), QStringLiteral("xyzzy"));
    QVERIFY(waitUntil([&] { return host.find<QWidget>(QStringLiteral("noResults")) != nullptr; }, 8000));
    QTest::qWait(50);
    shoot(&host.scope, QStringLiteral("add_address_no_places_") + tag);
  }

  void locationPicker_data() { courierPage_data(); }
  void locationPicker() {
    QFETCH(QSize, size);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    PageHost host(size);
    host.nav->pushNamed(QStringLiteral("restaurantpicklocationwindows"));
    auto* page = qobject_cast<RestaurantPickLocationWindowsPage*>(host.top());
    QVERIFY(page);
    // The map is checked for null before its tiles are asked about, and the point must be set so
    // that the marker is in the picture.
    QVERIFY(waitUntil([&] { return page->map() && page->selectedPoint() && page->map()->allTilesShown(); }, 15000));
    QTest::qWait(150);
    shoot(&host.scope, QStringLiteral("location_picker_") + tag);
    // Held elsewhere: the marker moves and the way back to the stored point shows.
    const QPoint at = page->map()->rect().center() + QPoint(90, 40);
    QTest::mousePress(page->map(), Qt::LeftButton, {}, at);
    // The button must stay down longer than the long-press time; the extra 100 ms leave room for a
    // late timer. qWait keeps the event loop running, without which that timer could not fire.
    QTest::qWait(RasterMapView::kLongPressMs + 100);
    QTest::mouseRelease(page->map(), Qt::LeftButton, {}, at);
    // Checked before the picture, so a press that was not taken fails here and not as a difference
    // between images.
    QVERIFY(page->resetButton()->isVisible());
    QTest::qWait(100);
    shoot(&host.scope, QStringLiteral("location_picker_moved_") + tag);
  }

 private:
  // If the macro returns early on a mismatch, it leaves only this helper, and the calling test
  // goes on to its next picture.
  void shoot(QWidget* widget, const QString& name) { VERIFY_SCREENSHOT(shots_.check(widget, name)); }

  Screenshots shots_{QStringLiteral("maps"), "MAPS_SCREENSHOT_DIR"};
  DemoBackend backend_;
  // Held in optionals so that each test gets new ones, while the backend and the screenshot
  // checker last for the whole class.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(MapsScreenshotsTest)
#include "maps_screenshots_test.moc"
