// Every page at the window sizes a restaurant uses, from half a laptop screen to a full HD
// monitor and from 600 to 1080 high, filled with long names and large amounts from a fake
// backend. Once a page has settled, its visible widgets are walked: none may reach outside its
// parent (content inside a scroll area's viewport may, where a scroll bar reaches it), no
// popup may pass the window's edges, none may overlap a sibling that the same layout places,
// no label or drop-down may cut its text without an ellipsis, nor with one after fewer than
// a few of its characters ("#10…"), no button may be squeezed below the width its text
// needs, and in a table or list every column lies on screen and its header's title and its
// cells' texts fit or end in an ellipsis after more than a few characters; no list shows
// rows under the dashboard's round button. Each page is also opened maximised and resized
// while it shows, and Tab goes round every page, dialog and sheet: each stop shows the focus
// mark, and a dialog or sheet that opens for typing takes the first keystroke in its field.
// LAYOUT_SCREENSHOT_DIR, when set, receives a PNG of each case.
#include "fake_http_server.h"
#include "pages/page_host.h"
#include "sio_fixture.h"

#include "core/config/app_config.h"
#include "core/services/socket_service.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/pages/couriers/address_page.h"
#include "presentation/pages/couriers/mandado_address_page.h"
#include "presentation/pages/orders/home_page.h"
#include "presentation/pages/orders/order_list_view.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/couriers/mandado_page.h"
#include "presentation/pages/orders/order_actions.h"
#include "presentation/pages/payments/benefits_page.h"
#include "presentation/pages/payments/coupons_page.h"
#include "presentation/ui/dialogs.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/pages/menus/restaurant_menu_details_page.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/payments/bill_page.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/ui/elided_label.h"
#include "presentation/ui/fitting_table.h"
#include "presentation/ui/label.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/eliding_combo_box.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/speed_dial.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

using namespace testing_support;

namespace {

// Each width from 601 to 1920 at more than one height, and each of 600, 720, 900 and 1080
// high at narrow and wide widths.
const QList<QSize> kSizes = {{601, 400},  {601, 600},   {601, 720},   {601, 1080}, {640, 480},  {683, 720},
                             {683, 768},  {683, 900},   {800, 600},   {800, 900},  {1024, 768}, {1280, 720},
                             {1280, 900}, {1280, 1080}, {1920, 720},  {1920, 1080}};

QByteArray fixture(const QString& name) {
  QFile f(QStringLiteral(LAYOUT_FIXTURES_DIR "/") + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The backend's reads, each answered with its fixture; writes and unknown paths get a 404.
const QHash<QByteArray, QString> kReplies = {
    {"/order/getRestaurantOrders", QStringLiteral("orders.json")},
    {"/order/getRestaurantRecordbyDate", QStringLiteral("record.json")},
    {"/order/getRiderRecordbyOrderId", QStringLiteral("order_detail.json")},
    {"/order/calculateServicePrice", QStringLiteral("price.json")},
    {"/restaurant/getTodayIndicators", QStringLiteral("indicators.json")},
    {"/restaurant/getProfileIndicators", QStringLiteral("indicators.json")},
    {"/restaurant/isOweningMoney", QStringLiteral("owning.json")},
    {"/restaurant/getPaymentSummary", QStringLiteral("payment_summary.json")},
    {"/restaurant/getBillingInfo", QStringLiteral("billing_info.json")},
    {"/notifications/getNotifications", QStringLiteral("notifications.json")},
    {"/restauranttiming/getTimingByRestaurantId", QStringLiteral("timings.json")},
    {"/restaurantrating/getRestaurantReviews", QStringLiteral("reviews.json")},
    {"/address/getAddressbyUserId", QStringLiteral("addresses.json")},
    {"/address/getAddressbyUserIdandText", QStringLiteral("addresses.json")},
    {"/restaurantcoupon/getCouponsbyRestaurantId", QStringLiteral("coupons.json")},
    {"/couponused/getCouponsUsedById", QStringLiteral("coupon_uses.json")},
    {"/restaurant/getRestaurantMenuHeaders", QStringLiteral("menu_categories.json")},
    {"/restaurant/getRestaurantMenu", QStringLiteral("menu_items.json")},
    {"/restaurant/getRestaurantMenuExtra", QStringLiteral("menu_extras.json")},
    {"/restaurantmenuschedules/getTimingByRestaurantMenuId", QStringLiteral("menu_schedules.json")},
    {"/benefits/getBenefits", QStringLiteral("benefits.json")},
    {"/taxpaymentinfo/getPaymentInfo", QStringLiteral("payment_info.json")},
    {"/restaurantlocation/getRestaurantLocation", QStringLiteral("location.json")},
};

// A signed-in main account whose stored texts are as long as a real one's can be.
void storeLongRestaurant() {
  auto& p = prefs();
  QCoro::waitFor(p.setRestaurantId(57));
  QCoro::waitFor(p.setUserId(301));
  QCoro::waitFor(p.setCiudadId(3));
  QCoro::waitFor(p.setSubrole(QString()));
  QCoro::waitFor(p.setRestaurantName(QStringLiteral("Taquería y Antojitos Mexicanos El Fogón de la Abuela")));
  QCoro::waitFor(p.setRestaurantPhone(QStringLiteral("+52 222 555 0147 ext. 1234")));
  QCoro::waitFor(p.setRestaurantEmail(QStringLiteral("contacto.pedidos.sucursal.centro@taqueriaelfogondelaabuela.com.mx")));
  QCoro::waitFor(p.setCityName(QStringLiteral("Heroica Puebla de Zaragoza")));
  QCoro::waitFor(p.setCallCenter(QStringLiteral("2221234567")));
  QCoro::waitFor(p.setRestaurantProfileImg(QString()));
  QCoro::waitFor(p.setLatitud(QStringLiteral("19.0433")));
  QCoro::waitFor(p.setLongitud(QStringLiteral("-98.1981")));
  QCoro::waitFor(p.setEstatusRestaurante(true));
  QCoro::waitFor(p.setCapturaEmpaque(true));
  QCoro::waitFor(p.setHasAgreements(true));
  QCoro::waitFor(p.setCiudadPermitePagosOnline(true));
  QCoro::waitFor(p.setGPSAllowed(true));
  QCoro::waitFor(p.setOnBorded());
  QCoro::waitFor(p.setMenuActivo(1));
  QCoro::waitFor(p.setLastNotificationId(80));
  noStartupRemindersDue();
}

// ---- the walk ------------------------------------------------------------------------------

QString nameOf(const QWidget* w) {
  QString n = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) n += QLatin1Char('#') + w->objectName();
  return n;
}

QString pathOf(const QWidget* w, const QWidget* top) {
  QStringList parts;
  for (const QWidget* p = w; p && p != top; p = p->parentWidget()) parts.prepend(nameOf(p));
  return parts.join(QLatin1Char('/'));
}

QString rectText(const QRect& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QRect inWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// Whether the layout (or one nested in it) places the widget.
bool places(QLayout* layout, QWidget* w) {
  if (!layout) return false;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == w) return true;
    if (item->layout() && places(item->layout(), w)) return true;
  }
  return false;
}

// The scroll area whose viewport shows the widget as its scrolled content, or null.
const QAbstractScrollArea* scrolledBy(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  const auto* area = parent ? qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) : nullptr;
  return area && area->viewport() == parent ? area : nullptr;
}

