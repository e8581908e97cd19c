// Text that comes from outside (a customer's name, a coupon code, an order id, an address...)
// must show as it is written wherever a page puts it. Each page is fed replies whose texts look
// like markup; then every label, tooltip and list item of what it built is checked: none may
// hold such text where Qt would render it as rich text (an <img> there loads a local file).
#include "core/config/app_config.h"
#include "pages/fakes/dashboard_fakes.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "pages/fakes/menus_fakes.h"
#include "pages/fakes/order_fixture.h"
#include "pages/page_host.h"
#include "pages/fakes/payments_fixture.h"
#include "presentation/pages/payments/coupons_page.h"
#include "presentation/pages/payments/coupons_statistics_page.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_row.h"
#include "presentation/pages/orders/order_search_dialog.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/menus/restaurant_menu_details_page.h"
#include "presentation/pages/profile/notifications_page.h"
#include "presentation/pages/orders/order_actions.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/orders/order_view.h"
#include "presentation/pages/profile/rating_page.h"
#include "presentation/pages/orders/record_page.h"
#include "presentation/ui/plain_text.h"
#include "presentation/widgets/read_view.h"
#include "pages/fakes/profile_fakes.h"
#include "support/demo_backend.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

using namespace testing_support;
using nlohmann::json;

namespace {

// Pages of 100 KB texts lay out slowly when every core is busy: each wait is for its event,
// bounded generously.
constexpr int kBusy = 30000;

// Every hostile text holds this word, so a check can tell that the text reached the page.
const QString kMark = QStringLiteral("Zq9");

// The picture an <img> would load; it is large, so a tooltip that loaded it is large too.
QString secretPicture() {
  // Being static, the directory lasts until the process ends, so the picture is still on disk for
  // each row that names it and is removed at exit.
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("secreto.png"));
  // The picture is written on the first call; later calls only return the same path.
  if (!QFile::exists(path)) {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(path);
  }
  return path;
}

// One text to feed a page. The tag is a piece of the text itself, because richHolders looks for it
// literally in what the widgets hold.
struct Hostile {
  const char* name;
  QString text;
  QString tag;  // what of it must never reach Qt's rich-text rendering
};

// Each entry holds both kMark, which proves the text arrived, and its own tag, which must not be
// rendered. The 100 KB entry is a run of 102400 letters with no place to break, which also strains
// the layouts; the others put direction marks, a NUL or line breaks around the markup.
QList<Hostile> hostileTexts() {
  const QString img = QStringLiteral("<img src=\"file://%1\">").arg(secretPicture());
  return {
      {"img", img + kMark + QStringLiteral(" Ana"), QStringLiteral("<img")},
      {"link", QStringLiteral("<a href=\"https://example.com/\">") + kMark + QStringLiteral("</a>"), QStringLiteral("<a ")},
      {"bold", QStringLiteral("<b>") + kMark + QStringLiteral("</b> López"), QStringLiteral("<b>")},
      {"100 KB", QStringLiteral("<i>") + kMark + QString(100 * 1024, QLatin1Char('x')) + QStringLiteral("</i>"),
       QStringLiteral("<i>")},
      {"RTL marks", QStringLiteral("\u202E<b>") + kMark + QStringLiteral("</b>\u202C\u200F"), QStringLiteral("<b>")},
      {"NUL", kMark + QChar(0) + QStringLiteral("<b>x</b>"), QStringLiteral("<b>")},
      {"newlines", QStringLiteral("<b>") + kMark + QStringLiteral("</b>\nLínea dos\n") + img, QStringLiteral("<b>")},
  };
}

