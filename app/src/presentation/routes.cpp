#include "presentation/routes.h"

#include "presentation/pages/couriers/address_page.h"
#include "presentation/pages/couriers/mandado_address_page.h"
#include "presentation/pages/couriers/mandado_page.h"
#include "presentation/pages/couriers/restaurant_pick_location_windows_page.h"
#include "presentation/pages/shell/blocked_user_page.h"
#include "presentation/pages/shell/legals_page.h"
#include "presentation/pages/shell/loading_page.h"
#include "presentation/pages/shell/login_page.h"
#include "presentation/pages/orders/home_page.h"
#include "presentation/pages/menus/menus_item_page.h"
#include "presentation/pages/menus/menus_page.h"
#include "presentation/pages/menus/menus_schedules_page.h"
#include "presentation/pages/profile/notifications_page.h"
#include "presentation/pages/orders/order_detail_page.h"
#include "presentation/pages/profile/change_pass_page.h"
#include "presentation/pages/profile/profile_page.h"
#include "presentation/pages/profile/rating_page.h"
#include "presentation/pages/profile/restaurant_pick_image_page.h"
#include "presentation/pages/profile/timing_page.h"
#include "presentation/pages/payments/benefits_page.h"
#include "presentation/pages/payments/coupons_page.h"
#include "presentation/pages/payments/balance_payment_page.h"
#include "presentation/pages/payments/bill_page.h"
#include "presentation/pages/payments/payment_info_page.h"
#include "presentation/pages/payments/payment_resume_page.h"
#include "presentation/pages/orders/record_page.h"
#include "presentation/pages/shell/required_update_page.h"
#include "presentation/pages/profile/store_page.h"
#include "presentation/pages/profile/tips_page.h"

RouteTable getRutas() {
  return {
      {QStringLiteral("login"), [](const QVariant&) -> QWidget* { return new LoginPage; }},
      {QStringLiteral("loading"), [](const QVariant&) -> QWidget* { return new LoadingPage; }},
      {QStringLiteral("requiredupdate"), [](const QVariant&) -> QWidget* { return new RequiredUpdatePage(QString()); }},
      {QStringLiteral("blockeduser"), [](const QVariant&) -> QWidget* { return new BlockedUserPage; }},
      {QStringLiteral("home"), [](const QVariant&) -> QWidget* { return new HomePage; }},
      {QStringLiteral("profile"), [](const QVariant&) -> QWidget* { return new ProfilePage; }},
      {QStringLiteral("record"), [](const QVariant&) -> QWidget* { return new RecordPage; }},
      {QStringLiteral("notifications"), [](const QVariant&) -> QWidget* { return new NotificationsPage; }},
      {QStringLiteral("rating"), [](const QVariant& average) -> QWidget* { return new RatingPage(average.toString()); }},
      {QStringLiteral("changepass"), [](const QVariant&) -> QWidget* { return new ChangePassPage; }},
      // Its openers push the page with its order; the route itself opens none.
      {QStringLiteral("orderdetail"), [](const QVariant&) -> QWidget* { return new OrderDetailPage(QString(), false); }},
      {QStringLiteral("legals"), [](const QVariant&) -> QWidget* { return new LegalsPage; }},
      {QStringLiteral("balancePayment"), [](const QVariant&) -> QWidget* { return new BalancePaymentPage; }},
      {QStringLiteral("paymentResume"), [](const QVariant& a) -> QWidget* { return new PaymentResumePage(a); }},
      {QStringLiteral("bill"), [](const QVariant& a) -> QWidget* { return new BillPage(a); }},
      {QStringLiteral("mandados"), [](const QVariant&) -> QWidget* { return new MandadoPage; }},
      {QStringLiteral("mandado_address"), [](const QVariant&) -> QWidget* { return new MandadoAddressPage; }},
      {QStringLiteral("coupons"), [](const QVariant&) -> QWidget* { return new CouponsPage; }},
      {QStringLiteral("timing"), [](const QVariant&) -> QWidget* { return new TimingPage; }},
      {QStringLiteral("menus"), [](const QVariant&) -> QWidget* { return new MenusPage; }},
      // Built without the category it needs; nothing opens it by name.
      {QStringLiteral("menusitems"), [](const QVariant&) -> QWidget* { return new MenusItemPage(0, 0, QString()); }},
      {QStringLiteral("StorePage"), [](const QVariant&) -> QWidget* { return new StorePage; }},
      {QStringLiteral("benefits"), [](const QVariant&) -> QWidget* { return new BenefitsPage; }},
      {QStringLiteral("menusschedules"), [](const QVariant&) -> QWidget* { return new MenusSchedulesPage(0); }},
      {QStringLiteral("address"), [](const QVariant&) -> QWidget* { return new AddressPage; }},
      {QStringLiteral("TipsPage"), [](const QVariant&) -> QWidget* { return new TipsPage; }},
      {QStringLiteral("PaymentInfoPage"), [](const QVariant&) -> QWidget* { return new PaymentInfoPage; }},
      {QStringLiteral("privacy"), [](const QVariant&) -> QWidget* { return new PrivacyPolicyPage; }},
      {QStringLiteral("restaurantpicklocation"), [](const QVariant&) -> QWidget* { return new RestaurantPickLocationPage; }},
      {QStringLiteral("restaurantpickimage"), [](const QVariant&) -> QWidget* { return new RestaurantPickImagePage; }},
      {QStringLiteral("restaurantpicklocationwindows"), [](const QVariant&) -> QWidget* { return new RestaurantPickLocationWindowsPage; }},
  };
}
