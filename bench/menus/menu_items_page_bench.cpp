// The items page holding 1 000 items (10 categories of 100: the most one read gives) inside
// the real navigator, rendered by the offscreen platform: the time from opening it to its
// first painted frame and to the first frame that shows the rows, then ms per frame while
// scrolling from the top to the bottom at two speeds. Photos are real PNG files read
// through the network image view.
//   build/bench/menus/bench_menu_items_page [items] [step-px]
#include "core/config/app_config.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/fake_menu_repositories.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/reorderable_list.h"

#include <QApplication>
#include <QColor>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

QList<RestaurantMenuItemModel> makeItems(int count) {
  static const char* const names[] = {"Taco al pastor", "Quesadilla de flor de calabaza", "Torta cubana con todo",
                                      "Agua de horchata", "Pozole rojo grande", "Enchiladas suizas"};
  static const char* const descriptions[] = {
      "Con cebolla y cilantro.", "Tortilla de maíz hecha a mano, queso Oaxaca y flor de calabaza de temporada.",
      "Milanesa, pierna, salchicha, huevo, queso amarillo y quesillo en pan de la panadería del barrio.",
      "Preparada en casa con canela."};
  QList<RestaurantMenuItemModel> items;
  for (int i = 0; i < count; ++i) {
    RestaurantMenuItemModel m;
    m.menuid = 201 + i / 100;
    m.menu = QStringLiteral("Categoría %1").arg(i / 100 + 1);
    m.itemid = 5000 + i;
    m.name = QString::fromUtf8(names[i % 6]) + QStringLiteral(" %1").arg(i);
    m.description = QString::fromUtf8(descriptions[i % 4]);
    m.price = 15.5 + i % 300;
    m.image = QStringLiteral("/menu/%1.png").arg(i % 40);
    m.active = i % 7 == 0 ? 0 : 1;
    items << m;
  }
  return items;
}

struct Stats {
  double median, p95, max;
  int frames;
};

Stats stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return {0, 0, 0, 0};
  return {v[v.size() / 2], v[std::min(v.size() - 1, size_t(v.size() * 0.95))], v.back(), int(v.size())};
}

// Scrolls from the top to the bottom by `step` pixels per frame; a frame is the scroll and
// the event loop's turn that lays out and paints what changed.
Stats scrollThrough(ReorderableList* list, int step) {
  QScrollBar* bar = list->verticalScrollBar();
  bar->setValue(0);
  QApplication::processEvents();
  std::vector<double> frames;
  QElapsedTimer t;
  for (int guard = 0; guard < 100000 && bar->value() < bar->maximum(); ++guard) {
    t.start();
    bar->setValue(bar->value() + step);
    QApplication::processEvents();  // posted layouts, deferred deletions, image answers, the paint
    frames.push_back(t.nsecsElapsed() / 1e6);
  }
  return stats(frames);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  qputenv("RESTAURANT_CACHE_DIR", dir.filePath(QStringLiteral("cache")).toUtf8());
  QApplication app(argc, argv);
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int step = argc > 2 ? std::atoi(argv[2]) : 40;

  // Forty photos on disk, read through the image view.
  QDir().mkpath(dir.filePath(QStringLiteral("menu")));
  for (int i = 0; i < 40; ++i) {
    QImage photo(320, 267, QImage::Format_RGB32);
    photo.fill(QColor::fromHsv(i * 9 % 360, 120, 220));
    QPainter(&photo).fillRect(80, 60, 160, 140, QColor::fromHsv(i * 13 % 360, 200, 180));
    photo.save(dir.filePath(QStringLiteral("menu/%1.png").arg(i)));
  }
  AppConfig::instance().setOverride(QStringLiteral("image_url"), QUrl::fromLocalFile(dir.path()).toString());
  QCoro::waitFor(UserPreferencesRepositoryImpl::instance().initPrefs(dir.filePath(QStringLiteral("prefs.ini"))));

  QWidget window;
  window.resize(1280, 720);
  auto* nav = new Navigator(&window);
  nav->setGeometry(window.rect());
  window.show();
  nav->push(new QWidget, QStringLiteral("menus"));
  QApplication::processEvents();
  window.repaint();

  // Every item answers the category's read, at once.
  auto state = std::make_shared<testing_support::MenuState>();
  state->delayMs = -1;
  state->items[201] = makeItems(count);
  auto repository = std::make_shared<testing_support::FakeItemRepository>(state);
  MenuRepositories repos = MenuRepositories::real();
  repos.items = [repository] { return repository; };

  // The first page of a run also loads the fonts and the shared pictures: measured apart.
  auto openPage = [&](const QString& name, double* firstFrame, double* withRows) {
    QElapsedTimer open;
    open.start();
    auto* page = new MenusItemPage(prefs(), 57, 201, name, repos);
    nav->push(page, QStringLiteral("menusitems"));
    QApplication::processEvents();
    window.repaint();
    *firstFrame = open.nsecsElapsed() / 1e6;
    while (page->readView()->showing() != ReadView::Showing::Content) QApplication::processEvents(QEventLoop::AllEvents, 5);
    QApplication::processEvents();
    window.repaint();
    *withRows = open.nsecsElapsed() / 1e6;
    return page;
  };
  double coldFirst = 0, coldRows = 0, firstFrame = 0, withRows = 0;
  openPage(QStringLiteral("Categoría 1"), &coldFirst, &coldRows);
  nav->pop();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  MenusItemPage* page = openPage(QStringLiteral("Categoría 2"), &firstFrame, &withRows);
  const int builtAtOpen = page->list()->builtRowCount();

  // Building rows: the rows on screen thrown away and built again, laid out and painted.
  std::vector<double> rebuilds;
  for (int i = 0; i < 50; ++i) {
    QElapsedTimer t;
    t.start();
    page->list()->rebuildRows();
    QApplication::processEvents();
    rebuilds.push_back(t.nsecsElapsed() / 1e6 / std::max(1, page->list()->builtRowCount()));
  }
  const Stats perRow = stats(rebuilds);

  const Stats slow = scrollThrough(page->list(), step);
  const Stats fast = scrollThrough(page->list(), step * 8);

  std::printf("items page, %d items (%d categories of 100), window 1280 x 720, offscreen\n", count, (count + 99) / 100);
  std::printf("first open of the run (fonts, pictures): first frame %.1f ms, with the rows %.1f ms\n", coldFirst, coldRows);
  std::printf("open: first painted frame %.1f ms, first frame with the rows %.1f ms (%d rows built)\n", firstFrame,
              withRows, builtAtOpen);
  std::printf("scroll %4d px/frame: %d frames, median %.2f ms, p95 %.2f ms, max %.2f ms\n", step, slow.frames,
              slow.median, slow.p95, slow.max);
  std::printf("scroll %4d px/frame: %d frames, median %.2f ms, p95 %.2f ms, max %.2f ms\n", step * 8, fast.frames,
              fast.median, fast.p95, fast.max);
  std::printf("one row built, laid out and painted: median %.2f ms\n", perRow.median);
  std::printf("rows alive at the end: %d of %d\n", page->list()->builtRowCount(), count);
  return 0;
}
