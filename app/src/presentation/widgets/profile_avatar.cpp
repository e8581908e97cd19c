#include "presentation/widgets/profile_avatar.h"

#include "core/debug_print.h"
#include "data/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/navigator.h"

#include <QMouseEvent>

ProfileAvatar::ProfileAvatar(int radius, QWidget* parent) : NetworkImage(parent), radius_(radius) {
  setObjectName(QStringLiteral("profileAvatar"));
  setProperty("transitionTag", QString::fromLatin1(kTransitionTag));
  setFixedSize(2 * radius, 2 * radius);
  setShape(Shape::Circle);
  setBackground(QColor(0x9E, 0x9E, 0x9E));
  setPlaceholderAsset(QStringLiteral("lib/src/assets/user_avatar.png"));
  setCursor(Qt::PointingHandCursor);
  connect(this, &NetworkImage::failed, this, [] { debugPrint(QStringLiteral("La imagen de perfil no pudo ser mostrada")); });
  refresh();
}

void ProfileAvatar::refresh() {
  const QString path = prefs().getRestaurantProfileImg();
  setUrl(path.isEmpty() ? QString() : backendImageUrl(path));
}

void ProfileAvatar::showEvent(QShowEvent* e) {
  NetworkImage::showEvent(e);
  refresh();
}

void ProfileAvatar::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("profile"));
}
