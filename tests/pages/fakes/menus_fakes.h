// What the menu pages' tests share: the few steps that drive the pages' controls, and a small
// menu for the scripted menu repositories.
#pragma once

#include "pages/fakes/fake_menu_repositories.h"
#include "presentation/pages/menus/menu_parts.h"
#include "presentation/ui/elided_label.h"
#include "presentation/widgets/read_view.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QStringList>

#include <memory>

namespace testing_support {

// ---- driving the pages ----------------------------------------------------------------------

// The text of a label (or a one-line cut label) named `name` under `root`.
inline QString textOf(QWidget* root, const QString& name) {
  // A null root and a missing label both give an empty string, so an empty result does not prove
  // that the label exists and is blank.
  if (!root) return {};
  if (auto* l = root->findChild<QLabel*>(name)) {
    // The full text is compared rather than the cut one, so a test does not depend on the label's
    // width or the font.
    if (auto* e = dynamic_cast<ElidedLabel*>(l)) return e->fullText();
    return l->text();
  }
  return {};
}

inline void click(QWidget* root, const QString& name) {
  auto* b = root ? root->findChild<QAbstractButton*>(name) : nullptr;
  // QVERIFY2 normally returns from this helper only: the test is marked as failed, but its next
  // lines still run. A null root ends here too, with the name as the message.
  QVERIFY2(b, qPrintable(name));
  // Sends a mouse press and release to the button instead of calling its click(), so the button
  // handles them as it would a user's. The point is in the button's own coordinates.
  QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// Types ASCII text at the end of a field, as the user would.
inline void type(QWidget* root, const QString& name, const QString& text) {
  auto* e = root ? root->findChild<QLineEdit*>(name) : nullptr;
  QVERIFY2(e, qPrintable(name));
  e->setFocus();
  // Text is added, not replaced: typing "s" into a field that holds "Taco" gives "Tacos". Clear
  // the field first to enter a new value.
  e->setCursorPosition(e->text().size());
  // One key event per character, so validators and change signals act at each step, as they would
  // while a user types.
  QTest::keyClicks(e, text);
}

inline bool answered(ReadView* view, int timeoutMs = 3000) {
  // Both must hold at the same moment: a view that has answered once but is reading again is not
  // settled yet. The caller has to check the result, since running out of time is only reported
  // through it.
  return waitUntil([&] { return view->hasAnswered() && !view->isReading(); }, timeoutMs);
}

// A small menu: three categories (the second switched off), items, extras, schedules and the
// restaurant's hours (Tuesday off).
inline std::shared_ptr<MenuState> demoMenu() {
  // A new state on each call, so a test can change its menu without touching another's. The parts
  // are tied by ids: category 201 is the key of the items and the schedules, item 1001 the key of
  // the extras, and 57 is the restaurant throughout. Change an id in one place and the rest must
  // follow.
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
  // The last two numbers are `active` and `hasMenuItem`, in that order; both are 0 for category
  // 202.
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
    // Built from the item's id, so item 1001 gets "1001.png".
    i.image = QStringLiteral("/images/menu/%1.png").arg(id);
    return i;
  };
  // The key 201 and the `cid` given to each item must agree. Item 1003 is the inactive one, which
  // leaves two active items out of three.
  s->items[201] = {item(1001, 201, QStringLiteral("Taco al pastor"), QStringLiteral("Carne de cerdo adobada al trompo con piña."), 22, 1),
                   item(1002, 201, QStringLiteral("Orden de 5 tacos al pastor con cebolla asada, limones y salsa de la casa"),
                        QStringLiteral("Cinco tacos al pastor."), 1234.5, 1),
                   item(1003, 201, QStringLiteral("Taco de lengua"), QStringLiteral("Solo fines de semana."), 30, 0)};
  RestaurantMenuExtraSectionModel salsa;
  salsa.id = 501;
  salsa.name = QStringLiteral("Salsa");
  salsa.required = 1;
  salsa.active = 1;
  // Filled by position, so these lines depend on the member order of the item struct. The leading
  // 501 repeats the section's own id.
  salsa.items = {{501, 601, QStringLiteral("Salsa verde"), 0, 1}, {501, 602, QStringLiteral("Salsa de habanero"), 5, 1},
                 {501, 603, QStringLiteral("Salsa de chile de árbol"), 7.5, 0}};
  RestaurantMenuExtraSectionModel extra;
  // This section gets no items and is inactive, so it stands for the empty case beside two filled
  // ones.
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
  // Copies of the sections in this order; changing the local variables below this line would have
  // no effect on the state. Items 1002 and 1003 get no entry.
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
  // Times are text with seconds, as in the restaurant's hours below. Schedule 703 is inactive, so
  // Monday has a schedule that is switched off.
  s->schedules[201] = {schedule(701, QString(), QStringLiteral("13:00:00"), QStringLiteral("23:00:00"), 1),
                       schedule(702, QStringLiteral("Sabado"), QStringLiteral("12:00:00"), QStringLiteral("20:00:00"), 1),
                       schedule(703, QStringLiteral("Lunes"), QStringLiteral("09:00:00"), QStringLiteral("12:00:00"), 0)};
  // "Martes" is simply left out, giving six timings, whereas FakeTimingRepository keeps a day off
  // in its list with a leading underscore. The names carry no accents and match the "Sabado" and
  // "Lunes" of the schedules letter for letter; change the spelling in both places or in neither.
  for (const QString& day : {QStringLiteral("Domingo"), QStringLiteral("Lunes"), QStringLiteral("Miercoles"),
                             QStringLiteral("Jueves"), QStringLiteral("Viernes"), QStringLiteral("Sabado")}) {
    RestaurantTimingModel t;
    t.day = day;
    t.opening_time = QStringLiteral("09:00:00");
    t.closing_time = QStringLiteral("22:00:00");
    t.restaurant_id = 57;
    s->timings << t;
  }
  return s;
}

}  // namespace testing_support