// Would Qt render this text, in this format, as rich text?
bool rendersRich(const QString& text, Qt::TextFormat format) {
  // Plain text is never rich, the two explicit formats are always rich, and automatic text is rich
  // only if Qt's own guess says so: "2 < 3" stays plain, "<b>x</b>" does not.
  return format == Qt::RichText || format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

// Gives class and object name, such as "QLabel#dialogTitle", so a failure message points at the
// widget.
QString describe(const QObject* o) {
  return QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('#') + o->objectName();
}

// Where under `root` the hostile `tag` reaches rich-text rendering: labels, tooltips (which
// Qt shows as rich text when they look like it), "what's this" texts, item tooltips.
QStringList richHolders(QWidget* root, const QString& tag) {
  QStringList out;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // findChildren leaves out the widget it is called on, so the root is added by hand.
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    // A widget's tooltip has no format setting of its own, so it is judged as automatic text.
    // Escaped markup passes, because "&lt;b>" does not contain the tag "<b>".
    const QString tip = w->toolTip();
    if (tip.contains(tag) && rendersRich(tip, Qt::AutoText)) out << describe(w) + QStringLiteral(" tooltip");
    if (w->whatsThis().contains(tag) && rendersRich(w->whatsThis(), Qt::AutoText))
      out << describe(w) + QStringLiteral(" what's this");
    // A label has a format of its own, and that decides: the same text is fine in a label set to
    // plain text and reported in an automatic one.
    if (auto* l = qobject_cast<QLabel*>(w); l && l->text().contains(tag) && rendersRich(l->text(), l->textFormat()))
      out << describe(w) + QStringLiteral(" text");
    // The tab bar keeps a tooltip per tab, apart from the widget's own, so each index is asked.
    if (auto* bar = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < bar->count(); ++i)
        if (bar->tabToolTip(i).contains(tag) && rendersRich(bar->tabToolTip(i), Qt::AutoText))
          out << describe(w) + QStringLiteral(" tab tooltip");
    // Item tooltips live in the model and not in any widget. A view may have no model, and only
    // top-level rows are visited, since the index is made without a parent.
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
      const QAbstractItemModel* m = view->model();
      for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
          for (int role : {int(Qt::ToolTipRole), int(Qt::WhatsThisRole)}) {
            // A role the model does not fill gives an invalid variant, which turns into an empty
            // text and so cannot match.
            const QString t = m->data(m->index(r, c), role).toString();
            if (t.contains(tag) && rendersRich(t, Qt::AutoText)) out << describe(w) + QStringLiteral(" item tooltip");
          }
    }
  }
  return out;
}

// Does any widget under `root` show (or carry as its tooltip) text with the mark?
bool showsMark(QWidget* root) {
  // Hidden widgets count too, because visibility is not asked; the root itself is not examined,
  // only what is under it.
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (w->toolTip().contains(kMark)) return true;
    if (auto* l = qobject_cast<QLabel*>(w); l && l->text().contains(kMark)) return true;
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->text().contains(kMark)) return true;
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->text().contains(kMark)) return true;
    // A widget that paints its text itself has no label to read; this finds the text if the widget
    // carries it in a dynamic property. Values that do not convert to a text come out empty.
    for (const QByteArray& name : w->dynamicPropertyNames())
      if (w->property(name).toString().contains(kMark)) return true;
  }
  return false;
}

// An order whose every outside text is `s`.
OrderDetailModel hostileOrder(const QString& id, const QString& s) {
  // The id is a separate parameter, so a scene can keep a plain one to find the order by, or pass
  // the hostile text there too. Phones, amounts and coordinates stay those of the sample order.
  OrderDetailModel o = order_testing::deliveryOrder(id);
  o.restaurantName = s;
  o.userFirstName = s;
  o.userLastName = s;
  o.addressStreet = s;
  o.addressCity = s;
  o.riderFirstName = s;
  o.riderLastName = s;
  o.instructions = s;
  // The sample's lines are replaced as a whole, so product and extra names are hostile while
  // quantities and prices stay readable numbers.
  o.orderDetails = {order_testing::line(s, QStringLiteral("3"), QStringLiteral("45.5"),
                                        {order_testing::extra(s, QStringLiteral("2"), QStringLiteral("10"))})};
  return o;
}

// Gives the host sockets aimed at a loopback port with reconnection turned off, so a page's socket
// does not keep retrying while the test waits for other events.
void quietSocket(PageHost& host) {
  host.scope.setSocketServiceFactory([] {
    socketio::ClientOptions options;
    options.reconnection = false;
    return std::make_unique<SocketService>(QStringLiteral("http://127.0.0.1:9"), options);
  });
}

