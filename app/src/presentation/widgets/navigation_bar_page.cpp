/*
 * Draws three equal tabs and turns a released press into a change of page. Painting and hit
 * testing both take their geometry from itemRect, so what is drawn is what reacts. A tap stores
 * the tab in the preferences and replaces the current route; the preferences' change signal then
 * repaints the bar. The preferences are held by reference and must outlive the widget.
 */
#include "presentation/widgets/navigation_bar_page.h"

#include "core/assets.h"
#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QMouseEvent>
#include <QPainter>

NavigationBarPage::NavigationBarPage(UserPreferencesRepositoryImpl& prefs, QWidget* parent)
    : QWidget(parent), prefs_(prefs) {
  setObjectName(QStringLiteral("NavigationBarPage"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  connect(&prefs_, &UserPreferencesRepositoryImpl::menuActivoChanged, this, qOverload<>(&QWidget::update));
}

QSize NavigationBarPage::sizeHint() const { return {360, 64}; }

int NavigationBarPage::selectedIndex() const {
  // On one of the three tabs the bar shows that tab, however the page was opened (the
  // hand-over opens the dashboard without a tap here); elsewhere the tab the user came from.
  if (const Route* route = Route::of(this)) {
    const QString& name = route->name();
    if (name == QLatin1String("record")) return 0;
    if (name == QLatin1String("home")) return 1;
    if (name == QLatin1String("coupons")) return 2;
  }
  // A stored value outside 0 to 2 highlights no tab, since painting only compares it with each
  // index.
  return int(prefs_.getMenuActivo());
}

QRect NavigationBarPage::itemRect(int index) const {
  const int w = width() / 3;
  // The last tab takes the pixels the division leaves over: a width of 361 gives tabs of 120, 120
  // and 121.
  return QRect(index * w, 0, index == 2 ? width() - 2 * w : w, height());
}

void NavigationBarPage::tap(int index) {
  Navigator* nav = Navigator::of(this);
  // History opens only while the subrole is empty. With one set, index 0 falls into the next
  // branch, which stores tab 1 and opens "home".
  if (index == 0 && prefs_.getSubrole().isEmpty()) {
    async::fireAndForget(prefs_.setMenuActivo(0));
    if (nav) nav->pushReplacementNamed(QStringLiteral("record"));
  } else if (index == 0 || index == 1) {
    async::fireAndForget(prefs_.setMenuActivo(1));
    if (nav) nav->pushReplacementNamed(QStringLiteral("home"));
  } else if (index == 2) {
    async::fireAndForget(prefs_.setMenuActivo(2));
    if (nav) nav->pushReplacementNamed(QStringLiteral("coupons"));
  }
}

void NavigationBarPage::mouseReleaseEvent(QMouseEvent* e) {
  // The three rectangles do not overlap, so one release reaches at most one tab.
  for (int i = 0; i < 3; ++i)
    if (itemRect(i).contains(e->position().toPoint())) tap(i);
}

void NavigationBarPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.fillRect(rect(), theme::surface);
  p.setPen(theme::shade(30));
  p.drawLine(rect().topLeft(), rect().topRight());
  const int selected = selectedIndex();
  const QColor& grey = theme::textMuted;
  for (int i = 0; i < 3; ++i) {
    const QRect r = itemRect(i);
    const bool isSelected = i == selected;
    if (i == 1) {
      const QPixmap logo(assetPath(isSelected ? QStringLiteral("lib/src/assets/logo.png")
                                              : QStringLiteral("lib/src/assets/logo_gris.png")));
      const int w = isSelected ? 100 : 60;
      if (!logo.isNull()) {
        // The logo keeps its proportions inside 100 or 60 pixels by the height less 16. In a bar
        // 64 high, a 200x100 logo becomes 96x48 when selected and 60x30 otherwise.
        QSize sz = logo.size().scaled(w, r.height() - 16, Qt::KeepAspectRatio);
        p.drawPixmap(QRect(r.center() - QPoint(sz.width() / 2, sz.height() / 2), sz), logo);
      }
    } else if (isSelected) {
      QFont f = font();
      f.setPixelSize(15);
      f.setWeight(QFont::DemiBold);
      p.setFont(f);
      p.setPen(theme::brand);
      p.drawText(r, Qt::AlignCenter, i == 0 ? QStringLiteral("Historial") : QStringLiteral("Cupones"));
    } else {
      const QPixmap icon = appIcon(i == 0 ? AppIcon::History : AppIcon::Discount, 26, grey);
      p.drawPixmap(r.center() - QPoint(13, 13), icon);
    }
    if (isSelected) {
      // The underline covers the middle half of the tab: 60 pixels, starting 30 in, for a tab 120
      // wide.
      p.fillRect(QRect(r.left() + r.width() / 4, r.bottom() - 3, r.width() / 2, 3), theme::brand);
    }
  }
}
