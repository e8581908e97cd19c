/*
 * Keeps a round picture in step with a stored path and recovers from failed loads. refresh turns
 * the path into an address for the base class, whose failed and loaded signals start and stop a
 * single-shot timer that calls refresh again.
 */
#include "presentation/widgets/profile_avatar.h"

#include "core/async/backoff.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/theme.h"

#include <QMouseEvent>
#include <QTimer>

ProfileAvatar::ProfileAvatar(UserPreferencesRepositoryImpl& prefs, int radius, Placeholder placeholder, QWidget* parent)
    : NetworkImage(parent), prefs_(prefs), radius_(radius), placeholder_(placeholder) {
  setObjectName(QStringLiteral("profileAvatar"));
  setProperty("transitionTag", QString::fromLatin1(kTransitionTag));
  setFixedSize(2 * radius, 2 * radius);
  setShape(Shape::Circle);
  setBackground(theme::textHint);
  setCursor(Qt::PointingHandCursor);
  retry_ = new QTimer(this);
  retry_->setSingleShot(true);
  connect(retry_, &QTimer::timeout, this, [this] {
    // A hidden avatar lets the retry lapse; showEvent asks again later.
    if (isVisible()) refresh();
  });
  connect(this, &NetworkImage::failed, this, [this] {
    debugPrint(QStringLiteral("La imagen de perfil no pudo ser mostrada"));
    // Failures reported while a retry is pending neither count nor postpone it.
    if (!retry_->isActive()) retry_->start(async::readAgainDelayMs(++failures_));
  });
  connect(this, &NetworkImage::loaded, this, [this] {
    failures_ = 0;
    retry_->stop();
  });
  connect(&prefs_, &UserPreferencesRepositoryImpl::restaurantProfileImgChanged, this, &ProfileAvatar::refresh);
  refresh();
}

void ProfileAvatar::refresh() {
  const QString path = prefs_.getRestaurantProfileImg();
  // The placeholder stands only for a picture never stored, not for one that fails to load.
  const bool placeholder = path.isEmpty() && placeholder_ == Placeholder::WhenNoneStored;
  // Compared first so that repeated refreshes do not load the asset again.
  if (placeholder != showsPlaceholder_) {
    showsPlaceholder_ = placeholder;
    setPlaceholderAsset(placeholder ? QStringLiteral("lib/src/assets/user_avatar.png") : QString());
  }
  // Passing an unchanged address is harmless once the picture is there and a new attempt while it
  // is not.
  setUrl(path.isEmpty() ? QString() : backendImageUrl(path));
}

void ProfileAvatar::showEvent(QShowEvent* e) {
  NetworkImage::showEvent(e);
  refresh();
}

void ProfileAvatar::mouseReleaseEvent(QMouseEvent* e) {
  // A press dragged off the avatar before release opens nothing.
  if (e->button() != Qt::LeftButton || !rect().contains(e->position().toPoint())) return;
  if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("profile"));
}