// Scrolled content may pass its viewport's edges only where a scroll bar reaches the rest.
bool fitsItsPlace(const QWidget* c, const QWidget* parent) {
  const QRect g = c->geometry();
  const QRect room = parent->rect();
  const auto* area = scrolledBy(c);
  if (!area) return room.contains(g);
  const bool across = area->horizontalScrollBar()->isVisible() || (g.left() >= room.left() && g.right() <= room.right());
  const bool down = area->verticalScrollBar()->isVisible() || (g.top() >= room.top() && g.bottom() <= room.bottom());
  return across && down;
}

QString visibleLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& l : lines) {
    while (!l.isEmpty() && l.back().isSpace()) l.chop(1);  // trailing blanks show nothing
  }
  return lines.join(QLatin1Char('\n'));
}

// The size the label's text needs at the label's width.
QSize textNeeds(const QLabel* label, int width) {
  const QString text = visibleLines(label->text());
  const bool rich = label->textFormat() == Qt::RichText ||
                    (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  if (rich) {
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label->font());
    doc.setHtml(label->text());
    if (label->wordWrap()) doc.setTextWidth(width);
    return QSize(int(std::ceil(label->wordWrap() ? doc.idealWidth() : doc.size().width())),
                 int(std::ceil(doc.size().height())));
  }
  const QFontMetrics fm(label->font());
  // The kit's breaking label also breaks a word too long for its width.
  const bool anywhere = dynamic_cast<const ui::BreakingLabel*>(label) != nullptr;
  const int flags = Qt::TextExpandTabs | (label->wordWrap() ? Qt::TextWordWrap : 0) | (anywhere ? Qt::TextWrapAnywhere : 0);
  return fm.boundingRect(QRect(0, 0, label->wordWrap() ? width : 100000, 100000), flags, text).size();
}

// A text cut with an ellipsis after fewer than this many of its characters tells nothing.
constexpr int kFewestShown = 5;

int visibleCount(const QString& text) {
  int n = 0;
  for (QChar c : text)
    if (!c.isSpace() && c != QChar(0x2026)) ++n;
  return n;
}

// Whether `shown` is `full` cut by an ellipsis to fewer than a few of its characters.
bool cutShort(const QString& shown, const QString& full) {
  if (!shown.contains(QChar(0x2026))) return false;
  return visibleCount(shown) < std::min(kFewestShown, visibleCount(full));
}

// One finding: what is wrong, the widget's path and rectangle, what it needs, its text.
QString cutText(const char* what, const QWidget* w, const QWidget* window, const QWidget* top, QSize needs,
                const QString& text) {
  return QStringLiteral("%1: %2 %3 needs %4x%5 \"%6\"")
      .arg(QString::fromLatin1(what), pathOf(w, top), rectText(inWindow(w, window)))
      .arg(needs.width())
      .arg(needs.height())
      .arg(text.left(60));
}

