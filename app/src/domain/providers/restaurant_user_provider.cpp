/*
 * Runs the account's session and keeps the preferences store in step with the backend's answers.
 * Login fills the account keys or resets them, the open/closed switch first asks the order
 * repository for active orders, and logout goes through that same switch before it clears the
 * store. A photo upload reads the account back to refresh the stored image paths. The remaining
 * calls only forward. After a wait the coroutines use local copies, the global store and static
 * functions, not the provider's members.
 */
#include "domain/providers/restaurant_user_provider.h"

#include "core/wall_clock.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QDate>

namespace {

// The store's setters complete at once and write to disk later: nothing to wait for.
void store(QCoro::Task<> write) { Q_UNUSED(write); }

// Today's weekday without accents, the week starting on Monday.
QString todayWeekdayName() {
  static const char* const names[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
  // dayOfWeek() counts from 1 (Monday) to 7 (Sunday) and the array from 0: a Wednesday gives 3, so
  // names[2], "Miercoles". An invalid date would give 0 and index -1, so today() must return a
  // valid one.
  return QString::fromLatin1(names[wall_clock::today().dayOfWeek() - 1]);
}

// Serves both login outcomes: a real account fills the keys, a default-constructed one resets
// them. A key added here is therefore covered in both cases. The model's taxId is what the store
// keeps as the city id.
void storeAccount(const RestaurantUserModel& a) {
  auto& p = prefs();
  store(p.setCiudadId(a.taxId));
  store(p.setCityName(a.city));
  store(p.setCallCenter(a.callcenter));
  store(p.setCapturaEmpaque(a.bitEmpaque));
  store(p.setUserId(a.userId));
  store(p.setRestaurantId(a.restaurantId));
  store(p.setRestaurantName(a.name));
  store(p.setRestaurantPhone(a.phone));
  store(p.setRestaurantEmail(a.email));
  store(p.setRestaurantProfileImg(a.image));
  store(p.setRestaurantCoverImg(a.coverImage));
  store(p.setEstatusRestaurante(a.online));
  store(p.setLatitud(a.latitud));
  store(p.setLongitud(a.longitud));
  store(p.setCiudadPermitePagosOnline(a.allowPayOnline));
  store(p.setHasAgreements(a.hasAgreement));
  store(p.setSubrole(a.subrole));
}

}  // namespace

RestaurantUserProvider::RestaurantUserProvider()
    : RestaurantUserProvider(RestaurantUserRepository::create(), OrderRepository::create()) {}

RestaurantUserProvider::RestaurantUserProvider(std::shared_ptr<RestaurantUserRepository> repository,
                                               std::shared_ptr<OrderRepository> orders)
    : repository_(std::move(repository)), orders_(std::move(orders)) {}

// Static, so switchMode can call it after its wait without needing a living provider.
QString RestaurantUserProvider::switchRefusedText() {
  return QStringLiteral("No puedes cerrar sesión hasta finalizar los servicios que tienes en bandeja.");
}

QCoro::Task<ApiResult<bool>> RestaurantUserProvider::login(QString email, QString password, QString deviceToken,
                                                           QString role) {
  auto repository = repository_;
  const ApiResult<RestaurantUserModel> result = co_await repository->login(email, password, deviceToken, role);
  if (result.isSuccess()) {
    storeAccount(result.value());
    // The account itself is not returned; callers find it in the preferences, which are set before
    // this line.
    co_return ApiResult<bool>::success(true);
  }
  // Whatever went wrong, no half of an older session stays behind.
  storeAccount(RestaurantUserModel{});
  co_return ApiResult<bool>::failure(result.failure());
}

QCoro::Task<ApiResult<RestaurantUserModel>> RestaurantUserProvider::getRestaurant(qint64 restaurantId, QString day) {
  auto repository = repository_;
  co_return co_await repository->getRestaurant(restaurantId, day);
}

QCoro::Task<ApiResult<bool>> RestaurantUserProvider::switchMode(qint64 restaurantId, bool online) {
  // Both references are taken before the first wait, although this one is used only after the
  // order lookup.
  auto repository = repository_;
  auto orders = orders_;
  const ApiResult<QList<OrderModel>> active = co_await orders->getOrders(restaurantId);
  // Only a lookup that succeeded with at least one order refuses the switch. An empty list, or a
  // failed lookup, goes on to the request below.
  if (active.isSuccess() && !active.value().isEmpty()) {
    store(prefs().setEstatusRestaurante(true));
    co_return ApiResult<bool>::failure(switchRefusedText());
  }
  const ApiResult<bool> result = co_await repository->switchMode(restaurantId, online);
  // On success the backend's value is stored, not the requested one: asking for open and getting
  // false stores closed.
  store(prefs().setEstatusRestaurante(result.isSuccess() ? result.value() : false));
  co_return result;
}

QCoro::Task<ApiResult<bool>> RestaurantUserProvider::logout(qint64 restaurantId) {
  // Calling a member is fine here because a QCoro task starts at once: switchMode copies its
  // repositories before this coroutine suspends. A refusal for active orders comes back as a
  // failure, and the session stays.
  const ApiResult<bool> result = co_await switchMode(restaurantId, false);
  if (result.isFailure()) co_return result;
  prefs().clearPreferences();
  // Written after the clearing so that an explicit 0 is the last value set for the restaurant id.
  store(prefs().setRestaurantId(0));
  co_return result;
}

QCoro::Task<bool> RestaurantUserProvider::closeAccount(qint64 userId) {
  auto repository = repository_;
  const ApiResult<bool> result = co_await repository->closeAccount(userId);
  // A failure leaves the session untouched; any other answer clears the store before its value is
  // returned.
  if (result.isFailure()) co_return false;
  prefs().clearPreferences();
  store(prefs().setRestaurantId(0));
  co_return result.value();
}

QCoro::Task<ApiResult<bool>> RestaurantUserProvider::changePass(qint64 userId, QString oldPassword,
                                                              QString newPassword) {
  auto repository = repository_;
  co_return co_await repository->changePass(userId, oldPassword, newPassword);
}

QCoro::Task<int> RestaurantUserProvider::uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) {
  auto repository = repository_;
  const int uploaded = co_await repository->uploadPhoto(filePath, restaurantId, isLogo);
  // Without a confirmed upload the account is not read again and the stored paths stay as they
  // were.
  if (uploaded != 1) co_return 0;
  const ApiResult<RestaurantUserModel> account = co_await repository->getRestaurant(restaurantId, todayWeekdayName());
  // The 0 here can follow a successful upload: the photo was accepted, but the new paths could not
  // be read back.
  if (account.isFailure()) co_return 0;
  // Both paths are rewritten whichever image was sent, so isLogo plays no part after the upload.
  store(prefs().setRestaurantProfileImg(account.value().image));
  store(prefs().setRestaurantCoverImg(account.value().coverImage));
  co_return 1;
}

QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserProvider::getTodayIndicators(qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getTodayIndicators(restaurantId);
}

QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserProvider::getProfileIndicators(qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getProfileIndicators(restaurantId);
}

QCoro::Task<ApiResult<OwningModel>> RestaurantUserProvider::isOweningMoney(qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->isOweningMoney(restaurantId);
}

QCoro::Task<ApiResult<PaymentSummaryModel>> RestaurantUserProvider::getPaymentSummary(qint64 restaurantId,
                                                                                      bool includeAgreements) {
  auto repository = repository_;
  co_return co_await repository->getPaymentSummary(restaurantId, includeAgreements);
}

QCoro::Task<ApiResult<BillingInfoModel>> RestaurantUserProvider::getBillingInfo(qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getBillingInfo(restaurantId);
}
