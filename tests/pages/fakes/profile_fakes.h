// What the profile pages' tests share over the scripted repositories: the demo restaurant's
// session, the alert on top, and a day of the week's hours.
#pragma once

#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/rating_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "domain/providers/restaurant_user_provider.h"
#include "pages/fakes/fake_notifications_repository.h"
#include "pages/fakes/fake_order_repository.h"
#include "pages/fakes/fake_rating_repository.h"
#include "pages/fakes/fake_timing_repository.h"
#include "pages/fakes/fake_user_repository.h"
#include "pages/page_host.h"

#include <QLabel>

namespace profile_fakes {

// The demo restaurant's session as the login stores it: main account, open, GPS allowed.
inline void storeDemoRestaurant() {
  auto& p = prefs();
  QCoro::waitFor(p.setRestaurantId(57));
  QCoro::waitFor(p.setUserId(301));
  QCoro::waitFor(p.setCiudadId(3));
  QCoro::waitFor(p.setRestaurantName(QStringLiteral("Taquería El Fogón")));
  QCoro::waitFor(p.setRestaurantPhone(QStringLiteral("2225550147")));
  QCoro::waitFor(p.setRestaurantEmail(QStringLiteral("demo@zorpraduvere.com")));
  QCoro::waitFor(p.setCallCenter(QStringLiteral("2221234567")));
  QCoro::waitFor(p.setGPSAllowed(true));
  QCoro::waitFor(p.setEstatusRestaurante(true));
}

// "title | message" of the alert on top, or empty.
inline QString alertOf(const testing_support::PageHost& host) {
  QWidget* top = host.top();
  auto* t = top ? top->findChild<QLabel*>(QStringLiteral("dialogTitle")) : nullptr;
  auto* m = top ? top->findChild<QLabel*>(QStringLiteral("dialogMessage")) : nullptr;
  return t && m ? t->text() + QStringLiteral(" | ") + m->text() : QString();
}

inline RestaurantTimingModel day(const QString& name, const QString& opening = QStringLiteral("09:00:00"),
                                 const QString& closing = QStringLiteral("22:00:00")) {
  RestaurantTimingModel d;
  d.day = name;
  d.opening_time = opening;
  d.closing_time = closing;
  d.restaurant_id = 57;
  return d;
}

}  // namespace profile_fakes
