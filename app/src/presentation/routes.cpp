#include "presentation/routes.h"

#include "presentation/pages/blocked_user/blocked_user_page.h"
#include "presentation/pages/legals/legals_page.h"
#include "presentation/pages/loading/loading_page.h"
#include "presentation/pages/login/login_page.h"
#include "presentation/pages/home/home_page.h"
#include "presentation/pages/placeholder_page.h"
#include "presentation/pages/benefits/benefits_page.h"
#include "presentation/pages/coupons/coupons_page.h"
#include "presentation/pages/payments/balance_payment_page.h"
#include "presentation/pages/payments/bill_page.h"
#include "presentation/pages/payments/payment_info_page.h"
#include "presentation/pages/payments/payment_resume_page.h"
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
      {QStringLiteral("balancePayment"), [](const QVariant&) -> QWidget* { return new BalancePaymentPage; }},
      {QStringLiteral("paymentResume"), [](const QVariant& a) -> QWidget* { return new PaymentResumePage(a); }},
      {QStringLiteral("bill"), [](const QVariant& a) -> QWidget* { return new BillPage(a); }},
      {QStringLiteral("mandados"), placeholder("mandados")},
      {QStringLiteral("mandado_address"), placeholder("mandado_address")},
      {QStringLiteral("coupons"), [](const QVariant&) -> QWidget* { return new CouponsPage; }},
      {QStringLiteral("timing"), placeholder("timing")},
      {QStringLiteral("menus"), placeholder("menus")},
      {QStringLiteral("menusitems"), placeholder("menusitems")},
      {QStringLiteral("StorePage"), placeholder("StorePage")},
      {QStringLiteral("benefits"), [](const QVariant&) -> QWidget* { return new BenefitsPage; }},
      {QStringLiteral("menusschedules"), placeholder("menusschedules")},
      {QStringLiteral("address"), placeholder("address")},
      {QStringLiteral("TipsPage"), placeholder("TipsPage")},
      {QStringLiteral("PaymentInfoPage"), [](const QVariant&) -> QWidget* { return new PaymentInfoPage; }},
      {QStringLiteral("privacy"), [](const QVariant&) -> QWidget* { return new PrivacyPolicyPage; }},
      {QStringLiteral("restaurantpicklocation"), placeholder("restaurantpicklocation")},
      {QStringLiteral("restaurantpickimage"), placeholder("restaurantpickimage")},
      {QStringLiteral("restaurantpicklocationwindows"), placeholder("restaurantpicklocationwindows")},
  };
}
