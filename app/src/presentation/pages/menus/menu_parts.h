// What the menu pages share: where their data comes from, their page frame (orange round
// buttons, body, bottom bar), the list card with its coloured edge, the small icon buttons,
// the swipe band, the delete dialog and the fields of their edit sheets.
#pragma once

#include "core/debug_print.h"
#include "domain/repositories/restaurant_menu_extra_section_repository.h"
#include "domain/repositories/restaurant_menu_item_repository.h"
#include "domain/repositories/restaurant_menu_repository.h"
#include "domain/repositories/restaurant_menu_schedules_repository.h"
#include "domain/repositories/restaurant_timing_repository.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/fields.h"
#include "presentation/ui/label.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/reorderable_list.h"

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class NavigationBarPage;
class QAbstractButton;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class ReadView;
class QVBoxLayout;
class SwipeRow;
class ToggleSwitch;

// Where each menu page gets the repository of its provider. Pages hand it on to the pages
// they open, so a test can put fakes under a whole chain of pages.
struct MenuRepositories {
  std::function<std::shared_ptr<RestaurantMenuRepository>()> menu;
  std::function<std::shared_ptr<RestaurantMenuItemRepository>()> items;
  std::function<std::shared_ptr<RestaurantMenuExtraSectionRepository>()> extras;
  std::function<std::shared_ptr<RestaurantMenuSchedulesRepository>()> schedules;
  std::function<std::shared_ptr<RestaurantTimingRepository>()> timing;

  // The backend's.
  static MenuRepositories real();
};

namespace menus {

// A row's edge, title and icons: the accent while it is active, grey once switched off.
inline const QColor& kOn = theme::accent;
inline const QColor& kOff = theme::textHint;

// The look of the labels of rows built while scrolling: a palette, not a style sheet.
inline QLabel* menuLabel(QLabel* label, const ui::TextStyle& style) {
  return ui::styleLabel(label, style, ui::Paint::Palette);
}
inline QLabel* menuLabel(const QString& text, const ui::TextStyle& style) { return menuLabel(new QLabel(text), style); }

// The orange round buttons of the pages' title bars.
ui::IconButtonStyle roundButtonStyle();
QToolButton* roundButton(const QString& symbol, const QString& objectName, const QString& toolTip = {});

class MenuListArea;

// A white page with the menu pages' title bar (the round back arrow that closes it and an
// optional round action at the right), a body and, when asked, the bottom bar.
class MenuPageFrame : public QWidget {
  Q_OBJECT
 public:
  // `bodyHeightFactor`: the body's height limit as a part of the window's (0: none).
  // `bottomBar`: the page's bottom bar, or null for none.
  MenuPageFrame(const QString& actionSymbol, const QString& actionName, NavigationBarPage* bottomBar,
                double bodyHeightFactor, QWidget* parent = nullptr);
  QVBoxLayout* body() const { return body_; }
  QToolButton* actionButton() const { return action_; }
  QToolButton* backButton() const { return back_; }
  // Closes this page (and only it).
  void closePage();
  // Whether the page is still on its navigator.
  bool isShown() const;
  // Keeps a widget of the page at most `factor` of the window's height.
  void limitHeight(QWidget* widget, double factor);
  // The list pages' head: the bold centred heading, the small grey help text, the black line.
  QLabel* addHeading(const QString& heading, const QString& help, bool justify = false);
  // The list area fills the rest of the body, at most `heightFactor` of the window's height.
  void addListArea(const MenuListArea& area, const QString& name, double heightFactor, int bottomSpace);
  // Reads the page's data again; the first showing of the page calls it.
  virtual void refresh() {}

 protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  QWidget* bodyHolder_;
  QVBoxLayout* body_;
  QToolButton* back_;
  QToolButton* action_ = nullptr;
  double bodyHeightFactor_;
  QList<QPair<QPointer<QWidget>, double>> limits_;
  bool started_ = false;
};

// The list area of the list pages: a read view over the rows, the empty-list view and a
// blank (for a page whose failure answers show nothing).
class MenuListArea {
 public:
  MenuListArea(const QString& errorText, const QString& emptyText, ReorderableList::RowBuilder builder,
               bool reorderable = true);
  ReadView* view() const { return view_; }
  ReorderableList* list() const { return list_; }

  // Keeps an answer in `kept` and shows its rows; the rows already built are built again
  // only when the answer differs from what was kept.
  template <typename T>
  void show(QList<T>& kept, const QList<T>& answer) {
    const bool changed = !shown_ || answer != kept;
    kept = answer;
    shown_ = true;
    showRows(int(kept.size()), changed);
  }
  void showNothing();
  bool showsNothing() const;

 private:
  void showRows(int count, bool changed);