// What a page is shown in, and the fakes that feed it; each scene uses what it needs.
struct Stage {
  // Members are destroyed in reverse order, so the standalone host and its pages go first, before
  // the providers, the server, the platform and the preferences they use. Keep own last.
  std::optional<dashboard_testing::DashboardHost> dashboard;
  std::optional<TempPreferences> store;
  std::optional<FakePlatform> platform;
  std::optional<BackendFake> backend;
  order_testing::FakeBackend orders;
  std::optional<PageHost> own;

  // The order matters: the server must exist before its address is handed on, the preferences must
  // be in place before the login writes to them, and the host comes last so that pages open with
  // all of it ready.
  void standalone(QSize size = {1280, 720}) {
    store.emplace();
    platform.emplace();
    backend.emplace();
    pointMapsAt(backend->server.baseUrl());
    logInDemoRestaurant();
    QCoro::waitFor(prefs().setHasAgreements(true));
    own.emplace(size);
    quietSocket(*own);
  }
  // A scene must have filled dashboard or called standalone before this is used; with neither, it
  // would dereference an empty optional.
  PageHost& host() { return dashboard ? dashboard->host : *own; }
};

QByteArray dataOf(const json& j) { return QByteArray::fromStdString(json{{"data", j}}.dump()); }

// Each scene puts `s` in every outside text of what one page reads, opens the page and waits
// until the text is shown.
using Scene = std::function<void(Stage&, const QString& s)>;

