/*
 * Maps route names to functions that build the matching page. Making the table builds no page:
 * each entry is a small function that creates a new widget whenever it is called, with the
 * argument given for that route. Pages that need only the preferences store, or nothing at all,
 * share the two templates; the others spell out their constructor call.
 */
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

namespace {

// A page built from the store alone, and one that needs nothing.
template <typename Page>
RouteBuilder withStore(UserPreferencesRepositoryImpl& prefs) {
  // The builder keeps a reference to the store and not a copy, so the store must outlive the table
  // and the pages made from it. Page must be constructible from the store alone; for LoginPage
  // this picks the constructor that fills in ShellServices::real().
  return [&prefs](const QVariant&) -> QWidget* { return new Page(prefs); };
}
// For pages that can be built without arguments. The route's argument is dropped, so a page that
// starts to need it must get an entry of its own.
template <typename Page>
RouteBuilder plain() {
  return [](const QVariant&) -> QWidget* { return new Page; };
}

}  // namespace

RouteTable getRutas(UserPreferencesRepositoryImpl& prefs) {
  // Only "rating", "paymentResume" and "bill" use the argument they are given. "rating" turns it
  // into text, so 4.5 arrives as "4.5" and an invalid QVariant as an empty string; the other two
  // pass the QVariant on for the page to read.
  return {
      {QStringLiteral("login"), withStore<LoginPage>(prefs)},
      {QStringLiteral("loading"), withStore<LoadingPage>(prefs)},
      {QStringLiteral("requiredupdate"), [](const QVariant&) -> QWidget* { return new RequiredUpdatePage(QString()); }},
      {QStringLiteral("blockeduser"), plain<BlockedUserPage>()},
      {QStringLiteral("home"), withStore<HomePage>(prefs)},
      {QStringLiteral("profile"), withStore<ProfilePage>(prefs)},
      {QStringLiteral("record"), withStore<RecordPage>(prefs)},
      {QStringLiteral("notifications"), withStore<NotificationsPage>(prefs)},
      {QStringLiteral("rating"),
       [&prefs](const QVariant& average) -> QWidget* { return new RatingPage(prefs, average.toString()); }},
      {QStringLiteral("changepass"), withStore<ChangePassPage>(prefs)},
      // Its openers push the page with its order; the route itself opens none.
      {QStringLiteral("orderdetail"),
       [&prefs](const QVariant&) -> QWidget* { return new OrderDetailPage(prefs, QString(), false); }},
      {QStringLiteral("legals"), plain<LegalsPage>()},
      {QStringLiteral("balancePayment"), withStore<BalancePaymentPage>(prefs)},
      {QStringLiteral("paymentResume"), [&prefs](const QVariant& a) -> QWidget* { return new PaymentResumePage(prefs, a); }},
      {QStringLiteral("bill"), [&prefs](const QVariant& a) -> QWidget* { return new BillPage(prefs, a); }},
      {QStringLiteral("mandados"), withStore<MandadoPage>(prefs)},
      {QStringLiteral("mandado_address"), withStore<MandadoAddressPage>(prefs)},
      {QStringLiteral("coupons"), withStore<CouponsPage>(prefs)},
      {QStringLiteral("timing"), withStore<TimingPage>(prefs)},
      {QStringLiteral("menus"), withStore<MenusPage>(prefs)},
      // Built without the category it needs; nothing opens it by name.
      {QStringLiteral("menusitems"), [&prefs](const QVariant&) -> QWidget* { return new MenusItemPage(prefs, 0, 0, QString()); }},
      {QStringLiteral("StorePage"), plain<StorePage>()},
      {QStringLiteral("benefits"), withStore<BenefitsPage>(prefs)},
      {QStringLiteral("menusschedules"), [&prefs](const QVariant&) -> QWidget* { return new MenusSchedulesPage(prefs, 0); }},
      {QStringLiteral("address"), withStore<AddressPage>(prefs)},
      {QStringLiteral("TipsPage"), plain<TipsPage>()},
      {QStringLiteral("PaymentInfoPage"), withStore<PaymentInfoPage>(prefs)},
      {QStringLiteral("privacy"), plain<PrivacyPolicyPage>()},
      {QStringLiteral("restaurantpicklocation"), withStore<RestaurantPickLocationPage>(prefs)},
      {QStringLiteral("restaurantpickimage"), withStore<RestaurantPickImagePage>(prefs)},
      {QStringLiteral("restaurantpicklocationwindows"), withStore<RestaurantPickLocationWindowsPage>(prefs)},
  };
}
