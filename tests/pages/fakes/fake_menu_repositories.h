// The menu repositories scripted over one state: the categories, their items, the items'
// extras and the categories' schedules, read from the state's lists, and the restaurant's
// hours. All of them write their calls in the state's one log ("setMenuActive 7 0"), so a
// test reads the order of the calls across them; the menu headers' read is written
// "getRestaurantMenuHeaders", apart from the items' "getRestaurantMenu".
#pragma once

#include "domain/repositories/restaurant_menu_extra_section_repository.h"
#include "domain/repositories/restaurant_menu_item_repository.h"
#include "domain/repositories/restaurant_menu_repository.h"
#include "domain/repositories/restaurant_menu_schedules_repository.h"
#include "pages/fakes/fake_script.h"
#include "pages/fakes/fake_timing_repository.h"
#include "presentation/pages/menus/menu_parts.h"

#include <QHash>

#include <memory>

namespace testing_support {

// Holds what the menu pages read and, as a Script, the log of what they call, so the four menu
// fakes below keep nothing but a pointer to it. A call goes from a fake through answer to
// scripted, carrying its text and a success value taken from these lists. Writes are only logged:
// the lists change when the test changes them, and the next read shows it. fakeRepositories wraps
// one state in the factories a page takes, and adds the hours fake, which works on its own copy of
// timings.
struct MenuState : Script {
  // error is inherited from Script, so it is assigned in the body; a member initializer could not
  // name it.
  MenuState() { error = QStringLiteral("Connection refused"); }

  QList<RestaurantMenuModel> categories;
  QHash<qint64, QList<RestaurantMenuItemModel>> items;           // by category
  QHash<qint64, QList<RestaurantMenuExtraSectionModel>> extras;  // by item
  QHash<qint64, QList<RestaurantMenuSchedulesModel>> schedules;  // by category
  QList<RestaurantTimingModel> timings;                          // the restaurant's week
  // Read at the moment of each upload, so a test can change it between two photos.
  int uploadAnswer = 1;                                          // an item photo's upload
};

namespace menu_fakes {
// T is deduced from value and fixes the task's type, so callers must pass exactly the type their
// interface promises: true gives ApiResult<bool>, whereas 1 would give ApiResult<int> and not
// convert. Lists arrive by value, so a later change to the state does not reach an answer already
// made.
template <typename T>
QCoro::Task<ApiResult<T>> answer(std::shared_ptr<MenuState> s, QString operation, QString call, T value) {
  // The base pointer shares ownership with the MenuState one, so the log written through it is the
  // state's own and the state stays alive while the pointer is held.
  return scripted(std::shared_ptr<Script>(std::move(s)), std::move(operation), std::move(call),
                  ApiResult<T>::success(std::move(value)));
}
}  // namespace menu_fakes

class FakeMenuRepository : public RestaurantMenuRepository {
 public:
  explicit FakeMenuRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> getRestaurantMenu(qint64 rid) override {
    // The categories come back whole and in list order; rid is only logged and filters nothing.
    return menu_fakes::answer(s_, QStringLiteral("getRestaurantMenuHeaders"),
                             QStringLiteral("getRestaurantMenuHeaders %1").arg(rid), s_->categories);
  }
  QCoro::Task<ApiResult<RestaurantMenuModel>> createMenuHeader(int active, QString d, QString n, qint64 rid) override {
    return menu_fakes::answer(s_, QStringLiteral("createMenuHeader"),
                             QStringLiteral("createMenuHeader %1 %2 %3 %4").arg(active).arg(bracketed(d), bracketed(n)).arg(rid),
                             RestaurantMenuModel{});
  }
  // Texts and numbers alternate here, and each arg fills the lowest marker left, so the calls must
  // stay in the order active, d, has, id, n.
  QCoro::Task<ApiResult<RestaurantMenuModel>> updateMenuHeader(int active, QString d, int has, qint64 id, QString n) override {
    return menu_fakes::answer(
        s_, QStringLiteral("updateMenuHeader"),
        QStringLiteral("updateMenuHeader %1 %2 %3 %4 %5").arg(active).arg(bracketed(d)).arg(has).arg(id).arg(bracketed(n)),
        RestaurantMenuModel{});
  }
  QCoro::Task<ApiResult<bool>> setMenuActive(qint64 id, int active) override {
    return menu_fakes::answer(s_, QStringLiteral("setMenuActive"), QStringLiteral("setMenuActive %1 %2").arg(id).arg(active), true);
  }
  // The new position is logged but categories is not reordered. After moving category 7 to index 0
  // the log holds "setOrderRestaurantMenu 57 7 0" for restaurant 57, and a fresh read still has
  // the old order.
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenu(qint64 rid, qint64 id, int index) override {
    return menu_fakes::answer(s_, QStringLiteral("setOrderRestaurantMenu"),
                             QStringLiteral("setOrderRestaurantMenu %1 %2 %3").arg(rid).arg(id).arg(index), true);
  }
  QCoro::Task<ApiResult<RestaurantMenuModel>> deleteMenuHeader(qint64 id) override {
    return menu_fakes::answer(s_, QStringLiteral("deleteMenuHeader"), QStringLiteral("deleteMenuHeader %1").arg(id),
                             RestaurantMenuModel{});
  }

