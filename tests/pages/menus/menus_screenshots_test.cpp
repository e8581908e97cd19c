// Renders the menu pages and their sheets and dialogs at 1280 x 720 and at a narrow window
// into MENUS_SCREENSHOT_DIR and compares them with their baselines. Item photos come from a
// local image server.
#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "fake_http_server.h"
#include "pages/fakes/menus_fakes.h"
#include "pages/page_host.h"
#include "presentation/pages/menus/menu_item_pick_image_page.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/pages/menus/restaurant_menu_details_page.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/reorderable_list.h"
#include "presentation/widgets/lazy_column.h"

#include <QBuffer>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>

#include <algorithm>

using namespace testing_support;

namespace {

// A plate of food, more or less: a warm disc on a coloured ground.
QByteArray foodPicture(int seed, QSize size = {240, 200}) {
  // The picture depends only on the seed and the size, so repeated runs draw the same thing and
  // can be compared with a baseline. Seed 11, for example, gives a ground hue of 517 % 360 = 157
  // and an inner hue of 273 % 60 = 33.
  QImage image(size, QImage::Format_RGB32);
  const QColor ground = QColor::fromHsv((seed * 47) % 360, 90, 230);
  image.fill(ground);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(250, 250, 245));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QRectF(size.width() * 0.15, size.height() * 0.1, size.width() * 0.7, size.height() * 0.8));
  p.setBrush(QColor::fromHsv((seed * 23 + 20) % 60, 200, 200));
  p.drawEllipse(QRectF(size.width() * 0.3, size.height() * 0.28, size.width() * 0.4, size.height() * 0.44));
  // The painter has to finish before the image it draws on is encoded.
  p.end();
  return pngOf(image);
}

}  // namespace

