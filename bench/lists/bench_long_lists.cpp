// Every long list of the application opened at 1280 x 720, offscreen, with 100 and with
// 10 000 rows answered by a scripted provider (no network, no parse), then read again and
// scrolled. Each list runs in a process of its own (this program started again with
// --child), so that a list that keeps the main thread busy for minutes is stopped at the
// time cap and reported with what it measured, and so that its memory is its own.
//
// Per list, the median of the runs:
//   open:    from building the page to the first moment the event loop is idle again with
//            the rows shown (the same for 100 and for 10 000 rows; one warm-up open before);
//   rebuild: the same rows read again (the dashboard: one rebuild; the address book, whose
//            rows come in pages of 10: its last page appended, the pages before it taken
//            untimed first);
//   scroll:  p95 of the frames of a scroll by 120 px a frame down the list, a jump to the end,
//            a scroll back up and a jump to the top (scroll, layout, paint);
//   rss:     resident memory after the scroll less before the open of 10 000 rows.
//
//   build/bench/lists/bench_long_lists [--lists a,b,...] [--runs 3] [--cap-ms 30000]
//                                      [--rows 10000] [--small 100] [--verbose]
#include "core/config/app_config.h"
#include "pages/fakes/dashboard_fakes.h"
#include "domain/providers/address_provider.h"
#include "domain/providers/benefits_provider.h"
#include "domain/providers/coupon_used_provider.h"
#include "domain/providers/rating_provider.h"
#include "domain/providers/restaurant_coupons_provider.h"
#include "domain/repositories/repository_stand_in.h"
#include "pages/fakes/menus_fakes.h"
#include "presentation/bloc/location_bloc.h"
#include "presentation/pages/couriers/address_page.h"
#include "presentation/pages/couriers/address_parts.h"
#include "presentation/pages/couriers/mandado_page.h"
#include "presentation/pages/payments/benefits_page.h"
#include "presentation/pages/payments/coupons_page.h"
#include "presentation/pages/payments/coupons_statistics_page.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/orders/order_search_dialog.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/pages/menus/restaurant_menu_details_page.h"
#include "presentation/pages/profile/notifications_page.h"
#include "presentation/pages/payments/balance_payment_page.h"
#include "presentation/pages/profile/rating_page.h"
#include "presentation/pages/orders/record_page.h"
#include "support/child_process.h"
#include "pages/fakes/fake_address_repository.h"
#include "pages/fakes/fake_benefits_repository.h"
#include "pages/fakes/fake_coupons_repository.h"
#include "pages/fakes/fake_notifications_repository.h"
#include "pages/fakes/fake_order_repository.h"
#include "pages/fakes/fake_rating_repository.h"
#include "pages/fakes/fake_user_repository.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace testing_support;

namespace {

// ---- measuring -------------------------------------------------------------------------------

// Runs the event loop until the predicate holds.
void until(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
}

// Runs the event loop until it has nothing posted left to do (layouts, paints, deletions):
// the moment it would wait for the next outside event or timer.
void waitIdle() {
  // aboutToBlock comes when the dispatcher has run out of work and is about to wait. The direct
  // connection calls quit inside that signal, so the loop returns at that moment instead of
  // sleeping until a later event. The timings that end with this call therefore include the
  // layouts and paints that were still posted.
  QEventLoop loop;
  auto c = QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop,
                            &QEventLoop::quit, Qt::DirectConnection);
  loop.exec();
  QObject::disconnect(c);
}

// False for a null view, for a view still on its first read, and for a view that shows old rows
// while a new read is under way.
bool answered(const ReadView* view) { return view && view->hasAnswered() && !view->isReading(); }

// The second number in statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MB.
// Returns 0 when the file cannot be opened or parsed.
double rssMb() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  if (std::fscanf(f, "%ld %ld", &size, &resident) != 2) resident = 0;
  std::fclose(f);
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// Nearest rank on a sorted copy. Five rebuilds at 0.5 give index int(0.5 * 4 + 0.5) = 2, the
// middle one; 182 scroll frames at 0.95 give index int(0.95 * 181 + 0.5) = 172. Of two values the
// median is the larger. An empty list gives 0.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The scroll area of the page with the longest way to scroll: the list.
QAbstractScrollArea* longestScroller(QWidget* root) {
  // Stays null when the page has no visible scroll area; scrollP95 takes that as nothing to
  // scroll. Of two areas with the same range, the first one found is kept.
  QAbstractScrollArea* best = nullptr;
  for (QAbstractScrollArea* a : root->findChildren<QAbstractScrollArea*>())
    if (a->isVisible() && (!best || a->verticalScrollBar()->maximum() > best->verticalScrollBar()->maximum())) best = a;
  return best;
}

// -1 when the page has nothing to scroll.
double scrollP95(QAbstractScrollArea* area) {
  if (!area || area->verticalScrollBar()->maximum() == 0) return -1;
  QScrollBar* bar = area->verticalScrollBar();
  // Back to the top and idle before the first timed frame, so that this jump is not counted in it.
  bar->setValue(0);
  waitIdle();
  std::vector<double> frames;
  QElapsedTimer t;
  // One frame lasts from the new scroll position until the event loop is idle again, so it takes
  // in the layout and paint that the move sets off.
  auto frame = [&](int value) {
    t.start();
    bar->setValue(value);
    waitIdle();
    frames.push_back(ms(t));
  };
  // At most 150 steps of 120 px, or 18 000 px; a shorter list ends the loop at its bottom. The
  // position is read back from the bar each time because setValue clamps it to the range.
  for (int i = 0; i < 150 && bar->value() < bar->maximum(); ++i) frame(bar->value() + 120);
  frame(bar->maximum());
  // Thirty steps back up cover 3600 px. With the two jumps, a long list gives 150 + 1 + 30 + 1 =
  // 182 frames.
  for (int i = 0; i < 30 && bar->value() > 0; ++i) frame(bar->value() - 120);
  frame(0);
  return percentile(frames, 0.95);
}

// ---- the lists -------------------------------------------------------------------------------

// A text changed for the next read, and back for the one after.
QString flip(const QString& s) { return s.endsWith(QLatin1String(" *")) ? s.chopped(2) : s + QStringLiteral(" *"); }

// One list: open() prepares the scripted answers for `rows` rows, starts the clock, builds
// the page and returns once the page has taken the answer; rebuild() asks for the rows again,
// with one of them changed (the dashboard: one order new, the oldest gone, one answered), and
// returns once they were taken. prepareRebuild() runs before each rebuild, off the clock.
class ListCase {
 public:
  // Virtual because the factories hand out the cases as ListCase pointers and runChild destroys
  // them through that type.
  virtual ~ListCase() = default;
  // The case starts the clock itself, after its rows are prepared, so that making 10 000 models is
  // not timed. The caller reads the clock once the event loop is idle.
  virtual void open(int rows, QElapsedTimer& clock) = 0;
  virtual void prepareRebuild() {}
  virtual void rebuild() = 0;
  virtual QWidget* page() const = 0;
  // Takes the page away so that the same case can be opened again: runChild opens each list once
  // with few rows as a warm-up, then with the full number.
  virtual void close() = 0;
};

