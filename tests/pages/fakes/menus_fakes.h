// A scripted stand-in of the menu data: the five repositories the menu pages read and change,
// sharing one state. Reads answer the state's lists; every call is recorded as one line
// ("setMenuActive 7 0"); any operation can be made to answer a failure message or to end in
// an error, and every answer comes on a later turn of the event loop, after a delay. Also the
// few steps that drive the pages' controls.
#pragma once

#include "core/async/task_utils.h"
#include "presentation/pages/menus/menu_parts.h"
#include "presentation/ui/elided_label.h"
#include "presentation/widgets/read_view.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QHash>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <memory>
#include <stdexcept>

namespace testing_support {

struct MenuState {
  QList<RestaurantMenuModel> categories;
  QHash<qint64, QList<RestaurantMenuItemModel>> items;              // by category
  QHash<qint64, QList<RestaurantMenuExtraSectionModel>> extras;     // by item
  QHash<qint64, QList<RestaurantMenuSchedulesModel>> schedules;     // by category
  QHash<QString, RestaurantTimingModel> timings;                    // by day; others answer a failure
  QHash<QString, QString> failures;  // operation -> failure message it answers
  QSet<QString> throws;              // operations that end in an error
  QHash<QString, int> delays;        // operation -> milliseconds (default 1)
  QStringList calls;
  int uploadAnswer = 1;

  QStringList callsOf(const QString& operation) const {
    QStringList out;
    for (const QString& c : calls)
      if (c == operation || c.startsWith(operation + QLatin1Char(' '))) out << c;
    return out;
  }