 private:
  std::shared_ptr<MenuState> s_;
};

class FakeItemRepository : public RestaurantMenuItemRepository {
 public:
  explicit FakeItemRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> getRestaurantMenu(qint64 cid, qint64 rid) override {
    // value gives an empty list for a category without an entry and does not insert one, so a test
    // need not fill in empty categories.
    return menu_fakes::answer(s_, QStringLiteral("getRestaurantMenu"), QStringLiteral("getRestaurantMenu %1 %2").arg(cid).arg(rid),
                             s_->items.value(cid));
  }
  // The price is written with two decimals whatever was passed: 12.5 is logged as 12.50 and 9 as
  // 9.00. Expected lines in tests must use that form. The description comes before the name, as in
  // the parameters.
  QCoro::Task<ApiResult<bool>> createMenuItem(int active, QString d, QString n, qint64 cid, double price) override {
    return menu_fakes::answer(
        s_, QStringLiteral("createMenuItem"),
        QStringLiteral("createMenuItem %1 %2 %3 %4 %5").arg(active).arg(bracketed(d), bracketed(n)).arg(cid).arg(price, 0, 'f', 2), true);
  }
  QCoro::Task<ApiResult<bool>> updateMenuItem(int active, QString d, qint64 id, QString n, double price) override {
    return menu_fakes::answer(
        s_, QStringLiteral("updateMenuItem"),
        QStringLiteral("updateMenuItem %1 %2 %3 %4 %5").arg(active).arg(bracketed(d)).arg(id).arg(bracketed(n)).arg(price, 0, 'f', 2), true);
  }
  // Succeeds for any id, whether or not an item has it, and leaves the item's own flag in items
  // unchanged.
  QCoro::Task<ApiResult<bool>> setMenuItemActive(qint64 id, int active) override {
    return menu_fakes::answer(s_, QStringLiteral("setMenuItemActive"), QStringLiteral("setMenuItemActive %1 %2").arg(id).arg(active),
                             true);
  }
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenuItem(qint64 cid, qint64 id, int index) override {
    return menu_fakes::answer(s_, QStringLiteral("setOrderRestaurantMenuItem"),
                             QStringLiteral("setOrderRestaurantMenuItem %1 %2 %3").arg(cid).arg(id).arg(index), true);
  }
  QCoro::Task<ApiResult<bool>> deleteMenuItem(qint64 id) override {
    return menu_fakes::answer(s_, QStringLiteral("deleteMenuItem"), QStringLiteral("deleteMenuItem %1").arg(id), true);
  }
  // The interface wants a plain int here, not an ApiResult, so this call skips answer and goes to
  // scripted directly with uploadAnswer as its value.
  QCoro::Task<int> uploadPhoto(qint64 id, QString path) override {
    return scripted(std::shared_ptr<Script>(s_), QStringLiteral("uploadPhoto"),
                    QStringLiteral("uploadPhoto %1 %2").arg(id).arg(path), s_->uploadAnswer);
  }