// Writes the signed-in session that the pages find in prefs(). Each write is awaited, so the
// values are stored before a page is built.
void logIn() {
  auto& p = prefs();
  await(p.setRestaurantId(57));
  await(p.setUserId(301));
  await(p.setCiudadId(3));
  await(p.setRestaurantName(QStringLiteral("Taquería El Fogón")));
  await(p.setRestaurantPhone(QStringLiteral("2221234567")));
  await(p.setCityName(QStringLiteral("Puebla")));
  await(p.setLatitud(QStringLiteral("19.0433")));
  await(p.setLongitud(QStringLiteral("-98.1981")));
  await(p.setLastNotificationId(5000));
}

// A page pushed on a navigator of its own.
class PageCase : public ListCase {
 public:
  // Members are built before a constructor's body runs, so the temporary preferences and the fake
  // platform are in place when logIn writes to them.
  PageCase() { logIn(); }
  QWidget* page() const override { return page_; }
  void close() override {
    host_.nav->pop();
    page_ = nullptr;
    waitIdle();
    // A deferred deletion may still be queued after the pop. Sending these events here frees the
    // old page now, so its teardown does not fall into the next timed open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

 protected:
  // Records the page before it is shown, so page() already answers during the push.
  void push(QWidget* page, const QString& name) {
    page_ = page;
    host_.nav->push(page, name);
  }
  // The order of these members matters: the navigator's host is built after the preferences and
  // the platform, and destroyed before them.
  TempPreferences store_;
  FakePlatform platform_;
  PageHost host_{QSize(1280, 720)};
  // A QPointer turns null by itself when the navigator deletes the page.
  QPointer<QWidget> page_;
};

// A page whose one read shows through a ReadView, read again by `again`.
template <typename Page>
class ReadCase : public PageCase {
 protected:
  // `calls` counts the reads started.
  void openWith(Page* page, const QString& name, std::function<int()> calls, std::function<ReadView*(Page*)> view) {
    // Both functions are kept because again() uses them for each later read; they are set before
    // the push, and the wait below calls them.
    calls_ = std::move(calls);
    view_ = std::move(view);
    typed_ = page;
    push(page, name);
    // The counter only says that a read has started. The view must also have its answer and no
    // read under way before the rows count as taken.
    until([&] { return calls_() >= 1 && answered(view_(typed_)); });
  }
  // Sets off one more read through `ask` and returns when its answer is in.
  void again(const std::function<void(Page*)>& ask) {
    // Taken before asking. The view still holds the answer of the last read, so without a rise in
    // this count the wait could end before the new read has begun.
    const int before = calls_();
    ask(typed_);
    until([&] { return calls_() > before && answered(view_(typed_)); });
  }
  std::function<int()> calls_;
  std::function<ReadView*(Page*)> view_;
  // Valid from openWith until close, so again() may only be called between the two.
  Page* typed_ = nullptr;
};

// The same i gives the same row on each run, with ids counting up from 10000. Rows 0, 3, 6 and so
// on are not deliveries, which mixes both kinds in the list.
OrderModel historyRow(int i) {
  OrderModel o;
  o.id = QString::number(10000 + i);
  o.name = QStringLiteral("Guadalupe Sánchez Ortiz %1").arg(i);
  o.created = QStringLiteral("2025-06-10T13:45:10.000Z");
  o.price = QStringLiteral("185.00");
  o.raduvereFee = QStringLiteral("35.00");
  o.riderTip = QStringLiteral("10.00");
  o.walletPayment = QStringLiteral("0.00");
  o.hotelAccepted = true;
  o.delivery = i % 3 != 0;
  return o;
}

// The active orders of the dashboard.
class OrdersCase : public ListCase {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    // The host is built by the first open, which is the warm-up, and kept for the next one. The
    // full open therefore measures the page and not the making of the fakes.
    if (!d_) {
      d_ = std::make_unique<dashboard_testing::DashboardHost>(QSize(1280, 720));
      d_->fakes.script->delayMs = 0;
    }
    list_ = dashboard_testing::rows(rows);
    d_->fakes.orders->orders = dashboard_testing::ok(list_);
    // The fakes outlive a page, so the warm-up has already raised this count; only a rise from
    // here on belongs to the new page.
    const int before = d_->fakes.script->count(QStringLiteral("getOrders"));
    clock.start();
    page_ = d_->open();
    until([&] {
      return d_->fakes.script->count(QStringLiteral("getOrders")) > before && answered(page_->listView()->readView());
    });
  }
  // Adds one order at the front and drops the last, so the number of rows stays the same from
  // rebuild to rebuild.
  void rebuild() override {
    list_.prepend(dashboard_testing::row(QString::number(nextId_++), QStringLiteral("Nuevo cliente"), false, true));
    list_.removeLast();
    // The leading 1 skips the order just added at index 0. With 10 000 rows and nextId_ at 900001
    // the index is 1 + 900001 % 9999 = 92, and the next rebuild changes row 93.
    OrderModel& answeredOne = list_[1 + nextId_ % std::max<qsizetype>(1, list_.size() - 1)];
    answeredOne.hotelAccepted = !answeredOne.hotelAccepted;
    d_->fakes.orders->orders = dashboard_testing::ok(list_);
    int read = 0;
    // Connected before the build is scheduled, so the signal cannot be missed.
    auto c = QObject::connect(page_->listView(), &OrderListView::listRead, [&] { ++read; });
    page_->scheduleBuild();
    until([&] { return read > 0; });
    // The lambda holds a reference to the local counter, so the connection must be gone before
    // this method returns.
    QObject::disconnect(c);
  }
  QWidget* page() const override { return page_; }
  // The same steps as PageCase::close, but on the host that d_ keeps for the next open.
  void close() override {
    d_->host.nav->pop();
    page_ = nullptr;
    waitIdle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

 private:
  std::unique_ptr<dashboard_testing::DashboardHost> d_;
  QPointer<HomePage> page_;
  QList<OrderModel> list_;
  // Goes up by one with each rebuild, so the orders added during a run all have different ids.
  int nextId_ = 900000;
};

// A scripted repository that answers on the next turn of the event loop.
template <typename Fake>
std::shared_ptr<Fake> instant() {
  auto fake = std::make_shared<Fake>();
  fake->script->delayMs = 0;
  return fake;
}

class HistoryCase : public ReadCase<RecordPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    // The warm-up has already filled this list; without the clear its rows would be counted on top
    // of the new ones.
    record_.clear();
    for (int i = 0; i < rows; ++i) record_ << historyRow(i);
    repo_->record = ApiResult<QList<OrderModel>>::success(record_);
    clock.start();
    // The lambda below captures this copy, so the stored counter holds its own share of the
    // repository and does not depend on the case object.
    auto repo = repo_;
    openWith(new RecordPage(prefs(), std::make_shared<OrderProvider>(repo_)), QStringLiteral("record"),
             [repo] { return repo->script->count(QStringLiteral("getRecord")); }, [](RecordPage* p) { return p->dayView(); });
  }
  // Changes only the name in row 0. flip adds the mark on one rebuild and takes it off on the
  // next, so each read differs from the one before it and the text does not keep growing.
  void rebuild() override {
    record_[0].name = flip(record_[0].name);
    repo_->record = ApiResult<QList<OrderModel>>::success(record_);
    // Choosing a day is what makes this page read again; again() waits for the getRecord call that
    // follows.
    again([](RecordPage* p) { p->choose(QDate::currentDate()); });
  }

 private:
  std::shared_ptr<FakeOrderRepository> repo_ = instant<FakeOrderRepository>();
  QList<OrderModel> record_;
};

