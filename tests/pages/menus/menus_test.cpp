// The menu pages driven through their controls against a scripted menu data layer: what each
// list shows for each kind of answer, what every action sends, and how failures leave them.
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/menus_fakes.h"
#include "pages/page_host.h"
#include "presentation/pages/menus/image_picker.h"
#include "presentation/pages/menus/menu_item_pick_image_page.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/pages/menus/restaurant_menu_details_page.h"
#include "core/config/constants.h"
#include "presentation/utils/currency_input_formatter.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/bottom_sheet_switch.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/reorderable_list.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/swipe_row.h"

#include <QApplication>
#include <QPointer>

#include <array>
#include <QComboBox>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace testing_support;

namespace {

// Collects the text of the "fieldError" labels below root that are not hidden, in the order
// findChildren meets them, so callers can compare a whole list at once. isHidden() asks only
// whether the label itself was hidden; isVisible() would also depend on its parents being shown.
// An empty list means no field complains.
QStringList fieldErrors(QWidget* root) {
  QStringList out;
  for (auto* l : root->findChildren<QLabel*>(QStringLiteral("fieldError")))
    if (!l->isHidden()) out << l->text();
  return out;
}

// Waits until the log holds this exact text, arguments included, once. It returns at the first
// moment that is true, so a duplicate sent later goes unnoticed; tests that care about duplicates
// also compare the size of callsOf() afterwards.
bool calledOnce(const std::shared_ptr<MenuState>& s, const QString& call) {
  return waitUntil([&] { return s->calls.count(call) == 1; });
}

// Pushes a page under the given route name and hands back the same typed pointer, so a test can
// create, push and keep the page in one expression. The name is what host.names() later reports.
template <typename Page>
Page* open(PageHost& host, Page* page, const QString& name) {
  host.nav->push(page, name);
  return page;
}

// "title | message" of the alert on top, or empty.
QString alertOf(const PageHost& host) {
  // Looks at the topmost route alone. Delete dialogs use the same two label names, so a filled
  // result does not prove that the top is an alert; the callers check the route name "alert" as
  // well.
  QWidget* top = host.top();
  return top && top->findChild<QLabel*>(QStringLiteral("dialogTitle"))
             ? textOf(top, QStringLiteral("dialogTitle")) + QStringLiteral(" | ") + textOf(top, QStringLiteral("dialogMessage"))
             : QString();
}

// One of the menu pages, opened and answered: "menus", "items", "extras" or "schedules".
struct OpenPage {
  // Fills exactly one of the typed pointers and leaves the others null, which
  // deleteConfirmationSendsOnce relies on to choose its row. The page and read members are set
  // before the wait, so they are filled whatever the wait gives. A name that is none of the first
  // three opens the schedules page.
  OpenPage(PageHost& host, const QString& which, const std::shared_ptr<MenuState>& state) {
    if (which == QLatin1String("menus")) {
      menus = open(host, new MenusPage(prefs(), fakeRepositories(state)), QStringLiteral("menus"));
      page = menus;
      read = QStringLiteral("getRestaurantMenuHeaders");
      QVERIFY(answered(menus->readView()));
    } else if (which == QLatin1String("items")) {
      // The 57 is the restaurant id that init() stores and 201 is the first category of the demo
      // data, so the expected calls in the tests can be written out as fixed text.
      items = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state)),
                   QStringLiteral("menusitems"));
      page = items;
      read = QStringLiteral("getRestaurantMenu");
      QVERIFY(answered(items->readView()));
    } else if (which == QLatin1String("extras")) {
      extras = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state->items[201][0], fakeRepositories(state)),
                    QStringLiteral("menuItemExtras"));
      page = extras;
      read = QStringLiteral("getRestaurantMenuExtra");
      // The extras page is not waited for through a ReadView like the other three, but through its
      // own two flags: an answer has come, and no later read is still running.
      QVERIFY(waitUntil([&] { return extras->hasAnswered() && !extras->isReading(); }));
    } else {
      schedules = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state)), QStringLiteral("menusschedules"));
      page = schedules;
      read = QStringLiteral("getTimingByRestaurantMenuId");
      QVERIFY(answered(schedules->readView()));
    }
  }
  // These pointers only observe: the page has been pushed on the host's navigator and this struct
  // deletes nothing. A typed pointer is null unless its page is the one opened.
  QWidget* page = nullptr;
  MenusPage* menus = nullptr;
  MenusItemPage* items = nullptr;
  RestaurantMenuDetailsPage* extras = nullptr;
  MenusSchedulesPage* schedules = nullptr;
  QString read;  // the page's list read
};

// A double click as the system delivers it, through the window.
void doubleClick(QWidget* button) {
  // The event goes to the native window at the button's centre in window coordinates, so Qt's own
  // delivery finds the target widget. What lies over the button, or a button disabled after the
  // first press, therefore counts just as it would for a real double click.
  QWidget* window = button->window();
  QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
}

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data, with init() before and cleanup() after each run. Every test opens real pages over state_:
// it sets answers, delays and failures there first, drives the controls, then compares the calls
// logged as text, such as "deleteMenuHeader 202".
class MenusTest : public QObject {
  Q_OBJECT

 private slots:
  // The temporary preferences come first, because the stored restaurant id must land in them. The
  // store is waited for, so it is done before any page is built: the schedules page is given only
  // category 201, yet its read is expected as "getTimingByRestaurantMenuId 57 201". state_ is
  // assigned anew, so lists, delays and failures changed by one run do not reach the next.
  void init() {
    temp_.emplace();
    platform_.emplace();
    QCoro::waitFor(prefs().setRestaurantId(57));
    state_ = demoMenu();
  }
  // Undoes init() in reverse order. Qt Test calls this after a failed run too, so the next run
  // starts without the old platform and preferences. The PageHost is a local of the test and is
  // already gone here.
  void cleanup() {
    platform_.reset();
    temp_.reset();
  }

  // ---- long lists ----------------------------------------------------------------------------

