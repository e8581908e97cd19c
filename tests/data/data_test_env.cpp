/*
 * Wires the providers to repositories, data sources and HTTP clients that all aim at one base URL
 * and share one connectivity switch, and turns their results into single lines of text that tests
 * can compare. The constructor builds the whole graph, so a test only scripts the server or flips
 * the switch and then calls a provider. A result goes through summary, which puts "ok:" or "fail:"
 * in front. Types without a summary of their own here use the header's template, which calls the
 * describe overloads at the end.
 */
#include "data_test_env.h"

#include "data/datasources/address_remote_ds_impl.h"
#include "data/datasources/benefits_remote_ds_impl.h"
#include "data/datasources/coupon_used_remote_ds_impl.h"
#include "data/datasources/notifications_remote_ds_impl.h"
#include "data/datasources/order_remote_ds_impl.h"
#include "data/datasources/rating_remote_ds_impl.h"
#include "data/datasources/restaurant_coupons_remote_ds_impl.h"
#include "data/datasources/restaurant_location_remote_ds_impl.h"
#include "data/datasources/restaurant_menu_extra_section_remote_ds_impl.h"
#include "data/datasources/restaurant_menu_item_remote_ds_impl.h"
#include "data/datasources/restaurant_menu_remote_ds_impl.h"
#include "data/datasources/restaurant_menu_schedules_remote_ds_impl.h"
#include "data/datasources/restaurant_timing_remote_ds_impl.h"
#include "data/datasources/restaurant_user_remote_ds_impl.h"
#include "data/datasources/tax_payment_info_remote_ds_impl.h"
#include "data/datasources/transaction_remote_ds_impl.h"
#include "data/datasources/versions_remote_ds_impl.h"
#include "data/repositories/address_repository_impl.h"
#include "data/repositories/benefits_repository_impl.h"
#include "data/repositories/coupon_used_repository_impl.h"
#include "data/repositories/notifications_repository_impl.h"
#include "data/repositories/order_repository_impl.h"
#include "data/repositories/rating_repository_impl.h"
#include "data/repositories/restaurant_coupons_repository_impl.h"
#include "data/repositories/restaurant_location_repository_impl.h"
#include "data/repositories/restaurant_menu_extra_section_repository_imp.h"
#include "data/repositories/restaurant_menu_item_repository_imp.h"
#include "data/repositories/restaurant_menu_repository_imp.h"
#include "data/repositories/restaurant_menu_schedules_repository_impl.h"
#include "data/repositories/restaurant_timing_repository_impl.h"
#include "data/repositories/restaurant_user_repository_impl.h"
#include "data/repositories/tax_payment_info_repository_impl.h"
#include "data/repositories/transaction_repository_impl.h"
#include "data/repositories/versions_repository_impl.h"

#include <QFile>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A provider over its own repository, data source and client, as a page makes one.
template <typename Provider, typename Repository, typename Remote>
std::shared_ptr<Provider> family(std::shared_ptr<backend::BackendApi> api, std::shared_ptr<NetworkInfo> network) {
  // The three types can't be deduced from the arguments, so callers name them in the order
  // provider, repository, data source. The client moves into the data source, while the network
  // pointer still leads to the one shared switch: setting online to false reaches every repository
  // built here.
  return std::make_shared<Provider>(std::make_shared<Repository>(std::make_shared<Remote>(std::move(api)), network));
}

}  // namespace

