#include "presentation/routes.h"

#include "presentation/pages/placeholder_page.h"

namespace {
RouteBuilder placeholder(const char* name) {
  return [name](const QVariant&) -> QWidget* { return new PlaceholderPage(QString::fromLatin1(name)); };
}
}  // namespace

RouteTable getRutas() {
  return {
      {QStringLiteral("login"), placeholder("login")},
      {QStringLiteral("loading"), placeholder("loading")},
      {QStringLiteral("requiredupdate"), placeholder("requiredupdate")},
      {QStringLiteral("blockeduser"), placeholder("blockeduser")},
      {QStringLiteral("home"), placeholder("home")},
      {QStringLiteral("profile"), placeholder("profile")},
      {QStringLiteral("record"), placeholder("record")},
      {QStringLiteral("notifications"), placeholder("notifications")},
      {QStringLiteral("rating"), placeholder("rating")},
      {QStringLiteral("changepass"), placeholder("changepass")},
      {QStringLiteral("orderdetail"), placeholder("orderdetail")},
      {QStringLiteral("legals"), placeholder("legals")},
      {QStringLiteral("balancePayment"), placeholder("balancePayment")},
      {QStringLiteral("paymentResume"), placeholder("paymentResume")},
      {QStringLiteral("bill"), placeholder("bill")},
      {QStringLiteral("mandados"), placeholder("mandados")},
      {QStringLiteral("mandado_address"), placeholder("mandado_address")},
      {QStringLiteral("coupons"), placeholder("coupons")},
      {QStringLiteral("timing"), placeholder("timing")},
      {QStringLiteral("menus"), placeholder("menus")},
      {QStringLiteral("menusitems"), placeholder("menusitems")},
      {QStringLiteral("StorePage"), placeholder("StorePage")},
      {QStringLiteral("benefits"), placeholder("benefits")},
      {QStringLiteral("menusschedules"), placeholder("menusschedules")},
      {QStringLiteral("address"), placeholder("address")},
      {QStringLiteral("TipsPage"), placeholder("TipsPage")},
      {QStringLiteral("PaymentInfoPage"), placeholder("PaymentInfoPage")},
      {QStringLiteral("privacy"), placeholder("privacy")},
      {QStringLiteral("restaurantpicklocation"), placeholder("restaurantpicklocation")},
      {QStringLiteral("restaurantpickimage"), placeholder("restaurantpickimage")},
      {QStringLiteral("restaurantpicklocationwindows"), placeholder("restaurantpicklocationwindows")},
  };
}