// The order search: the result of a folio, an order of `rows` products.
class OrderSearchCase : public PageCase {
 public:
  OrderSearchCase() { script_->delayMs = 0; }
  void open(int rows, QElapsedTimer& clock) override {
    OrderDetailModel order;
    order.id = QStringLiteral("10110");
    order.userFirstName = QStringLiteral("Guadalupe");
    order.userLastName = QStringLiteral("Sánchez");
    // The products are default-constructed: only their number matters here, as one order carries
    // all the rows.
    order.orderDetails = QList<OrderDetailItemModel>(rows);
    repo_->search = dashboard_testing::ok(order);
    dialog_ = new OrderSearchDialog(prefs(), std::make_shared<OrderProvider>(repo_), &debounce_);
    push(dialog_, QStringLiteral("orderSearch"));
    // The empty dialog is built and painted before the clock starts. Unlike most of the other
    // lists, the open time here covers only the search and the showing of its result.
    waitIdle();
    clock.start();
    search(QStringLiteral("10110"));
  }
  void rebuild() override {
    OrderDetailModel order = repo_->search.value();
    order.userLastName = flip(order.userLastName);
    repo_->search = dashboard_testing::ok(order);
    // The same folio is searched again, with one name changed in the answer.
    search(dialog_->field()->text());
  }

 private:
  void search(const QString& folio) {
    // The script is kept between searches, so the wait below looks for a count higher than this
    // one.
    const int before = script_->count(QStringLiteral("getOrderFromRestaurant"));
    // Setting a text that the field already holds is no change for a QLineEdit and emits no
    // textChanged. On a rebuild it is therefore the timer started next that sets off the search.
    dialog_->field()->setText(folio);
    debounce_.start(0);  // the pause after the last key, over at once
    until([&] { return script_->count(QStringLiteral("getOrderFromRestaurant")) > before && answered(dialog_->results()); });
  }
  // Must be declared before repo_, whose initializer takes it. Both share the one script, so the
  // delay and the call counts are those of the repository in use.
  std::shared_ptr<Script> script_ = std::make_shared<Script>();
  std::shared_ptr<FakeOrderRepository> repo_ = std::make_shared<FakeOrderRepository>(script_);
  QTimer debounce_;
  OrderSearchDialog* dialog_ = nullptr;
};

class NotificationsCase : public ReadCase<NotificationsPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    repo_->script->delayMs = 0;
    QList<NotificationsModel> list;
    for (int i = 0; i < rows; ++i) {
      NotificationsModel n;
      // Ids fall from row to row: row 0 has 5010 and row 9 has 5001, the last one above the 5000
      // that logIn stores as the last notification.
      n.id = 5010 - i;
      n.title = QStringLiteral("Promoción de fin de semana %1").arg(i);
      // One row in four gets the longer text, so the list mixes bodies of two lengths.
      n.body = i % 4 == 0 ? QStringLiteral("Este fin de semana los cupones PUBLICOS tienen el doble de visibilidad. "
                                           "Revisa tus precios y fotos para que tus clientes vean lo mejor de tu cocina.")
                          : QStringLiteral("El call center ahora atiende de 8:00 a 23:00 todos los días.");
      n.created = QStringLiteral("2025-01-31T14:05:00.000Z");
      list << n;
    }
    repo_->answer = ApiResult<QList<NotificationsModel>>::success(list);
    clock.start();
    auto repo = repo_;
    // The counter takes in all calls on this script, whatever their name, and not those of one
    // operation as in the history list.
    openWith(new NotificationsPage(prefs(), std::make_shared<NotificationsProvider>(repo_)), QStringLiteral("notifications"),
             [repo] { return int(repo->script->calls.size()); }, [](NotificationsPage* p) { return p->readView(); });
  }
  void rebuild() override {
    auto list = repo_->answer.value();
    list[0].title = flip(list[0].title);
    repo_->answer = ApiResult<QList<NotificationsModel>>::success(list);
    again([](NotificationsPage* p) { p->refresh(); });
  }

 private:
  std::shared_ptr<FakeNotificationsRepository> repo_ = std::make_shared<FakeNotificationsRepository>();
};

class RatingsCase : public ReadCase<RatingPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    repo_->script->delayMs = 0;
    QList<RatingModel> list;
    for (int i = 0; i < rows; ++i) {
      RatingModel r;
      // Stars go round from 1 to 5: row 0 has 1, row 4 has 5 and row 5 has 1 again.
      r.star = 1 + i % 5;
      r.comment = i % 3 ? QStringLiteral("Los tacos al pastor llegaron calientitos y la salsa verde está buenísima.")
                        : QString();
      r.created = QStringLiteral("2025-01-20T14:05:00");
      list << r;
    }
    repo_->answer = ApiResult<QList<RatingModel>>::success(list);
    clock.start();
    auto repo = repo_;
    openWith(new RatingPage(prefs(), QStringLiteral("4.6"), std::make_shared<RatingProvider>(repo_)), QStringLiteral("rating"),
             [repo] { return int(repo->script->calls.size()); }, [](RatingPage* p) { return p->readView(); });
  }
  void rebuild() override {
    auto list = repo_->answer.value();
    // Row 0 is one of those without a comment, so flip turns the empty text into the mark alone
    // and the next rebuild makes it empty again.
    list[0].comment = flip(list[0].comment);
    repo_->answer = ApiResult<QList<RatingModel>>::success(list);
    again([](RatingPage* p) { p->refresh(); });
  }

 private:
  std::shared_ptr<FakeRatingRepository> repo_ = std::make_shared<FakeRatingRepository>();
};