  // Ten thousand categories or schedules: only the rows on screen are built, and the first
  // and the last row can be reached and used (button, switch, swipe).
  void longListsBuildOnlyTheRowsOnScreen_data() {
    // One flag picks the page; the body is shared because both pages are driven as a MenuPageFrame
    // with a ReorderableList.
    QTest::addColumn<bool>("schedules");
    QTest::newRow("categories") << false;
    QTest::newRow("schedules") << true;
  }
  void longListsBuildOnlyTheRowsOnScreen() {
    QFETCH(bool, schedules);
    // The ids follow from the row index: categories start at 1000 and schedules at 50000. The last
    // row, index 9999, is thus category 10999 and schedule 59999, and the two ranges do not
    // overlap, so a call with the wrong kind of id cannot match.
    const int n = 10000;
    state_->categories.clear();
    state_->schedules[201].clear();
    for (int i = 0; i < n; ++i) {
      RestaurantMenuModel c;
      c.id = 1000 + i;
      c.name = QStringLiteral("Categoría %1").arg(i);
      c.description = QStringLiteral("Descripción %1").arg(i);
      c.active = 1;
      state_->categories << c;
      RestaurantMenuSchedulesModel t;
      t.id = 50000 + i;
      t.restaurantMenuId = 201;
      t.day = QStringLiteral("Lunes");
      t.avaibleAt = QStringLiteral("09:00:00");
      t.avaibleTo = QStringLiteral("21:00:00");
      t.active = 1;
      state_->schedules[201] << t;
    }
    PageHost host;
    // The cast gives both arms of the conditional a common type; without it the two unrelated
    // pointer types would not compile.
    menus::MenuPageFrame* page = schedules ? static_cast<menus::MenuPageFrame*>(new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)))
                                    : new MenusPage(prefs(), fakeRepositories(state_));
    // One of these two casts gives null, as only one page exists. Each later use is guarded by the
    // same schedules flag that chose the page.
    auto* categories = qobject_cast<MenusPage*>(page);
    auto* hours = qobject_cast<MenusSchedulesPage*>(page);
    host.nav->push(page, QStringLiteral("page"));
    QVERIFY(answered(schedules ? hours->readView() : categories->readView()));
    ReorderableList* list = schedules ? hours->list() : categories->list();
    QCOMPARE(list->count(), n);
    // The bound is about what fits on screen, with some room to spare, and has nothing to do with
    // the 10000 rows. A list that built all of its rows would miss it by far. The count is printed
    // when the check fails.
    QVERIFY2(list->builtRowCount() < 30, qPrintable(QString::number(list->builtRowCount())));

    const QString name = QStringLiteral("page");
    for (int index : {0, n - 1}) {
      // Scrolls the row into view and builds it if needed, so the pointer is good for a row that
      // did not exist a moment ago. The check after it wants the whole row inside the viewport,
      // not just an edge of it.
      QWidget* row = list->ensureRowVisible(index);
      QVERIFY(row);
      QVERIFY(list->viewport()->rect().contains(row->geometry()));
      if (schedules) {
        // The schedules were created with active 1, so the switch must ask for 0.
        QTest::mouseClick(row->findChild<ToggleSwitch*>(QStringLiteral("scheduleSwitch")), Qt::LeftButton);
        QVERIFY(calledOnce(state_, QStringLiteral("setTimingDayOnOff %1 0").arg(50000 + index)));
      } else {
        QCOMPARE(textOf(row, QStringLiteral("categoryTitle")), QStringLiteral("Menú: Categoría %1").arg(index));
        click(row, QStringLiteral("editCategory"));
        QVERIFY(categories->sheet());
        QCOMPARE(categories->sheet()->findChild<QLineEdit*>(QStringLiteral("sheetName"))->text(),
                 QStringLiteral("Categoría %1").arg(index));
        host.nav->pop();
      }
      QVERIFY(waitUntil([&] { return host.names() == QStringList{name}; }));
      // The row is asked for again rather than reused: the step before may have led to a new read,
      // and a list that builds rows on demand may have replaced the widget. The wait above also
      // makes sure that no dialog still covers the page.
      row = list->ensureRowVisible(index);
      qobject_cast<SwipeRow*>(row)->swipe(SwipeRow::Direction::EndToStart);
      click(host.top(), QStringLiteral("dialogDelete"));
      QVERIFY(calledOnce(state_, schedules ? QStringLiteral("deleteTiming %1").arg(50000 + index)
                                           : QStringLiteral("deleteMenuHeader %1").arg(1000 + index)));
      QVERIFY(waitUntil([&] { return host.names() == QStringList{name}; }));
    }
    // Checked again after jumping from the first row to the last, so rows left behind by scrolling
    // must have been given up and not piled up.
    QVERIFY(list->builtRowCount() < 30);
  }

  // ---- reads -------------------------------------------------------------------------------

  void listAnswers_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("answer");  // value, empty, failure, error
    // In the table below, "failure" means the data layer answers with a message and "error" means
    // the call throws. The first shows that message as it came on the categories and items pages;
    // the second shows a text of the page's own.
    QTest::addColumn<QString>("shown");   // the text on screen, "rows" or "" for nothing
    const QString offline = QStringLiteral("Actualmente no tienes conexion a internet");
    for (const QString& page : {QStringLiteral("menus"), QStringLiteral("items")}) {
      QTest::addRow("%s value", qPrintable(page)) << page << "value" << "rows";
      QTest::addRow("%s empty", qPrintable(page)) << page << "empty" << "Aún no tienes elementos del menú \n\n configurados.";
      QTest::addRow("%s failure", qPrintable(page)) << page << "failure" << offline;
    }
    // Each page names its own data.
    QTest::newRow("menus error") << "menus" << "error" << "Error al consultar el menú";
    QTest::newRow("items error") << "items" << "error" << "Error al consultar los productos";
    QTest::newRow("schedules value") << "schedules" << "value" << "rows";
    QTest::newRow("schedules empty") << "schedules" << "empty" << "Este menú no tiene configurados \n\n horarios especiales.";
    // The schedules page differs from the other two: a failure message is not displayed at all, so
    // the expected text is empty and listAnswers() checks showsNothing() instead.
    QTest::newRow("schedules failure shows nothing") << "schedules" << "failure" << "";
    QTest::newRow("schedules error") << "schedules" << "error" << "Error al consultar las notificaciones";
  }
  void listAnswers() {
    QFETCH(QString, page);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    const QString op = page == QLatin1String("menus")   ? QStringLiteral("getRestaurantMenuHeaders")
                       : page == QLatin1String("items") ? QStringLiteral("getRestaurantMenu")
                                                        : QStringLiteral("getTimingByRestaurantMenuId");
    // All three collections are emptied whichever page is opened; only the one behind the tested
    // read matters to the result.
    if (answer == QLatin1String("empty")) {
      state_->categories.clear();
      state_->items.clear();
      state_->schedules.clear();
    }
    if (answer == QLatin1String("failure")) state_->failures[op] = QStringLiteral("Actualmente no tienes conexion a internet");
    if (answer == QLatin1String("error")) state_->throws << op;
    // The delay keeps the answer away long enough for the spinner check after the page is pushed.
    // With an immediate answer the view could already show its content.
    state_->delays[op] = 40;

    PageHost host;
    QWidget* shownPage = nullptr;
    ReadView* view = nullptr;
    ReorderableList* list = nullptr;
    MenusSchedulesPage* schedules = nullptr;
    if (page == QLatin1String("menus")) {
      auto* p = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
      view = p->readView();
      list = p->list();
      shownPage = p;
    } else if (page == QLatin1String("items")) {
      auto* p = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_)), QStringLiteral("menusitems"));
      view = p->readView();
      list = p->list();
      shownPage = p;
    } else {
      schedules = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
      view = schedules->readView();
      list = schedules->list();
      shownPage = schedules;
    }
    // A spinner until the first answer.
    QCOMPARE(view->showing(), ReadView::Showing::Spinner);
    // After the first answer there must be exactly one logged read, so opening a page does not
    // read its list twice.
    QVERIFY(answered(view));
    QCOMPARE(state_->callsOf(op).size(), 1);
    if (shown == QLatin1String("rows")) {
      QCOMPARE(view->showing(), ReadView::Showing::Content);
      QCOMPARE(list->count(), 3);
      QVERIFY(list->isVisible());
    } else if (shown.isEmpty()) {
      // Only the schedules failure row has an empty expected text, so the schedules pointer is set
      // whenever this branch runs.
      QVERIFY(schedules->showsNothing());
      QVERIFY(view->message().isEmpty());
    } else if (answer == QLatin1String("empty")) {
      // The text for an empty list is a label of the page itself, so it is looked up by name,
      // while failure and error texts come from the view's message().
      QCOMPARE(textOf(shownPage, QStringLiteral("sinDatosMessage")), shown);
      QVERIFY(!list->isVisible());
    } else {
      QCOMPARE(view->message(), shown);
    }
  }

  // "INSTRUCCIONES: " of the sheets: deep orange over categories and items, orange over
  // extras and schedules.
  void sheetHeadingColours() {
    // The four pages are stacked in one host and stay there. Each sheet is opened by calling its
    // page directly, also for pages that lie lower in the stack, and it appears on top where
    // host.top() finds it.
    PageHost host;
    auto* categories = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(categories->readView()));
    auto* items = new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_));
    host.nav->push(items, QStringLiteral("menusitems"));
    QVERIFY(answered(items->readView()));
    auto* extras = new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_));
    host.nav->push(extras, QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return extras->hasAnswered(); }));
    auto* schedules = new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_));
    host.nav->push(schedules, QStringLiteral("menusschedules"));
    QVERIFY(answered(schedules->readView()));
    const QColor deepOrange(0xFF, 0x57, 0x22), orange(0xFF, 0x98, 0x00);
    // Each entry pairs a way to open a sheet with the colour expected in its heading. The lambdas
    // capture the page pointers by reference, so the list must not outlive this function.
    const QList<std::pair<std::function<RouteResult()>, QColor>> sheets{
        {[&] { return categories->openNewSheet(); }, deepOrange},
        {[&] { return items->openEditSheet(0); }, deepOrange},
        {[&] { return extras->openNewSection(); }, orange},
        {[&] { return extras->openItem(0, 0); }, orange},
        {[&] { return schedules->openNew(); }, orange}};
    for (const auto& [openSheet, colour] : sheets) {
      // The returned RouteResult is not waited for, since the sheet has to remain open while its
      // heading is examined.
      openSheet();
      auto* heading = host.top()->findChild<QLabel*>(QStringLiteral("editSheetHeading"));
      QVERIFY(heading);
      QTest::qWait(20);
      // The heading is drawn into an image and pixels of exactly the wanted colour are counted.
      // Smoothed glyph edges have blended colours and do not count, so the check asks for more
      // than 20 solid pixels instead of a share of the text.
      const QImage shot = heading->grab().toImage();
      int inColour = 0;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
          if (shot.pixelColor(x, y) == colour) ++inColour;
      QVERIFY2(inColour > 20, qPrintable(colour.name()));
      host.nav->pop();
    }
  }

  void onlyTheNewestReadIsShown() {
    PageHost host;
    // The hold must be placed before the page is opened, because opening starts the read that
    // should hang. It covers the next call alone, so the refresh() below is answered while the
    // first read still waits for its flag to turn false.
    const auto first = state_->holdNext(QStringLiteral("getRestaurantMenuHeaders"));
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    // A later read with other data answers first; the late answer of the first is dropped.
    state_->categories.removeLast();
    page->refresh();
    // Seeing two categories here proves that the second read was shown while the first was still
    // open.
    QVERIFY(waitUntil([&] { return page->menu().size() == 2; }));
    *first = false;
    // Once no read is running, the pending events are handled too, so a late answer that was
    // wrongly applied would have changed the list before the counts are compared.
    QVERIFY(waitUntil([&] { return !page->readView()->isReading(); }));
    QCoreApplication::processEvents();
    QCOMPARE(page->menu().size(), 2);
    QCOMPARE(page->list()->count(), 2);
    QCOMPARE(state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size(), 2);
  }

  void categoryRows() {
    PageHost host;
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(page->readView()));
    // The title depends on the active flag: row 0 has the plain "Menú: " prefix, and the inactive
    // row 1 has "Deshabilitado - " in front of it.
    QCOMPARE(textOf(page->list()->rowWidget(0), QStringLiteral("categoryTitle")), QStringLiteral("Menú: Tacos"));
    QCOMPARE(textOf(page->list()->rowWidget(1), QStringLiteral("categoryTitle")),
             QStringLiteral("Deshabilitado - Menú: Especiales de temporada"));
    QCOMPARE(textOf(page->list()->rowWidget(0), QStringLiteral("categoryDescription")),
             QStringLiteral("Descripción: Tacos en tortilla de maíz hecha a mano."));
    // Backend texts are plain text.
    for (auto* l : page->list()->rowWidget(0)->findChildren<QLabel*>()) QCOMPARE(l->textFormat(), Qt::PlainText);
    QVERIFY(host.find<QWidget>(QStringLiteral("menus"))->findChild<QWidget*>() != nullptr);
  }

  // ---- categories: actions ------------------------------------------------------------------

  void categorySwitch_data() {
    // The column is qint64 to match the model's field; QFETCH needs the same type. The rule under
    // test is that only the value 1 counts as on: 1 sends 0, while 0 and 2 both show the switch
    // off and send 1.
    QTest::addColumn<qint64>("active");
    QTest::addColumn<QString>("sent");
    QTest::newRow("on sends 0") << qint64(1) << "setMenuActive 201 0";
    QTest::newRow("off sends 1") << qint64(0) << "setMenuActive 201 1";
    QTest::newRow("2 shows off and sends 1") << qint64(2) << "setMenuActive 201 1";
  }
  void categorySwitch() {
    QFETCH(qint64, active);
    QFETCH(QString, sent);
    state_->categories[0].active = active;
    // Without this delay the answer could arrive before the checks on the untouched switch and on
    // the wait dialog.
    state_->delays[QStringLiteral("setMenuActive")] = 80;
    PageHost host;
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(page->readView()));
    auto* toggle = page->list()->rowWidget(0)->findChild<ToggleSwitch*>(QStringLiteral("categorySwitch"));
    QCOMPARE(toggle->isChecked(), active == 1);
    QTest::mouseClick(toggle, Qt::LeftButton);
    // The switch waits for the backend: the wait dialog covers the page meanwhile.
    QCOMPARE(toggle->isChecked(), active == 1);
    QVERIFY(host.names().contains(QStringLiteral("loading_dialog")));
    QVERIFY(calledOnce(state_, sent));
    // The wait dialog must go away by itself. The list is then read a second time, the first read
    // being the one on opening, and that is how the new state gets to the row.
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menus"}; }));
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size() == 2; }));
  }

  void categoryReorder_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("toEnd");
    QTest::addColumn<QString>("sent");
    // The number sent is the drop position counted with the dragged row still in its place. Of
    // three rows, the first moved behind the last gives 3 and not 2, and the last moved to the top
    // gives 0.
    QTest::newRow("first of three to the end") << 0 << true << "setOrderRestaurantMenu 57 201 3";
    QTest::newRow("last of three to the top") << 2 << false << "setOrderRestaurantMenu 57 203 0";
  }
  void categoryReorder() {
    QFETCH(int, from);
    QFETCH(bool, toEnd);
    QFETCH(QString, sent);
    PageHost host;
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(page->readView()));
    // The drag starts 20 pixels inside the row. It ends either 60 pixels above the viewport's
    // foot, below the middle of the last row, or at 0, the very top. The order is sent only when
    // the drag ends.
    QWidget* row = page->list()->rowWidget(from);
    page->list()->beginDrag(from, row->y() + 20);
    page->list()->dragTo(toEnd ? page->list()->viewport()->height() - 60 : 0);
    page->list()->endDrag();
    QVERIFY(calledOnce(state_, sent));
    // The page does not move the row; the next read gives the backend's order.
    QCOMPARE(page->menu().at(from).id, state_->categories.at(from).id);
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size() == 2; }));
  }

  void categoryDelete() {
    PageHost host;
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(page->readView()));
    // Row 1 is category 202, the id that the delete further down must carry. The same row is
    // swiped three times: to the wrong side, then with the dialog cancelled, then confirmed.
    auto* row = qobject_cast<SwipeRow*>(page->list()->rowWidget(1));
    QVERIFY(row);
    // A swipe to the right does nothing.
    row->swipe(SwipeRow::Direction::StartToEnd);
    QCOMPARE(host.names(), QStringList{"menus"});
    // Only a swipe towards the start opens the dialog. Nothing is sent yet at this point, since
    // the request belongs to the dialog's delete button.
    row->swipe(SwipeRow::Direction::EndToStart);
    QCOMPARE(host.names(), (QStringList{"menus", "deleteDialog"}));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Eliminar categoría"));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")),
             QStringLiteral("Se eliminará esta categoría y todo su contenido. Ten en cuenta que puede contener productos "
                            "y extras.\n\n¿Estás seguro de que deseas continuar?"));
    click(host.top(), QStringLiteral("dialogCancel"));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menus"}; }));
    QVERIFY(state_->callsOf(QStringLiteral("deleteMenuHeader")).isEmpty());
    // The row always springs back.
    QVERIFY(waitUntil([&] { return row->offset() == 0; }));

    // A second swipe on the same widget works because the row sprang back to offset 0 after the
    // cancel.
    row->swipe(SwipeRow::Direction::EndToStart);
    click(host.top(), QStringLiteral("dialogDelete"));
    QVERIFY(calledOnce(state_, QStringLiteral("deleteMenuHeader 202")));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menus"}; }));
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size() == 2; }));
  }

  // An empty name or description means that nothing is typed into that field. Typed text is added
  // to what the field holds, so "!" on the first category gives "Tacos!". The logged calls put the
  // description before the name, as in "createMenuHeader 0 [Desayunos] [   ] 57", where the three
  // blanks are the name.
  void categorySheet_data() {
    QTest::addColumn<int>("row");  // -1: the plus button
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("sent");
    QTest::newRow("new, switch untouched: created inactive; blanks pass")
        << -1 << "   " << "Desayunos" << "createMenuHeader 0 [Desayunos] [   ] 57";
    QTest::newRow("inactive kept, has items as read") << 1 << "" << "" << "updateMenuHeader 0 [Chiles en nogada.] 0 202 [Especiales de temporada]";
    QTest::newRow("active with items") << 0 << "!" << "" << "updateMenuHeader 1 [Tacos en tortilla de maíz hecha a mano.] 1 201 [Tacos!]";
  }
  // In every edit sheet Tab goes round its fields in reading order and stays in it, Escape
  // closes it, and Enter in a field presses "GUARDAR CAMBIOS".
  void sheetKeys() {
    // The window must really be active, since focus and therefore Tab, Escape and Enter depend on
    // it.
    PageHost host;
    host.scope.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.scope));
    auto* categories = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(categories->readView()));
    auto* items = new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_));
    host.nav->push(items, QStringLiteral("menusitems"));
    QVERIFY(answered(items->readView()));
    auto* extras = new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_));
    host.nav->push(extras, QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return extras->hasAnswered(); }));
    const QList<std::pair<const char*, std::function<RouteResult()>>> sheets{
        {"category", [&] { return categories->openNewSheet(); }},
        {"item", [&] { return items->openEditSheet(0); }},
        {"extras section", [&] { return extras->openNewSection(); }},
        {"extra item", [&] { return extras->openItem(0, 0); }}};
    for (const auto& [what, openSheet] : sheets) {
      // The routes under the sheet are remembered, so that "closed" can be checked as the same
      // stack as before, whichever page the sheet belongs to.
      const QStringList below = host.names();
      openSheet();
      QWidget* sheet = host.top();
      auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("sheetName"));
      QVERIFY2(name, what);
      // The helper returns a description of what is wrong with the tab order, or an empty text.
      // The two names are controls that the round has to include, with the name field as its
      // start.
      const QString problem = tabOrderProblem(sheet, name, {QStringLiteral("sheetName"), QStringLiteral("guardarCambios")});
      QVERIFY2(problem.isEmpty(), qPrintable(QString::fromLatin1(what) + QStringLiteral(": ") + problem));
      // Escape goes to the widget where the tab round left the focus, not to a chosen field, so
      // closing must work from there.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      QVERIFY2(waitUntil([&] { return host.names() == below; }), what);

      // Escape closed the first sheet, so a second one is opened for Enter, and its controls must
      // be looked up afresh.
      openSheet();
      sheet = host.top();
      auto* save = sheet->findChild<QPushButton*>(QStringLiteral("guardarCambios"));
      int pressed = 0;
      // Counts presses of the button itself rather than requests, so one check serves all four
      // sheets, even one whose save is refused for a missing field.
      connect(save, &QPushButton::clicked, this, [&pressed] { ++pressed; });
      type(sheet, QStringLiteral("sheetName"), QStringLiteral("Nuevo"));
      QTest::keyClick(sheet->findChild<QLineEdit*>(QStringLiteral("sheetName")), Qt::Key_Return);
      QCOMPARE(pressed, 1);
      // Saved and closed, or kept open by a field the save refused.
      if (QWidget* open = host.names() == below ? nullptr : QApplication::focusWidget()) QTest::keyClick(open, Qt::Key_Escape);
      QVERIFY2(waitUntil([&] { return host.names() == below; }), what);
    }
  }

  void categorySheet() {
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, sent);
    PageHost host;
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(page->readView()));
    if (row < 0)
      click(page, QStringLiteral("menuNew"));
    else
      QTest::mouseDClick(page->list()->rowWidget(row)->findChild<QLabel*>(QStringLiteral("categoryDescription")),
                         Qt::LeftButton);
    // Both ways in end at the same place: the plus button for a new category, or a double click on
    // the description of a row. The page's own sheet pointer and the topmost route must be the
    // same widget.
    QVERIFY(page->sheet());
    QWidget* sheet = host.top();
    QCOMPARE(sheet, page->sheet());
    QCOMPARE(textOf(sheet, QStringLiteral("editSheetInstructions")),
             row < 0 ? QStringLiteral("Ingresa los datos para crear una nueva categoría.")
                     : QStringLiteral("Aquí puedes cambiar los datos de la categoría"));
    // Counted after the sheet has opened, so only reads caused by typing are measured. The
    // new-category row types 3 blanks and 9 letters and so expects 12 more reads; the row that
    // types nothing expects none.
    const int readsBefore = int(state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size());
    if (!name.isEmpty()) type(sheet, QStringLiteral("sheetName"), name);
    if (!description.isEmpty()) type(sheet, QStringLiteral("sheetDescription"), description);
    // Each keystroke reads the list behind the sheet again.
    QVERIFY(waitUntil([&] {
      return state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size() ==
             readsBefore + name.size() + description.size();
    }));
    // A resize while the sheet is open keeps what was typed.
    host.resize({900, 600});
    // Leaves time for the new layout before saving. The call compared next carries the typed text,
    // so a sheet rebuilt with empty fields would show up there.
    QTest::qWait(20);
    click(sheet, QStringLiteral("guardarCambios"));
    QVERIFY(calledOnce(state_, sent));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menus"}; }));
  }

  void categorySheetRefusesEmptyFields() {
    PageHost host;
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(page->readView()));
    // The first save is pressed with both fields untouched, and both errors appear together, in
    // the order of the fields.
    page->openNewSheet();
    QWidget* sheet = host.top();
    click(sheet, QStringLiteral("guardarCambios"));
    QCOMPARE(fieldErrors(sheet), (QStringList{"El nombre del menú es requerido", "La descripción es requerida"}));
    // Typing a name takes away that field's error at once, without another save, and leaves the
    // other one standing.
    type(sheet, QStringLiteral("sheetName"), QStringLiteral("Cenas"));
    QCOMPARE(fieldErrors(sheet), QStringList{"La descripción es requerida"});
    click(sheet, QStringLiteral("guardarCambios"));
    // The pause gives a request that should not exist time to turn up in the log before its
    // absence is checked.
    QTest::qWait(30);
    QVERIFY(state_->callsOf(QStringLiteral("createMenuHeader")).isEmpty());
    QCOMPARE(host.top(), sheet);
    // Dismissed (a tap outside), it sends nothing; the new-category sheet's close reads again.
    const int reads = int(state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size());
    host.nav->maybePop();
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size() == reads + 1; }));
    QVERIFY(state_->callsOf(QStringLiteral("createMenuHeader")).isEmpty());
  }

  // A double click on "GUARDAR CAMBIOS" sends one request: the bar takes no press while its
  // request runs. A save that got no answer leaves its sheet open with the bar free again.
  void doubleClickSavesOnce_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("answered");
    // Pairs each sheet with the request its save sends. Each pair gets two rows: the request is
    // answered, or it gets no answer at all.
    const QList<QPair<QString, QString>> sheets{{"new category", "createMenuHeader"},
                                                {"item", "updateMenuItem"},
                                                {"extras section", "updateMenuExtraSection"},
                                                {"extra", "updateMenuExtraItem"},
                                                {"schedule", "setTimingDay"}};
    for (const auto& [sheet, operation] : sheets) {
      QTest::addRow("%s, answered", qPrintable(sheet)) << sheet << operation << true;
      QTest::addRow("%s, no answer", qPrintable(sheet)) << sheet << operation << false;
    }
  }
  void doubleClickSavesOnce() {
    QFETCH(QString, sheet);
    QFETCH(QString, operation);
    // This local hides the helper function of the same name, which is why the calls below are
    // written testing_support::answered.
    QFETCH(bool, answered);
    // The server holds the request open until the checks made meanwhile are done.
    const auto gate = state_->holdNext(operation);
    if (!answered) state_->unanswered << operation;
    PageHost host;
    QWidget* page = nullptr;
    if (sheet == QLatin1String("new category")) {
      auto* menus = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
      QVERIFY(testing_support::answered(menus->readView()));
      // Both fields are filled because an empty one is refused before any request is made. The
      // sheets that edit an existing entry already have valid values.
      menus->openNewSheet();
      type(host.top(), QStringLiteral("sheetName"), QStringLiteral("Cenas"));
      type(host.top(), QStringLiteral("sheetDescription"), QStringLiteral("Del dia"));
      page = menus;
    } else if (sheet == QLatin1String("item")) {
      auto* items = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_)),
                         QStringLiteral("menusitems"));
      QVERIFY(testing_support::answered(items->readView()));
      items->openEditSheet(0);
      page = items;
    } else if (sheet == QLatin1String("schedule")) {
      auto* hours = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
      QVERIFY(testing_support::answered(hours->readView()));
      // Opened without the lookup, so no other request comes in between. The hours run from 00:00
      // to 12:00 because a save needs an opening before its closing.
      hours->editWithoutLookup(1);
      hours->chooseOpening(QStringLiteral("00:00:00"));
      hours->chooseClosing(QStringLiteral("12:00:00"));
      page = hours;
    } else {
      auto* extras = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)),
                          QStringLiteral("menuItemExtras"));
      QVERIFY(waitUntil([&] { return extras->hasAnswered(); }));
      if (sheet == QLatin1String("extra"))
        extras->openItem(0, 0);
      else
        extras->openSection(0);
      page = extras;
    }
    QWidget* shown = host.top();
    // Makes sure that something was opened over the page; otherwise the search for the save button
    // would run on the wrong widget.
    QVERIFY(shown != page);
    auto* save = shown->findChild<QPushButton*>(QStringLiteral("guardarCambios"));
    // Through the window, as the system delivers it: press, release, press (a double click), release.
    QWidget* window = save->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, save->mapTo(window, save->rect().center()));
    // The held request stays open here, so both presses have been delivered while it is running.
    // One logged call and a disabled button show that the second press was dropped.
    QVERIFY(waitUntil([&] { return !state_->callsOf(operation).isEmpty(); }));
    QCOMPARE(state_->callsOf(operation).size(), 1);
    QVERIFY(!save->isEnabled());
    *gate = false;
    if (answered) {
      // An answered save closes the sheet, and the count is checked again after the request has
      // ended, in case the second press was merely put off.
      QVERIFY(waitUntil([&] { return host.top() == page; }));
      QCOMPARE(state_->callsOf(operation).size(), 1);
      return;
    }
    // From here on the case is a save without an answer: the button comes back, the alert lies on
    // top, and under it is the very same sheet widget.
    QVERIFY(waitUntil([&] { return save->isEnabled(); }));
    QCOMPARE(host.names().last(), QStringLiteral("alert"));
    host.nav->pop();
    QCOMPARE(host.top(), shown);
    QCOMPARE(state_->callsOf(operation).size(), 1);
    // Another try is one press away.
    QTest::mouseClick(save, Qt::LeftButton);
    // Only the sending of the second request is checked. The operation is still set to go
    // unanswered, so this try does not close the sheet.
    QVERIFY(waitUntil([&] { return state_->callsOf(operation).size() == 2; }));
  }

  void categoryButtonsOpenItemsAndSchedules() {
    PageHost host;
    auto* page = open(host, new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"));
    QVERIFY(answered(page->readView()));
    // Each button of a row must carry that row's data to the next page: row 0 opens the items of
    // category 201 with its name, and row 2 opens the schedules of category 203.
    click(page->list()->rowWidget(0), QStringLiteral("categoryItems"));
    QCOMPARE(host.names(), (QStringList{"menus", "menusitems"}));
    auto* items = qobject_cast<MenusItemPage*>(host.top());
    QVERIFY(items);
    QCOMPARE(items->restaurantId(), 57);
    QCOMPARE(items->categoryId(), 201);
    QCOMPARE(items->categoryName(), QStringLiteral("Tacos"));
    host.nav->pop();
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menus"}; }));
    // Not read again when they close.
    QCOMPARE(state_->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size(), 1);
    click(page->list()->rowWidget(2), QStringLiteral("categorySchedules"));
    auto* schedules = qobject_cast<MenusSchedulesPage*>(host.top());
    QVERIFY(schedules);
    QCOMPARE(schedules->categoryId(), 203);
    host.nav->pop();
    click(page->list()->rowWidget(1), QStringLiteral("editCategory"));
    QVERIFY(page->sheet());
  }

  // ---- items -------------------------------------------------------------------------------

  void itemRows() {
    PageHost host;
    auto* page = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_)), QStringLiteral("menusitems"));
    QVERIFY(answered(page->readView()));
    // This read puts the category before the restaurant, "201 57", whereas the schedules read puts
    // the restaurant first, "57 201". The order matters, as calls are compared as text.
    QCOMPARE(state_->callsOf(QStringLiteral("getRestaurantMenu")), QStringList{"getRestaurantMenu 201 57"});
    QCOMPARE(textOf(page, QStringLiteral("pageHeading")), QStringLiteral("Tacos"));
    QWidget* second = page->list()->rowWidget(1);
    // The price is shown with its currency, a thousands separator and two decimals, and the
    // inactive item gets the same "Deshabilitado - " prefix as a category.
    QCOMPARE(textOf(second, QStringLiteral("itemPrice")), QStringLiteral("MXN $1,234.50"));
    QCOMPARE(textOf(page->list()->rowWidget(2), QStringLiteral("itemName")), QStringLiteral("Deshabilitado - Taco de lengua"));
    auto* photo = second->findChild<NetworkImage*>(QStringLiteral("itemPhoto"));
    QCOMPARE(photo->url(), NetworkImage::backendImageUrl(QStringLiteral("/images/menu/1002.png")));
    QCOMPARE(photo->size(), QSize(60, 60));
    // A long name is cut to the column of 220 pixels, at the last character that fits.
    auto* name = dynamic_cast<ElidedLabel*>(second->findChild<QLabel*>(QStringLiteral("itemName")));
    QVERIFY(name);
    QVERIFY(name->width() <= 220);
    QVERIFY(name->text().endsWith(QChar(0x2026)));
    // The expected text is worked out with the label's own font and width, so the check holds for
    // whatever font the machine has. The ellipsis test above makes sure that the name really was
    // too long.
    QCOMPARE(name->text(), name->fontMetrics().elidedText(name->fullText(), Qt::ElideRight, name->contentsRect().width()));
  }

  void itemPriceField() {
    PageHost host;
    auto* page = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_)), QStringLiteral("menusitems"));
    QVERIFY(answered(page->readView()));
    page->openEditSheet(1);
    QWidget* sheet = host.top();
    auto* price = sheet->findChild<MoneyLineEdit*>(QStringLiteral("sheetPrice"));
    // An existing price is shown with its separator but without the currency text that the row
    // has.
    QCOMPARE(price->text(), QStringLiteral("1,234.50"));
    host.nav->pop();
    QVERIFY(waitUntil([&] { return !page->isSheetOpen(); }));

    page->openNewSheet();
    sheet = host.top();
    // The first new-item sheet starts switched off.
    QVERIFY(!sheet->findChild<BottomSheetSwitch*>(QStringLiteral("sheetActive"))->switchValue());
    price = sheet->findChild<MoneyLineEdit*>(QStringLiteral("sheetPrice"));
    QCOMPARE(price->text(), QStringLiteral("0.00"));
    QStringList shown;
    price->setFocus();
    // Digits enter from the right, as cents: 1 gives 0.01, 12 gives 0.12, and 12345 gives 123.45.
    // The cursor is put at the end before each digit, so the digit is added after the last one.
    for (const QString& digit : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}) {
      price->setCursorPosition(price->text().size());
      QTest::keyClicks(price, digit);
      shown << price->text();
    }
    QCOMPARE(shown, (QStringList{"0.01", "0.12", "1.23", "12.34", "123.45"}));
    // The page holds the price as whole cents, so 123.45 is 12345. Backspace then drops the last
    // digit, which leaves 1234 cents, shown as 12.34.
    QCOMPARE(page->sheetPriceCents(), 12345);
    QTest::keyClick(price, Qt::Key_Backspace);
    QCOMPARE(price->text(), QStringLiteral("12.34"));
    type(sheet, QStringLiteral("sheetName"), QStringLiteral("Taco de tripa"));
    type(sheet, QStringLiteral("sheetDescription"), QStringLiteral("Doradita"));
    click(sheet, QStringLiteral("guardarCambios"));
    // The call lists active, description, name, category and price. The leading 0 comes from the
    // switch, which was left off.
    QVERIFY(calledOnce(state_, QStringLiteral("createMenuItem 0 [Doradita] [Taco de tripa] 201 12.34")));
    QVERIFY(waitUntil([&] { return !page->isSheetOpen(); }));
    // Closing the sheet puts the price under edit back to 0, so the next new item does not begin
    // with 12.34.
    QCOMPARE(page->sheetPriceCents(), 0);
  }

  void itemSheet_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("sent");
    // A new item sends its category 201, while an update sends the item's own id 1003 in that
    // place, between description and name. An untouched price is sent as 0.00 and not left out.
    QTest::newRow("new, price untouched: 0 and inactive") << -1 << "createMenuItem 0 [Papas] [Orden] 201 0.00";
    QTest::newRow("inactive item keeps its values") << 2 << "updateMenuItem 0 [Solo fines de semana.] 1003 [Taco de lengua] 30.00";
  }
  void itemSheet() {
    QFETCH(int, row);
    QFETCH(QString, sent);
    PageHost host;
    auto* page = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_)), QStringLiteral("menusitems"));
    QVERIFY(answered(page->readView()));
    if (row < 0) {
      click(page, QStringLiteral("itemNew"));
      QWidget* sheet = host.top();
      QCOMPARE(textOf(sheet, QStringLiteral("editSheetInstructions")), QStringLiteral("Captura aquí los datos de tu elemento a crear."));
      // The first press must be refused with both errors; the price has none, because 0.00 is
      // accepted.
      click(sheet, QStringLiteral("guardarCambios"));
      QCOMPARE(fieldErrors(sheet), (QStringList{"El nombre es requerido", "La descripción es requerida"}));
      type(sheet, QStringLiteral("sheetName"), QStringLiteral("Orden"));
      type(sheet, QStringLiteral("sheetDescription"), QStringLiteral("Papas"));
    } else {
      click(page->list()->rowWidget(row), QStringLiteral("editItem"));
      QCOMPARE(textOf(host.top(), QStringLiteral("editSheetInstructions")),
               QStringLiteral("Aquí puedes cambiar los datos básicos de tu elemento o editar los extras."));
    }
    click(host.top(), QStringLiteral("guardarCambios"));
    QVERIFY(calledOnce(state_, sent));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusitems"}; }));
  }

  void itemActions() {
    PageHost host;
    auto* page = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_)), QStringLiteral("menusitems"));
    QVERIFY(answered(page->readView()));
    // Item 1003 in row 2 is inactive, so its switch sends 1. The wait for the bare page after it
    // matters, as the wait dialog would otherwise still cover the rows used next.
    QTest::mouseClick(page->list()->rowWidget(2)->findChild<ToggleSwitch*>(QStringLiteral("itemSwitch")), Qt::LeftButton);
    QVERIFY(calledOnce(state_, QStringLiteral("setMenuItemActive 1003 1")));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusitems"}; }));

    // The second of three to the top sends 0 with its category and id.
    page->list()->beginDrag(1, page->list()->rowWidget(1)->y() + 10);
    // Only endDrag() sends the new order; beginDrag() and dragTo() just move the row along.
    page->list()->dragTo(0);
    page->list()->endDrag();
    QVERIFY(calledOnce(state_, QStringLiteral("setOrderRestaurantMenuItem 201 1002 0")));

    qobject_cast<SwipeRow*>(page->list()->rowWidget(0))->swipe(SwipeRow::Direction::EndToStart);
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Eliminar producto"));
    // The message names the category, which the page only knows from the "Tacos" given to its
    // constructor.
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")),
             QStringLiteral("Se eliminará este producto de la categoría \"Tacos\". Ten en cuenta que puede contener "
                            "elementos extras.\n\n¿Estás seguro de que deseas continuar?"));
    click(host.top(), QStringLiteral("dialogDelete"));
    QVERIFY(calledOnce(state_, QStringLiteral("deleteMenuItem 1001")));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusitems"}; }));
  }

  void itemPhotoAndExtrasPages() {
    PageHost host;
    auto* page = open(host, new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_)), QStringLiteral("menusitems"));
    QVERIFY(answered(page->readView()));
    // The same photo widget that shows the picture also takes the tap, and it must pass on the
    // item of its own row, here 1001.
    auto* photo = page->list()->rowWidget(0)->findChild<menus::TappableImage*>(QStringLiteral("itemPhoto"));
    QTest::mouseClick(photo, Qt::LeftButton);
    auto* pick = qobject_cast<MenuItemPickImagePage*>(host.top());
    QVERIFY(pick);
    QCOMPARE(pick->item().itemid, 1001);
    // Closed with its back button, nothing uploaded: the items are still read again.
    click(pick, QStringLiteral("menuBack"));
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getRestaurantMenu")).size() == 2; }));
    QVERIFY(state_->callsOf(QStringLiteral("uploadPhoto")).isEmpty());

    // The extras page is the opposite case: after it closes, the items are not read again, so the
    // count below stays at 2. The short wait gives an unwanted third read time to appear.
    click(page->list()->rowWidget(1), QStringLiteral("itemExtras"));
    auto* extras = qobject_cast<RestaurantMenuDetailsPage*>(host.top());
    QVERIFY(extras);
    QCOMPARE(extras->restaurantId(), 57);
    QCOMPARE(extras->item().itemid, 1002);
    host.nav->pop();
    QTest::qWait(30);
    QCOMPARE(state_->callsOf(QStringLiteral("getRestaurantMenu")).size(), 2);
  }

  // ---- item photo --------------------------------------------------------------------------

  void photoPickAndUpload() {
    QTemporaryDir files;
    const QString big = files.filePath(QStringLiteral("grande.jpg"));
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    QVERIFY(picture.save(big, "JPEG", 95));
    // The selector's handler below captures this variable by reference, so assigning to it later
    // changes what the next choice returns without installing a new handler.
    QVariant answer = big;
    platform_->fileSelector.setAnswer([&answer](const engine::MethodCall&, engine::MethodResult& r) { r.success(answer); });

    PageHost host;
    auto* page = open(host, new MenuItemPickImagePage(prefs(), state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemPhoto"));
    // The camera button is disabled here, and until a picture is chosen the preview shows the
    // photo that the item already has.
    QVERIFY(!page->findChild<QPushButton*>(QStringLiteral("photoCamera"))->isEnabled());
    QCOMPARE(page->preview()->url(), NetworkImage::backendImageUrl(QStringLiteral("/images/menu/1001.png")));
    // Done before a choice: nothing is sent and the page stays.
    click(page, QStringLiteral("photoDone"));
    QTest::qWait(30);
    QVERIFY(state_->callsOf(QStringLiteral("uploadPhoto")).isEmpty());
    QCOMPARE(host.names(), QStringList{"menuItemPhoto"});

    // Choosing runs through the platform's file selector. Its request must be "openFile", with
    // filters that include *.jpg.
    click(page, QStringLiteral("photoSearch"));
    QVERIFY(waitUntil([&] { return !page->pickedFile().isEmpty(); }));
    QCOMPARE(host.names(), QStringList{"menuItemPhoto"});  // the wait dialog closed
    const auto& call = platform_->fileSelector.calls().back();
    QCOMPARE(call.method, QStringLiteral("openFile"));
    QVERIFY(call.arguments.toMap().value(QStringLiteral("filters")).toStringList().contains(QStringLiteral("*.jpg")));
    // Scaled to fit 800 x 667, proportions kept.
    QCOMPARE(QImageReader(page->pickedFile()).size(), QSize(800, 600));
    QVERIFY(page->preview()->hasImage());
    // Remembered so that the later attempts, one cancelled and one ending in an error, can be
    // shown to have left the choice alone. This scaled file, not the original, is what must be
    // uploaded.
    const QString first = page->pickedFile();

    // Choosing again and cancelling keeps the first choice; so does a platform error.
    answer = QVariant();
    click(page, QStringLiteral("photoSearch"));
    // Both conditions are needed: the selector has been asked a second time, and the wait dialog
    // has closed again. The unchanged file alone would be true from the start.
    QVERIFY(waitUntil([&] { return platform_->fileSelector.calls().size() == 2 && host.names().size() == 1; }));
    platform_->fileSelector.setAnswer([](const engine::MethodCall&, engine::MethodResult& r) {
      r.error(QStringLiteral("already_active"), QStringLiteral("File selector is already open"));
    });
    click(page, QStringLiteral("photoSearch"));
    QVERIFY(waitUntil([&] { return platform_->fileSelector.calls().size() == 3 && host.names().size() == 1; }));
    QCOMPARE(page->pickedFile(), first);

    click(page, QStringLiteral("photoDone"));
    QVERIFY(calledOnce(state_, QStringLiteral("uploadPhoto 1001 ") + first));
    // The page was the only route, so its closing after a successful upload leaves the navigator
    // empty.
    QVERIFY(waitUntil([&] { return host.names().isEmpty(); }));
  }

  // An upload that fails (refused or offline: the upload answers 0; or no answer at all) says
  // so in an alert; the page stays with the picture chosen, and the next try can succeed.
  void photoUploadFailureIsShown_data() {
    // The two rows are two different ends of an upload: it answers 0, or it gives no answer. Both
    // must lead to the same alert.
    QTest::addColumn<bool>("unanswered");
    QTest::newRow("refused or offline") << false;
    QTest::newRow("no answer") << true;
  }
  void photoUploadFailureIsShown() {
    QFETCH(bool, unanswered);
    QTemporaryDir files;
    const QString photo = files.filePath(QStringLiteral("foto.png"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QVERIFY(picture.save(photo, "PNG"));
    if (unanswered)
      state_->unanswered << QStringLiteral("uploadPhoto");
    else
      state_->uploadAnswer = 0;
    PageHost host;
    // Opened over another route, so that a page which stays and a page which closes give different
    // route lists.
    auto* page = openPhotoPicked(host, photo);
    QVERIFY(page);
    const QString picked = page->pickedFile();
    click(page, QStringLiteral("photoDone"));
    QVERIFY(waitUntil([&] { return host.names().size() == 3; }));
    QCOMPARE(host.names(), (QStringList{"menusitems", "menuItemPhoto", "alert"}));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Error al subir la imagen"));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")),
             QStringLiteral("No se pudo guardar la imagen. Por favor intenta nuevamente."));
    // The failed upload is not repeated by itself: one call is logged, with the item id and the
    // path of the chosen file.
    QCOMPARE(state_->callsOf(QStringLiteral("uploadPhoto")), QStringList{QStringLiteral("uploadPhoto 1001 ") + picked});
    host.nav->pop();
    QCOMPARE(page->pickedFile(), picked);
    QVERIFY(page->preview()->hasImage());
    // The backend is back: the same picture goes and the page closes.
    state_->unanswered.clear();
    // The answer 1 is a success. The page is pressed again without a new choice, so the second
    // upload must use the picture it kept.
    state_->uploadAnswer = 1;
    click(page, QStringLiteral("photoDone"));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusitems"}; }));
    QCOMPARE(state_->callsOf(QStringLiteral("uploadPhoto")).size(), 2);
  }

  // A picture larger than 800 x 667 is shrunk and written compressed, within the page's
  // "Máximo 1 MB", whatever it shows: a smooth one stays a PNG (its transparency kept), a
  // grainy one that no PNG keeps under a megabyte goes as a JPEG.
  void shrunkPhotosStayUnderAMegabyte_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("grainy");
    // The first row keeps its PNG format. The second is a PNG that becomes a JPEG because of its
    // content, and the third is a JPEG from the start.
    QTest::addColumn<QByteArray>("format");  // what is written
    QTest::newRow("smooth PNG") << "degradado.png" << false << QByteArray("png");
    QTest::newRow("grainy PNG") << "grano.png" << true << QByteArray("jpeg");
    QTest::newRow("grainy JPEG") << "grano.jpg" << true << QByteArray("jpeg");
  }
  void shrunkPhotosStayUnderAMegabyte() {
    QFETCH(QString, name);
    QFETCH(bool, grainy);
    QFETCH(QByteArray, format);
    QTemporaryDir files;
    const QString path = files.filePath(name);
    // The size is exactly twice 800 x 667, so shrinking has to give that size in both directions,
    // without any rounding.
    QImage picture(1600, 1334, QImage::Format_ARGB32);
    // The fixed seed gives the same noise, and so practically the same file sizes, on each run.
    QRandomGenerator noise(7);
    // Writes pixels straight into the scan lines, which is valid because ARGB32 stores one QRgb
    // per pixel. Independent random colours leave PNG little to compress, while the gradient
    // compresses well. The gradient's first 40 columns are fully transparent, for the alpha check
    // at the end.
    for (int y = 0; y < picture.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x)
        line[x] = grainy ? qRgb(int(noise.bounded(256)), int(noise.bounded(256)), int(noise.bounded(256)))
                         : qRgba(x * 255 / picture.width(), y * 255 / picture.height(), 120, x < 40 ? 0 : 255);
    }
    // With no format given, QImage::save picks one from the file suffix, so the name in the data
    // row also decides the kind of input.
    QVERIFY(picture.save(path));
    platform_->fileSelector.setAnswer([path](const engine::MethodCall&, engine::MethodResult& r) { r.success(path); });

    // Calls the picker directly, without a page, with the same box of 800 x 667. The output path
    // lies inside the temporary directory, so what is written disappears with it.
    const std::optional<QString> picked = await(menus::pickImage(prefs(), 800, 667, 100, files.filePath(QStringLiteral("out"))));
    QVERIFY(picked);
    // Too large a picture must lead to a new file; the user's own file is not the one returned.
    QVERIFY(*picked != path);
    QVERIFY2(QFileInfo(*picked).size() <= 1000000, qPrintable(QString::number(QFileInfo(*picked).size())));
    QImageReader shrunk(*picked);
    QCOMPARE(shrunk.format(), format);
    QCOMPARE(shrunk.size(), QSize(800, 667));
    if (!grainy) {
      QVERIFY(QFileInfo(*picked).size() < QFileInfo(path).size());  // compressed as well as it came
      // Halving turns the 40 transparent columns into 20, so column 0 is well inside them and must
      // still have alpha 0. A JPEG has no alpha channel, so this also rules out a change of
      // format.
      QCOMPARE(qAlpha(shrunk.read().pixel(0, 300)), 0);
    }
  }

  void photoThatFitsGoesAsItIs() {
    QTemporaryDir files;
    const QString small = files.filePath(QStringLiteral("chico.png"));
    // At 300 x 200 the picture is inside the 800 x 667 box in both directions, so the very same
    // path must come back, without a copy.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(small));
    const QString notImage = files.filePath(QStringLiteral("nota.png"));
    // Text under a .png name: the suffix passes, and only reading the content shows that it is no
    // picture. The file is closed before use so that its bytes are on disk.
    QFile f(notImage);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html>no</html>");
    f.close();
    QString answer = small;
    platform_->fileSelector.setAnswer([&answer](const engine::MethodCall&, engine::MethodResult& r) { r.success(answer); });
    // Only the upload throws. The choices before it make no use of this operation, so they are not
    // affected.
    state_->throws << QStringLiteral("uploadPhoto");

    PageHost host;
    auto* page = open(host, new MenuItemPickImagePage(prefs(), state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemPhoto"));
    QTest::qWait(10);
    // Awaited directly instead of through the button, so the choice has ended when the next line
    // runs.
    await(page->choose());
    QCOMPARE(page->pickedFile(), small);
    // A file that is not a picture is not taken.
    answer = notImage;
    await(page->choose());
    // The earlier choice survives the refused file, and the route list shows that the refusal
    // opens no alert.
    QCOMPARE(page->pickedFile(), small);
    QCOMPARE(host.names(), QStringList{"menuItemPhoto"});
    // An upload without an answer leaves the page open for another try, and says so.
    await(page->upload());
    // The alert must already be there when upload() ends, so no further wait is needed.
    QCOMPARE(host.names(), (QStringList{"menuItemPhoto", "alert"}));
  }

  // A WebP photo, which the picker offers, is taken: as it is when it fits, else shrunk like
  // any other; then uploaded.
  void webpPhotoIsTakenAndUploaded_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("sent");
    // 600 x 400 fits the box and stays. For 1600 x 1200 the width sets the scale: 800 / 1600 is
    // 0.5, less than 667 / 1200, so the result is 800 x 600.
    QTest::newRow("fits") << QSize(600, 400) << QSize(600, 400);
    QTest::newRow("larger than 800 x 667") << QSize(1600, 1200) << QSize(800, 600);
  }
  void webpPhotoIsTakenAndUploaded() {
    QFETCH(QSize, size);
    QFETCH(QSize, sent);
    // Qt reads WebP through an optional image plugin. Checking for it first gives a clear message
    // in place of a puzzling failure further down.
    QVERIFY2(QImageReader::supportedImageFormats().contains("webp"), "no WebP image plugin");
    QTemporaryDir files;
    const QString path = files.filePath(QStringLiteral("tacos.webp"));
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    QVERIFY(picture.save(path, "WEBP"));
    platform_->fileSelector.setAnswer([path](const engine::MethodCall&, engine::MethodResult& r) { r.success(path); });

    PageHost host;
    auto* page = open(host, new MenuItemPickImagePage(prefs(), state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemPhoto"));
    await(page->choose());
    QVERIFY(!page->pickedFile().isEmpty());
    // One comparison for both rows: the original path is kept exactly when the size does not
    // change.
    QCOMPARE(page->pickedFile() == path, size == sent);
    QCOMPARE(QImageReader(page->pickedFile()).size(), sent);
    QVERIFY(waitUntil([&] { return page->preview()->hasImage(); }));
    click(page, QStringLiteral("photoDone"));
    QVERIFY(calledOnce(state_, QStringLiteral("uploadPhoto 1001 ") + page->pickedFile()));
  }

  // ---- extras ------------------------------------------------------------------------------

  void extrasShowSections() {
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    // The read is made for the item given to the page, 1001, followed by the restaurant.
    QCOMPARE(state_->callsOf(QStringLiteral("getRestaurantMenuExtra")), QStringList{"getRestaurantMenuExtra 1001 57"});
    QCOMPARE(int(page->sections().size()), 3);
    QCOMPARE(textOf(page, QStringLiteral("extrasItemPrice")), QStringLiteral("MXN $22.00"));
    // The badge, the check mark and requiredSectionIds() all show the same flag, so all three are
    // compared: section 501 is required, and the second one is optional.
    QCOMPARE(textOf(page->sectionHeader(0), QStringLiteral("sectionBadge")), QStringLiteral("REQUERIDO"));
    QVERIFY(page->sectionHeader(0)->findChild<CheckMark*>(QStringLiteral("sectionRequired"))->isChecked());
    QCOMPARE(textOf(page->sectionHeader(1), QStringLiteral("sectionBadge")), QStringLiteral("OPCIONAL"));
    QCOMPARE(textOf(page->sectionHeader(1), QStringLiteral("sectionDisabled")), QStringLiteral("Sección deshabilitada"));
    QVERIFY(textOf(page->sectionHeader(0), QStringLiteral("sectionDisabled")).isEmpty());
    // A section without items has only its bar; the others their items after it.
    QCOMPARE(page->sectionRows(1).size(), 1);
    // Entry 0 of sectionRows() is the header itself, so this section has three items and entry 3
    // is the last of them.
    QCOMPARE(page->sectionRows(0).size(), 4);
    QCOMPARE(textOf(page->sectionRows(0)[3], QStringLiteral("extraItemName")), QStringLiteral("Deshabilitado - Salsa de chile de árbol"));
    QCOMPARE(textOf(page->sectionRows(2)[2], QStringLiteral("extraItemPrice")), QStringLiteral("MXN $1,234.50"));
    QCOMPARE(page->requiredSectionIds(), QList<qint64>{501});
  }

  // A thousand sections of ten extras: only the rows on screen are built, and the first and
  // the last section's header (required check, swipe) and last item (edit, swipe) answer.
  void extrasLongListBuildsOnlyTheRowsOnScreen() {
    // The ids can be worked out from the position: section s is 7000 + s and its item i is 90000 +
    // s * 10 + i. The last item of the last section is therefore 99999, and that of the first is
    // 90009.
    QList<RestaurantMenuExtraSectionModel> sections;
    for (int s = 0; s < 1000; ++s) {
      RestaurantMenuExtraSectionModel section;
      section.id = 7000 + s;
      section.name = QStringLiteral("Sección %1").arg(s);
      section.required = 0;
      section.active = 1;
      for (int i = 0; i < 10; ++i) section.items.append({section.id, 90000 + s * 10 + i, QStringLiteral("Extra %1").arg(i), 5, 1});
      sections << section;
    }
    state_->extras[1001] = sections;
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)),
                      QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered() && !page->isReading(); }));
    LazyColumn* list = page->list();
    QVERIFY2(list->builtRowCount() < 40, qPrintable(QString::number(list->builtRowCount())));
    auto reads = [&] { return int(state_->callsOf(QStringLiteral("getRestaurantMenuExtra")).size()); };
    // Starts at the far end, so the list has to jump over nearly all of its rows before any of
    // them were built.
    for (int s : {999, 0}) {
      const qint64 id = 7000 + s;
      // headerRow() and itemRow() turn a section and an item into a row number of the list, so the
      // test need not know how headers, items and gaps are numbered.
      QWidget* header = list->ensureRowVisible(page->headerRow(s));
      QVERIFY(header);
      QCOMPARE(textOf(header, QStringLiteral("sectionName")), QStringLiteral("Sección %1").arg(s));
      const int before = reads();
      click(header, QStringLiteral("sectionRequired"));
      QVERIFY(calledOnce(state_, QStringLiteral("setExtraSectionRequired %1 1").arg(id)));
      // The change reads the list again, and that may replace the row widgets. The next row is
      // fetched only after the new read has ended.
      QVERIFY(waitUntil([&] { return reads() == before + 1 && !page->isReading(); }));
      qobject_cast<SwipeRow*>(list->ensureRowVisible(page->headerRow(s)))->swipe(SwipeRow::Direction::EndToStart);
      QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Eliminar agrupador"));
      click(host.top(), QStringLiteral("dialogDelete"));
      QVERIFY(calledOnce(state_, QStringLiteral("deleteMenuExtraSection %1").arg(id)));
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"menuItemExtras"} && !page->isReading(); }));

      // The scripted layer logs the delete but still returns the section, so its last item can be
      // used next under the same numbers.
      QWidget* item = list->ensureRowVisible(page->itemRow(s, 9));
      QVERIFY(item);
      QVERIFY(list->viewport()->rect().contains(item->geometry()));
      click(item, QStringLiteral("extraItemEdit"));
      QVERIFY(page->isItemSheetOpen());
      QCOMPARE(host.top()->findChild<QLineEdit*>(QStringLiteral("sheetName"))->text(), QStringLiteral("Extra 9"));
      host.nav->pop();
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"menuItemExtras"}; }));
      qobject_cast<SwipeRow*>(list->ensureRowVisible(page->itemRow(s, 9)))->swipe(SwipeRow::Direction::EndToStart);
      click(host.top(), QStringLiteral("dialogDelete"));
      QVERIFY(calledOnce(state_, QStringLiteral("deleteMenuExtraItem %1").arg(90000 + s * 10 + 9)));
      QVERIFY(waitUntil([&] { return host.names() == QStringList{"menuItemExtras"} && !page->isReading(); }));
    }
    // Rows handed to deleteLater() still exist until their delete event is handled. Sending those
    // events now makes sure that the count below covers only rows the list really keeps.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(list->builtRowCount() < 40);
  }

  // A section's header stays under the collapsed bar while its rows pass under it, and goes
  // up with its last row, not with the gap after it.
  void extrasHeaderPinsUntilItsLastRowPasses() {
    // Ten more rows in the first section give its header something to stay above. Ten more in the
    // third make the content long enough for the scroll positions used below.
    auto& salsas = state_->extras[1001][0].items;
    for (int i = 0; i < 10; ++i) {
      salsas.append({501, 650 + i, QStringLiteral("Salsa %1").arg(i), 1, 1});
      state_->extras[1001][2].items.append({503, 670 + i, QStringLiteral("Tamaño %1").arg(i), 1, 1});
    }
    PageHost host({683, 600});
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)),
                      QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    LazyColumn* list = page->list();
    QScrollBar* bar = list->verticalScrollBar();
    const int header = page->headerRow(0);
    // A row's y is relative to the viewport, so adding the scroll value gives its place in the
    // whole content. The same is done for the foot of the last row, because each call of
    // ensureRowVisible() may scroll.
    const int top = list->ensureRowVisible(header)->y() + bar->value();
    QWidget* lastRow = list->ensureRowVisible(page->itemRow(0, int(salsas.size()) - 1));
    const int end = lastRow->y() + lastRow->height() + bar->value();  // where the gap begins
    bar->setValue(0);
    // At the very top no header is pinned, which the list reports as -1.
    QCOMPARE(list->pinnedHeader(), -1);
    QVERIFY(!page->sectionHeader(0)->property("pinned").toBool());
    // The wheel over the photo turns the list under it.
    auto* photo = page->findChild<QWidget*>(QStringLiteral("extrasHeader"));
    // An angle delta of -120 is one notch of a usual wheel, turned down. The event is sent to the
    // photo itself, so the list moves only if the photo passes it on.
    QWheelEvent wheel(QPointF(100, 100), photo->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(photo, &wheel);
    QVERIFY(bar->value() > 0);
    // Its rows under the bar: pinned at the bar's foot.
    bar->setValue(top - 110 + 20);
    // With the bar 110 high and the scroll value at top - 90, the header's own place would be y
    // 90, which is 20 under the bar. It is held at 110 instead.
    QCOMPARE(list->pinnedHeader(), header);
    QCOMPARE(page->sectionHeader(0)->y(), 110);
    QVERIFY(page->sectionHeader(0)->property("pinned").toBool());
    // Its last row 10 short of the header's foot: it is 10 higher.
    bar->setValue(end - 110 - 60 + 10);
    // The scroll bar would cut a value beyond its range, so this makes sure the position was
    // reached. The last row now ends at 160, while a header 60 high pinned at 110 would end at
    // 170; it is therefore pushed up by 10, to 100.
    QCOMPARE(bar->value(), end - 110 - 60 + 10);
    QCOMPARE(page->sectionHeader(0)->y(), 100);
    QCOMPARE(page->headerHeight(), 110);
  }

  // An extra item's name takes the room its row has: on one line while it fits, the edit
  // icon right after it and the price at the row's end, nothing over anything.
  void extrasItemRowsUseTheirWidth_data() {
    QTest::addColumn<int>("width");
    // The widths run from a wide window to a narrow one, so the layout rules are tried both with
    // room to spare and with little of it.
    for (const int w : {1280, 683, 601, 420}) QTest::addRow("%d", w) << w;
  }
  void extrasItemRowsUseTheirWidth() {
    QFETCH(int, width);
    PageHost host({width, 720});
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    QTest::qWait(50);
    const QList<QLabel*> names = page->findChildren<QLabel*>(QStringLiteral("extraItemName"));
    QVERIFY(!names.isEmpty());
    for (QLabel* name : names) {
      QWidget* row = name->parentWidget();
      auto* edit = row->findChild<QWidget*>(QStringLiteral("extraItemEdit"));
      auto* price = row->findChild<QWidget*>(QStringLiteral("extraItemPrice"));
      // The width the name would need on one line. The 80 added below stands for gaps and margins,
      // so a row close to the limit is left out of the one-line checks and still has to pass the
      // order checks.
      const int text = name->fontMetrics().horizontalAdvance(name->text());
      const bool fits = text + edit->width() + price->width() + 80 < row->width();
      if (fits) {
        QVERIFY2(name->height() < 2 * name->fontMetrics().lineSpacing(), qPrintable(name->text()));
        QVERIFY2(name->width() >= text, qPrintable(name->text()));
      }
      // From left to right the row has name, edit icon and price, with no overlap and the price
      // inside the row. These hold for wrapped names too, and the gap under 20 keeps the icon next
      // to its name.
      QVERIFY(name->geometry().right() < edit->geometry().left());
      QVERIFY(edit->geometry().left() - name->geometry().right() < 20);
      QVERIFY(edit->geometry().right() < price->geometry().left());
      QVERIFY(price->geometry().right() <= row->contentsRect().right());
    }
  }

  void extrasReadFailures_data() {
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("shown");
    // Unlike the categories and items pages, which show a text of their own after an error, this
    // page shows the text of the error itself.
    QTest::newRow("failure message") << false << "No se encontraron datos";
    QTest::newRow("error: its own text") << true << "Connection refused";
  }
  void extrasReadFailures() {
    QFETCH(bool, throws);
    QFETCH(QString, shown);
    if (throws)
      state_->throws << QStringLiteral("getRestaurantMenuExtra");
    else
      state_->failures[QStringLiteral("getRestaurantMenuExtra")] = QStringLiteral("No se encontraron datos");
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    QCOMPARE(page->message(), shown);
    QCOMPARE(int(page->sections().size()), 0);
    // The item was handed to the constructor, so its name is there even though the read failed and
    // no section exists.
    QCOMPARE(textOf(page, QStringLiteral("extrasItemName")), QStringLiteral("Taco al pastor"));
  }

  void extrasOverlappingReadsShowTheNewestOnce() {
    // The delay makes the read on opening and the two refreshes overlap. If each answer were added
    // to the last, there would be more than the three sections expected below.
    state_->delays[QStringLiteral("getRestaurantMenuExtra")] = 80;
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    page->refresh();
    page->refresh();
    QVERIFY(waitUntil([&] { return page->hasAnswered() && !page->isReading(); }));
    QCOMPARE(int(page->sections().size()), 3);
  }

  void extrasRequiredToggle() {
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    click(page->sectionHeader(2), QStringLiteral("sectionRequired"));
    // The check changes at once, before the backend has answered. This is the opposite of the
    // category switch, which keeps its old state until the new read.
    QCOMPARE(page->requiredSectionIds(), (QList<qint64>{501, 503}));
    QVERIFY(calledOnce(state_, QStringLiteral("setExtraSectionRequired 503 1")));
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getRestaurantMenuExtra")).size() == 2 && !page->isReading(); }));
    // The backend still says optional: the reload shows the check as it holds it.
    QCOMPARE(page->requiredSectionIds(), QList<qint64>{501});
  }

  void extrasSectionSheet_data() {
    QTest::addColumn<int>("section");  // -1: the header's plus button
    QTest::addColumn<QString>("sent");
    // Both flags are 1 although the test ticks only the required check, so a new section starts
    // active, unlike a new category or item.
    QTest::newRow("new, required ticked") << -1 << "createMenuExtraSection 1 [Salsas] 1 57 1001";
    // The first number is the active flag, 1 after the click on the switch, then come id, name and
    // required. The name is not retyped, so this row also shows that a resize keeps the sheet's
    // values.
    QTest::newRow("inactive section switched on, resized") << 1 << "updateMenuExtraSection 1 502 [Extras] 0";
  }
  void extrasSectionSheet() {
    QFETCH(int, section);
    QFETCH(QString, sent);
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    if (section < 0) {
      click(page, QStringLiteral("sectionNew"));
      QWidget* sheet = host.top();
      QVERIFY(page->isSectionSheetOpen());
      click(sheet, QStringLiteral("guardarCambios"));
      QCOMPARE(fieldErrors(sheet), QStringList{"El nombre de la sección es requerida"});
      type(sheet, QStringLiteral("sheetName"), QStringLiteral("Salsas"));
      // The click goes to control(), the part of the composite widget that reacts, because the
      // centre of the whole widget may lie elsewhere.
      QTest::mouseClick(sheet->findChild<BottomSheetCheck*>(QStringLiteral("sheetRequired"))->control(), Qt::LeftButton);
    } else {
      auto* name = page->sectionHeader(section)->findChild<QLabel*>(QStringLiteral("sectionName"));
      QTest::mouseClick(name, Qt::LeftButton);
      QWidget* sheet = host.top();
      QCOMPARE(textOf(sheet, QStringLiteral("editSheetInstructions")), QStringLiteral("Actualiza aquí los datos de tu agrupador de extras."));
      QTest::mouseClick(sheet->findChild<BottomSheetSwitch*>(QStringLiteral("sheetActive"))->control(), Qt::LeftButton);
      host.resize({700, 500});
      QTest::qWait(20);
    }
    click(host.top(), QStringLiteral("guardarCambios"));
    QVERIFY(calledOnce(state_, sent));
    // The sheet closes first; the two reads are the one on opening and the one after the save.
    QVERIFY(waitUntil([&] { return !page->isSectionSheetOpen(); }));
    QCOMPARE(state_->callsOf(QStringLiteral("getRestaurantMenuExtra")).size(), 2);
  }

  void extrasItemSheet() {
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    // The add button belongs to the section's header, entry 0 of its rows, and the new item must
    // be sent with that section's id, 501.
    click(page->sectionRows(0)[0], QStringLiteral("sectionAdd"));
    QWidget* sheet = host.top();
    QCOMPARE(textOf(sheet, QStringLiteral("editSheetInstructions")), QStringLiteral("Crea aquí un nuevo elemento de \"Salsa\"."));
    QCOMPARE(sheet->findChild<MoneyLineEdit*>(QStringLiteral("sheetPrice"))->text(), QStringLiteral("0.00"));
    click(sheet, QStringLiteral("guardarCambios"));
    QCOMPARE(fieldErrors(sheet), QStringList{"El nombre es requerido"});
    type(sheet, QStringLiteral("sheetName"), QStringLiteral("Salsa roja"));
    click(sheet, QStringLiteral("guardarCambios"));
    QVERIFY(calledOnce(state_, QStringLiteral("createMenuExtraItem 1 [Salsa roja] 501 0.00")));
    // Waits for the read after the save as well, since it may rebuild the rows that are used next.
    QVERIFY(waitUntil([&] { return !page->isItemSheetOpen() && !page->isReading(); }));

    click(page->sectionRows(2)[2], QStringLiteral("extraItemEdit"));
    sheet = host.top();
    QCOMPARE(textOf(sheet, QStringLiteral("editSheetInstructions")),
             QStringLiteral("Aquí puedes cambiar las características de tus elementos de \"Tamaño\"."));
    auto* price = sheet->findChild<MoneyLineEdit*>(QStringLiteral("sheetPrice"));
    QCOMPARE(price->text(), QStringLiteral("1,234.50"));
    price->setFocus();
    // The digit is added at the right end: 123450 cents followed by 5 becomes 1234505, shown as
    // 12,345.05. The request carries the plain number 12345.05, without the separator.
    price->setCursorPosition(price->text().size());
    QTest::keyClicks(price, QStringLiteral("5"));
    QCOMPARE(price->text(), QStringLiteral("12,345.05"));
    click(sheet, QStringLiteral("guardarCambios"));
    QVERIFY(calledOnce(state_, QStringLiteral("updateMenuExtraItem 1 612 [Grande] 12345.05")));
  }

  void extrasDeletes() {
    PageHost host;
    auto* page = open(host, new RestaurantMenuDetailsPage(prefs(), 57, state_->items[201][0], fakeRepositories(state_)), QStringLiteral("menuItemExtras"));
    QVERIFY(waitUntil([&] { return page->hasAnswered(); }));
    qobject_cast<SwipeRow*>(page->sectionHeader(0))->swipe(SwipeRow::Direction::EndToStart);
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Eliminar agrupador"));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")),
             QStringLiteral("Se eliminará el agrupador de extras \"Salsa\". Ten en cuenta que puede contener elementos.\n\n"
                            "¿Estás seguro de que deseas continuar?"));
    click(host.top(), QStringLiteral("dialogCancel"));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menuItemExtras"}; }));
    // A cancelled delete leaves the page as it was. The count of 2 at the end confirms that it
    // read nothing either: one read came from opening and one from the delete that was confirmed.
    QCOMPARE(int(page->sections().size()), 3);

    // Entry 0 is the header, so entry 2 is the section's second item, 602.
    qobject_cast<SwipeRow*>(page->sectionRows(0)[2])->swipe(SwipeRow::Direction::EndToStart);
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Eliminar elemento"));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")),
             QStringLiteral("Se eliminará el elemento \"Salsa de habanero\" del agrupador \"Salsa\".\n\n¿Estás seguro de que "
                            "deseas continuar?"));
    click(host.top(), QStringLiteral("dialogDelete"));
    QVERIFY(calledOnce(state_, QStringLiteral("deleteMenuExtraItem 602")));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menuItemExtras"}; }));
    QCOMPARE(state_->callsOf(QStringLiteral("getRestaurantMenuExtra")).size(), 2);
  }

  // ---- schedules ---------------------------------------------------------------------------

  void filteredHours_data() {
    QTest::addColumn<bool>("hasDay");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QStringList>("hours");
    // Without a day the bounds are ignored and the full list of hours is offered, even though
    // 09:00 to 10:00 was given.
    QTest::newRow("whole week: every hour") << false << "09:00:00" << "10:00:00" << horarios();
    // The hours start at 00:00, so the position in the list equals the hour. Both ends are
    // included: 22 - 9 + 1 = 14 entries from position 9.
    QTest::newRow("a day: 09 to 22 gives 14 hours") << true << "09:00:00" << "22:00:00" << horarios().mid(9, 14);
    QTest::newRow("a day open one hour") << true << "09:00:00" << "09:00:00" << QStringList{"09:00:00"};
    // A closing that stands before the opening in the list gives no hours. The range does not wrap
    // round midnight, and 00:00:00 counts as the first hour of the day and not the last.
    QTest::newRow("closing past midnight") << true << "18:00:00" << "02:00:00" << QStringList{};
    QTest::newRow("closing at 00:00 after a later opening") << true << "09:00:00" << "00:00:00" << QStringList{};
    QTest::newRow("closing not a whole hour") << true << "09:00:00" << "22:30:00" << QStringList{};
    QTest::newRow("opening not a whole hour") << true << "09:30:00" << "22:00:00" << QStringList{};
    QTest::newRow("empty opening") << true << "" << "22:00:00" << QStringList{};
  }
  void filteredHours() {
    QFETCH(bool, hasDay);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(QStringList, hours);
    // An empty optional stands for the whole week. The function is static, so it is tested without
    // opening a page.
    const std::optional<QString> day = hasDay ? std::optional<QString>(QStringLiteral("Lunes")) : std::nullopt;
    QCOMPARE(MenusSchedulesPage::getFiltredTime(day, opening, closing), hours);
  }

  void saveRule_data() {
    // The results are those of comparing positions in the list of whole hours, strictly, with an
    // hour not in the list placed before the first. So 13:30 passes as an opening before 14:00,
    // while 14:30 as a closing is never later than anything.
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<bool>("saved");
    QTest::newRow("both 00:00: refused") << "00:00:00" << "00:00:00" << false;
    QTest::newRow("equal hours: refused") << "13:00:00" << "13:00:00" << false;
    QTest::newRow("closing first: refused") << "14:00:00" << "13:00:00" << false;
    QTest::newRow("opening first") << "13:00:00" << "14:00:00" << true;
    QTest::newRow("unknown opening counts as before all") << "13:30:00" << "14:00:00" << true;
    QTest::newRow("unknown closing never passes") << "13:00:00" << "14:30:00" << false;
  }
  void saveRule() {
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    QFETCH(bool, saved);
    QCOMPARE(MenusSchedulesPage::opensBeforeCloses(opening, closing), saved);
  }

  void scheduleRows() {
    PageHost host;
    auto* page = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
    QVERIFY(answered(page->readView()));
    // The page was given only the category; the restaurant id 57 comes from the preferences that
    // init() filled.
    QCOMPARE(state_->callsOf(QStringLiteral("getTimingByRestaurantMenuId")), QStringList{"getTimingByRestaurantMenuId 57 201"});
    // A schedule without a day is shown as the whole week. The hours are shown with their seconds,
    // just as they are stored.
    QCOMPARE(textOf(page->list()->rowWidget(0), QStringLiteral("scheduleDay")), QStringLiteral("Toda la semana"));
    QCOMPARE(textOf(page->list()->rowWidget(1), QStringLiteral("scheduleDay")), QStringLiteral("Sabado"));
    QCOMPARE(textOf(page->list()->rowWidget(0), QStringLiteral("scheduleHours")), QStringLiteral("Apertura: 13:00:00 - Cierre: 23:00:00"));
    QVERIFY(page->list()->rowWidget(0)->findChild<QToolButton*>(QStringLiteral("scheduleEdit")));
    // An inactive schedule has no "Editar Horario".
    QVERIFY(!page->list()->rowWidget(2)->findChild<QToolButton*>(QStringLiteral("scheduleEdit")));
  }

  void wholeWeekScheduleEdit() {
    PageHost host;
    auto* page = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
    QVERIFY(answered(page->readView()));
    click(page->list()->rowWidget(0), QStringLiteral("scheduleEdit"));
    // The lookup of the day "" fails: the bounds stay; the whole week offers every hour.
    QVERIFY(calledOnce(state_, QStringLiteral("getTimingByDayRestaurantId [] 57")));
    // The sheet opens only after the lookup has ended, so it has to be waited for, even though
    // this lookup fails.
    QVERIFY(waitUntil([&] { return page->sheet() != nullptr; }));
    QCOMPARE(textOf(host.top(), QStringLiteral("editSheetInstructions")), QStringLiteral("Edita aquí un horario previamente creado."));
    // No day is selected, because this schedule has none, and saving it unchanged must send "null"
    // for the day and not the name of one.
    QCOMPARE(page->daySelect()->currentIndex(), -1);
    QCOMPARE(page->daySelect()->count(), 7);
    QCOMPARE(page->openingSelect()->count(), 24);
    QCOMPARE(page->openingSelect()->currentText(), QStringLiteral("13:00:00"));
    QCOMPARE(page->closingSelect()->currentText(), QStringLiteral("23:00:00"));
    click(host.top(), QStringLiteral("guardarCambios"));
    // The call lists schedule id, day, restaurant, category, opening, closing and active.
    QVERIFY(calledOnce(state_, QStringLiteral("setTimingDay 701 null 57 201 13:00:00 23:00:00 1")));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusschedules"}; }));
    QCOMPARE(state_->callsOf(QStringLiteral("getTimingByRestaurantMenuId")).size(), 2);
  }

  void newSchedule() {
    PageHost host;
    auto* page = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
    QVERIFY(answered(page->readView()));
    click(page, QStringLiteral("scheduleNew"));
    QWidget* sheet = host.top();
    QCOMPARE(textOf(sheet, QStringLiteral("editSheetInstructions")), QStringLiteral("Ingresa los datos para crear un horario especial."));
    // Saved at once (00:00 to 00:00): refused, nothing sent, the sheet stays.
    click(sheet, QStringLiteral("guardarCambios"));
    QVERIFY(waitUntil([&] { return host.names().contains(QStringLiteral("alert")); }));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Importante"));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")), QStringLiteral("El horario de cierre no puede ser menor que el de apertura"));
    host.nav->pop();
    QVERIFY(state_->callsOf(QStringLiteral("setTimingDay")).isEmpty());

    // Tuesday is not a working day: the alert, and the day stays empty.
    await(page->chooseDay(QStringLiteral("Martes")));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("IMPORTANTE"));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")),
             QStringLiteral("Este dia NO puede ser configurado porque no esta configurado como dia laborable en tu comercio."));
    host.nav->pop();
    // After the refusal both the stored day and the visible selection are empty, so the two cannot
    // disagree.
    QVERIFY(!page->dayUnderEdit());
    QCOMPARE(page->daySelect()->currentIndex(), -1);

    // Monday 09:00 to 22:00: both hours take those values, 14 entries each.
    QVERIFY(waitUntil([&] { return host.top() == sheet; }));
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // signal is emitted by hand to set off the page's lookup. Index 1 is "Lunes". If the day never
    // arrives, the log of calls is printed.
    page->daySelect()->setCurrentIndex(1);
    emit page->daySelect()->activated(1);
    QVERIFY2(waitUntil([&] { return page->dayUnderEdit() == std::optional<QString>(QStringLiteral("Lunes")); }),
             qPrintable(state_->calls.join(QLatin1Char('\n'))));
    QCOMPARE(page->openingSelect()->count(), 14);
    QCOMPARE(page->closingSelect()->count(), 14);
    QCOMPARE(page->openingSelect()->currentText(), QStringLiteral("09:00:00"));
    QCOMPARE(page->closingSelect()->currentText(), QStringLiteral("22:00:00"));
    // A narrower closing than the day allows is accepted: 14:00 lies between 09:00 and 22:00.
    page->chooseClosing(QStringLiteral("14:00:00"));
    QCOMPARE(page->closingSelect()->currentText(), QStringLiteral("14:00:00"));
    // Not switched on: saved inactive.
    click(sheet, QStringLiteral("guardarCambios"));
    // A new schedule is sent with the id 0, and the last 0 says that it is inactive.
    QVERIFY(calledOnce(state_, QStringLiteral("setTimingDay 0 Lunes 57 201 09:00:00 14:00:00 0")));
    // The new schedule's sheet closed: read again.
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getTimingByRestaurantMenuId")).size() >= 2; }));
  }

  void existingScheduleDayChangeReadsNothing() {
    PageHost host;
    auto* page = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
    QVERIFY(answered(page->readView()));
    await(page->editWithLookup(1));  // Sabado: 09:00 to 22:00
    QCOMPARE(page->openingBound(), QStringLiteral("09:00:00"));
    QCOMPARE(page->openingSelect()->count(), 14);
    // The lookup made on opening the sheet is counted here, so that the day change can be shown to
    // add none.
    const int lookups = int(state_->callsOf(QStringLiteral("getTimingByDayRestaurantId")).size());
    // Tuesday is refused with an alert for a new schedule, but this one already exists: its day
    // changes without a lookup, and the 14 hours of the earlier bounds stay on offer.
    await(page->chooseDay(QStringLiteral("Martes")));
    QCOMPARE(page->dayUnderEdit(), std::optional<QString>(QStringLiteral("Martes")));
    QCOMPARE(state_->callsOf(QStringLiteral("getTimingByDayRestaurantId")).size(), lookups);
    QCOMPARE(page->openingSelect()->count(), 14);
    QVERIFY(!host.names().contains(QStringLiteral("alert")));
  }

  void inactiveScheduleDoubleTap() {
    PageHost host;
    auto* page = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
    QVERIFY(answered(page->readView()));
    QTest::mouseDClick(page->list()->rowWidget(2)->findChild<QLabel*>(QStringLiteral("scheduleHours")), Qt::LeftButton);
    // The sheet is there right after the double click, since no lookup has to end first.
    QVERIFY(page->sheet());
    // No lookup: the bounds are those read last (none yet), and the list is read again.
    QVERIFY(state_->callsOf(QStringLiteral("getTimingByDayRestaurantId")).isEmpty());
    QCOMPARE(page->dayUnderEdit(), std::optional<QString>(QStringLiteral("Lunes")));
    QCOMPARE(page->openingSelect()->count(), 1);  // 00:00:00 to 00:00:00
    QVERIFY(!page->activeUnderEdit());
    QVERIFY(waitUntil([&] { return state_->callsOf(QStringLiteral("getTimingByRestaurantMenuId")).size() == 2; }));
  }

  void scheduleSwitchAndDelete() {
    PageHost host;
    auto* page = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
    QVERIFY(answered(page->readView()));
    // Schedule 703 in row 2 is inactive, so the switch sends 1. The switch is there even though an
    // inactive schedule has no edit button.
    QTest::mouseClick(page->list()->rowWidget(2)->findChild<ToggleSwitch*>(QStringLiteral("scheduleSwitch")), Qt::LeftButton);
    QVERIFY(calledOnce(state_, QStringLiteral("setTimingDayOnOff 703 1")));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusschedules"}; }));

    qobject_cast<SwipeRow*>(page->list()->rowWidget(1))->swipe(SwipeRow::Direction::EndToStart);
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogTitle")), QStringLiteral("Eliminar horario"));
    QCOMPARE(textOf(host.top(), QStringLiteral("dialogMessage")),
             QStringLiteral("Esta acción no se puede deshacer.\n\n¿Estás seguro de que deseas eliminar este horario especial?"));
    click(host.top(), QStringLiteral("dialogDelete"));
    QVERIFY(calledOnce(state_, QStringLiteral("deleteTiming 702")));
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusschedules"}; }));
  }

  void scheduleLookupWithoutAnswer() {
    state_->throws << QStringLiteral("getTimingByDayRestaurantId");
    PageHost host;
    auto* page = open(host, new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"));
    QVERIFY(answered(page->readView()));
    // The lookup ends in an error: no sheet.
    click(page->list()->rowWidget(1), QStringLiteral("scheduleEdit"));
    QVERIFY(waitUntil([&] { return !state_->callsOf(QStringLiteral("getTimingByDayRestaurantId")).isEmpty(); }));
    // Gives a sheet or an alert time to appear after the failed lookup; the page must still be the
    // only route.
    QTest::qWait(40);
    QCOMPARE(host.names(), QStringList{"menusschedules"});
  }

  // ---- failures of the changes ---------------------------------------------------------------

  // Every change but a sheet's save: a change that does not go through says why in an alert
  // (no answer: "El servidor no respondió."), and the list is read again, so it shows what
  // the backend holds.
  void otherChangesSayWhyTheyFailed_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("unanswered");
    // Each entry gives the page to open, the action to take and the request that the action sends.
    // The middle text must match one of the branches in the test, because the last branch catches
    // whatever is left.
    const QList<std::array<const char*, 3>> changes{{"menus", "category switch", "setMenuActive"},
                                                    {"menus", "category reorder", "setOrderRestaurantMenu"},
                                                    {"menus", "category delete", "deleteMenuHeader"},
                                                    {"items", "item switch", "setMenuItemActive"},
                                                    {"items", "item reorder", "setOrderRestaurantMenuItem"},
                                                    {"items", "item delete", "deleteMenuItem"},
                                                    {"extras", "extras required", "setExtraSectionRequired"},
                                                    {"extras", "extras section delete", "deleteMenuExtraSection"},
                                                    {"extras", "extra item delete", "deleteMenuExtraItem"},
                                                    {"schedules", "schedule switch", "setTimingDayOnOff"},
                                                    {"schedules", "schedule delete", "deleteTiming"}};
    for (const auto& [page, change, operation] : changes) {
      QTest::addRow("%s, refused", change) << page << change << operation << false;
      QTest::addRow("%s, no answer", change) << page << change << operation << true;
    }
  }
  void otherChangesSayWhyTheyFailed() {
    QFETCH(QString, page);
    QFETCH(QString, change);
    QFETCH(QString, operation);
    QFETCH(bool, unanswered);
    // The two kinds of failure differ in where the text comes from: a refusal carries its own
    // message, while a request without an answer gets the page's fixed sentence.
    const QString cause = unanswered ? QStringLiteral("El servidor no respondió.") : QStringLiteral("Error de servidor");
    if (unanswered)
      state_->unanswered << operation;
    else
      state_->failures[operation] = cause;
    PageHost host;
    OpenPage p(host, page, state_);
    // The routes and the number of reads are taken before the change, so the checks afterwards are
    // the same for all four pages.
    const QStringList shown = host.names();
    const int reads = int(state_->callsOf(p.read).size());
    // The delete actions share these two steps. The row has to be a SwipeRow, which the extras
    // headers and items are as well.
    auto swipeAndDelete = [&](QWidget* row) {
      qobject_cast<SwipeRow*>(row)->swipe(SwipeRow::Direction::EndToStart);
      click(host.top(), QStringLiteral("dialogDelete"));
    };
    if (change == QLatin1String("category switch"))
      QTest::mouseClick(p.menus->list()->rowWidget(1)->findChild<ToggleSwitch*>(QStringLiteral("categorySwitch")), Qt::LeftButton);
    else if (change == QLatin1String("category reorder")) {
      p.menus->list()->beginDrag(0, 30);
      // A point far below the viewport counts as the end of the list.
      p.menus->list()->dragTo(2000);
      p.menus->list()->endDrag();
    } else if (change == QLatin1String("category delete"))
      swipeAndDelete(p.menus->list()->rowWidget(1));
    else if (change == QLatin1String("item switch"))
      QTest::mouseClick(p.items->list()->rowWidget(2)->findChild<ToggleSwitch*>(QStringLiteral("itemSwitch")), Qt::LeftButton);
    else if (change == QLatin1String("item reorder")) {
      p.items->list()->beginDrag(1, p.items->list()->rowWidget(1)->y() + 10);
      p.items->list()->dragTo(0);
      p.items->list()->endDrag();
    } else if (change == QLatin1String("item delete"))
      swipeAndDelete(p.items->list()->rowWidget(0));
    else if (change == QLatin1String("extras required"))
      click(p.extras->sectionHeader(2), QStringLiteral("sectionRequired"));
    else if (change == QLatin1String("extras section delete"))
      swipeAndDelete(p.extras->sectionHeader(1));
    else if (change == QLatin1String("extra item delete"))
      swipeAndDelete(p.extras->sectionRows(0)[2]);
    else if (change == QLatin1String("schedule switch"))
      QTest::mouseClick(p.schedules->list()->rowWidget(2)->findChild<ToggleSwitch*>(QStringLiteral("scheduleSwitch")),
                        Qt::LeftButton);
    else
      swipeAndDelete(p.schedules->list()->rowWidget(1));
    // The wait dialog or the delete dialog has closed; the alert says why.
    QVERIFY(waitUntil([&] { return host.names() == shown + QStringList{"alert"}; }));
    // The full text is compared, title included, so the cause must reach the alert unchanged.
    QCOMPARE(alertOf(host), QStringLiteral("Importante | ") + cause);
    // A failed change is sent once and not tried again. The list is read exactly once more, while
    // the alert is still open.
    QCOMPARE(state_->callsOf(operation).size(), 1);
    QVERIFY(waitUntil([&] { return state_->callsOf(p.read).size() == reads + 1; }));
    click(host.top(), QStringLiteral("dialogOk"));
    QVERIFY(waitUntil([&] { return host.names() == shown; }));
  }

  // A save that does not go through keeps its sheet open with what was typed, under the
  // alert that says why; the next press can save it.
  void sheetsKeepWhatWasTypedWhenTheSaveFails_data() {
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("unanswered");
    // Here the operation differs between a new entry and an existing one, such as createMenuItem
    // and updateMenuItem, so both are listed where they are tested.
    const QList<std::array<const char*, 2>> sheets{{"new category", "createMenuHeader"},
                                                   {"category", "updateMenuHeader"},
                                                   {"new item", "createMenuItem"},
                                                   {"item", "updateMenuItem"},
                                                   {"new extras section", "createMenuExtraSection"},
                                                   {"new extra item", "createMenuExtraItem"},
                                                   {"extra item", "updateMenuExtraItem"},
                                                   {"schedule", "setTimingDay"}};
    for (const auto& [sheet, operation] : sheets) {
      QTest::addRow("%s, refused", sheet) << sheet << operation << false;
      QTest::addRow("%s, no answer", sheet) << sheet << operation << true;
    }
  }
  void sheetsKeepWhatWasTypedWhenTheSaveFails() {
    QFETCH(QString, sheet);
    QFETCH(QString, operation);
    QFETCH(bool, unanswered);
    const QString cause = unanswered ? QStringLiteral("El servidor no respondió.") : QStringLiteral("No se encontraron datos");
    if (unanswered)
      state_->unanswered << operation;
    else
      state_->failures[operation] = cause;
    PageHost host;
    // The page follows from the end of the sheet's name. "new extra item" also ends in "item", so
    // names with "extra" are kept out of that branch and fall through to the extras page, as does
    // "new extras section".
    const QString page = sheet.endsWith(QLatin1String("category")) ? QStringLiteral("menus")
                         : sheet.endsWith(QLatin1String("item")) && !sheet.contains(QLatin1String("extra"))
                             ? QStringLiteral("items")
                         : sheet == QLatin1String("schedule") ? QStringLiteral("schedules")
                                                              : QStringLiteral("extras");
    OpenPage p(host, page, state_);
    if (sheet == QLatin1String("new category")) p.menus->openNewSheet();
    if (sheet == QLatin1String("category")) p.menus->openEditSheet(0);
    if (sheet == QLatin1String("new item")) p.items->openNewSheet();
    if (sheet == QLatin1String("item")) p.items->openEditSheet(0);
    if (sheet == QLatin1String("new extras section")) p.extras->openNewSection();
    if (sheet == QLatin1String("new extra item")) p.extras->openNewItem(0);
    if (sheet == QLatin1String("extra item")) p.extras->openItem(0, 0);
    if (sheet == QLatin1String("schedule")) {
      p.schedules->editWithoutLookup(0);  // every day: all 24 hours offered
      p.schedules->chooseOpening(QStringLiteral("00:00:00"));
      p.schedules->chooseClosing(QStringLiteral("12:00:00"));
    }
    QWidget* shown = host.top();
    QVERIFY(shown != p.page);
    QString typed;
    if (sheet != QLatin1String("schedule")) {
      type(shown, QStringLiteral("sheetName"), QStringLiteral("Cenas"));
      // Not every sheet has a description, so it is looked up first. It is filled only when empty:
      // a new entry needs one to be accepted, while an existing one keeps its own.
      if (auto* description = shown->findChild<QLineEdit*>(QStringLiteral("sheetDescription")))
        if (description->text().isEmpty()) type(shown, QStringLiteral("sheetDescription"), QStringLiteral("Del dia"));
      // Read back from the field, because typing adds to what is there: a name that was "Tacos"
      // becomes "TacosCenas", and that is what must survive the failed save.
      typed = shown->findChild<QLineEdit*>(QStringLiteral("sheetName"))->text();
    }
    click(shown, QStringLiteral("guardarCambios"));
    QVERIFY(waitUntil([&] { return host.names().last() == QLatin1String("alert"); }));
    QCOMPARE(alertOf(host), QStringLiteral("Importante | ") + cause);
    QCOMPARE(state_->callsOf(operation).size(), 1);
    click(host.top(), QStringLiteral("dialogOk"));
    // The topmost route must be the same widget as before, not a sheet opened anew with the old
    // values.
    QVERIFY(waitUntil([&] { return host.top() == shown; }));
    if (sheet == QLatin1String("schedule"))
      QCOMPARE(shown->findChild<QComboBox*>(QStringLiteral("scheduleClosing"))->currentText(), QStringLiteral("12:00:00"));
    else
      QCOMPARE(shown->findChild<QLineEdit*>(QStringLiteral("sheetName"))->text(), typed);
    // The platform is back: the same sheet saves and closes.
    state_->unanswered.clear();
    // Both kinds of failure are cleared, so the second press succeeds without anything being typed
    // again.
    state_->failures.clear();
    click(shown, QStringLiteral("guardarCambios"));
    QVERIFY(waitUntil([&] { return host.top() == p.page; }));
    QCOMPARE(state_->callsOf(operation).size(), 2);
  }

  // A double click on a delete dialog's "Eliminar" sends one request: the button waits for it.
  void deleteConfirmationSendsOnce_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("operation");
    QTest::newRow("category") << "menus" << "deleteMenuHeader";
    QTest::newRow("item") << "items" << "deleteMenuItem";
    QTest::newRow("extras section") << "extras" << "deleteMenuExtraSection";
    QTest::newRow("schedule") << "schedules" << "deleteTiming";
  }
  void deleteConfirmationSendsOnce() {
    QFETCH(QString, page);
    QFETCH(QString, operation);
    const auto gate = state_->holdNext(operation);  // the request open until the checks made meanwhile are done
    PageHost host;
    OpenPage p(host, page, state_);
    const QStringList shown = host.names();
    // OpenPage sets only the pointer of the page it opened, so the first one that is not null
    // tells which page this is.
    QWidget* row = p.menus       ? p.menus->list()->rowWidget(1)
                   : p.items     ? p.items->list()->rowWidget(0)
                   : p.extras    ? p.extras->sectionHeader(1)
                                 : p.schedules->list()->rowWidget(1);
    qobject_cast<SwipeRow*>(row)->swipe(SwipeRow::Direction::EndToStart);
    // The dialog may be deleted when it closes. A QPointer turns null in that case, so the check
    // below reports a failure instead of touching a deleted button.
    QPointer<QPushButton> confirm = host.top()->findChild<QPushButton*>(QStringLiteral("dialogDelete"));
    doubleClick(confirm);
    QVERIFY(waitUntil([&] { return !state_->callsOf(operation).isEmpty(); }));
    // While the request is held the dialog must still be there, with its button disabled, which is
    // what drops the second press of the double click.
    QVERIFY(confirm && !confirm->isEnabled());
    *gate = false;
    QVERIFY(waitUntil([&] { return host.names() == shown; }));
    QCOMPARE(state_->callsOf(operation).size(), 1);
  }

  // The done button pressed again during an upload sends nothing.
  void photoUploadsOneAtATime() {
    QTemporaryDir files;
    const QString photo = files.filePath(QStringLiteral("foto.png"));
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    QVERIFY(picture.save(photo, "PNG"));
    const auto gate = state_->holdNext(QStringLiteral("uploadPhoto"));  // open until the checks made meanwhile are done
    PageHost host;
    auto* page = openPhotoPicked(host, photo);
    QVERIFY(page);
    auto* done = page->findChild<QToolButton*>(QStringLiteral("photoDone"));
    doubleClick(done);
    QVERIFY(waitUntil([&] { return !state_->callsOf(QStringLiteral("uploadPhoto")).isEmpty(); }));
    // The first press has started the held upload and disabled the button. One more click is then
    // made before the hold ends, and the single call at the end shows that neither it nor the
    // double click sent another.
    QVERIFY(!done->isEnabled());
    click(page, QStringLiteral("photoDone"));
    *gate = false;
    QVERIFY(waitUntil([&] { return host.names() == QStringList{"menusitems"}; }));
    QCOMPARE(state_->callsOf(QStringLiteral("uploadPhoto")).size(), 1);
  }

  // A list that did not come reads again by itself, later each time, until it comes; then
  // the reads stop.
  void listsReadAgainByThemselves_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("throws");
    for (const char* page : {"menus", "items"}) {
      QTest::addRow("%s, error", page) << page << true;
      QTest::addRow("%s, failure", page) << page << false;
    }
  }
  void listsReadAgainByThemselves() {
    QFETCH(QString, page);
    QFETCH(bool, throws);
    // Only the categories and the items are covered; the schedules and extras pages have no row
    // here.
    const QString op = page == QLatin1String("menus") ? QStringLiteral("getRestaurantMenuHeaders") : QStringLiteral("getRestaurantMenu");
    if (throws)
      state_->throws << op;
    else
      state_->failures[op] = QStringLiteral("Error de servidor");
    PageHost host;
    ReadView* view = nullptr;
    QWidget* shown = nullptr;
    if (page == QLatin1String("menus")) {
      auto* p = new MenusPage(prefs(), fakeRepositories(state_));
      view = p->readView();
      shown = p;
    } else {
      auto* p = new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos"), fakeRepositories(state_));
      view = p->readView();
      shown = p;
    }
    // Records the number passed for each wait and answers with a short delay of 20 times that
    // number, so the growing waits can be followed without slowing the test. It is set before the
    // page is pushed, since the first read may already need it.
    QList<int> waits;
    view->setReadAgainDelay([&waits](int n) {
      waits << n;
      return 20 * n;
    });
    host.nav->push(shown, page);
    QVERIFY(waitUntil([&] { return waits.size() >= 3; }));
    // The number counts the failures in a row, starting from 1.
    QCOMPARE(waits.mid(0, 3), (QList<int>{1, 2, 3}));
    QVERIFY(state_->callsOf(op).size() >= 3);
    // The failure text stays visible while the page keeps trying.
    QVERIFY(!view->message().isEmpty());
    state_->throws.clear();
    state_->failures.clear();
    QVERIFY(waitUntil([&] { return view->showing() == ReadView::Showing::Content; }));
    QVERIFY(!view->isWaitingToReadAgain());
    const int reads = int(state_->callsOf(op).size());
    // The fourth wait would have been 20 * 4 = 80, so a read still planned after the success has
    // time to show itself in 150.
    QTest::qWait(150);
    QCOMPARE(int(state_->callsOf(op).size()), reads);
    // A later failure starts again from the shortest wait.
    state_->failures[op] = QStringLiteral("Error de servidor");
    // Emptied before the refresh, so first() below is the wait after the new failure. It must be 1
    // again, which shows that the success reset the count.
    waits.clear();
    // The widget is one of the two page types, so one of these casts gives null and only one
    // refresh runs.
    if (auto* menus = qobject_cast<MenusPage*>(shown)) menus->refresh();
    if (auto* items = qobject_cast<MenusItemPage*>(shown)) items->refresh();
    QVERIFY(waitUntil([&] { return !waits.isEmpty(); }));
    QCOMPARE(waits.first(), 1);
  }

 private:
  // The photo page of the first item over a stand-in items page, `photo` chosen; null when
  // the choice did not come.
  MenuItemPickImagePage* openPhotoPicked(PageHost& host, const QString& photo) {
    platform_->fileSelector.setAnswer([photo](const engine::MethodCall&, engine::MethodResult& r) { r.success(photo); });
    // A plain widget under the name of the items page is enough, as the tests only look at route
    // names. It gives the photo page something to return to when it closes.
    host.nav->push(new QWidget, QStringLiteral("menusitems"));
    auto* page = open(host, new MenuItemPickImagePage(prefs(), state_->items[201][0], fakeRepositories(state_)),
                      QStringLiteral("menuItemPhoto"));
    click(page, QStringLiteral("photoSearch"));
    // Two routes means that the wait dialog has closed as well. Without this the caller's next
    // click could land while the dialog is still on top.
    const bool picked = waitUntil([&] { return !page->pickedFile().isEmpty() && host.names().size() == 2; });
    return picked ? page : nullptr;
  }

  // Optional, so that init() can build a fresh one for each run and cleanup() can destroy it at a
  // chosen moment, after the platform that was set up on top of it.
  std::optional<TempPreferences> temp_;
  std::optional<FakePlatform> platform_;
  // Shared with the repositories of the open pages, so a test can change answers or failures while
  // a page is showing and read the calls it has made.
  std::shared_ptr<MenuState> state_;
};

// Provides main() with a QApplication, which the widgets need, and runs all the test slots. The
// moc file is included below because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(MenusTest)
#include "menus_test.moc"