  ReadView* view_;
  QStackedWidget* stack_;
  ReorderableList* list_;
  QWidget* empty_;
  QWidget* nothing_;
  bool shown_ = false;
};

// A list card: white, rounded, lifted a little, with a coloured edge 8 pixels wide at its
// left. Double taps on it (not on its buttons) are reported.
class MenuCard : public QWidget {
  Q_OBJECT
 public:
  explicit MenuCard(const QColor& edge, QWidget* parent = nullptr);
  QVBoxLayout* column() const { return column_; }
  QColor edgeColor() const { return edge_; }

 signals:
  void doubleTapped();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

 private:
  QColor edge_;
  QVBoxLayout* column_;
};

// After a change the page is read again, if it is still there, and a change that did not go
// through is told in an alert over it with its cause. Gives that cause; nothing when the
// change went through. (The backend's own state then shows in the list.)
template <typename Page, typename T>
QCoro::Task<std::optional<QString>> changeAndRefresh(Page* page, QCoro::Task<ApiResult<T>> change) {
  QPointer<Page> self(page);
  auto failed = failureOf(std::move(change));
  const std::optional<QString> cause = co_await failed;
  if (self) {
    self->refresh();
    if (cause) alertFailure(self, *cause);
  }
  co_return cause;
}

// A sheet's save: the sheet closes once the change went through; otherwise it stays open,
// with what was typed, under the alert.
template <typename Page, typename T>
QCoro::Task<> saveAndClose(Page* page, QCoro::Task<ApiResult<T>> change, QPointer<QWidget> sheet) {
  auto settled = changeAndRefresh(page, std::move(change));
  const std::optional<QString> cause = co_await settled;
  if (!cause) Navigator::closeRouteOf(sheet);
}

// A change under the wait dialog, which closes however the change ends, before any alert.
template <typename Page, typename T>
QCoro::Task<> changeWaiting(Page* page, QCoro::Task<ApiResult<T>> change) {
  QPointer<Page> self(page);
  OpenRoute wait = ui::showWait(page);
  auto failed = failureOf(std::move(change));
  const std::optional<QString> cause = co_await failed;
  wait.close();
  if (!self) co_return;
  self->refresh();
  if (cause) alertFailure(self, *cause);
}

// The delete dialog's "Eliminar" (of showDeleteDialog).
QAbstractButton* deleteButtonOf(const QWidget* dialog);

// A confirmed deletion: "Eliminar" takes no second press while its request runs (call it
// from the press, so that the button is held before the event loop runs again); then the
// dialog closes, the page is read again and a deletion that did not go through is told.
template <typename Page, typename T>
QCoro::Task<> deleteConfirmed(Page* page, QCoro::Task<ApiResult<T>> change, QPointer<QWidget> dialog) {
  QPointer<Page> self(page);
  const SheetSaving waiting(deleteButtonOf(dialog));
  auto failed = failureOf(std::move(change));
  const std::optional<QString> cause = co_await failed;
  Navigator::closeRouteOf(dialog);
  if (!self) co_return;
  self->refresh();
  if (cause) alertFailure(self, *cause);
}

// A small flat button: a symbol over a short label.
QToolButton* smallButton(const QString& symbol, const QString& text, const QString& objectName);

// The switch of a list row: shows `on` and only asks (requested) when tapped.
ToggleSwitch* rowSwitch(bool on, const QString& objectName);

// Wraps a row so that a swipe to the left uncovers the red "ELIMINAR" band; the row always
// springs back and calls onSwiped (which asks before deleting).
SwipeRow* deleteSwipe(QWidget* row, std::function<void()> onSwiped);

// A picture that reports clicks.
class TappableImage : public NetworkImage {
  Q_OBJECT
 public:
  using NetworkImage::NetworkImage;
 signals:
  void tapped();

 protected:
  void mouseReleaseEvent(QMouseEvent*) override;
};

// The delete confirmation: `title`, `message` (plain text), "Cancelar" (closes it) and
// "Eliminar" (calls onDelete with the dialog, which stays open until its owner closes it).
RouteResult showDeleteDialog(QWidget* context, const QString& title, const QString& message,
                             std::function<void(QPointer<QWidget> dialog)> onDelete);
using ui::SheetTextField;

// A text field added to an edit sheet: its line edit named `name`, showing `text`; each edit
// the restaurant makes goes to onEdited (under `context`).
SheetTextField* addSheetField(EditSheet* sheet, const QString& label, const QString& hint, const QString& requiredMessage,
                              const QString& name, const QString& text, QObject* context,
                              std::function<void(const QString&)> onEdited);

// The right-aligned "¿Está activo?: " row with the sheets' switch.
QWidget* activeSwitchRow(bool value, std::function<void(bool)> onChanged);
// A left-aligned row: a label and a control.
QWidget* labelledRow(const QString& text, QWidget* control, bool alignRight = false);

}  // namespace menus