// The members with initializers, server and network among them, are ready before this body runs,
// so the base URL can be asked for and the switch is not null.
DataEnv::DataEnv(const QString& baseUrl) {
  useNoProxy();
  // The env's own server exists even when another base URL is given, but the clients made below
  // then talk to that other address.
  const QString base = baseUrl.isEmpty() ? server.baseUrl() : baseUrl;
  // Each family gets its own client, as the providers of a page do.
  auto api = [base] { return std::make_shared<backend::BackendApi>(std::make_shared<http::HttpClient>(), base); };
  // The repository is kept as a member, so a test can call it directly and still go through the
  // same client as the orders provider.
  orderRepository = std::make_shared<OrderRepositoryImpl>(std::make_shared<OrderRemoteDSImpl>(api()), network);
  orders = std::make_shared<OrderProvider>(orderRepository);
  auto userRepository = std::make_shared<RestaurantUserRepositoryImpl>(std::make_shared<RestaurantUserRemoteDSImpl>(api()), network);
  // The user provider takes a second repository, for orders. It gets its own client, so its
  // requests share no connection or other client state with the orders provider.
  auto switchOrders = std::make_shared<OrderRepositoryImpl>(std::make_shared<OrderRemoteDSImpl>(api()), network);
  user = std::make_shared<RestaurantUserProvider>(userRepository, switchOrders);
  // The data source takes the base URL a second time, beside its client, so that requests it makes
  // outside the backend client also reach the test server.
  versions = std::make_shared<VersionsProvider>(std::make_shared<VersionsRepositoryImpl>(
      std::make_shared<VersionsRemoteDSImpl>(api(), base), network));
  notifications = std::make_shared<NotificationsProvider>(
      std::make_shared<NotificationsRepositoryImpl>(std::make_shared<NotificationsRemoteDSImpl>(api()), network));
  // From here on each provider has one repository and one data source that takes only a client,
  // which is the shape family() builds.
  menus = family<RestaurantMenuProvider, RestaurantMenuRepositoryImpl, RestaurantMenuRemoteDSImpl>(api(), network);
  menuItems = family<RestaurantMenuItemProvider, RestaurantMenuItemRepositoryImpl, RestaurantMenuItemRemoteDSImpl>(
      api(), network);
  extras = family<RestaurantMenuExtraSectionProvider, RestaurantMenuExtraSectionRepositoryImpl,
                  RestaurantMenuExtraSectionRemoteDSImpl>(api(), network);
  menuSchedules = family<RestaurantMenuSchedulesProvider, RestaurantMenuSchedulesRepositoryImpl,
                         RestaurantMenuSchedulesRemoteDSImpl>(api(), network);
  timing = family<RestaurantTimingProvider, RestaurantTimingRepositoryImpl, RestaurantTimingRemoteDSImpl>(api(), network);
  ratings = family<RatingProvider, RatingRepositoryImpl, RatingRemoteDSImpl>(api(), network);
  addresses = family<AddressProvider, AddressRepositoryImpl, AddressRemoteDSImpl>(api(), network);
  location = family<RestaurantLocationProvider, RestaurantLocationRepositoryImpl, RestaurantLocationRemoteDSImpl>(
      api(), network);
  coupons = family<RestaurantCouponsProvider, RestaurantCouponsRepositoryImpl, RestaurantCouponsRemoteDSImpl>(
      api(), network);
  couponUsed = family<CouponUsedProvider, CouponUsedRepositoryImpl, CouponUsedRemoteDSImpl>(api(), network);
  benefits = family<BenefitsProvider, BenefitsRepositoryImpl, BenefitsRemoteDSImpl>(api(), network);
  paymentInfo = family<TaxPaymentInfoProvider, TaxPaymentInfoRepositoryImpl, TaxPaymentInfoRemoteDSImpl>(api(), network);
  transactions = family<TransactionProvider, TransactionRepositoryImpl, TransactionRemoteDSImpl>(api(), network);
}

// An existing file of that name is overwritten. The QFile closes at the end of the method, so the
// bytes are flushed before the caller uses the path. The folder belongs to the env and is removed
// with it, so the path must not be used after that.
QString DataEnv::writeFile(const QString& name, const QByteArray& bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(bytes);
  return path;
}

// This setting holds for the whole process. Without it a proxy configured on the machine could
// catch the requests meant for the local server.
void useNoProxy() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }

QByteArray fixture(const QString& name) {
  // DATA_FIXTURES_DIR must be a string literal, since it is joined to "/" at compile time.
  QFile f(QStringLiteral(DATA_FIXTURES_DIR "/") + name);
  // A missing fixture aborts the whole test program, so no test goes on with empty bytes in its
  // place.
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing fixture %s", qPrintable(name));
  return f.readAll();
}

// The pattern takes the boundary with or without quotes and captures it bare. With boundary="abc"
// in the header, "--abc" becomes "--BOUNDARY" and the closing "--abc--" becomes "--BOUNDARY--".
// Every occurrence in the body is replaced, in file content too. A header without a boundary
// leaves the body as it is.
QByteArray normalizeBoundary(const QByteArray& body, const QByteArray& contentType) {
  const QRegularExpression re(QStringLiteral("boundary=\"?([^\";]+)\"?"));
  const auto m = re.match(QString::fromLatin1(contentType));
  if (!m.hasMatch()) return body;
  QByteArray out = body;
  return out.replace(m.captured(1).toLatin1(), "BOUNDARY");
}