// The map is built once and its keys name the test rows. A failed QVERIFY inside a scene returns
// from that lambda only, so whoever runs a scene must check for failure afterwards.
const QMap<QString, Scene>& scenes() {
  static const QMap<QString, Scene> all = {
      {QStringLiteral("dashboard row and pane"),
       [](Stage& st, const QString& s) {
         dashboard_testing::isolateFromNetwork();
         st.dashboard.emplace(QSize(1280, 720));
         auto& d = *st.dashboard;
         // The list and the details are both scripted under the plain id 41, so that the row can
         // be found and clicked; the hostile text is in the other fields.
         d.fakes.orders->orders = dashboard_testing::ok(QList<OrderModel>{dashboard_testing::row(QStringLiteral("41"), s, true, true, true)});
         d.fakes.orders->details.insert(QStringLiteral("41"), dashboard_testing::ok(hostileOrder(QStringLiteral("41"), s)));
         HomePage* page = d.openReady();
         QVERIFY(waitUntil([&] { return page->listView()->rowCount() == 1; }, kBusy));
         QTest::mouseClick(page->listView()->rowFor(QStringLiteral("41")), Qt::LeftButton, {}, QPoint(40, 12));
         // Being loaded is not enough: the pane must hold order 41 before its texts are checked.
         QVERIFY(waitUntil([&] { return page->isLoaded() && page->orderView()->order().id == QLatin1String("41"); }, kBusy));
       }},
      {QStringLiteral("order search"),
       [](Stage& st, const QString& s) {
         dashboard_testing::isolateFromNetwork();
         st.dashboard.emplace(QSize(1280, 720));
         auto& d = *st.dashboard;
         // The reply carries the hostile text even as its id, whereas the number typed below is
         // ordinary: the text reaches the dialog through the answer alone.
         d.fakes.orders->search = dashboard_testing::ok(hostileOrder(s, s));
         HomePage* page = d.openReady();
         OrderSearchDialog* dialog = page->crearEmergenteBuscador();
         QVERIFY(dialog);
         QTest::keyClicks(dialog->field(), QStringLiteral("77"));
         QVERIFY(waitUntil([&] { return dialog->results()->showing() == ReadView::Showing::Content; }, kBusy));
       }},
      {QStringLiteral("order detail"),
       [](Stage& st, const QString& s) {
         st.standalone(QSize(1000, 700));
         // The script's key is the id the page is opened with, while the order stored under it has
         // the hostile text as its own id.
         st.orders.orderRepo->details[QStringLiteral("10110")] = ApiResult<OrderDetailModel>::success(hostileOrder(s, s));
         auto* page = new OrderDetailPage(prefs(), QStringLiteral("10110"), true, st.orders.orders, st.orders.notifications);
         st.host().nav->push(page, QStringLiteral("orderdetail"));
         QVERIFY(waitUntil([&] { return page->isLoaded(); }, kBusy));
       }},
      {QStringLiteral("history"),
       [](Stage& st, const QString& s) {
         st.standalone();
         OrderModel row = order_testing::recordRow(s, QStringLiteral("185.00"), QStringLiteral("35.00"), QStringLiteral("10.00"));
         // recordRow fills in a fixed customer name, so it has to be replaced after the call.
         row.name = s;
         st.orders.orderRepo->record = ApiResult<QList<OrderModel>>::success({row});
         auto* page = new RecordPage(prefs(), st.orders.orders);
         st.host().nav->push(page, QStringLiteral("record"));
         QVERIFY(waitUntil([&] { return page->dayView()->hasAnswered(); }, kBusy));
       }},
      {QStringLiteral("coupon card"),
       [](Stage& st, const QString& s) {
         st.standalone();
         // Thirty days ahead, so the coupon has not expired on whichever day the test runs.
         const QDateTime later = QDateTime::currentDateTime().addDays(30);
         json coupon = {{"id", 71},          {"restaurant_id", 57},
                        {"coupon_code", s.toStdString()},
                        {"discount", 10},    {"expire_date", later.toString(Qt::ISODate).toStdString()},
                        {"type", s.toStdString()},
                        {"limit_users", 100}, {"visible", 1}};
         // The reply is registered before the page opens, since a path without a script answers
         // 404.
         st.backend->on("/restaurantcoupon/getCouponsbyRestaurantId", 200, dataOf(json::array({coupon})));
         st.host().nav->pushNamed(QStringLiteral("coupons"));
         auto* page = qobject_cast<CouponsPage*>(st.host().top());
         QVERIFY(page);
         QVERIFY(waitUntil([&] { return page->coupons().has_value(); }, kBusy));
       }},
      {QStringLiteral("coupon statistics"),
       [](Stage& st, const QString& s) {
         st.standalone();
         // The coupon code goes straight in through the constructor, so no reply is scripted and
         // there is no wait here; the test's own wait for the mark covers it.
         auto* page = new CouponsStatisticsPage(s, 71, 100, QDateTime::currentDateTime().addDays(3));
         st.host().nav->push(page, QStringLiteral("couponsstatistics"));
       }},
      {QStringLiteral("notifications"),
       [](Stage& st, const QString& s) {
         st.standalone();
         // This page gets a repository of its own instead of the stage's, and the answer is set
         // before the page can read it.
         auto repo = std::make_shared<FakeNotificationsRepository>();
         NotificationsModel n;
         n.id = 9;
         n.title = s;
         n.body = s;
         n.created = QStringLiteral("2024-05-01T10:20:30.000Z");
         repo->answer = ApiResult<QList<NotificationsModel>>::success({n});
         auto* page = new NotificationsPage(prefs(), std::make_shared<NotificationsProvider>(repo));
         st.host().nav->push(page, QStringLiteral("notifications"));
         QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }, kBusy));
       }},
      {QStringLiteral("ratings"),
       [](Stage& st, const QString& s) {
         st.standalone();
         auto repo = std::make_shared<FakeRatingRepository>();
         RatingModel r;
         r.star = 4;
         r.comment = s;
         // The date is hostile as well, so the page also has to cope with a creation text that
         // does not parse as one.
         r.created = s;
         repo->answer = ApiResult<QList<RatingModel>>::success({r});
         auto* page = new RatingPage(prefs(), QStringLiteral("4.5"), std::make_shared<RatingProvider>(repo));
         st.host().nav->push(page, QStringLiteral("rating"));
         QVERIFY(waitUntil([&] { return page->readView()->showing() == ReadView::Showing::Content; }, kBusy));
       }},
      {QStringLiteral("menu categories"),
       [](Stage& st, const QString& s) {
         st.standalone();
         auto state = demoMenu();
         // The state is changed before the repositories are built over it, so the page's first
         // read already returns the hostile names.
         for (RestaurantMenuModel& c : state->categories) c.name = c.description = s;
         auto* page = new MenusPage(prefs(), fakeRepositories(state));
         st.host().nav->push(page, QStringLiteral("menus"));
         QVERIFY(answered(page->readView()));
       }},
      {QStringLiteral("menu items"),
       [](Stage& st, const QString& s) {
         st.standalone();
         auto state = demoMenu();
         // 201 is the category given to the page below, so these are the items it reads; the
         // category's title is hostile through the constructor.
         for (RestaurantMenuItemModel& i : state->items[201]) i.name = i.description = s;
         auto* page = new MenusItemPage(prefs(), 57, 201, s, fakeRepositories(state));
         st.host().nav->push(page, QStringLiteral("menusitems"));
         QVERIFY(answered(page->readView()));
       }},
      {QStringLiteral("menu extras"),
       [](Stage& st, const QString& s) {
         st.standalone();
         auto state = demoMenu();
         for (RestaurantMenuExtraSectionModel& section : state->extras[1001]) {
           section.name = s;
           for (auto& item : section.items) item.name = s;
         }
         // This is a copy: the hostile name and description reach the page through the
         // constructor, and the item in the state keeps its own.
         RestaurantMenuItemModel item = state->items[201].first();
         item.name = item.description = s;
         auto* page = new RestaurantMenuDetailsPage(prefs(), 57, item, fakeRepositories(state));
         st.host().nav->push(page, QStringLiteral("restaurantmenudetails"));
         // The item's name alone would already show the mark, so the scene waits for the sections;
         // otherwise the check could run before the extras are on the page.
         QVERIFY(waitUntil([&] { return !page->sections().isEmpty(); }, kBusy));
       }},
      {QStringLiteral("address book"),
       [](Stage& st, const QString& s) {
         st.standalone();
         const std::string t = s.toStdString();
         json a = {{"id", 7},          {"street", t},         {"apartment", t},      {"city", t},
                   {"state", t},       {"zip", t},            {"country", t},        {"lat", 19.05},
                   {"long", -98.21},   {"instructions", t},   {"defaultAddress", 1}, {"user_id", 301},
                   {"contact_phone", t}};
         // The list is read in portions. A request with skip 0, or without skip, gets the one
         // address and later ones get an empty list; a fixed reply would return the same address
         // for every portion.
         st.backend->on("/address/getAddressbyUserId", [a](const RecordedRequest& r) {
           const bool first = BackendFake::bodyOf(r).value("skip", 0) == 0;
           return ScriptedReply::json(200, dataOf(first ? json::array({a}) : json::array()));
         });
         st.host().nav->pushNamed(QStringLiteral("address"));
         QVERIFY(waitUntil([&] { return showsMark(st.host().nav); }, kBusy));
       }},
      {QStringLiteral("place search"),
       [](Stage& st, const QString& s) {
         st.standalone();
         // A description has a place and its town, at least.
         const std::string place = (s + QStringLiteral(", ") + s + QStringLiteral(", Puebla")).toStdString();
         json predictions = {{"predictions", json::array({{{"place_id", "p1"}, {"description", place}}})}};
         st.backend->on("/maps/api/place/autocomplete/json", 200, QByteArray::fromStdString(predictions.dump()));
         st.host().nav->pushNamed(QStringLiteral("mandados"));
         // The search field is looked up only after this click on the destination, which opens the
         // search.
         QTest::mouseClick(st.host().find<QWidget>(QStringLiteral("destino")), Qt::LeftButton, {}, QPoint(100, 10));
         auto* field = st.host().find<QLineEdit>(QStringLiteral("searchField"));
         QVERIFY(field);
         field->setFocus();
         QTest::keyClicks(field, QStringLiteral("centro"));
         // The typed word has no mark in it, so a result row is the sign that the scripted
         // description has arrived.
         QVERIFY(waitUntil([&] { return st.host().find<QWidget>(QStringLiteral("resultRow")) != nullptr; }, kBusy));
       }},
      {QStringLiteral("benefits"),
       [](Stage& st, const QString& s) {
         st.standalone();
         const std::string t = s.toStdString();
         json b = {{"id", 41},        {"tax_id", 3},   {"commerce", t},
                   {"benefit", t},    {"role", "hotel"}, {"other_field", t},
                   {"contact", t},    {"lat", "19.04"}, {"long", "-98.19"},
                   {"expire_date", QDate::currentDate().addDays(20).toString(Qt::ISODate).toStdString()},
                   {"image", ""},     {"cover", ""}};
         // No page object is needed here: the wait below looks for the mark itself, which only the
         // reply can bring.
         st.backend->on("/benefits/getBenefits", 200, dataOf(json::array({b})));
         st.host().nav->pushNamed(QStringLiteral("benefits"));
         QVERIFY(waitUntil([&] { return showsMark(st.host().nav); }, kBusy));
       }},
      {QStringLiteral("payment info"),
       [](Stage& st, const QString& s) {
         st.standalone();
         const std::string t = s.toStdString();
         json info = {{"id", 1},
                      {"tax_id", 3},
                      {"instructions_header", t},
                      {"card1_account_holder", t},
                      {"card1_account_number", t},
                      {"card1_clabe_number", t},
                      {"card1_card_number", t},
                      {"card2_account_holder", t},
                      {"card2_account_number", t},
                      {"card2_clabe_number", t},
                      {"card2_card_number", t}};
         st.backend->on("/taxpaymentinfo/getPaymentInfo", 200, dataOf(info));
         st.host().nav->pushNamed(QStringLiteral("PaymentInfoPage"));
         // A text with no break in it is cut at the account box's edge: a box as wide as 100 KB
         // of text took the window a minute to draw under its shadow.
         QVERIFY(waitUntil([&] { return st.host().find<QWidget>(QStringLiteral("account2")) != nullptr; }, kBusy));
         // Pending layout requests are carried out now, so the widths measured next are the
         // settled ones and not those from before the texts were set.
         QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
         // Neither account box may be wider than the window, whatever the length of its text.
         for (const char* box : {"account1", "account2"})
           QVERIFY2(st.host().find<QWidget>(QString::fromLatin1(box))->width() <= st.host().scope.width(), box);
       }},
      {QStringLiteral("profile"),
       [](Stage& st, const QString& s) {
         st.standalone();
         // The profile's texts come from the stored session, so they are overwritten after
         // standalone has logged in with ordinary ones and before the page opens.
         QCoro::waitFor(prefs().setRestaurantName(s));
         QCoro::waitFor(prefs().setRestaurantEmail(s));
         QCoro::waitFor(prefs().setRestaurantPhone(s));
         QCoro::waitFor(prefs().setCallCenter(s));
         st.host().nav->pushNamed(QStringLiteral("profile"));
       }},
  };
  return all;
}

}  // namespace

