/*
 * Shows a route's name centred under a top bar, with the bottom navigation bar for the routes in a
 * fixed list. The back arrow starts hidden and is decided in showEvent(), from the page's place in
 * the navigator's routes.
 */
#include "presentation/pages/placeholder_page.h"

#include "data/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/navigator.h"
#include "presentation/utils/page_parts.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/top_bar.h"

#include <QLabel>
#include <QVBoxLayout>

bool PlaceholderPage::carriesBottomBar(const QString& routeName) {
  static const QStringList withBar{
      QStringLiteral("record"),    QStringLiteral("coupons"),    QStringLiteral("orderdetail"),
      QStringLiteral("profile"),   QStringLiteral("rating"),     QStringLiteral("timing"),
      QStringLiteral("menus"),     QStringLiteral("menusitems"), QStringLiteral("changepass"),
  };
  // The comparison is exact and case-sensitive; a name not listed gets no bottom bar.
  return withBar.contains(routeName);
}

PlaceholderPage::PlaceholderPage(const QString& routeName, QWidget* parent) : QWidget(parent) {
  setObjectName(routeName);
  paintWhite(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  topBar_ = new TopBar;
  topBar_->leading()->hide();
  layout->addWidget(topBar_);
  auto* label = new QLabel(routeName, this);
  // Keeps a name with markup characters from being read as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  QFont f = label->font();
  f.setPointSize(18);
  label->setFont(f);
  layout->addWidget(label, 1);
  if (carriesBottomBar(routeName)) layout->addWidget(new NavigationBarPage(prefs(), this));
}

void PlaceholderPage::showEvent(QShowEvent*) {
  // Looked up at every show, because the answer depends on where the page sits at that moment.
  Navigator* nav = Navigator::of(this);
  Route* route = Route::of(this);
  // The back arrow only where there is a page to go back to.
  bool below = false;
  if (nav && route) {
    const QList<Route*> routes = nav->routes();
    // Index 0 is the first route, with nothing below it. A route not in the list gives -1, which
    // hides the arrow too.
    below = routes.indexOf(route) > 0;
  }
  topBar_->leading()->setVisible(below);
}