void checkLabel(const QLabel* label, const QWidget* window, const QWidget* top, QStringList& out) {
  if (label->text().trimmed().isEmpty() || label->hasScaledContents()) return;
  if (!label->pixmap().isNull() || label->movie()) return;
  QRect room = label->contentsRect();
  const int m = label->margin();
  room.adjust(m, m, -m, -m);
  if (label->indent() > 0) room.setWidth(room.width() - label->indent());
  const QSize needs = textNeeds(label, room.width());
  const bool elided = label->text().contains(QChar(0x2026));
  const bool tooWide = needs.width() > room.width() + 1 && !elided;
  const bool tooHigh = needs.height() > room.height() + 1;
  if (tooWide || tooHigh) out << cutText("text cut", label, window, top, needs, label->text());
  const auto* clamped = dynamic_cast<const ElidedLabel*>(label);
  const QString full = clamped ? clamped->fullText() : label->toolTip();
  if (cutShort(label->text(), full.isEmpty() ? label->text() : full))
    out << cutText("text cut short", label, window, top, needs, label->text());
}

void checkButton(const QAbstractButton* button, const QWidget* window, const QWidget* top, QStringList& out) {
  if (button->text().trimmed().isEmpty()) return;
  if (!qobject_cast<const QPushButton*>(button) && !qobject_cast<const QToolButton*>(button)) return;
  const QSize hint = button->sizeHint();
  if (button->width() + 1 >= hint.width() && button->height() + 1 >= std::min(hint.height(), 24)) return;
  out << cutText("button squeezed", button, window, top, hint, button->text());
}

// A drop-down's choice fits its field, or the box ends it in an ellipsis.
void checkComboBox(const QComboBox* box, const QWidget* window, const QWidget* top, QStringList& out) {
  if (box->isEditable() || box->currentText().isEmpty()) return;
  if (auto* eliding = qobject_cast<const ElidingComboBox*>(box)) {
    if (cutShort(eliding->shownText(), box->currentText()))
      out << cutText("choice cut short", box, window, top, QSize(), eliding->shownText());
    if (eliding->shownText().contains(QChar(0x2026))) return;
  }
  QStyleOptionComboBox opt;
  opt.initFrom(box);
  opt.frame = box->hasFrame();
  opt.currentText = box->currentText();
  opt.subControls = QStyle::SC_All;
  const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
  const int needs = box->fontMetrics().horizontalAdvance(box->currentText());
  if (needs > field.width() - 2 + 1)
    out << cutText("choice cut", box, window, top, QSize(needs, field.height()), box->currentText());
}

// The font an item of a view is drawn in: the model's, else the view's.
QFont itemFont(const QAbstractItemModel* model, const QModelIndex& index, const QWidget* view) {
  const QVariant f = model->data(index, Qt::FontRole);
  return f.canConvert<QFont>() ? f.value<QFont>() : view->font();
}

// Whether a text drawn in `font` within `room` pixels fits, or was already cut with an ellipsis.
bool fitsOrElided(const QString& text, const QFont& font, int room) {
  return text.contains(QChar(0x2026)) || QFontMetrics(font).horizontalAdvance(text) <= room + 1;
}

// A table's columns all lie on screen, and each column's title and the texts of its shown
// cells fit their width or end in an ellipsis.
void checkItemView(const QAbstractItemView* view, const QWidget* window, const QWidget* top, QStringList& out) {
  const QAbstractItemModel* model = view->model();
  if (!model || qobject_cast<const QHeaderView*>(view)) return;
  const int columns = model->columnCount(view->rootIndex());
  const auto* table = qobject_cast<const QTableView*>(view);
  const int viewportWidth = view->viewport()->width();
  for (int c = 0; c < columns; ++c) {
    if (table && table->isColumnHidden(c)) continue;
    const int x = table ? table->columnViewportPosition(c) : 0;
    const int w = table ? table->columnWidth(c) : viewportWidth;
    if (table && (x < 0 || x + w > viewportWidth + 1))
      out << cutText("column off screen", view, window, top, QSize(x + w, 0),
                     model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
    if (table && table->horizontalHeader()->isVisible()) {
      const QHeaderView* header = table->horizontalHeader();
      QString shown = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
      const QVariant hf = model->headerData(c, Qt::Horizontal, Qt::FontRole);
      QFont font = hf.canConvert<QFont>() ? hf.value<QFont>() : header->font();
      int room = header->sectionSize(c) - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
      if (auto* fitting = dynamic_cast<const ui::FittingHeaderView*>(header)) {
        const ui::FittedText fitted = fitting->shown(c);
        shown = fitted.text;
        font = fitted.font;
        room = header->sectionSize(c);
      }
      if (!fitsOrElided(shown, font, room) ||
          cutShort(shown, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()))
        out << cutText("title cut", header, window, top, QSize(QFontMetrics(font).horizontalAdvance(shown), 0), shown);
    }
    // The cells shown now.
    const auto* fitting = dynamic_cast<const ui::FittingItemDelegate*>(view->itemDelegate());
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
      const QModelIndex index = model->index(r, c, view->rootIndex());
      const QRect cell = view->visualRect(index);
      if (cell.isEmpty() || !view->viewport()->rect().intersects(cell)) continue;
      const QString text = model->data(index, Qt::DisplayRole).toString();
      if (text.isEmpty()) continue;
      bool ok;
      QString shown = text;
      if (fitting) {
        const ui::FittedText fitted = fitting->shown(index, cell.width());
        shown = fitted.text;
        ok = fitsOrElided(fitted.text, fitted.font, ui::FittingItemDelegate::textRoom(cell.width()));
      } else {
        // The standard delegates end a text too wide in an ellipsis, unless told not to.
        const QFont font = itemFont(model, index, view);
        const int room = ui::FittingItemDelegate::textRoom(cell.width());
        ok = view->textElideMode() != Qt::ElideNone || fitsOrElided(text, font, room);
        if (view->textElideMode() != Qt::ElideNone && !text.contains(QLatin1Char('\n')))
          shown = QFontMetrics(font).elidedText(text, view->textElideMode(), room);
      }
      if (!ok || cutShort(shown, text)) out << cutText("cell cut", view, window, top, cell.size(), shown);
    }
  }
}