class CouponsCase : public ReadCase<CouponsPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    // The case fills the fake's own list, so the rows of the warm-up are cleared here first.
    repo_->list.clear();
    const QDateTime base = QDateTime::currentDateTime();
    for (int i = 0; i < rows; ++i) {
      RestaurantCouponsModel c;
      c.id = 1 + i;
      c.restaurantId = 57;
      c.couponCode = QStringLiteral("TACOS%1").arg(i);
      // Discounts go from 10 to 55 in steps of 5: row 9 has 10 + 5 * 9 = 55, and row 10 starts at
      // 10 again.
      c.discount = 10 + 5 * (i % 10);
      // One coupon in seven expired three days ago; the others end 30 to 89 days from now.
      // Counting from the current time keeps this mix the same on whatever day the program runs.
      c.expireDate = base.addDays(i % 7 == 0 ? -3 : 30 + i % 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
      c.type = QStringLiteral("Ambos");
      c.limitUsers = 50;
      c.visible = i % 2;
      repo_->list << c;
    }
    clock.start();
    auto repo = repo_;
    openWith(new CouponsPage(prefs(), std::make_shared<RestaurantCouponsProvider>(repo_)), QStringLiteral("coupons"),
             [repo] { return repo->reads(); }, [](CouponsPage* p) { return p->readView(); });
  }
  void rebuild() override {
    // Changed in place in the fake's list, which the refresh then reads.
    repo_->list[0].couponCode = flip(repo_->list[0].couponCode);
    again([](CouponsPage* p) { p->refresh(); });
  }

 private:
  std::shared_ptr<FakeCouponsRepository> repo_ = instant<FakeCouponsRepository>();
};

class CouponUsageCase : public ReadCase<CouponsStatisticsPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    repo_->list.clear();
    for (int i = 0; i < rows; ++i) {
      CouponUsedModel u;
      u.orderId = 20000 + i;
      u.couponId = 7;
      // The day runs from 01 to 28 and is padded to two digits, so the text is a valid date for
      // each row.
      u.created = QStringLiteral("2025-01-%1T14:05:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
      repo_->list << u;
    }
    clock.start();
    auto repo = repo_;
    openWith(new CouponsStatisticsPage(QStringLiteral("TACOS7"), 7, rows, QDateTime::currentDateTime().addDays(20),
                                       std::make_shared<CouponUsedProvider>(repo_)),
             QStringLiteral("couponsStatistics"), [repo] { return repo->reads(); },
             [](CouponsStatisticsPage* p) { return p->readView(); });
  }
  void rebuild() override {
    repo_->list[0].orderId += 1;
    again([](CouponsStatisticsPage* p) { p->refresh(); });
  }

 private:
  std::shared_ptr<FakeCouponUsedRepository> repo_ = instant<FakeCouponUsedRepository>();
};

class BenefitsCase : public ReadCase<BenefitsPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    repo_->list.clear();
    const QDate today = QDate::currentDate();
    for (int i = 0; i < rows; ++i) {
      BenefitsModel b;
      b.id = 1 + i;
      b.taxId = 3;
      b.commerce = QStringLiteral("Taquería El Fogón");
      b.benefit = QStringLiteral("2x1 en tacos al pastor los martes %1").arg(i);
      b.role = QStringLiteral("restaurant");
      b.otherField = QStringLiteral("Puebla");
      b.contact = QStringLiteral("2221234567");
      b.lat = QStringLiteral("19.0433");
      b.lng = QStringLiteral("-98.1981");
      // One benefit in nine ended two days ago; the others end 3 to 42 days from today, since i %
      // 40 is at most 39.
      b.expireDate = today.addDays(i % 9 == 0 ? -2 : 3 + i % 40).toString(Qt::ISODate);
      repo_->list << b;
    }
    clock.start();
    auto repo = repo_;
    openWith(new BenefitsPage(prefs(), std::make_shared<BenefitsProvider>(repo_)), QStringLiteral("benefits"),
             [repo] { return repo->reads(); }, [](BenefitsPage* p) { return p->readView(); });
  }
  void rebuild() override {
    repo_->list[0].benefit = flip(repo_->list[0].benefit);
    again([](BenefitsPage* p) { p->refresh(); });
  }

 private:
  std::shared_ptr<FakeBenefitsRepository> repo_ = instant<FakeBenefitsRepository>();
};

class AddressesCase : public PageCase {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    rows_ = rows;
    repo_->book.clear();
    for (int i = 0; i < rows; ++i) {
      AddressModel a;
      // Ids count up from 1 in the book's order. The check in rebuild() relies on this to find a
      // page that was left out, repeated or put in the wrong place.
      a.id = 1 + i;
      a.street = QStringLiteral("Av. Reforma %1").arg(100 + i);
      a.city = QStringLiteral("Puebla");
      a.state = QStringLiteral("Puebla");
      a.zip = QStringLiteral("72000");
      a.country = QStringLiteral("México");
      a.lat = 19.04 + i * 1e-5;
      a.lng = -98.2;
      a.instructions = QStringLiteral("Doña Mary");
      a.contactPhone = QStringLiteral("2225550147");
      // Only the first address is the default one.
      a.defaultAddress = i == 0 ? 1 : 0;
      a.userId = 301;
      repo_->book << a;
    }
    clock.start();
    page_ = new AddressPage(prefs(), std::make_shared<AddressProvider>(repo_));
    push(page_, QStringLiteral("address"));
    // Opening ends with the first page of addresses, not with all the rows, so the open time
    // should hardly depend on the size of the book.
    until([&] { return repo_->reads() >= 1 && !page_->isLoading() && !page_->addresses().isEmpty(); });
  }
  // The rows come in pages as the list is scrolled to its end: every page but the last is
  // taken here; a book already read to its end is pulled to start over first.
  void prepareRebuild() override {
    // A second rebuild finds the whole book already shown. It starts over, and the loop below then
    // takes pages until only one is left: with 10 000 rows and pages of 10 it stops at 9 990.
    if (page_->addresses().size() >= rows_) startOver();
    while (page_->addresses().size() < rows_ - AddressPage::kPageSize) nextPage();
  }
  // The last page, appended.
  void rebuild() override {
    nextPage();
    // Every address once, in the book's order: the pages really moved on.
    const QList<AddressModel>& shown = page_->addresses();
    bool whole = shown.size() == rows_;
    // Stops at the first row that differs; the size is compared first, so the index stays within
    // the list.
    for (int i = 0; whole && i < rows_; ++i) whole = shown[i].id == 1 + i;
    if (!whole) {
      std::fprintf(stderr, "addresses: %d rows shown, not the book's %d in order\n", int(shown.size()), rows_);
      // Ends the child without a rebuild figure. The parent keeps the open time already printed
      // and shows the rest as n/a.
      std::exit(2);
    }
  }

 private:
  // What a scroll to the end of the list sets off: the next page at the next offset.
  void nextPage() {
    // A read still under way must finish first; otherwise the count taken next and the end of
    // loading could belong to different reads.
    until([&] { return !page_->isLoading(); });
    const int before = repo_->reads();
    // Emits the list's own signal instead of moving the scroll bar, so a page is asked for without
    // the cost of scrolling there.
    emit page_->list()->endReached();
    until([&] { return repo_->reads() > before && !page_->isLoading(); });
  }
  void startOver() {
    const int before = repo_->reads();
    // The result of onRefresh is not awaited; the end of the read is seen from the read count and
    // the loading state below.
    async::fireAndForget(page_->onRefresh());
    until([&] { return repo_->reads() > before && !page_->isLoading(); });
  }
  std::shared_ptr<FakeAddressRepository> repo_ = instant<FakeAddressRepository>();
  // Hides PageCase::page_ to keep the page's own type. close() clears only the pointer of the base
  // class; this one turns null when the page is deleted.
  QPointer<AddressPage> page_;
  int rows_ = 0;
};