  template <typename T>
  static QCoro::Task<ApiResult<T>> answer(std::shared_ptr<MenuState> s, QString operation, QString call, T value) {
    s->calls << call;
    co_await async::delay(std::chrono::milliseconds(s->delays.value(operation, 1)));
    if (s->throws.contains(operation)) throw std::runtime_error("Connection refused");
    if (s->failures.contains(operation)) co_return ApiResult<T>::failure(s->failures.value(operation));
    co_return ApiResult<T>::success(std::move(value));
  }
};

inline QString arg(const QString& s) { return QLatin1Char('[') + s + QLatin1Char(']'); }

// ---- driving the pages ----------------------------------------------------------------------

// The text of a label (or a one-line cut label) named `name` under `root`.
inline QString textOf(QWidget* root, const QString& name) {
  if (!root) return {};
  if (auto* l = root->findChild<QLabel*>(name)) {
    if (auto* e = dynamic_cast<ElidedLabel*>(l)) return e->fullText();
    return l->text();
  }
  return {};
}

inline void click(QWidget* root, const QString& name) {
  auto* b = root ? root->findChild<QAbstractButton*>(name) : nullptr;
  QVERIFY2(b, qPrintable(name));
  QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Types ASCII text at the end of a field, as the user would.
inline void type(QWidget* root, const QString& name, const QString& text) {
  auto* e = root ? root->findChild<QLineEdit*>(name) : nullptr;
  QVERIFY2(e, qPrintable(name));
  e->setFocus();
  e->setCursorPosition(e->text().size());
  QTest::keyClicks(e, text);
}

inline bool answered(ReadView* view, int timeoutMs = 3000) {
  return waitUntil([&] { return view->hasAnswered() && !view->isReading(); }, timeoutMs);
}

class FakeMenuRepository : public RestaurantMenuRepository {
 public:
  explicit FakeMenuRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantMenuModel>>> getRestaurantMenu(qint64 rid) override {
    return MenuState::answer(s_, QStringLiteral("getRestaurantMenuHeaders"),
                             QStringLiteral("getRestaurantMenuHeaders %1").arg(rid), s_->categories);
  }
  QCoro::Task<ApiResult<RestaurantMenuModel>> createMenuHeader(int active, QString d, QString n, qint64 rid) override {
    return MenuState::answer(s_, QStringLiteral("createMenuHeader"),
                             QStringLiteral("createMenuHeader %1 %2 %3 %4").arg(active).arg(arg(d), arg(n)).arg(rid),
                             RestaurantMenuModel{});
  }
  QCoro::Task<ApiResult<RestaurantMenuModel>> updateMenuHeader(int active, QString d, int has, qint64 id, QString n) override {
    return MenuState::answer(
        s_, QStringLiteral("updateMenuHeader"),
        QStringLiteral("updateMenuHeader %1 %2 %3 %4 %5").arg(active).arg(arg(d)).arg(has).arg(id).arg(arg(n)),
        RestaurantMenuModel{});
  }
  QCoro::Task<ApiResult<bool>> setMenuActive(qint64 id, int active) override {
    return MenuState::answer(s_, QStringLiteral("setMenuActive"), QStringLiteral("setMenuActive %1 %2").arg(id).arg(active), true);
  }
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenu(qint64 rid, qint64 id, int index) override {
    return MenuState::answer(s_, QStringLiteral("setOrderRestaurantMenu"),
                             QStringLiteral("setOrderRestaurantMenu %1 %2 %3").arg(rid).arg(id).arg(index), true);
  }
  QCoro::Task<ApiResult<RestaurantMenuModel>> deleteMenuHeader(qint64 id) override {
    return MenuState::answer(s_, QStringLiteral("deleteMenuHeader"), QStringLiteral("deleteMenuHeader %1").arg(id),
                             RestaurantMenuModel{});
  }

 private:
  std::shared_ptr<MenuState> s_;
};

class FakeItemRepository : public RestaurantMenuItemRepository {
 public:
  explicit FakeItemRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantMenuItemModel>>> getRestaurantMenu(qint64 cid, qint64 rid) override {
    return MenuState::answer(s_, QStringLiteral("getRestaurantMenu"), QStringLiteral("getRestaurantMenu %1 %2").arg(cid).arg(rid),
                             s_->items.value(cid));
  }
  QCoro::Task<ApiResult<bool>> createMenuItem(int active, QString d, QString n, qint64 cid, double price) override {
    return MenuState::answer(
        s_, QStringLiteral("createMenuItem"),
        QStringLiteral("createMenuItem %1 %2 %3 %4 %5").arg(active).arg(arg(d), arg(n)).arg(cid).arg(price, 0, 'f', 2), true);
  }
  QCoro::Task<ApiResult<bool>> updateMenuItem(int active, QString d, qint64 id, QString n, double price) override {
    return MenuState::answer(
        s_, QStringLiteral("updateMenuItem"),
        QStringLiteral("updateMenuItem %1 %2 %3 %4 %5").arg(active).arg(arg(d)).arg(id).arg(arg(n)).arg(price, 0, 'f', 2), true);
  }
  QCoro::Task<ApiResult<bool>> setMenuItemActive(qint64 id, int active) override {
    return MenuState::answer(s_, QStringLiteral("setMenuItemActive"), QStringLiteral("setMenuItemActive %1 %2").arg(id).arg(active),
                             true);
  }
  QCoro::Task<ApiResult<bool>> setOrderRestaurantMenuItem(qint64 cid, qint64 id, int index) override {
    return MenuState::answer(s_, QStringLiteral("setOrderRestaurantMenuItem"),
                             QStringLiteral("setOrderRestaurantMenuItem %1 %2 %3").arg(cid).arg(id).arg(index), true);
  }
  QCoro::Task<ApiResult<bool>> deleteMenuItem(qint64 id) override {
    return MenuState::answer(s_, QStringLiteral("deleteMenuItem"), QStringLiteral("deleteMenuItem %1").arg(id), true);
  }
  QCoro::Task<int> uploadPhoto(qint64 id, QString path) override {
    auto s = s_;
    s->calls << QStringLiteral("uploadPhoto %1 %2").arg(id).arg(path);
    co_await async::delay(std::chrono::milliseconds(s->delays.value(QStringLiteral("uploadPhoto"), 1)));
    if (s->throws.contains(QStringLiteral("uploadPhoto"))) throw std::runtime_error("Connection refused");
    co_return s->uploadAnswer;
  }

 private:
  std::shared_ptr<MenuState> s_;
};

class FakeExtrasRepository : public RestaurantMenuExtraSectionRepository {
 public:
  explicit FakeExtrasRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantMenuExtraSectionModel>>> getRestaurantMenuExtraSection(qint64 item, qint64 rid) override {
    return MenuState::answer(s_, QStringLiteral("getRestaurantMenuExtra"),
                             QStringLiteral("getRestaurantMenuExtra %1 %2").arg(item).arg(rid), s_->extras.value(item));
  }
  QCoro::Task<ApiResult<bool>> createMenuExtraSection(int active, QString n, int req, qint64 rid, qint64 item) override {
    return MenuState::answer(
        s_, QStringLiteral("createMenuExtraSection"),
        QStringLiteral("createMenuExtraSection %1 %2 %3 %4 %5").arg(active).arg(arg(n)).arg(req).arg(rid).arg(item), true);
  }
  QCoro::Task<ApiResult<bool>> updateMenuExtraSection(int active, qint64 id, QString n, int req) override {
    return MenuState::answer(s_, QStringLiteral("updateMenuExtraSection"),
                             QStringLiteral("updateMenuExtraSection %1 %2 %3 %4").arg(active).arg(id).arg(arg(n)).arg(req), true);
  }
  QCoro::Task<ApiResult<bool>> setExtraSectionRequired(qint64 id, int req) override {
    return MenuState::answer(s_, QStringLiteral("setExtraSectionRequired"),
                             QStringLiteral("setExtraSectionRequired %1 %2").arg(id).arg(req), true);
  }
  QCoro::Task<ApiResult<bool>> deleteMenuExtraSection(qint64 id) override {
    return MenuState::answer(s_, QStringLiteral("deleteMenuExtraSection"), QStringLiteral("deleteMenuExtraSection %1").arg(id),
                             true);
  }
  QCoro::Task<ApiResult<bool>> createMenuExtraItem(int active, QString n, qint64 section, double price) override {
    return MenuState::answer(
        s_, QStringLiteral("createMenuExtraItem"),
        QStringLiteral("createMenuExtraItem %1 %2 %3 %4").arg(active).arg(arg(n)).arg(section).arg(price, 0, 'f', 2), true);
  }
  QCoro::Task<ApiResult<bool>> updateMenuExtraItem(int active, qint64 id, QString n, double price) override {
    return MenuState::answer(
        s_, QStringLiteral("updateMenuExtraItem"),
        QStringLiteral("updateMenuExtraItem %1 %2 %3 %4").arg(active).arg(id).arg(arg(n)).arg(price, 0, 'f', 2), true);
  }
  QCoro::Task<ApiResult<bool>> deleteMenuExtraItem(qint64 id) override {
    return MenuState::answer(s_, QStringLiteral("deleteMenuExtraItem"), QStringLiteral("deleteMenuExtraItem %1").arg(id), true);
  }

 private:
  std::shared_ptr<MenuState> s_;
};

class FakeSchedulesRepository : public RestaurantMenuSchedulesRepository {
 public:
  explicit FakeSchedulesRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantMenuSchedulesModel>>> getTimingByRestaurantMenuId(qint64 rid, qint64 cid) override {
    return MenuState::answer(s_, QStringLiteral("getTimingByRestaurantMenuId"),
                             QStringLiteral("getTimingByRestaurantMenuId %1 %2").arg(rid).arg(cid), s_->schedules.value(cid));
  }
  QCoro::Task<ApiResult<RestaurantMenuSchedulesModel>> setTimingDay(qint64 id, std::optional<QString> day, qint64 rid,
                                                                    qint64 cid, QString at, QString to, int active) override {
    return MenuState::answer(s_, QStringLiteral("setTimingDay"),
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
    return MenuState::answer(s_, QStringLiteral("setTimingDayOnOff"), QStringLiteral("setTimingDayOnOff %1 %2").arg(id).arg(active),
                             true);
  }
  QCoro::Task<ApiResult<bool>> deleteTiming(qint64 id) override {
    return MenuState::answer(s_, QStringLiteral("deleteTiming"), QStringLiteral("deleteTiming %1").arg(id), true);
  }

 private:
  std::shared_ptr<MenuState> s_;
};

class FakeTimingRepository : public RestaurantTimingRepository {
 public:
  explicit FakeTimingRepository(std::shared_ptr<MenuState> s) : s_(std::move(s)) {}
  QCoro::Task<ApiResult<QList<RestaurantTimingModel>>> getTimingByRestaurantId(qint64 rid) override {
    return MenuState::answer(s_, QStringLiteral("getTimingByRestaurantId"), QStringLiteral("getTimingByRestaurantId %1").arg(rid),
                             QList<RestaurantTimingModel>(s_->timings.values()));
  }
  QCoro::Task<ApiResult<RestaurantTimingModel>> getTimingByDayRestaurantId(QString day, qint64 rid) override {
    auto s = s_;
    const QString call = QStringLiteral("getTimingByDayRestaurantId %1 %2").arg(arg(day)).arg(rid);
    if (!s->timings.contains(day) && !s->failures.contains(QStringLiteral("getTimingByDayRestaurantId"))) {
      s->calls << call;
      co_await async::delay(std::chrono::milliseconds(1));
      if (s->throws.contains(QStringLiteral("getTimingByDayRestaurantId"))) throw std::runtime_error("data is not an object");
      co_return ApiResult<RestaurantTimingModel>::failure(QStringLiteral("No se encontraron datos"));
    }
    const ApiResult<RestaurantTimingModel> r =
        co_await MenuState::answer(s, QStringLiteral("getTimingByDayRestaurantId"), call, s->timings.value(day));
    co_return r;
  }
  QCoro::Task<ApiResult<RestaurantTimingModel>> setTimingDay(QString day, qint64 rid, QString o, QString c) override {
    return MenuState::answer(s_, QStringLiteral("setTimingDayRestaurant"),
                             QStringLiteral("setTimingDayRestaurant %1 %2 %3 %4").arg(day).arg(rid).arg(o, c),
                             RestaurantTimingModel{});
  }
  QCoro::Task<ApiResult<bool>> setTimingDayOff(QString day, qint64 rid, int online) override {
    return MenuState::answer(s_, QStringLiteral("setTimingDayOff"),
                             QStringLiteral("setTimingDayOff %1 %2 %3").arg(day).arg(rid).arg(online), true);
  }

 private:
  std::shared_ptr<MenuState> s_;
};

inline MenuRepositories fakeRepositories(const std::shared_ptr<MenuState>& s) {
  MenuRepositories r;
  r.menu = [s] { return std::make_shared<FakeMenuRepository>(s); };
  r.items = [s] { return std::make_shared<FakeItemRepository>(s); };
  r.extras = [s] { return std::make_shared<FakeExtrasRepository>(s); };
  r.schedules = [s] { return std::make_shared<FakeSchedulesRepository>(s); };
  r.timing = [s] { return std::make_shared<FakeTimingRepository>(s); };
  return r;
}

// A small menu: three categories (the second switched off), items, extras, schedules and the
// restaurant's hours (Tuesday off).
inline std::shared_ptr<MenuState> demoMenu() {
  auto s = std::make_shared<MenuState>();
  auto category = [](qint64 id, QString name, QString description, qint64 active, qint64 has) {
    RestaurantMenuModel c;
    c.id = id;
    c.name = std::move(name);
    c.description = std::move(description);
    c.active = active;
    c.hasMenuItem = has;
    c.restaurantId = 57;
    return c;
  };
  s->categories = {category(201, QStringLiteral("Tacos"), QStringLiteral("Tacos en tortilla de maíz hecha a mano."), 1, 1),
                   category(202, QStringLiteral("Especiales de temporada"), QStringLiteral("Chiles en nogada."), 0, 0),
                   category(203, QStringLiteral("Bebidas"), QStringLiteral("Aguas frescas del día y refrescos."), 1, 1)};
  auto item = [](qint64 id, qint64 cid, QString name, QString description, double price, qint64 active) {
    RestaurantMenuItemModel i;
    i.itemid = id;
    i.menuid = cid;
    i.name = std::move(name);
    i.description = std::move(description);
    i.price = price;
    i.active = active;
    i.image = QStringLiteral("/images/menu/%1.png").arg(id);
    return i;
  };
  s->items[201] = {item(1001, 201, QStringLiteral("Taco al pastor"), QStringLiteral("Carne de cerdo adobada al trompo con piña."), 22, 1),
                   item(1002, 201, QStringLiteral("Orden de 5 tacos al pastor con cebolla asada, limones y salsa de la casa"),
                        QStringLiteral("Cinco tacos al pastor."), 1234.5, 1),
                   item(1003, 201, QStringLiteral("Taco de lengua"), QStringLiteral("Solo fines de semana."), 30, 0)};
  RestaurantMenuExtraSectionModel salsa;
  salsa.id = 501;
  salsa.name = QStringLiteral("Salsa");
  salsa.required = 1;
  salsa.active = 1;
  salsa.items = {{501, 601, QStringLiteral("Salsa verde"), 0, 1}, {501, 602, QStringLiteral("Salsa de habanero"), 5, 1},
                 {501, 603, QStringLiteral("Salsa de chile de árbol"), 7.5, 0}};
  RestaurantMenuExtraSectionModel extra;
  extra.id = 502;
  extra.name = QStringLiteral("Extras");
  extra.required = 0;
  extra.active = 0;
  RestaurantMenuExtraSectionModel size;
  size.id = 503;
  size.name = QStringLiteral("Tamaño");
  size.required = 0;
  size.active = 1;
  size.items = {{503, 611, QStringLiteral("Chico"), 0, 1}, {503, 612, QStringLiteral("Grande"), 1234.5, 1}};
  s->extras[1001] = {salsa, extra, size};
  auto schedule = [](qint64 id, QString day, QString at, QString to, qint64 active) {
    RestaurantMenuSchedulesModel m;
    m.id = id;
    m.restaurantId = 57;
    m.restaurantMenuId = 201;
    m.day = std::move(day);
    m.avaibleAt = std::move(at);
    m.avaibleTo = std::move(to);
    m.active = active;
    return m;
  };
  s->schedules[201] = {schedule(701, QString(), QStringLiteral("13:00:00"), QStringLiteral("23:00:00"), 1),
                       schedule(702, QStringLiteral("Sabado"), QStringLiteral("12:00:00"), QStringLiteral("20:00:00"), 1),
                       schedule(703, QStringLiteral("Lunes"), QStringLiteral("09:00:00"), QStringLiteral("12:00:00"), 0)};
  for (const QString& day : {QStringLiteral("Domingo"), QStringLiteral("Lunes"), QStringLiteral("Miercoles"),
                             QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sabado")}) {
    RestaurantTimingModel t;
    t.day = day;
    t.opening_time = QStringLiteral("09:00:00");
    t.closing_time = QStringLiteral("22:00:00");
    t.restaurant_id = 57;
    s->timings.insert(day, t);
  }
  return s;
}

}  // namespace testing_support