// Overlays by design, drawn over the page on purpose.
bool isOverlay(const QWidget* w) {
  return qobject_cast<const SpeedDial*>(w) != nullptr;
}

void walk(QWidget* w, const QWidget* window, const QWidget* top, QStringList& out) {
  QList<QWidget*> shown;
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (!c || !c->isVisible() || c->isWindow() || c->size().isEmpty()) continue;
    shown << c;
  }
  for (QWidget* c : shown) {
    if (isOverlay(c)) continue;
    if (!fitsItsPlace(c, w))
      out << QStringLiteral("outside its parent: %1 %2 in %3 %4")
                 .arg(pathOf(c, top), rectText(inWindow(c, window)), nameOf(w), rectText(inWindow(w, window)));
    if (auto* label = qobject_cast<QLabel*>(c)) checkLabel(label, window, top, out);
    if (auto* button = qobject_cast<QAbstractButton*>(c)) checkButton(button, window, top, out);
    if (auto* box = qobject_cast<QComboBox*>(c)) checkComboBox(box, window, top, out);
    if (auto* view = qobject_cast<QAbstractItemView*>(c)) checkItemView(view, window, top, out);
    walk(c, window, top, out);
  }
  // Siblings the same layout places never share pixels; children placed by hand (badges,
  // routes of the navigator, sliding panels) are drawn over the others on purpose.
  QList<QWidget*> placed;
  for (QWidget* c : shown)
    if (!isOverlay(c) && places(w->layout(), c)) placed << c;
  for (int i = 0; i < placed.size(); ++i)
    for (int j = i + 1; j < placed.size(); ++j)
      if (placed[i]->geometry().intersects(placed[j]->geometry()))
        out << QStringLiteral("overlap: %1 %2 and %3 %4")
                   .arg(pathOf(placed[i], top), rectText(inWindow(placed[i], window)), nameOf(placed[j]),
                        rectText(inWindow(placed[j], window)));
}

// The popups the window opened (menus, drop-down lists) lie within it.
void checkPopups(QWidget* window, QStringList& out) {
  const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == window || !w->isVisible() || !w->parentWidget() || w->parentWidget()->window() != window) continue;
    const QRect at = w->frameGeometry();
    if (!area.contains(at))
      out << QStringLiteral("outside the window: %1 (%2,%3 %4x%5) in (%6,%7 %8x%9)")
                 .arg(nameOf(w))
                 .arg(at.x() - area.x()).arg(at.y() - area.y()).arg(at.width()).arg(at.height())
                 .arg(0).arg(0).arg(area.width()).arg(area.height());
  }
}

// No list shows rows under a round button floating over it.
void checkFloatingButtons(QWidget* window, QStringList& out) {
  for (SpeedDial* dial : window->findChildren<SpeedDial*>()) {
    if (!dial->isVisible() || !dial->parentWidget()) continue;
    const QRect r = dial->buttonRect();
    const QRect button(dial->parentWidget()->mapTo(window, r.topLeft()), r.size());
    for (LazyColumn* list : window->findChildren<LazyColumn*>()) {
      if (!list->isVisible()) continue;
      const QRect shown = inWindow(list->viewport(), window);
      if (shown.intersects(button))
        out << QStringLiteral("under the round button %1: %2 %3").arg(rectText(button), pathOf(list, window), rectText(shown));
    }
  }
}

QStringList findings(QWidget* window) {
  QStringList out;
  walk(window, window, window, out);
  checkPopups(window, out);
  checkFloatingButtons(window, out);
  return out;
}

// Every read the page started has answered and none runs.
bool readsSettled(QWidget* page) {
  for (ReadView* v : page->findChildren<ReadView*>())
    if ((v->isVisible() || v->generation() > 0) && (!v->hasAnswered() || v->isReading())) return false;
  return true;
}

QString unanswered(QWidget* page) {
  QStringList out;
  for (ReadView* v : page->findChildren<ReadView*>())
    if (v->isVisible() && v->showing() != ReadView::Showing::Content)
      out << pathOf(v, page) + QStringLiteral(" shows \"") + v->message() + QLatin1Char('"');
  return out.join(QStringLiteral("; "));
}