// The test slot runs once per window size, with init and cleanup around each run, so preferences
// and platform fakes start fresh every time. The image server and the cache directory are shared
// by the runs.
class MenusScreenshotsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qputenv("RESTAURANT_CACHE_DIR", cache_.path().toUtf8());
    images_.setHandler([](const RecordedRequest& r) {
      ScriptedReply reply;
      if (!r.path.startsWith("/images/menu/")) {
        reply.status = 404;
        reply.body = "no";
        return reply;
      }
      reply.contentType = "image/png";
      // "/images/menu/" is 13 characters long, so "/images/menu/7" draws seed 7. toInt gives 0
      // when the rest isn't a plain number, and such a path gets the picture of seed 0 instead of
      // an error.
      reply.body = foodPicture(r.path.mid(13).toInt());
      return reply;
    });
    // Set before any page is built, so photo addresses lead to the local server. photosIn
    // recognises the photos by the same base address.
    AppConfig::instance().setOverride(QStringLiteral("image_url"), images_.baseUrl());
  }

  void init() {
    temp_.emplace();
    platform_.emplace();
    // The preferences must be in place first, and the wait makes sure the id is stored before a
    // page reads it. It is the same 57 that the item and extras pages are given directly.
    QCoro::waitFor(prefs().setRestaurantId(57));
  }
  void cleanup() {
    // Torn down in the reverse order of init.
    platform_.reset();
    temp_.reset();
  }

  void pages_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide") << QSize(1280, 720);
    QTest::newRow("narrow") << QSize(420, 760);
  }
  void pages() {
    QFETCH(QSize, size);
    // The row's tag ends every picture name, as in menus_wide and menus_narrow, so the two sizes
    // keep separate baselines.
    tag_ = QString::fromLatin1(QTest::currentDataTag());
    // The blocks below share this one state, so a change made in one is there for the blocks after
    // it. The order of the blocks is therefore part of what the pictures show.
    auto state = demoMenu();
    const MenuRepositories repos = fakeRepositories(state);

    {  // categories, their sheet, the delete dialog, a lifted row
      PageHost host(size);
      auto* page = new MenusPage(prefs(), repos);
      host.nav->push(page, QStringLiteral("menus"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      shot(host, QStringLiteral("menus"));
      page->openEditSheet(0);
      QTest::qWait(50);
      shot(host, QStringLiteral("menus_sheet"));
      host.nav->pop();
      page->openNewSheet();
      QTest::qWait(50);
      auto* save = host.top()->findChild<QPushButton*>(QStringLiteral("guardarCambios"));
      QTest::mouseClick(save, Qt::LeftButton);  // refused: both fields empty
      shot(host, QStringLiteral("menus_sheet_refused"));
      host.nav->pop();
      page->askDelete(0);
      shot(host, QStringLiteral("menus_delete"));
      host.nav->pop();
      // Row 0 is lifted and held at another height without being dropped. The wait gives the list
      // time to react before the picture, and cancelDrag then ends the drag with no drop.
      page->list()->beginDrag(0, 60);
      page->list()->dragTo(200);
      QTest::qWait(260);
      shot(host, QStringLiteral("menus_drag"));
      page->list()->cancelDrag();
    }
    {  // the empty list
      // A separate state without any data, so the filled one stays as it is for the later blocks.
      auto none = std::make_shared<MenuState>();
      PageHost host(size);
      auto* page = new MenusPage(prefs(), fakeRepositories(none));
      host.nav->push(page, QStringLiteral("menus"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      shot(host, QStringLiteral("menus_empty"));
    }
    {  // items, their sheet
      PageHost host(size);
      auto* page = new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), repos);
      host.nav->push(page, QStringLiteral("menusitems"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      QVERIFY(photosIn(host));
      shot(host, QStringLiteral("items"));
      page->openEditSheet(1);
      QTest::qWait(50);
      shot(host, QStringLiteral("items_sheet"));
      host.nav->pop();
      page->askDelete(0);
      shot(host, QStringLiteral("items_delete"));
      host.nav->pop();
    }
    {  // the photo page before and after a choice
      PageHost host(size);
      auto* page = new MenuItemPickImagePage(prefs(), state->items[201][0], repos);
      host.nav->push(page, QStringLiteral("menuItemPhoto"));
      QVERIFY(photosIn(host));
      shot(host, QStringLiteral("photo"));
      QTemporaryDir files;
      const QString picked = files.filePath(QStringLiteral("nuevo.png"));
      QImage::fromData(foodPicture(11, {1600, 1200})).save(picked);
      platform_->fileSelector.setAnswer(
          [picked](const engine::MethodCall&, engine::MethodResult& r) { r.success(picked); });
      // Awaiting the coroutine means the fake selector's answer has been handled before the
      // picture is taken.
      await(page->choose());
      shot(host, QStringLiteral("photo_picked"));
    }
    {  // extras: the top, a pinned header, both sheets
      auto& sizes = state->extras[1001][2].items;
      for (const char* name : {"Mediano", "Familiar", "Jumbo", "Para compartir", "Media orden", "Orden completa"})
        sizes.append({503, 620 + sizes.size(), QString::fromUtf8(name), 10.0 * sizes.size(), 1});
      PageHost host(size);
      auto* page = new RestaurantMenuDetailsPage(prefs(), 57, state->items[201][0], repos);
      host.nav->push(page, QStringLiteral("menuItemExtras"));
      QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
      QVERIFY(photosIn(host));
      shot(host, QStringLiteral("extras"));
      QScrollBar* bar = page->list()->verticalScrollBar();
      // The last section's header pinned under the collapsed bar, its rows passing under it.
      QWidget* last = page->list()->ensureRowVisible(page->headerRow(2));
      // A row's y is relative to the scrolled view, so adding the scroll value gives its place in
      // the whole content, wherever ensureRowVisible left the bar.
      const int lastTop = last->y() + bar->value();
      bar->setValue(0);
      // The bar first returns to 0 so that the position is always approached from the top. The
      // target is 20 pixels short of the header's own place: for lastTop 900 it is 900 - 110 + 90
      // = 880. QScrollBar limits the value to its range.
      bar->setValue(lastTop - 110 + 90);
      QTest::qWait(50);
      shot(host, QStringLiteral("extras_pinned"));
      bar->setValue(bar->maximum());
      QTest::qWait(50);
      shot(host, QStringLiteral("extras_end"));
      // Back to the top, so the sheets and the dialog are pictured over the same part of the page
      // in every run.
      bar->setValue(0);
      page->openSection(0);
      QTest::qWait(50);
      shot(host, QStringLiteral("extras_section_sheet"));
      host.nav->pop();
      page->openItem(0, 1);
      QTest::qWait(50);
      shot(host, QStringLiteral("extras_item_sheet"));
      host.nav->pop();
      page->askDeleteItem(0, 1);
      shot(host, QStringLiteral("extras_delete"));
      host.nav->pop();
    }
    {  // schedules and their sheet
      PageHost host(size);
      auto* page = new MenusSchedulesPage(prefs(), 201, repos);
      host.nav->push(page, QStringLiteral("menusschedules"));
      QVERIFY(waitUntil([&] { return page->readView()->hasAnswered(); }));
      shot(host, QStringLiteral("schedules"));
      // This sheet opens through a coroutine, which must be finished before the picture; openNew
      // below is a plain call.
      await(page->editWithLookup(1));
      QTest::qWait(50);
      shot(host, QStringLiteral("schedules_sheet"));
      host.nav->pop();
      page->openNew();
      QTest::qWait(50);
      shot(host, QStringLiteral("schedules_new"));
      host.nav->pop();
    }
  }

 private:
  // Waits until every photo of the image server on the page has come in, decoded for the size
  // it is shown at.
  bool photosIn(PageHost& host) {
    const QString server = images_.baseUrl();
    return waitUntil([&] {
      // The views are collected anew at each poll, so photos of rows built in the meantime count
      // too. Hidden views and pictures from other addresses are passed over, and a page without
      // photos is ready at once.
      const auto views = host.scope.findChildren<NetworkImage*>();
      return std::all_of(views.cbegin(), views.cend(), [&](const NetworkImage* v) {
        return !v->isVisible() || !v->url().startsWith(server) || (v->hasImage() && !v->isLoading());
      });
    }, 30000);
  }
  // Once the page has settled: its reads answered, the work left for after its frame done,
  // its photos in.
  void shot(PageHost& host, const QString& name) {
    // A failed check here returns from this helper only: the failure is recorded, but the calling
    // test goes on with its next step.
    QTest::qWait(30);
    QVERIFY2(waitUntil([&] { return host.settled(); }, 30000), "the page did not settle");
    QVERIFY(photosIn(host));
    settleScreen();
    // What the window shows, as composed on screen.
    const QImage shown = host.scope.screen()->grabWindow(host.scope.winId()).toImage();
    // The areas that movingAreas reports for the page are handed to the comparison along with the
    // picture.
    VERIFY_SCREENSHOT(shots_.check(shown, name + QLatin1Char('_') + tag_, movingAreas(&host.scope)));
  }

  Screenshots shots_{QStringLiteral("menus"), "MENUS_SCREENSHOT_DIR"};
  QString tag_;
  QTemporaryDir cache_;
  FakeHttpServer images_;
  // Optional, so that init can build a new one for each run and cleanup can destroy it while the
  // test object lives on.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
};

QTEST_MAIN(MenusScreenshotsTest)
#include "menus_screenshots_test.moc"
