// Pieces the profile pages share: the orange back button of their frames, the list pages' two
// views, and a callback once a run of window resizes has settled.
#pragma once

#include "presentation/framework/navigator.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/panels.h"
#include "presentation/ui/theme.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

class LazyColumn;
class NavigationBarPage;
class QFrame;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class QToolButton;
class TopBar;

namespace profile_ui {

using ui::RoundedPanel;

enum class BackShape { Square, Round };

// The orange back button of the profile pages' top bars.
ui::IconButtonStyle backStyle(BackShape back);

// A thin light-grey line across a column, as a horizontal frame line draws it.
QFrame* divider();

// A vertically scrolling area on white around `content` (which takes the area's width).
QScrollArea* whiteScroll(QWidget* content, const QString& name = {});

// A list page's two views: the empty-list view with its message, and a white scrolling
// column of cards that ends in a stretch.
struct CardList {
  QStackedWidget* views = nullptr;
  QScrollArea* scroll = nullptr;
  QVBoxLayout* cards = nullptr;
  void showEmpty();
  void showList();
  // Removes the cards; the final stretch stays.
  void clear();
  // One card per item, in order, or the empty view when there is none.
  template <typename T, typename MakeCard>
  void show(const QList<T>& items, MakeCard makeCard) {
    if (items.isEmpty()) {
      showEmpty();
      return;
    }
    clear();
    for (int i = 0; i < items.size(); ++i) cards->insertWidget(i, makeCard(items[i]));
    showList();
  }
};
CardList cardList(const QString& name, const QString& emptyMessage, QMargins margins, int spacing);

// The same two views for lists that may be long: only the cards on screen are built.
struct LazyCardList {
  QStackedWidget* views = nullptr;
  LazyColumn* column = nullptr;
  void showEmpty();
  void showList();
  // One card per item, in order, or the empty view when there is none; the scroll position
  // stays.
  template <typename T, typename MakeCard>
  void show(const QList<T>& items, MakeCard makeCard) {
    if (items.isEmpty()) {
      showEmpty();
      return;
    }
    auto kept = std::make_shared<const QList<T>>(items);
    setRows(int(kept->size()), [kept, makeCard](int i) -> QWidget* { return i < kept->size() ? makeCard(kept->at(i)) : nullptr; });
    showList();
  }

 private:
  void setRows(int count, std::function<QWidget*(int)> builder);
};
LazyCardList lazyCardList(const QString& name, const QString& emptyMessage, QMargins margins, int spacing);

// A pair of dialog buttons side by side: "Cancelar" in light grey, which closes the dialog,
// and the confirming one; added at the bottom of a dialogPanel.
QPushButton* addConfirmRow(QWidget* panel, const QString& confirm, const QColor& background, const QColor& foreground,
                           const QString& confirmName);

// A rounded button of one colour with bold white text.
// A card's date at its lower right, after a small calendar; the label is named `name`.
QHBoxLayout* cardDateLine(const QString& date, const QString& name);

QPushButton* solidButton(const QString& text, const QColor& background, int width, int radius, int pixelSize = 13);

// Calls `fn` once `widget` has kept its size for `settleMs` after a resize.
void onSettledResize(QWidget* widget, std::function<void()> fn, int settleMs = 250);

}  // namespace profile_ui