// The window's pixels around a widget, a few beyond its edges.
QImage around(QWidget* w) {
  QWidget* window = w->window();
  const QRect r = QRect(w->mapTo(window, QPoint(0, 0)), w->size()).adjusted(-3, -3, 3, 3) & window->rect();
  return window->grab(r).toImage();
}

// Presses Tab from the route's first stop round to it again. At each stop the focused widget
// must be the route's own and look otherwise than it does without the focus.
QStringList focusRound(Navigator* nav) {
  QStringList out;
  Route* route = nav->top();
  QWidget* content = route ? route->content() : nullptr;
  if (!content) return {QStringLiteral("no route")};
  QList<QWidget*> seen;
  for (int i = 0; i < 100; ++i) {
    QWidget* from = QApplication::focusWidget();
    QTest::keyClick(from ? from : nav, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QWidget* w = QApplication::focusWidget();
    if ((w == nav || w == content) && seen.isEmpty()) break;  // a page without stops
    if (!w || (w != content && !content->isAncestorOf(w))) {
      out << QStringLiteral("Tab left the route for %1").arg(w ? nameOf(w) : QStringLiteral("nothing"));
      break;
    }
    // Round to the first stop again; a stop that keeps the focus after Tab (a text of several
    // lines taking it as a character) holds the keyboard there.
    if (w == from && seen.size() > 1) out << QStringLiteral("Tab stays at %1").arg(pathOf(w, content));
    if (seen.contains(w)) break;
    seen << w;
    const QImage marked = around(w);
    w->clearFocus();
    QCoreApplication::processEvents();
    const QImage plain = around(w);
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (marked == plain)
      out << QStringLiteral("no focus mark: %1 %2").arg(pathOf(w, content), rectText(inWindow(w, w->window())));
  }
  return out;
}

// How long a page may take to settle before it counts as never settling.
constexpr int kSettleGuardMs = 60000;

struct PageCase {
  QString name;
  std::function<void(PageHost&)> open;
  std::function<bool(PageHost&)> ready = [](PageHost&) { return true; };
};

// The pages that show what they have without asking the backend.
const QStringList kStaticRoutes = {
    QStringLiteral("login"),      QStringLiteral("requiredupdate"), QStringLiteral("blockeduser"),
    QStringLiteral("legals"),     QStringLiteral("paymentResume"),  QStringLiteral("mandados"),
    QStringLiteral("StorePage"),  QStringLiteral("TipsPage"),       QStringLiteral("privacy"),
    QStringLiteral("changepass"), QStringLiteral("restaurantpickimage"), QStringLiteral("menusitems"),
    QStringLiteral("menusschedules"), QStringLiteral("login after an attempt")};

// The dashboard once its list and its figures are on screen.
bool dashboardShown(PageHost& h) {
  auto* home = qobject_cast<HomePage*>(h.top());
  return home && home->layout() != HomePage::Layout::None && home->listView()->rowCount() == 5 &&
         home->indicatorBand()->readView()->hasAnswered();
}

QList<PageCase> pageCases() {
  QList<PageCase> cases;
  for (const auto& [route, builder] : getRutas(prefs())) {
    const QString name = route;
    PageCase c{name, [name](PageHost& h) { h.nav->pushNamed(name); }};
    if (name == QLatin1String("home")) c.ready = dashboardShown;
    // Pages that read without a read view: their content is there once they hold it.
    if (name == QLatin1String("address"))
      c.ready = [](PageHost& h) {
        auto* p = qobject_cast<AddressPage*>(h.top());
        return p && !p->isLoading() && !p->addresses().isEmpty();
      };
    if (name == QLatin1String("mandado_address"))
      c.ready = [](PageHost& h) {
        auto* p = qobject_cast<MandadoAddressPage*>(h.top());
        return p && !p->isLoading() && !p->addresses().isEmpty();
      };
    if (name == QLatin1String("bill"))
      c.ready = [](PageHost& h) {
        auto* p = qobject_cast<BillPage*>(h.top());
        return p && p->hasBillingInfo();
      };
    cases << c;
  }
  // The login page after an attempt: its message under the button, the card grown to hold it.
  cases << PageCase{QStringLiteral("login after an attempt"), [](PageHost& h) {
                      h.nav->pushNamed(QStringLiteral("login"));
                      auto* page = qobject_cast<LoginPage*>(h.top());
                      if (!page) return;
                      for (const char* row : {"termsRow", "privacyRow"}) {
                        auto* r = page->findChild<AcceptanceRow*>(QString::fromLatin1(row));
                        QTest::mouseClick(r, Qt::LeftButton, {}, r->boxRect().center());
                      }
                      QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("ingresar")), Qt::LeftButton);
                    }};
  // Pages their openers push with data of their own.
  cases << PageCase{QStringLiteral("orderdetail 1048576"), [](PageHost& h) {
                      h.nav->push(new OrderDetailPage(prefs(), QStringLiteral("1048576"), true), QStringLiteral("orderdetail"));
                    }};
  cases << PageCase{QStringLiteral("menusitems 201"), [](PageHost& h) {
                      h.nav->push(new MenusItemPage(prefs(), 57, 201, QStringLiteral("Tacos al pastor, de suadero, de longaniza y de bistec")),
                                  QStringLiteral("menusitems"));
                    }};
  // A category named with one word longer than the page is wide.
  cases << PageCase{QStringLiteral("menusitems one long word"), [](PageHost& h) {
                      h.nav->push(new MenusItemPage(prefs(), 57, 201, QStringLiteral("ESPECIALIDADESDELACASAPARACOMPARTIRENFAMILIAYCONAMIGOS")),
                                  QStringLiteral("menusitems"));
                    }};
  cases << PageCase{QStringLiteral("menusschedules 201"), [](PageHost& h) {
                      h.nav->push(new MenusSchedulesPage(prefs(), 201), QStringLiteral("menusschedules"));
                    }};
  cases << PageCase{QStringLiteral("item extras 1001"),
                    [](PageHost& h) {
                      RestaurantMenuItemModel item;
                      item.itemid = 1001;
                      item.menuid = 201;
                      item.name = QStringLiteral("Orden de tacos al pastor con piña, cebolla, cilantro y salsa de la casa");
                      h.nav->push(new RestaurantMenuDetailsPage(prefs(), 57, item), QStringLiteral("menuDetails"));
                    },
                    [](PageHost& h) {
                      auto* p = qobject_cast<RestaurantMenuDetailsPage*>(h.top());
                      return p && p->hasAnswered() && !p->isReading();
                    }};
  // The dashboard's pane with an order selected (the tablet layout; elsewhere the same list).
  cases << PageCase{QStringLiteral("home with an order selected"),
                    [](PageHost& h) {
                      h.nav->pushNamed(QStringLiteral("home"));
                      auto* home = qobject_cast<HomePage*>(h.top());
                      if (home) home->selectOrder(QStringLiteral("1048576"), true);
                    },
                    [](PageHost& h) {
                      auto* home = qobject_cast<HomePage*>(h.top());
                      return dashboardShown(h) && (home->layout() != HomePage::Layout::Tablet || home->isLoaded());
                    }};
  // The share menu, opened from its button at the window's right edge.
  cases << PageCase{QStringLiteral("home with the share menu"),
                    [](PageHost& h) { h.nav->pushNamed(QStringLiteral("home")); },
                    [](PageHost& h) {
                      if (!dashboardShown(h)) return false;
                      auto* share = h.top()->findChild<QWidget*>(QStringLiteral("shareButton"));
                      if (!share || !share->isVisible()) return false;
                      if (!h.top()->findChild<QMenu*>(QStringLiteral("shareMenu")))
                        QTest::mousePress(share, Qt::LeftButton, {}, QPoint(share->width() - 2, share->height() / 2));
                      auto* menu = h.top()->findChild<QMenu*>(QStringLiteral("shareMenu"));
                      return menu && menu->isVisible();
                    }};
  return cases;
}