// The place results of the courier request's search sheet, answered by the place-search
// state once the typed query has gone out.
class PlacesCase : public PageCase {
 public:
  // Set before the page exists, so the query typed in open() goes to a loopback address and not to
  // the network.
  PlacesCase() { AppConfig::instance().setOverride(QStringLiteral("maps_url"), QStringLiteral("http://127.0.0.1:9")); }
  void open(int rows, QElapsedTimer& clock) override {
    page_ = new MandadoPage(prefs(), std::make_shared<OrderProvider>(orders_));
    push(page_, QStringLiteral("mandado"));
    waitIdle();
    page_->openSearchSheet(false);
    waitIdle();
    auto* field = page_->searchSheet() ? page_->searchSheet()->findChild<QLineEdit*>() : nullptr;
    if (!field) {
      std::fprintf(stderr, "places: the search sheet has no field\n");
      std::exit(2);
    }
    field->setText(QStringLiteral("Centro"));
    // The page must have taken the typed text before results are put in. Building the page,
    // opening the sheet and typing all happen before the clock starts, so the open time is that of
    // showing the results.
    until([&] { return page_->searchText() == QStringLiteral("Centro"); });
    waitIdle();
    results_.clear();
    for (int i = 0; i < rows; ++i) {
      LocationResultsModel r;
      r.placeId = QStringLiteral("place-%1").arg(i);
      r.mainText = QStringLiteral("Centro Histórico %1").arg(i);
      r.secondaryText = QStringLiteral("Puebla, Pue., México.");
      results_ << r;
    }
    clock.start();
    answer();
  }
  void rebuild() override {
    // mainText is optional, hence the fallback to an empty text before the mark is added.
    results_[0].mainText = flip(results_[0].mainText.value_or(QString()));
    answer();
  }
  // The places scroll in the sheet.
  QWidget* page() const override { return page_ && page_->searchSheet() ? page_->searchSheet() : page_.data(); }

 private:
  void answer() {
    // The results go straight into the place-search state of this host, and its listeners are told
    // at once. No read is started, so there is nothing to wait for here; the caller's waitIdle
    // takes in the layout and paint.
    LocationBloc& bloc = host_.scope.locationBloc();
    bloc.setResults(results_);
    bloc.notifyListeners();
  }
  std::shared_ptr<FakeOrderRepository> orders_ = std::make_shared<FakeOrderRepository>();
  QList<LocationResultsModel> results_;
  QPointer<MandadoPage> page_;
};

// The menu pages over the scripted menu data.
template <typename Page>
class MenuCase : public ReadCase<Page> {
 protected:
  // Sets the delay of these reads to zero, so that a scripted wait is no part of the open and
  // rebuild times.
  MenuCase() {
    for (const char* op : {"getRestaurantMenuHeaders", "getRestaurantMenuExtra", "getTimingByRestaurantMenuId",
                           "getTimingByRestaurantId", "getTimingByDayRestaurantId"})
      state_->delays[QString::fromLatin1(op)] = 0;
  }
  int calls(const QString& operation) const { return int(state_->callsOf(operation).size()); }
  std::shared_ptr<MenuState> state_ = std::make_shared<MenuState>();
};

class MenuCategoriesCase : public MenuCase<MenusPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    state_->categories.clear();
    for (int i = 0; i < rows; ++i) {
      RestaurantMenuModel c;
      c.id = 201 + i;
      c.name = QStringLiteral("Tacos %1").arg(i);
      c.description = QStringLiteral("Tortilla de maíz hecha a mano, con cebolla y cilantro.");
      // One category in five is inactive, starting with row 0.
      c.active = i % 5 ? 1 : 0;
      c.hasMenuItem = 1;
      c.restaurantId = 57;
      state_->categories << c;
    }
    clock.start();
    // The page's repositories and the counter share this one state, so a read by the page shows up
    // in callsOf.
    auto state = state_;
    openWith(new MenusPage(prefs(), fakeRepositories(state_)), QStringLiteral("menus"),
             [state] { return int(state->callsOf(QStringLiteral("getRestaurantMenuHeaders")).size()); },
             [](MenusPage* p) { return p->readView(); });
  }
  void rebuild() override {
    state_->categories[0].name = flip(state_->categories[0].name);
    again([](MenusPage* p) { p->refresh(); });
  }
};

