/*
 * Binds the shell's requests to two data providers and a connectivity check. The function objects
 * hold the providers by shared pointer and pass a copy to a free coroutine, which awaits the
 * provider and hands back its result. Two of those coroutines also reduce a larger record to the
 * few values the shell needs.
 */
#include "presentation/utils/shell_services.h"

#include "core/network_info.h"

#include <memory>

namespace {
// The shared pointer lives in the coroutine's frame, so the checker outlasts the suspended call.
QCoro::Task<bool> connectedNow(std::shared_ptr<NetworkInfo> network) { co_return co_await network->isConnected(); }
}  // namespace

#include "domain/providers/restaurant_user_provider.h"
#include "domain/providers/versions_provider.h"

namespace {

// The providers travel by value into each call's frame, so a page that goes away while a
// request runs does not free them under it.
QCoro::Task<ApiResult<StoreVersion>> storeVersion(std::shared_ptr<VersionsProvider> p, QString package) {
  const auto r = co_await p->getActualVersion(package);
  // The result changes type here, so a failure is wrapped again with its content passed on;
  // value() is read only after this check.
  if (r.isFailure()) co_return ApiResult<StoreVersion>::failure(r.failure());
  co_return ApiResult<StoreVersion>::success(StoreVersion{r.value().versionCode, r.value().requiredUpdate});
}

QCoro::Task<ApiResult<QString>> windowsVersion(std::shared_ptr<VersionsProvider> p) {
  co_return co_await p->getActualWindowsVersion();
}

QCoro::Task<ApiResult<bool>> blocked(std::shared_ptr<RestaurantUserProvider> p, qint64 id, QString day) {
  const auto r = co_await p->getRestaurant(id, day);
  if (r.isFailure()) co_return ApiResult<bool>::failure(r.failure());
  co_return ApiResult<bool>::success(r.value().block);
}

QCoro::Task<ApiResult<bool>> callLogin(std::shared_ptr<RestaurantUserProvider> p, QString email, QString password,
                                   QString token, QString role) {
  co_return co_await p->login(email, password, token, role);
}

QCoro::Task<ApiResult<bool>> callSwitchMode(std::shared_ptr<RestaurantUserProvider> p, qint64 id, bool online) {
  co_return co_await p->switchMode(id, online);
}

}  // namespace

ShellServices ShellServices::real() {
  auto versions = std::make_shared<VersionsProvider>();
  auto account = std::make_shared<RestaurantUserProvider>();
  ShellServices s;
  // The lambdas are not coroutines themselves. A coroutine lambda would read its captures from the
  // closure, which may be gone when the call resumes; here the pointer is copied into the frame
  // first.
  s.getActualVersion = [versions](QString package) { return storeVersion(versions, std::move(package)); };
  s.getActualWindowsVersion = [versions] { return windowsVersion(versions); };
  s.isRestaurantBlocked = [account](qint64 id, QString day) { return blocked(account, id, std::move(day)); };
  s.login = [account](QString e, QString pw, QString t, QString r) {
    return callLogin(account, std::move(e), std::move(pw), std::move(t), std::move(r));
  };
  s.switchMode = [account](qint64 id, bool online) { return callSwitchMode(account, id, online); };
  // Each call makes its own NetworkInfo, owned by that call alone, whereas the providers above are
  // shared between the functions of one set.
  s.isConnected = [] { return connectedNow(std::make_shared<NetworkInfo>()); };
  return s;
}