 private:
  std::shared_ptr<MenuState> s_;
};

class FakeExtrasRepository : public RestaurantMenuExtraSectionRepository {
 public:
  explicit FakeExtrasRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  // The operation and its log line drop the "Section" of the method's name; a test that counts or
  // looks for this read must use "getRestaurantMenuExtra". Sections are found by item alone, and
  // an unknown item has none.
  QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>> getRestaurantMenuExtraSection(qint64 item, qint64 rid) override {
    return menu_fakes::answer(s_, QStringLiteral("getRestaurantMenuExtra"),
                             QStringLiteral("getRestaurantMenuExtra %1 %2").arg(item).arg(rid), s_->extras.value(item));
  }
  QCoro::Task<ApiResult<bool>> createMenuExtraSection(int active, QString n, int req, qint64 rid, qint64 item) override {
    return menu_fakes::answer(
        s_, QStringLiteral("createMenuExtraSection"),
        QStringLiteral("createMenuExtraSection %1 %2 %3 %4 %5").arg(active).arg(bracketed(n)).arg(req).arg(rid).arg(item), true);
  }
  QCoro::Task<ApiResult<bool>> updateMenuExtraSection(int active, qint64 id, QString n, int req) override {
    return menu_fakes::answer(s_, QStringLiteral("updateMenuExtraSection"),
                             QStringLiteral("updateMenuExtraSection %1 %2 %3 %4").arg(active).arg(id).arg(bracketed(n)).arg(req), true);
  }
  QCoro::Task<ApiResult<bool>> setExtraSectionRequired(qint64 id, int req) override {
    return menu_fakes::answer(s_, QStringLiteral("setExtraSectionRequired"),
                             QStringLiteral("setExtraSectionRequired %1 %2").arg(id).arg(req), true);
  }
  QCoro::Task<ApiResult<bool>> deleteMenuExtraSection(qint64 id) override {
    return menu_fakes::answer(s_, QStringLiteral("deleteMenuExtraSection"), QStringLiteral("deleteMenuExtraSection %1").arg(id),
                             true);
  }
  // The third value is the section the extra belongs to, while updateMenuExtraItem has its own id
  // second and no section. Neither changes extras.
  QCoro::Task<ApiResult<bool>> createMenuExtraItem(int active, QString n, qint64 section, double price) override {
    return menu_fakes::answer(
        s_, QStringLiteral("createMenuExtraItem"),
        QStringLiteral("createMenuExtraItem %1 %2 %3 %4").arg(active).arg(bracketed(n)).arg(section).arg(price, 0, 'f', 2), true);
  }
  QCoro::Task<ApiResult<bool>> updateMenuExtraItem(int active, qint64 id, QString n, double price) override {
    return menu_fakes::answer(
        s_, QStringLiteral("updateMenuExtraItem"),
        QStringLiteral("updateMenuExtraItem %1 %2 %3 %4").arg(active).arg(id).arg(bracketed(n)).arg(price, 0, 'f', 2), true);
  }
  QCoro::Task<ApiResult<bool>> deleteMenuExtraItem(qint64 id) override {
    return menu_fakes::answer(s_, QStringLiteral("deleteMenuExtraItem"), QStringLiteral("deleteMenuExtraItem %1").arg(id), true);
  }

 private:
  std::shared_ptr<MenuState> s_;
};

class FakeSchedulesRepository : public RestaurantMenuSchedulesRepository {
 public:
  explicit FakeSchedulesRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> getTimingByRestaurantMenuId(qint64 rid, qint64 cid) override {
    // The restaurant is logged first but the category picks the answer: for restaurant 57 and
    // category 7 the line ends in "57 7" and the list is schedules of 7.
    return menu_fakes::answer(s_, QStringLiteral("getTimingByRestaurantMenuId"),
                             QStringLiteral("getTimingByRestaurantMenuId %1 %2").arg(rid).arg(cid), s_->schedules.value(cid));
  }
  // A missing day is logged as the word null, which keeps it apart from an empty text. With id 12,
  // no day, restaurant 57, category 7, hours 13:00 to 22:00 and active 1, the line is
  // "setTimingDay 12 null 57 7 13:00 22:00 1".
  QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> setTimingDay(qint64 id, std::optional<QString> day, qint64 rid,
                                                                    qint64 cid, QString at, QString to, int active) override {
    return menu_fakes::answer(s_, QStringLiteral("setTimingDay"),
                             QStringLiteral("setTimingDay %1 %2 %3 %4 %5 %6 %7")
                                 .arg(id)
                                 .arg(day ? *day : QStringLiteral("null"))
                                 .arg(rid)
                                 .arg(cid)
                                 .arg(at, to)
                                 .arg(active),
                             RestaurantMenuSchedulesModel{});
  }
  QCoro::Task<ApiResult<bool>> setTimingDayOnOff(qint64 id, int active) override {
    return menu_fakes::answer(s_, QStringLiteral("setTimingDayOnOff"), QStringLiteral("setTimingDayOnOff %1 %2").arg(id).arg(active),
                             true);
  }
  QCoro::Task<ApiResult<bool>> deleteTiming(qint64 id) override {
    return menu_fakes::answer(s_, QStringLiteral("deleteTiming"), QStringLiteral("deleteTiming %1").arg(id), true);
  }

 private:
  std::shared_ptr<MenuState> s_;
};

// The factories hold the state by shared pointer, so it outlives the caller's own pointer. Each
// call builds a new fake, yet the menu fakes agree with one another because they read and log
// through the same state.
inline MenuRepositories fakeRepositories(const std::shared_ptr<MenuState>& s) {
  MenuRepositories r;
  r.menu = [s] { return std::make_shared<FakeMenuRepository>(s); };
  r.items = [s] { return std::make_shared<FakeItemRepository>(s); };
  r.extras = [s] { return std::make_shared<FakeExtrasRepository>(s); };
  r.schedules = [s] { return std::make_shared<FakeSchedulesRepository>(s); };
  r.timing = [s] {
    auto timing = std::make_shared<FakeTimingRepository>(s);
    // Copied when the factory runs, unlike the other lists, which are read at each call. Set
    // timings before the page asks for this repository: a later change reaches only the fakes
    // built after it.
    timing->days = s->timings;
    return timing;
  };
  return r;
}

}  // namespace testing_support