class SchedulesCase : public MenuCase<MenusSchedulesPage> {
 public:
  void open(int rows, QElapsedTimer& clock) override {
    static const char* const days[] = {"", "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    QList<RestaurantMenuSchedulesModel> list;
    for (int i = 0; i < rows; ++i) {
      RestaurantMenuSchedulesModel s;
      s.id = 1 + i;
      s.restaurantId = 57;
      s.restaurantMenuId = 201;
      s.day = QString::fromLatin1(days[i % 8]);
      // Opening hours run from 08 to 12 and closing hours below from 15 to 22, so each row closes
      // after it opens.
      s.avaibleAt = QStringLiteral("%1:00:00").arg(8 + i % 5, 2, 10, QLatin1Char('0'));
      s.avaibleTo = QStringLiteral("%1:00:00").arg(15 + i % 8, 2, 10, QLatin1Char('0'));
      s.active = i % 3 ? 1 : 0;
      list << s;
    }
    // The key has to be the menu id given to the page below, since the page asks for the schedules
    // of that menu.
    state_->schedules[201] = list;
    clock.start();
    auto state = state_;
    openWith(new MenusSchedulesPage(prefs(), 201, fakeRepositories(state_)), QStringLiteral("menusschedules"),
             [state] { return int(state->callsOf(QStringLiteral("getTimingByRestaurantMenuId")).size()); },
             [](MenusSchedulesPage* p) { return p->readView(); });
  }
  void rebuild() override {
    // Switches the first schedule between active and inactive, so two rebuilds in a row never read
    // the same rows.
    auto& first = state_->schedules[201][0];
    first.active = first.active ? 0 : 1;
    again([](MenusSchedulesPage* p) { p->refresh(); });
  }
};

// The extras of an item: sections of 10 extras each.
class ExtrasCase : public PageCase {
 public:
  ExtrasCase() {
    state_->delays[QStringLiteral("getRestaurantMenuExtra")] = 0;
    item_.menuid = 201;
    item_.itemid = 5000;
    item_.name = QStringLiteral("Taco al pastor");
    item_.price = 25;
    item_.active = 1;
  }
  void open(int rows, QElapsedTimer& clock) override {
    QList<RestaurantMenuExtraSectionModel> sections;
    // Rounds the number of sections up and leaves the last one short: 25 rows give sections of 10,
    // 10 and 5 extras, and 10 000 rows give 1000 sections.
    for (int s = 0; s * 10 < rows; ++s) {
      RestaurantMenuExtraSectionModel section;
      section.id = 700 + s;
      section.name = QStringLiteral("Salsas %1").arg(s);
      section.restaurantId = 57;
      section.required = s % 2;
      section.active = 1;
      for (int i = 0; i < 10 && s * 10 + i < rows; ++i) {
        RestaurantMenuExtraItemModel extra;
        extra.sectionid = section.id;
        // Numbered across the sections, so no two extras share an id: section 2, extra 3 is 9000 +
        // 20 + 3 = 9023.
        extra.id = 9000 + s * 10 + i;
        extra.name = QStringLiteral("Salsa verde %1").arg(i);
        extra.price = 5 + i;
        extra.active = i % 4 ? 1 : 0;
        section.items << extra;
      }
      sections << section;
    }
    state_->extras[item_.itemid] = sections;
    clock.start();
    page_ = new RestaurantMenuDetailsPage(prefs(), 57, item_, fakeRepositories(state_));
    push(page_, QStringLiteral("menuItemExtras"));
    // This page reports its reading state itself instead of through a ReadView, which is why the
    // case builds on PageCase and does its own waiting.
    until([&] { return calls() >= 1 && page_->hasAnswered() && !page_->isReading(); });
  }
  void rebuild() override {
    auto& first = state_->extras[item_.itemid][0];
    first.name = flip(first.name);
    // As in ReadCase::again, the count before the refresh tells the new read from the one already
    // answered.
    const int before = calls();
    page_->refresh();
    until([&] { return calls() > before && !page_->isReading(); });
  }