// The dialogs and sheets, each opened over its page; `field`: the field one that opens for
// typing takes the first keystroke in (its object name), empty for the others.
struct DialogCase {
  QString name;
  QString page;
  std::function<void(PageHost&)> open;
  QString field;
};

template <typename P>
P* topAs(PageHost& h) {
  return qobject_cast<P*>(h.top());
}

QList<DialogCase> dialogCases() {
  const QString order = QStringLiteral("1048576");
  return {
      {QStringLiteral("alert"), QStringLiteral("changepass"),
       [](PageHost& h) {
         muestraAlerta(h.top(), QStringLiteral("Cambio de password"),
                       QStringLiteral("No se pudo cambiar la contraseña, posiblemente tu contraseña anterior esta incorrecta."));
       }},
      {QStringLiteral("confirmation"), QStringLiteral("benefits"),
       [](PageHost& h) {
         ui::ConfirmDialog d;
         d.title = QStringLiteral("Eliminar beneficio");
         d.message = QStringLiteral("Se eliminará este beneficio.");
         d.confirmText = QStringLiteral("Eliminar");
         ui::showConfirmDialog(h.top(), d, [](QPointer<QWidget>) {});
       }},
      {QStringLiteral("packaging"), QStringLiteral("home with an order selected"),
       [order](PageHost& h) { topAs<HomePage>(h)->actions()->crearAgregarEmpaque(order); }, QStringLiteral("empaqueField")},
      {QStringLiteral("accept"), QStringLiteral("home"),
       [order](PageHost& h) { topAs<HomePage>(h)->actions()->crearEmergenteAceptar(order); }, QStringLiteral("answerText")},
      {QStringLiteral("reject"), QStringLiteral("home"),
       [order](PageHost& h) { topAs<HomePage>(h)->actions()->crearEmergenteRechazar(order); }, QStringLiteral("answerText")},
      {QStringLiteral("order search"), QStringLiteral("home"),
       [](PageHost& h) { topAs<HomePage>(h)->crearEmergenteBuscador(); }, QStringLiteral("folioField")},
      {QStringLiteral("new benefit"), QStringLiteral("benefits"),
       [](PageHost& h) { topAs<BenefitsPage>(h)->openEditor(nullptr); }, QStringLiteral("benefitText")},
      {QStringLiteral("new address"), QStringLiteral("address"),
       [](PageHost& h) { topAs<AddressPage>(h)->openAddAddress(); }, QStringLiteral("addressSearchField")},
      {QStringLiteral("errand origin"), QStringLiteral("mandados"),
       [](PageHost& h) { topAs<MandadoPage>(h)->openSearchSheet(true); }, QStringLiteral("searchField")},
      {QStringLiteral("new coupon"), QStringLiteral("coupons"),
       [](PageHost& h) { topAs<CouponsPage>(h)->openDetails(nullptr); }, QStringLiteral("couponCodeField")},
      {QStringLiteral("new menu"), QStringLiteral("menus"),
       [](PageHost& h) { topAs<MenusPage>(h)->openNewSheet(); }, QStringLiteral("sheetName")},
  };
}

