// What the data-layer tests share: every provider of this layer wired to one fake HTTP server
// and a connectivity switch, fixture files, and one-line summaries of results.
#pragma once

#include "core/network_info.h"
#include "data/remote/backend_api.h"
#include "domain/providers/address_provider.h"
#include "domain/providers/benefits_provider.h"
#include "domain/providers/coupon_used_provider.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "domain/providers/rating_provider.h"
#include "domain/providers/restaurant_coupons_provider.h"
#include "domain/providers/restaurant_location_provider.h"
#include "domain/providers/restaurant_menu_extra_section_provider.h"
#include "domain/providers/restaurant_menu_item_provider.h"
#include "domain/providers/restaurant_menu_provider.h"
#include "domain/providers/restaurant_menu_schedules_provider.h"
#include "domain/providers/restaurant_timing_provider.h"
#include "domain/providers/restaurant_user_provider.h"
#include "domain/providers/tax_payment_info_provider.h"
#include "domain/providers/transaction_provider.h"
#include "domain/providers/versions_provider.h"
#include "fake_http_server.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>

class SwitchableNetwork : public NetworkInfo {
 public:
  bool online = true;
  int asked = 0;
  QCoro::Task<bool> isConnected() override {
    ++asked;
    co_return online;
  }
};

struct DataEnv {
  // baseUrl empty: the fake server; else every family (and the maker's site) goes there.
  explicit DataEnv(const QString& baseUrl = {});

  FakeHttpServer server;
  std::shared_ptr<SwitchableNetwork> network = std::make_shared<SwitchableNetwork>();
  std::shared_ptr<OrderRepository> orderRepository;
  std::shared_ptr<OrderProvider> orders;
  std::shared_ptr<RestaurantUserProvider> user;
  std::shared_ptr<VersionsProvider> versions;
  std::shared_ptr<NotificationsProvider> notifications;
  std::shared_ptr<RestaurantMenuProvider> menus;
  std::shared_ptr<RestaurantMenuItemProvider> menuItems;
  std::shared_ptr<RestaurantMenuExtraSectionProvider> extras;
  std::shared_ptr<RestaurantMenuSchedulesProvider> menuSchedules;
  std::shared_ptr<RestaurantTimingProvider> timing;
  std::shared_ptr<RatingProvider> ratings;
  std::shared_ptr<AddressProvider> addresses;
  std::shared_ptr<RestaurantLocationProvider> location;
  std::shared_ptr<RestaurantCouponsProvider> coupons;
  std::shared_ptr<CouponUsedProvider> couponUsed;
  std::shared_ptr<BenefitsProvider> benefits;
  std::shared_ptr<TaxPaymentInfoProvider> paymentInfo;
  std::shared_ptr<TransactionProvider> transactions;

  // Writes a file in a private folder and answers its path.
  QString writeFile(const QString& name, const QByteArray& bytes);
  QTemporaryDir dir;
};

// Runs the event loop until the task ends and answers its value, or rethrows its exception.
// (QCoro::waitFor never returns when the task throws.)
template <typename T>
T awaitTask(QCoro::Task<T> task) {
  std::optional<T> value;
  std::exception_ptr error;
  auto run = [](QCoro::Task<T> t, std::optional<T>& v, std::exception_ptr& e) -> QCoro::Task<> {
    try {
      v.emplace(co_await t);
    } catch (...) {
      e = std::current_exception();
    }
  };
  QCoro::waitFor(run(std::move(task), value, error));
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

inline void awaitTask(QCoro::Task<> task) {
  std::exception_ptr error;
  auto run = [](QCoro::Task<> t, std::exception_ptr& e) -> QCoro::Task<> {
    try {
      co_await t;
    } catch (...) {
      e = std::current_exception();
    }
  };
  QCoro::waitFor(run(std::move(task), error));
  if (error) std::rethrow_exception(error);
}

// Forces no proxy for every request of the process.
void useNoProxy();

// The bytes of tests/data/fixtures/<name>.
QByteArray fixture(const QString& name);

// The multipart body with its boundary replaced by "BOUNDARY", so it can be compared.
QByteArray normalizeBoundary(const QByteArray& body, const QByteArray& contentType);

// "ok:<value>" or "fail:<message>".
QString summary(const ApiResult<bool>& r);
QString summary(const ApiResult<QString>& r);
QString summary(const ApiResult<double>& r);
QString summary(const ApiResult<QList<OrderModel>>& r);
QString summary(const ApiResult<OrderDetailModel>& r);
QString summary(const ApiResult<RestaurantUserModel>& r);
QString summary(const ApiResult<RestaurantIndicatorsModel>& r);
QString summary(const ApiResult<OwningModel>& r);
QString summary(const ApiResult<PaymentSummaryModel>& r);
QString summary(const ApiResult<BillingInfoModel>& r);
QString summary(const ApiResult<VersionsModel>& r);
QString summary(const ApiResult<QList<NotificationsModel>>& r);
QString summary(const ApiResult<NotificationsModel>& r);
QString summary(const RequestOutcome& r);

// One line per record of the later families, for summaries.
QString describe(qint64 v);
QString describe(const RestaurantMenuModel& v);
QString describe(const RestaurantMenuItemModel& v);
QString describe(const RestaurantMenuExtraSectionModel& v);
QString describe(const RestaurantMenuSchedulesModel& v);
QString describe(const RestaurantTimingModel& v);
QString describe(const RatingModel& v);
QString describe(const AddressModel& v);
QString describe(const RestaurantLocationModel& v);
QString describe(const RestaurantCouponsModel& v);
QString describe(const CouponUsedModel& v);
QString describe(const BenefitsModel& v);
QString describe(const TaxPaymentInfoModel& v);

template <typename T>
QString describe(const QList<T>& v) {
  QStringList parts;
  for (const T& e : v) parts << describe(e);
  return QStringLiteral("%1 [%2]").arg(v.size()).arg(parts.join(QStringLiteral("; ")));
}

// "ok:" + describe(value) or "fail:<message>", for the results without an overload above.
template <typename T>
QString summary(const ApiResult<T>& r) {
  if (r.isFailure()) return QStringLiteral("fail:") + r.failure();
  return QStringLiteral("ok:") + describe(r.value());
}
