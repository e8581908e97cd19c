#include "presentation/routes.h"

#include "presentation/pages/address/address_page.h"
#include "presentation/pages/address/mandado_address_page.h"
#include "presentation/pages/address/mandado_page.h"
#include "presentation/pages/address/restaurant_pick_location_windows_page.h"
#include "presentation/pages/blocked_user/blocked_user_page.h"
#include "presentation/pages/legals/legals_page.h"
#include "presentation/pages/loading/loading_page.h"
#include "presentation/pages/login/login_page.h"
#include "presentation/pages/home/home_page.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/pages/placeholder_page.h"
#include "presentation/pages/required_update/required_update_page.h"

namespace {
RouteBuilder placeholder(const char* name) {
  return [name](const QVariant&) -> QWidget* { return new PlaceholderPage(QString::fromLatin1(name)); };
}
}  // namespace

RouteTable getRutas() {
  return {
      {QStringLiteral("login"), [](const QVariant&) -> QWidget* { return new LoginPage; }},
      {QStringLiteral("loading"), [](const QVariant&) -> QWidget* { return new LoadingPage; }},
      {QStringLiteral("requiredupdate"), [](const QVariant&) -> QWidget* { return new RequiredUpdatePage(QString()); }},
      {QStringLiteral("blockeduser"), [](const QVariant&) -> QWidget* { return new BlockedUserPage; }},
      {QStringLiteral("home"), [](const QVariant&) -> QWidget* { return new HomePage; }},
      {QStringLiteral("profile"), placeholder("profile")},
      {QStringLiteral("record"), placeholder("record")},
      {QStringLiteral("notifications"), placeholder("notifications")},
      {QStringLiteral("rating"), placeholder("rating")},
      {QStringLiteral("changepass"), placeholder("changepass")},
      {QStringLiteral("orderdetail"), placeholder("orderdetail")},
      {QStringLiteral("legals"), [](const QVariant&) -> QWidget* { return new LegalsPage; }},
      {QStringLiteral("balancePayment"), placeholder("balancePayment")},
      {QStringLiteral("paymentResume"), placeholder("paymentResume")},
      {QStringLiteral("bill"), placeholder("bill")},
      {QStringLiteral("mandados"), [](const QVariant&) -> QWidget* { return new MandadoPage; }},
      {QStringLiteral("mandado_address"), [](const QVariant&) -> QWidget* { return new MandadoAddressPage; }},
      {QStringLiteral("coupons"), placeholder("coupons")},
      {QStringLiteral("timing"), placeholder("timing")},
      {QStringLiteral("menus"), [](const QVariant&) -> QWidget* { return new MenusPage; }},
      // Built without the category it needs; nothing opens it by name.
      {QStringLiteral("menusitems"), [](const QVariant&) -> QWidget* { return new MenusItemPage(0, 0, QString()); }},
      {QStringLiteral("StorePage"), placeholder("StorePage")},
      {QStringLiteral("benefits"), placeholder("benefits")},
      {QStringLiteral("menusschedules"), [](const QVariant&) -> QWidget* { return new MenusSchedulesPage(0); }},
      {QStringLiteral("address"), [](const QVariant&) -> QWidget* { return new AddressPage; }},
      {QStringLiteral("TipsPage"), placeholder("TipsPage")},
      {QStringLiteral("PaymentInfoPage"), placeholder("PaymentInfoPage")},
      {QStringLiteral("privacy"), [](const QVariant&) -> QWidget* { return new PrivacyPolicyPage; }},
      {QStringLiteral("restaurantpicklocation"), [](const QVariant&) -> QWidget* { return new RestaurantPickLocationPage; }},
      {QStringLiteral("restaurantpickimage"), placeholder("restaurantpickimage")},
      {QStringLiteral("restaurantpicklocationwindows"), [](const QVariant&) -> QWidget* { return new RestaurantPickLocationWindowsPage; }},
  };
}