// The helper is tested on its own first, then each page with each text, and last a real tooltip,
// since the page check only predicts what Qt would render.
class HostileTextTest : public QObject {
  Q_OBJECT

 private slots:
  // Requests to the loopback server must not go through a proxy set on the machine.
  void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

  void theHelperShowsTextLiterally_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("unchanged");
    QTest::newRow("ordinary") << "María Fernanda López" << true;
    QTest::newRow("a lone angle") << "2 < 3 y 5 > 4" << true;
    QTest::newRow("empty") << "" << true;
    // Each hostile text looks like markup to Qt, so the helper has to change it.
    for (const Hostile& h : hostileTexts()) QTest::newRow(h.name) << h.text << false;
    // Qt also takes "&lt;" as a sign of rich text, so left alone this would be shown as "Tacos
    // <3".
    QTest::newRow("an entity") << "Tacos &lt;3" << false;
  }
  void theHelperShowsTextLiterally() {
    QFETCH(QString, text);
    QFETCH(bool, unchanged);
    const QString tip = ui::plainToolTip(text);
    if (unchanged) {
      // Ordinary text must come back as it is, and Qt must not mistake it for markup; escaping it
      // needlessly would show the escapes to the reader.
      QCOMPARE(tip, text);
      QVERIFY(!Qt::mightBeRichText(tip));
      return;
    }
    // Rich, but what it renders is the text itself, line breaks included.
    QVERIFY(Qt::mightBeRichText(tip));
    // The document parses the tip as a rich tooltip would be parsed, and its plain text is what a
    // reader sees: for "<b>Zq9</b>" that has to be the tags and all.
    QTextDocument doc;
    doc.setHtml(tip);
    QString shown = doc.toPlainText();
    QString expected = text;
    expected.replace(QChar(0), QString());  // a NUL does not survive a document
    shown.replace(QChar(0), QString());
    // Line separators and non-breaking spaces are folded back to ordinary ones, so a tip may use
    // them to keep breaks and spacing and still compare equal to the source text.
    QCOMPARE(shown.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' ')), expected);
  }

  void noPageRendersOutsideTextAsMarkup_data() {
    QTest::addColumn<QString>("scene");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tag");
    // Each scene is paired with each text: 16 scenes and 7 texts make 112 rows, named like
    // "ratings, img", so a single pair can be run alone.
    for (const QString& scene : scenes().keys())
      for (const Hostile& h : hostileTexts())
        QTest::newRow(qPrintable(scene + QStringLiteral(", ") + QLatin1String(h.name))) << scene << h.text << h.tag;
  }
  void noPageRendersOutsideTextAsMarkup() {
    QFETCH(QString, scene);
    QFETCH(QString, text);
    QFETCH(QString, tag);
    // A new stage for each row, so no page, reply or preference carries over to the next.
    Stage stage;
    scenes().value(scene)(stage, text);
    // A scene that failed may have left its page half built; going on would only add a misleading
    // second failure.
    if (QTest::currentTestFailed()) return;
    QWidget* root = &stage.host().scope;
    // This must come before the check below: a page that never showed the text would have no rich
    // holders and would pass without proving anything.
    QVERIFY(waitUntil([&] { return showsMark(root); }, kBusy));
    const QStringList holders = richHolders(root, tag);
    QVERIFY2(holders.isEmpty(), qPrintable(holders.join(QStringLiteral(", "))));
  }

  // Hovering a customer's name shows the tooltip as text: the picture it names is not loaded.
  void hoveringAHostileNameLoadsNothing() {
    // The host is declared last and so destroyed first, while the preferences, platform and
    // providers its page uses are still there.
    TempPreferences store;
    FakePlatform platform;
    order_testing::FakeBackend backend;
    PageHost host(QSize(1000, 700));
    auto* page = new QWidget;
    auto* actions = new OrderActions(OrderActions::Place::Dashboard, page, prefs(), backend.orders, backend.notifications, {});
    auto* view = new OrderView(actions);
    (new QVBoxLayout(page))->addWidget(view);
    host.nav->push(page, QStringLiteral("home"));
    const QString name = QStringLiteral("<img src=\"file://%1\">Ana").arg(secretPicture());
    OrderDetailModel order = order_testing::deliveryOrder();
    // Only the first name is hostile, so the tooltip searched for below can be recognised by the
    // picture's file name.
    order.userFirstName = name;
    view->setOrder(order, true);
    QWidget* target = nullptr;
    // The widget is found by what its tooltip holds and not by its name, so the test survives a
    // change in the pane's layout. Hidden widgets are passed over; if several match, the last is
    // taken.
    for (QWidget* w : view->findChildren<QWidget*>())
      if (w->toolTip().contains(QStringLiteral("secreto.png")) && w->isVisible()) target = w;
    QVERIFY(target);
    // Sending the event directly spares the test the hover delay and a real mouse; it needs the
    // position both in the widget and on the screen.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &help);
    // The tooltip is shown while the event is handled (and soon hidden, no mouse being there).
    QLabel* tip = nullptr;
    // Qt shows a tooltip in a top-level label with this object name, so it is not among the host's
    // children.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible()) tip = qobject_cast<QLabel*>(w);
    QVERIFY(tip);
    // The limit lies well between a short name's few lines and the picture's height, so either
    // outcome is clear.
    QVERIFY2(tip->height() < 100, qPrintable(QString::number(tip->height())));  // the 400 px picture is not in it
    // Guards against a tooltip that is small merely because the name is missing from it.
    QVERIFY2(tip->text().contains(QStringLiteral("Ana")), qPrintable(tip->text()));
    // Two outcomes are accepted: the tip is shown as plain text, or it is rich but its source has
    // no literal "<img", as when the angle is escaped.
    QVERIFY(!rendersRich(tip->text(), tip->textFormat()) || !tip->text().contains(QStringLiteral("<img")));
    // The tooltip is a window of its own and does not go away with the host, so it is hidden here.
    QToolTip::hideText();
  }
};

QTEST_MAIN(HostileTextTest)
#include "hostile_text_test.moc"