// The top route is a dialog or sheet, shown.
bool dialogShown(PageHost& h) {
  Route* r = h.nav->top();
  return r && r->kind() != Route::Kind::Page && r->content() && r->content()->isVisible();
}

}  // namespace

class LayoutWidthsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    prefsFile_.emplace();
    platform_.emplace();
    storeLongRestaurant();
    server_.setHandler([this](const RecordedRequest& r) {
      const QByteArray path = r.path.split('?').first();
      const auto it = kReplies.constFind(path);
      if (it == kReplies.constEnd()) {
        unknown_.insert(QString::fromLatin1(path));
        return ScriptedReply::json(404, "{\"error\":true}");
      }
      // The address book reads page by page: one page of addresses, then none.
      if (path.startsWith("/address/")) {
        const auto body = nlohmann::json::parse(r.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("skip", 0) > 0) return ScriptedReply::json(200, "{\"data\":[]}");
      }
      return ScriptedReply::json(200, fixture(*it));
    });
    for (const char* key : {"backend_url", "image_url", "maker_url", "maps_url", "tiles_url", "card_service_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), server_.baseUrl());
    theme::applyApplicationStyle();  // as the logic's entry point does
    // A field's caret shows for as long as it has the focus, not every other half second.
    QApplication::setCursorFlashTime(0);
    shotsDir_ = qEnvironmentVariable("LAYOUT_SCREENSHOT_DIR");
    if (!shotsDir_.isEmpty()) QDir().mkpath(shotsDir_);
  }

  void cleanupTestCase() {
    if (!unknown_.isEmpty()) qInfo() << "paths answered 404:" << QStringList(unknown_.values());
  }

  void pages_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<QSize>("size");
    const QList<PageCase> cases = pageCases();
    for (int i = 0; i < cases.size(); ++i) {
      QList<QSize> sizes = kSizes;
      // Below 400 high the dashboard turns to its landscape layout.
      if (cases[i].name.startsWith(QLatin1String("home"))) sizes.insert(1, QSize(601, 399));
      for (const QSize& s : sizes)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(cases[i].name).arg(s.width()).arg(s.height())))
            << i << s;
    }
  }

  void pages() {
    QFETCH(int, page);
    QFETCH(QSize, size);
    const PageCase c = pageCases().at(page);
    PageHost host(size);
    std::function<bool()> settled;
    QVERIFY2(openSettled(host, c, settled), "the page did not settle");
    const QStringList found = stillFindings(host, settled);
    const QString notShown = unanswered(host.top());
    QVERIFY2(notShown.isEmpty(), qPrintable(notShown));
    saveShot(host, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(found.isEmpty(), qPrintable(listed(found)));
  }

  // Each page opened maximised on full HD, then the window narrowed step by step to 601 px
  // and widened again while the page shows: at each step it is laid out as when opened there.
  void resized_data() {
    QTest::addColumn<int>("page");
    const QList<PageCase> cases = pageCases();
    for (int i = 0; i < cases.size(); ++i) QTest::newRow(qPrintable(cases[i].name)) << i;
  }

  void resized() {
    QFETCH(int, page);
    const PageCase c = pageCases().at(page);
    PageHost host(QSize(1920, 1080));
    std::function<bool()> settled;
    QVERIFY2(openSettled(host, c, settled), "the page did not settle");
    const QList<QSize> steps = {{1280, 720}, {800, 600}, {683, 768}, {601, 700},
                                {683, 768},  {800, 600}, {1280, 720}, {1920, 1080}};
    QStringList faults;
    for (int i = 0; i < steps.size(); ++i) {
      const QSize size = steps[i];
      host.resize(size);
      // What the new size set off (layout requests, deferred resizes) is done before the check.
      for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
      }
      const QString step = QStringLiteral("%1 %2x%3").arg(i < 4 ? QStringLiteral("narrowed to") : QStringLiteral("widened to"))
                               .arg(size.width())
                               .arg(size.height());
      for (const QString& f : stillFindings(host, settled)) faults << step + QStringLiteral(": ") + f;
      saveShot(host, QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" resized %1 %2x%3").arg(i).arg(size.width()).arg(size.height()));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
  }

  // Tab goes round every page: each stop shows the focus mark.
  void focusMarks_data() { resized_data(); }

  void focusMarks() {
    QFETCH(int, page);
    const PageCase c = pageCases().at(page);
    PageHost host(QSize(1280, 720));
    QVERIFY(activate(host));
    std::function<bool()> settled;
    QVERIFY2(openSettled(host, c, settled), "the page did not settle");
    stillFindings(host, settled);
    const QStringList faults = focusRound(host.nav);
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
  }

  // Tab goes round every dialog and sheet: each stop shows the focus mark.
  void dialogFocusMarks_data() { dialogRows(false); }

  void dialogFocusMarks() {
    QFETCH(int, dialog);
    PageHost host(QSize(1280, 720));
    QVERIFY(activate(host));
    QVERIFY2(openDialog(host, dialogCases().at(dialog)), "the dialog did not open");
    const QStringList faults = focusRound(host.nav);
    QVERIFY2(faults.isEmpty(), qPrintable(listed(faults)));
  }

  // A dialog or sheet that opens for typing takes the first keystroke in its first field; the
  // answer's comment takes Enter as a new line.
  void firstKeystroke_data() { dialogRows(true); }

  void firstKeystroke() {
    QFETCH(int, dialog);
    const DialogCase d = dialogCases().at(dialog);
    PageHost host(QSize(1280, 720));
    QVERIFY(activate(host));
    QVERIFY2(openDialog(host, d), "the dialog did not open");
    QCoreApplication::processEvents();  // a field that selects its text on the focus does so now
    QWidget* focused = QApplication::focusWidget();
    QVERIFY2(focused && focused->objectName() == d.field,
             qPrintable(QStringLiteral("the focus is in %1").arg(focused ? nameOf(focused) : QStringLiteral("nothing"))));
    auto text = [focused] {
      if (auto* line = qobject_cast<QLineEdit*>(focused)) return line->text();
      if (auto* plain = qobject_cast<QPlainTextEdit*>(focused)) return plain->toPlainText();
      return QString();
    };
    QTest::keyClick(focused, Qt::Key_7);
    QVERIFY2(text().contains(QLatin1Char('7')), qPrintable(text()));
    if (qobject_cast<QPlainTextEdit*>(focused)) {
      QTest::keyClick(focused, Qt::Key_Return);
      QVERIFY2(text().endsWith(QLatin1Char('\n')), qPrintable(text()));
      QVERIFY(dialogShown(host));
    }
  }

 private:
  // Opens the case and waits until its reads have answered, the work it left for after its
  // frame has run and it is ready; `settled` then tells whether it still is. The wait is for
  // that state: its bound only keeps a page that never settles from holding the run.
  bool openSettled(PageHost& host, const PageCase& c, std::function<bool()>& settled) {
    host.scope.setSocketServiceFactory([this] { return std::make_unique<SocketService>(engine_.baseUrl(), socketio::ClientOptions{}); });
    const int asked = int(server_.requests().size());
    c.open(host);
    const bool reads = !kStaticRoutes.contains(c.name);
    settled = [this, &host, c, asked, reads] {
      return host.top() && host.top()->isVisible() && (!reads || server_.requests().size() > asked) &&
             readsSettled(host.top()) && c.ready(host) && !host.nav->hasPostFrameCallbacks();
    };
    return waitUntil(settled, kSettleGuardMs);
  }

  static QString listed(const QStringList& faults) { return QStringLiteral("\n  ") + faults.join(QStringLiteral("\n  ")); }

  // The keyboard's focus needs an active window.
  static bool activate(PageHost& host) {
    host.scope.activateWindow();
    return QTest::qWaitForWindowActive(&host.scope);
  }

  // A row for each dialog case, or for those that open for typing.
  static void dialogRows(bool typingOnly) {
    QTest::addColumn<int>("dialog");
    const QList<DialogCase> cases = dialogCases();
    for (int i = 0; i < cases.size(); ++i)
      if (!typingOnly || !cases[i].field.isEmpty()) QTest::newRow(qPrintable(cases[i].name)) << i;
  }

  bool openDialog(PageHost& host, const DialogCase& d) {
    const QList<PageCase> pages = pageCases();
    const auto page = std::find_if(pages.cbegin(), pages.cend(), [&](const PageCase& c) { return c.name == d.page; });
    std::function<bool()> settled;
    if (page == pages.cend() || !openSettled(host, *page, settled)) return false;
    d.open(host);
    return waitUntil([&] { return dialogShown(host); }, kSettleGuardMs);
  }

  // Checked until the layout holds still; what is left after that is a fault. A page with
  // nothing to find returns at once, so the bound is long enough for a loaded machine.
  static QStringList stillFindings(PageHost& host, const std::function<bool()>& settled) {
    QStringList found;
    waitUntil([&] {
      found = findings(&host.scope);
      return found.isEmpty() && settled();
    }, 15000);
    return found;
  }

  void saveShot(PageHost& host, QString name) const {
    if (shotsDir_.isEmpty()) return;
    host.scope.grab().save(shotsDir_ + QLatin1Char('/') + name.replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".png"));
  }

  std::optional<TempPreferences> prefsFile_;
  std::optional<FakePlatform> platform_;
  FakeHttpServer server_;
  sio_testing::FakeEngineServer engine_;
  QSet<QString> unknown_;
  QString shotsDir_;
};

QTEST_MAIN(LayoutWidthsTest)
#include "layout_widths_test.moc"