namespace {

// The formatter f runs only on success, so value() is not read from a failed result. This form
// with two arguments stays private to the file; the public describe overloads take one.
template <typename T, typename F>
QString describe(const ApiResult<T>& r, F f) {
  if (r.isFailure()) return QStringLiteral("fail:") + r.failure();
  return QStringLiteral("ok:") + f(r.value());
}

QString b(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

QString summary(const ApiResult<bool>& r) { return describe(r, [](bool v) { return b(v); }); }
QString summary(const ApiResult<QString>& r) { return describe(r, [](const QString& v) { return v; }); }
QString summary(const ApiResult<double>& r) {
  // Seventeen significant digits tell any two different doubles apart, so the comparison is exact.
  // The price is that 0.1 reads 0.10000000000000001.
  return describe(r, [](double v) { return QString::number(v, 'g', 17); });
}
// Ids keep the order of the list, so a changed order shows: orders 7 and 9 give "ok:2 orders
// [7,9]", and an empty list gives "ok:0 orders []".
QString summary(const ApiResult<QList<OrderModel>>& r) {
  return describe(r, [](const QList<OrderModel>& v) {
    QStringList ids;
    for (const auto& o : v) ids << o.id;
    return QStringLiteral("%1 orders [%2]").arg(v.size()).arg(ids.join(','));
  });
}
QString summary(const ApiResult<OrderDetailModel>& r) {
  return describe(r, [](const OrderDetailModel& v) {
    return QStringLiteral("order %1 lines %2 rider %3").arg(v.id).arg(v.orderDetails.size()).arg(v.riderId);
  });
}
QString summary(const ApiResult<RestaurantUserModel>& r) {
  return describe(r, [](const RestaurantUserModel& v) {
    // Name and flag are passed in one arg call, which fills both markers in a single pass. In a
    // chain, a name containing "%4" would have that text replaced by the flag.
    return QStringLiteral("restaurant %1 user %2 %3 block %4").arg(v.restaurantId).arg(v.userId).arg(v.name, b(v.block));
  });
}
// An empty figure still leaves its bar, so each value keeps its position and a missing one shows
// as "||".
QString summary(const ApiResult<RestaurantIndicatorsModel>& r) {
  return describe(r, [](const RestaurantIndicatorsModel& v) {
    return QStringList{QString::number(v.restaurantId), v.todaytrips, v.totaltrips, v.averagerating, v.todayincome,
                       v.totalincome}
        .join('|');
  });
}
QString summary(const ApiResult<OwningModel>& r) {
  return describe(r, [](const OwningModel& v) {
    // One decimal is kept, so 12.34 reads 12.3.
    return QStringLiteral("comisiones %1 limite %2 debe %3").arg(v.comisiones, 0, 'f', 1).arg(v.limite).arg(b(v.debe));
  });
}
// The details are only counted, so a test that cares about their content must look at the model
// itself.
QString summary(const ApiResult<PaymentSummaryModel>& r) {
  return describe(r, [](const PaymentSummaryModel& v) {
    return QStringLiteral("%1 servicios %2 comision %3 details %4")
        .arg(v.restaurantName)
        .arg(v.servicios)
        .arg(v.comision, 0, 'f', 2)
        .arg(v.details.size());
  });
}
// The order of the fields is part of the expected text: moving one here changes what each billing
// test must compare with.
QString summary(const ApiResult<BillingInfoModel>& r) {
  return describe(r, [](const BillingInfoModel& v) {
    return QStringList{v.name, v.emailFacturacion, v.rfc, v.razonSocial, v.direccion, v.cp, v.ciudad,
                       v.correoFacturacion, v.regimen}
        .join('|');
  });
}
QString summary(const ApiResult<VersionsModel>& r) {
  return describe(r, [](const VersionsModel& v) {
    return QStringLiteral("%1 %2 code %3 required %4").arg(v.id).arg(v.appName).arg(v.versionCode).arg(v.requiredUpdate);
  });
}
QString summary(const ApiResult<QList<NotificationsModel>>& r) {
  return describe(r, [](const QList<NotificationsModel>& v) {
    QStringList ids;
    for (const auto& n : v) ids << QString::number(n.id);
    return QStringLiteral("%1 notifications [%2]").arg(v.size()).arg(ids.join(','));
  });
}
QString summary(const ApiResult<NotificationsModel>& r) {
  return describe(r, [](const NotificationsModel& v) {
    return QStringLiteral("notification %1 %2 tag %3").arg(v.id).arg(v.title, v.tag);
  });
}
// This type is no ApiResult, so the text has no "ok:" or "fail:". The status is shown only when
// the request was sent: "sent:200" or else "not sent".
QString summary(const RequestOutcome& r) {
  return r.sent ? QStringLiteral("sent:%1").arg(r.status) : QStringLiteral("not sent");
}

// The header's list template calls this for each element: the numbers 4 and 9 give "2 [4; 9]", and
// summary makes that "ok:2 [4; 9]". For a plain number only declarations standing before the
// template are found, so this one must stay above it there.
QString describe(qint64 v) { return QString::number(v); }
QString describe(const RestaurantMenuModel& v) {
  return QStringLiteral("#%1 %2 active %3 items %4 index %5").arg(v.id).arg(v.name).arg(v.active).arg(v.hasMenuItem).arg(v.index);
}
QString describe(const RestaurantMenuItemModel& v) {
  return QStringLiteral("#%1 %2 %3 active %4").arg(v.itemid).arg(v.name).arg(v.price, 0, 'f', 2).arg(v.active);
}
// Each item is its name, its price with one decimal and, when inactive, " off": an inactive Queso
// at 10 reads "Queso 10.0 off". A section without items ends in "()".
QString describe(const RestaurantMenuExtraSectionModel& v) {
  QStringList items;
  for (const auto& e : v.items) items << QStringLiteral("%1 %2%3").arg(e.name).arg(e.price, 0, 'f', 1).arg(e.active ? "" : " off");
  return QStringLiteral("#%1 %2 required %3 active %4 (%5)").arg(v.id).arg(v.name).arg(v.required).arg(v.active).arg(items.join(','));
}
// The quotes make an empty day visible as ''.
QString describe(const RestaurantMenuSchedulesModel& v) {
  return QStringLiteral("#%1 '%2' %3-%4 active %5").arg(v.id).arg(v.day, v.avaibleAt, v.avaibleTo).arg(v.active);
}
QString describe(const RestaurantTimingModel& v) {
  return QStringLiteral("%1 %2-%3").arg(v.day, v.opening_time, v.closing_time);
}
// The comment is free text, so it is passed together with the date in one arg call and a "%3"
// inside it stays as written.
QString describe(const RatingModel& v) { return QStringLiteral("%1 '%2' %3").arg(v.star).arg(v.comment, v.created); }
QString describe(const AddressModel& v) {
  return QStringLiteral("#%1 %2 %3,%4 default %5").arg(v.id).arg(v.street).arg(v.lat).arg(v.lng).arg(v.defaultAddress);
}
QString describe(const RestaurantLocationModel& v) {
  return QStringLiteral("%1 %2,%3 %4 %5").arg(v.restaurantId).arg(v.lat).arg(v.lng).arg(v.city).arg(v.zip);
}
// The percent sign after %3 is printed as it stands, because no digit follows it: a discount of 15
// reads "15%".
QString describe(const RestaurantCouponsModel& v) {
  return QStringLiteral("#%1 %2 %3% %4 %5 limit %6 visible %7")
      .arg(v.id).arg(v.couponCode).arg(v.discount).arg(v.expireDate, v.type).arg(v.limitUsers).arg(v.visible);
}
QString describe(const CouponUsedModel& v) { return QStringLiteral("%1/%2 %3").arg(v.orderId).arg(v.couponId).arg(v.created); }
QString describe(const BenefitsModel& v) {
  return QStringLiteral("#%1 %2 %3 %4").arg(v.id).arg(v.commerce, v.role, v.expireDate);
}
// The bar keeps the two holders apart, so a lone holder "A" reads "A|" for the first card and "|A"
// for the second.
QString describe(const TaxPaymentInfoModel& v) {
  return QStringLiteral("%1 tax %2 %3|%4").arg(v.id).arg(v.taxId).arg(v.card1AccountHolder, v.card2AccountHolder);
}