 private:
  int calls() const { return int(state_->callsOf(QStringLiteral("getRestaurantMenuExtra")).size()); }
  std::shared_ptr<MenuState> state_ = std::make_shared<MenuState>();
  RestaurantMenuItemModel item_;
  QPointer<RestaurantMenuDetailsPage> page_;
};

class BalanceCase : public ReadCase<BalancePaymentPage> {
 public:
  // The page's constructor takes only the preferences, so the fake is put in place of the user
  // repository here, before a page is built.
  BalanceCase() { repositoryStandIn<RestaurantUserRepository>() = repo_; }
  void open(int rows, QElapsedTimer& clock) override {
    PaymentSummaryModel& s = summary_;
    // Starts from an empty summary; otherwise the details of the warm-up would stay in front of
    // the new ones.
    s = PaymentSummaryModel{};
    s.restaurantId = 57;
    s.restaurantName = QStringLiteral("Taquería El Fogón");
    s.totalServicios = rows;
    s.servicios = rows;
    // The totals grow with the rows: 100 rows give 18 500 of ingreso and 3 500 of comision, the
    // latter matching the 35 set on each detail.
    s.ingreso = 185.0 * rows;
    s.comision = 35.0 * rows;
    for (int i = 0; i < rows; ++i) {
      PaymentSummaryDetailModel d;
      d.restaurantId = 57;
      d.order = QString::number(10000 + i);
      d.subtotal = 150.0 + i % 50;
      d.comision = 35.0;
      d.created = QStringLiteral("2025-01-%1T14:05:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
      s.details << d;
    }
    repo_->summary = ApiResult<PaymentSummaryModel>::success(summary_);
    clock.start();
    auto repo = repo_;
    openWith(new BalancePaymentPage(prefs()), QStringLiteral("balancePayment"),
             [repo] { return repo->script->count(QStringLiteral("getPaymentSummary")); },
             [](BalancePaymentPage* p) { return p->readView(); });
  }
  void rebuild() override {
    summary_.details[0].subtotal += 1;
    repo_->summary = ApiResult<PaymentSummaryModel>::success(summary_);
    // Switching the option to its other value is what makes this page read the summary again.
    again([](BalancePaymentPage* p) { p->setIncludeAgreements(!p->includeAgreements()); });
  }

 private:
  std::shared_ptr<FakeUserRepository> repo_ = instant<FakeUserRepository>();
  PaymentSummaryModel summary_;
};

using Factory = std::function<std::unique_ptr<ListCase>()>;

// Only wraps the construction. A case is built when runChild calls its factory, so constructors
// that write preferences or set overrides run only for the list that was asked for.
template <typename C>
Factory make() {
  return [] { return std::unique_ptr<ListCase>(std::make_unique<C>()); };
}

const std::vector<std::pair<QString, Factory>>& cases() {
  // The names are those accepted by --lists, and the order here is the order of a run without that
  // option.
  static const std::vector<std::pair<QString, Factory>> all = {
      {"orders", make<OrdersCase>()},
      {"history", make<HistoryCase>()},
      {"order_search", make<OrderSearchCase>()},
      {"notifications", make<NotificationsCase>()},
      {"ratings", make<RatingsCase>()},
      {"coupons", make<CouponsCase>()},
      {"coupon_usage", make<CouponUsageCase>()},
      {"benefits", make<BenefitsCase>()},
      {"addresses", make<AddressesCase>()},
      {"places", make<PlacesCase>()},
      {"menu_categories", make<MenuCategoriesCase>()},
      {"extras", make<ExtrasCase>()},
      {"schedules", make<SchedulesCase>()},
      {"balance", make<BalanceCase>()},
  };
  return all;
}

// ---- one list in this process ----------------------------------------------------------------

void say(const char* key, double value) {
  // One line of a key and a number, the form that runOne takes apart. The flush matters because
  // stdout is a pipe here: a line left in the buffer would reach the parent late, and the phase
  // would seem to pass its cap.
  std::printf("%s %.3f\n", key, value);
  std::fflush(stdout);
}

// Measures one list and prints each figure as soon as it is known, so that a child stopped later
// has still reported its earlier phases. Without `full` it ends after the open time.
int runChild(const QString& name, int rows, bool full, int smallRows) {
  Factory factory;
  for (const auto& [n, f] : cases())
    if (n == name) factory = f;
  if (!factory) {
    std::fprintf(stderr, "no list named %s\n", qPrintable(name));
    return 2;
  }
  // Called before the case is built, as a case's constructor already sets up its fakes and host.
  dashboard_testing::isolateFromNetwork();
  std::unique_ptr<ListCase> list = factory();

  // The first page of a process also loads the fonts and the shared pictures.
  QElapsedTimer clock;
  list->open(smallRows, clock);
  waitIdle();
  list->close();
  // A marker and not a figure: it tells the parent that the warm-up is over, which restarts the
  // clock for the cap.
  say("ready", 0);

  // Read after the warm-up, so the fonts and shared pictures loaded by then are not charged to the
  // long list.
  const double before = rssMb();
  list->open(rows, clock);
  waitIdle();
  say("open", ms(clock));
  if (!full) return 0;

  // Up to 5 rebuilds while the timed ones took less than 3 s.
  std::vector<double> rebuilds;
  double spent = 0;
  // The first rebuild always runs. With rebuilds of 1200 ms the sum before each is 0, 1200 and
  // 2400, so three are made and the fourth is not started at 3600.
  for (int i = 0; i < 5 && (i == 0 || spent < 3000); ++i) {
    list->prepareRebuild();
    // Lets what prepareRebuild left posted finish before the clock starts, so it is not counted in
    // the rebuild.
    waitIdle();
    clock.start();
    list->rebuild();
    waitIdle();
    rebuilds.push_back(ms(clock));
    spent += rebuilds.back();
  }
  say("rebuild", percentile(rebuilds, 0.5));

  // The page is asked for only now, after the rebuilds, because the list may scroll in another
  // widget such as the search sheet of the places.
  say("scroll", scrollP95(longestScroller(list->page())));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Held at 0 or more because the parent drops negative values: memory that shrank is then shown
  // as 0.0 and not as n/a.
  say("rss", std::max(0.0, rssMb() - before));
  // Leaving at once: tearing down 10 000 widgets is no part of the figures.
  std::fflush(stdout);
  // _Exit runs no destructors and does not flush the C streams, hence the flush just before it.
  std::_Exit(0);
}

// ---- the whole run ---------------------------------------------------------------------------

struct Figure {
  // NaN stands for never measured, which is different from a measured 0.
  double value = std::numeric_limits<double>::quiet_NaN();
  bool capped = false;
  bool measured() const { return !std::isnan(value) || capped; }
  // A capped figure holds only the cap as its value, while the real time is longer, so it sorts
  // after all the measured ones.
  double sortKey() const { return capped ? std::numeric_limits<double>::infinity() : value; }
};

struct ChildRun {
  // Looking up a key that the child never printed adds an unmeasured Figure, so callers can ask
  // for each phase without checking first.
  std::map<QString, Figure> figures;  // open, rebuild, scroll, rss
};

// Starts this program as a child for one list and collects its lines until the last phase is in,
// the child ends or a phase passes its cap. What came before that point is kept.
ChildRun runOne(const QString& self, const QString& name, int rows, bool full, int smallRows, int capMs, bool verbose) {
  ChildRun out;
  QProcess child;
  child.setProcessChannelMode(verbose ? QProcess::ForwardedErrorChannel : QProcess::SeparateChannels);
  if (!verbose) child.setStandardErrorFile(QProcess::nullDevice());
  // The order must match what main reads for a child: the name, the rows, the rows of the warm-up,
  // then --full.
  QStringList args{QStringLiteral("--child"), name, QString::number(rows), QString::number(smallRows)};
  if (full) args << QStringLiteral("--full");
  testing_support::endWithThisProcess(child);
  child.start(self, args);
  // Nothing is measured when the child does not start, and its figures then print as n/a.
  if (!child.waitForStarted(10000)) return out;
  // In the order in which runChild prints them; `next` is the phase being waited for, and the one
  // that a missed cap is charged to.
  const QStringList phases = full ? QStringList{"ready", "open", "rebuild", "scroll", "rss"} : QStringList{"ready", "open"};
  int next = 0;
  QElapsedTimer phase;
  phase.start();
  QByteArray buffer;
  while (next < phases.size()) {
    // Waits for output for at most 50 ms, so the cap is checked regularly even when the child
    // prints nothing.
    child.waitForReadyRead(50);
    buffer += child.readAllStandardOutput();
    int nl;
    // Takes only whole lines; a line that has arrived in part stays in the buffer for the next
    // read.
    while ((nl = buffer.indexOf('\n')) >= 0) {
      const QList<QByteArray> parts = buffer.left(nl).trimmed().split(' ');
      buffer.remove(0, nl + 1);
      if (parts.size() != 2) continue;
      const QString key = QString::fromLatin1(parts[0]);
      // The -1 of a page with nothing to scroll leaves the figure unmeasured, but the phase still
      // counts as done below.
      if (const double value = parts[1].toDouble(); value >= 0) out.figures[key].value = value;
      while (next < phases.size() && phases[next] != key) ++next;
      ++next;
      // The cap applies to each phase by itself, so its clock starts again with each figure.
      phase.restart();
    }
    if (next >= phases.size()) break;
    if (child.state() == QProcess::NotRunning) break;  // ended early: what it said stands
    // The warm-up counts against the open's cap.
    const int cap = phases[next] == QLatin1String("ready") ? 2 * capMs : capMs;
    // The phase gets the cap as its value and the mark, which prints as \">30000 ms (capped)\".
    // The phases after it stay unmeasured.
    if (phase.elapsed() > cap) {
      out.figures[phases[next]].capped = true;
      out.figures[phases[next]].value = capMs;
      break;
    }
  }
  // Needed after a cap, when the child's main thread may be too busy to answer a polite request to
  // end.
  child.kill();
  child.waitForFinished(5000);
  // Callers look only at the open time, so a warm-up that never ended is handed on as a capped
  // open.
  if (out.figures[QStringLiteral("ready")].capped) out.figures[QStringLiteral("open")] = out.figures[QStringLiteral("ready")];
  return out;
}

// Leaves out unmeasured runs first, since NaN cannot be ordered and would break the sort. Runs of
// 10, 12 and capped give 12; two runs give the larger, so one capped run of two makes the result
// capped.
Figure median(std::vector<Figure> runs) {
  std::vector<Figure> measured;
  for (const Figure& f : runs)
    if (f.measured()) measured.push_back(f);
  if (measured.empty()) return {};
  std::sort(measured.begin(), measured.end(), [](const Figure& a, const Figure& b) { return a.sortKey() < b.sortKey(); });
  return measured[measured.size() / 2];
}

// Checks the cap first, because a capped figure also holds a number, one that is only a lower
// bound.
QString text(const Figure& f, const char* unit = "ms") {
  if (f.capped) return QStringLiteral(">%1 %2 (capped)").arg(f.value, 0, 'f', 0).arg(QLatin1String(unit));
  if (std::isnan(f.value)) return QStringLiteral("n/a");
  return QStringLiteral("%1 %2").arg(f.value, 0, 'f', 1).arg(QLatin1String(unit));
}

int runAll(const QString& self, QStringList names, int runs, int capMs, int rows, int smallRows, bool verbose) {
  if (names.isEmpty())
    for (const auto& [n, f] : cases()) names << n;
  Figure worstRatio, worstOpen, worstRebuild, worstScroll;
  // Keeps the larger figure by sortKey. An unmeasured one never replaces anything, and the first
  // measured one always does.
  auto worse = [](Figure& worst, const Figure& f) {
    if (f.measured() && (!worst.measured() || f.sortKey() > worst.sortKey())) worst = f;
  };
  for (const QString& name : names) {
    std::vector<Figure> small, big, rebuild, scroll, rss;
    for (int r = 0; r < runs; ++r) {
      // The small and the full open each get a fresh process and the same warm-up, so the two
      // times differ only in the number of rows.
      small.push_back(runOne(self, name, smallRows, false, smallRows, capMs, verbose).figures[QStringLiteral("open")]);
      ChildRun full = runOne(self, name, rows, true, smallRows, capMs, verbose);
      big.push_back(full.figures[QStringLiteral("open")]);
      rebuild.push_back(full.figures[QStringLiteral("rebuild")]);
      scroll.push_back(full.figures[QStringLiteral("scroll")]);
      rss.push_back(full.figures[QStringLiteral("rss")]);
      if (big.back().capped) break;  // the same list again would take as long
    }
    const Figure a = median(small), b = median(big), c = median(rebuild), d = median(scroll), e = median(rss);
    Figure ratio;
    // A capped small open gives no ratio, since its true time is unknown. A capped full open still
    // gives a lower bound: 20 ms against a cap of 30 000 ms prints as >1500.0.
    if (a.measured() && !a.capped && b.measured() && a.value > 0) {
      ratio.value = b.value / a.value;
      ratio.capped = b.capped;
    }
    const QString ratioText = ratio.capped ? QStringLiteral(">%1").arg(ratio.value, 0, 'f', 1)
                              : std::isnan(ratio.value) ? QStringLiteral("n/a")
                                                        : QString::number(ratio.value, 'f', 1);
    const QString rssText = e.capped || std::isnan(e.value) ? QStringLiteral("n/a")
                                                            : QStringLiteral("%1%2").arg(e.value >= 0 ? "+" : "").arg(e.value, 0, 'f', 1);
    std::printf("list %s: open %d rows %s, %d rows %s, ratio %s; rebuild %d %s; scroll p95 %s; rss %s MB\n",
                qPrintable(name), smallRows, qPrintable(text(a)), rows, qPrintable(text(b)), qPrintable(ratioText), rows,
                qPrintable(text(c)), qPrintable(text(d)), qPrintable(rssText));
    std::fflush(stdout);
    worse(worstRatio, ratio);
    worse(worstOpen, b);
    worse(worstRebuild, c);
    worse(worstScroll, d);
  }
  const QString ratioText = worstRatio.capped ? QStringLiteral(">%1").arg(worstRatio.value, 0, 'f', 1)
                            : std::isnan(worstRatio.value) ? QStringLiteral("n/a")
                                                           : QString::number(worstRatio.value, 'f', 1);
  std::printf("lists: worst open ratio %s, worst open %s, worst rebuild %s, worst scroll p95 %s\n", qPrintable(ratioText),
              qPrintable(text(worstOpen)), qPrintable(text(worstRebuild)), qPrintable(text(worstScroll)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  // Decided before an application object exists, because the child needs its environment set first
  // and a QApplication, while the parent gets by with a QCoreApplication.
  const bool child = args.value(0) == QLatin1String("--child");
  if (!child) {
    // The parent only starts and reads its children.
    QCoreApplication app(argc, argv);
    QStringList names;
    int runs = 3, capMs = 30000, rows = 10000, smallRows = 100;
    bool verbose = false;
    // value(++i) gives an empty text past the end of the list and toInt then gives 0, so an option
    // without its number falls to its lower limit: a trailing --runs means 1 run.
    for (int i = 0; i < args.size(); ++i) {
      const QString& a = args[i];
      if (a == QLatin1String("--lists")) names = args.value(++i).split(u',', Qt::SkipEmptyParts);
      else if (a == QLatin1String("--runs")) runs = std::max(1, args.value(++i).toInt());
      else if (a == QLatin1String("--cap-ms")) capMs = std::max(100, args.value(++i).toInt());
      else if (a == QLatin1String("--rows")) rows = std::max(1, args.value(++i).toInt());
      else if (a == QLatin1String("--small")) smallRows = std::max(1, args.value(++i).toInt());
      else if (a == QLatin1String("--verbose")) verbose = true;
      else {
        std::fprintf(stderr, "usage: %s [--lists a,b] [--runs 3] [--cap-ms 30000] [--rows 10000] [--small 100] [--verbose]\n", argv[0]);
        std::fprintf(stderr, "lists:");
        for (const auto& [n, f] : cases()) std::fprintf(stderr, " %s", qPrintable(n));
        std::fprintf(stderr, "\n");
        return 2;
      }
    }
    return runAll(QCoreApplication::applicationFilePath(), names, runs, capMs, rows, smallRows, verbose);
  }

  // These must be set before the QApplication is built, which picks its platform plugin and event
  // dispatcher at that point.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_NO_GLIB", "1");  // the plain dispatcher tells when nothing posted is left
  qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
  qputenv("RESTAURANT_REACHABILITY_HOST", "localhost");
  QTemporaryDir cache;
  qputenv("RESTAURANT_CACHE_DIR", cache.path().toUtf8());
  QApplication app(argc, argv);
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  // The pages' debug lines would drown the figures.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
    if (type >= QtWarningMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
  });
  // The positions are those that runOne writes: 1 is the list, 2 the rows and 3 the rows of the
  // warm-up, while --full is looked for anywhere.
  return runChild(args.value(1), args.value(2).toInt(), args.contains(QStringLiteral("--full")), args.value(3).toInt());
}
