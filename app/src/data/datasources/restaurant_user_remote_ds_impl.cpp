/*
 * Carries out the restaurant-account calls against the backend. Each method builds a JSON body (a
 * multipart form for photos), awaits the reply and turns it into a model, a bool or an int.
 * Statuses with a special meaning are tested first; the rest mostly goes to mapReply, which is
 * given a reader for the body, or to mapStatus, which is given a ready value. The BackendApi is
 * the one thing the calls share, and each call holds its own pointer to it while it waits.
 */
#include "data/datasources/restaurant_user_remote_ds_impl.h"

#include "core/debug_print.h"
#include "data/json/json_body.h"
#include "data/models/payment_summary_model_impl.h"
#include "data/models/restaurant_indicators_model_impl.h"
#include "data/models/restaurant_user_model_impl.h"


using namespace jsonread;
using backend::mapReply;
using backend::mapStatus;

namespace {

// Takes the three values from under "data". d is only a reference, so the reply must stay alive
// until the model has been filled.
OwningModel readOwning(const Json& reply) {
  const Json& d = object(requireObject(reply, "debt reply"), "data");
  OwningModel m;
  m.comisiones = decimal(d, "comisiones");
  m.limite = integer(d, "limite");
  m.debe = flag(d, "debe");
  return m;
}

// The keys mix snake case and camel case and must stay exactly as the backend spells them.
// email_facturacion and correoFacturacion are two separate members, each with its own field.
// TransactionRemoteDSImpl::billingRequest sends the same nine keys back.
BillingInfoModel readBillingInfo(const Json& reply) {
  const Json& d = object(requireObject(reply, "billing reply"), "data");
  BillingInfoModel m;
  m.name = text(d, "name");
  m.emailFacturacion = text(d, "email_facturacion");
  m.rfc = text(d, "rfc");
  m.razonSocial = text(d, "razon_social");
  m.direccion = text(d, "direccion");
  m.cp = text(d, "cp");
  m.ciudad = text(d, "ciudad");
  m.correoFacturacion = text(d, "correoFacturacion");
  m.regimen = text(d, "regimen");
  return m;
}

// Shared by both indicator calls, which differ only in path. It is a free coroutine taking the
// pointer by value, so its frame owns everything it needs and no data source object has to outlive
// the wait.
QCoro::Task<ApiResult<RestaurantIndicatorsModel>> indicators(std::shared_ptr<backend::BackendApi> api, QString path,
                                                             qint64 restaurantId) {
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).bytes();
  const http::HttpReply reply = co_await api->read(path, body);
  // The id from the request is handed to the model reader together with the reply; the lambda
  // captures it by value.
  co_return mapReply<RestaurantIndicatorsModel>(
      reply, [restaurantId](const Json& r) { return RestaurantIndicatorsModelImpl::fromJson(restaurantId, r); });
}

}  // namespace

// The pointer must not be null, since the methods call through it without a check.
RestaurantUserRemoteDSImpl::RestaurantUserRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

// One text for two calls: getPaymentSummary uses it for a 400, getBillingInfo for any status but
// 200.
QString RestaurantUserRemoteDSImpl::sinAdeudos() { return QStringLiteral("Sin registros de adeudos que mostrar"); }

// The body holds the password: it is never printed.
QCoro::Task<ApiResult<RestaurantUserModel>> RestaurantUserRemoteDSImpl::login(QString email, QString password,
                                                                              QString deviceToken, QString role) {
  // The local copy keeps the BackendApi alive while the coroutine is suspended, even if this
  // object is destroyed meanwhile. After the co_await no member may be touched; the other
  // coroutines here follow the same pattern.
  auto api = api_;
  // The position is sent as the text "0" for both lat and long, not as numbers.
  const QByteArray body = JsonBody()
                              .text("email", email)
                              .text("password", password)
                              .text("device_token", deviceToken)
                              .text("role", role)
                              .text("lat", QStringLiteral("0"))
                              .text("long", QStringLiteral("0"))
                              .bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/login"), body);
  // A 400 is the backend refusing the credentials; other failures keep their own texts.
  if (reply.status == 400) co_return ApiResult<RestaurantUserModel>::failure(backend::credencialesIncorrectas());
  co_return mapReply<RestaurantUserModel>(reply, &RestaurantUserModelImpl::fromJson);
}

// An unknown restaurant is not an error here: a 404 becomes a success with an empty model, so
// callers must look at the content before relying on it.
QCoro::Task<ApiResult<RestaurantUserModel>> RestaurantUserRemoteDSImpl::getRestaurant(qint64 restaurantId,
                                                                                      QString day) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).text("day", day).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurant/getRestaurantInfo"), body);
  if (reply.status == 404) co_return ApiResult<RestaurantUserModel>::success(RestaurantUserModel{});
  co_return mapReply<RestaurantUserModel>(reply, &RestaurantUserModelImpl::fromJson);
}

// The resulting bool is the "data" flag of the reply, not an echo of the online argument.
QCoro::Task<ApiResult<bool>> RestaurantUserRemoteDSImpl::switchMode(qint64 restaurantId, bool online) {
  auto api = api_;
  // flag writes 1 or 0, so online = true goes out as "online":1 and not as a JSON true.
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).flag("online", online).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/restaurant/switchMode"), body);
  co_return mapReply<bool>(reply, [](const Json& r) { return flag(requireObject(r, "reply"), "data"); });
}

// The true in the result is supplied here; nothing is read from the reply's body. The id is a user
// id, unlike the restaurant id most calls take.
QCoro::Task<ApiResult<bool>> RestaurantUserRemoteDSImpl::closeAccount(qint64 userId) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("user_id", userId).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/user/closeAccount"), body);
  co_return mapStatus<bool>(reply, true);
}

// The body holds both passwords: it is never printed.
QCoro::Task<ApiResult<bool>> RestaurantUserRemoteDSImpl::changePass(qint64 userId, QString oldPassword,
                                                                    QString newPassword) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("user_id", userId)
                              .text("old_password", oldPassword)
                              .text("new_password", newPassword)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/user/changePass"), body);
  // A 400 is the backend refusing the old password; other failures keep their own texts.
  if (reply.status == 400) co_return ApiResult<bool>::failure(backend::contrasenaAnteriorIncorrecta());
  // A 200 counts only as the backend's own JSON object: a page from something between (a
  // captive portal) must not read as a password changed.
  if (reply.status == 200) requireObject(backend::replyJson(reply), "password change reply");
  // By now a 400 has returned and a 200 has been checked for a JSON object, so mapStatus only has
  // to judge the status.
  co_return mapStatus<bool>(reply, true);
}

// The logo and the cover differ in both form part name and endpoint, and the two choices must
// agree. With isLogo false and id 42, the file goes as part "cover" to
// /image/restaurantImageCover, with id and folderPath both "42".
QCoro::Task<int> RestaurantUserRemoteDSImpl::uploadPhoto(QString filePath, qint64 restaurantId, bool isLogo) {
  auto api = api_;
  http::FilePart part = http::FilePart::fromFile(isLogo ? QStringLiteral("image") : QStringLiteral("cover"), filePath);
  const QString id = QString::number(restaurantId);
  QList<http::FormField> fields;
  fields.append(http::FormField{QStringLiteral("id"), id});
  fields.append(http::FormField{QStringLiteral("folderPath"), id});
  const QString path = isLogo ? QStringLiteral("/image/restaurantImage") : QStringLiteral("/image/restaurantImageCover");
  // The form is moved into the request, so fields and part must not be used after this line.
  const http::HttpReply reply = co_await api->putMultipart(path, std::move(fields), std::move(part));
  // Any status but 200 counts as a failed upload, other 2xx codes included.
  co_return reply.status == 200 ? 1 : 0;
}

// Not a coroutine itself: it copies api_ into the helper's parameter and returns the helper's
// task.
QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserRemoteDSImpl::getTodayIndicators(qint64 restaurantId) {
  return indicators(api_, QStringLiteral("/restaurant/getTodayIndicators"), restaurantId);
}

QCoro::Task<ApiResult<RestaurantIndicatorsModel>> RestaurantUserRemoteDSImpl::getProfileIndicators(
    qint64 restaurantId) {
  return indicators(api_, QStringLiteral("/restaurant/getProfileIndicators"), restaurantId);
}

QCoro::Task<ApiResult<OwningModel>> RestaurantUserRemoteDSImpl::isOweningMoney(qint64 restaurantId) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurant/isOweningMoney"), body);
  // Read whatever the status: an error page holding "data" is read like an answer.
  const Json parsed = backend::replyJson(reply);
  debugPrint(QString::fromStdString(parsed.dump()));
  co_return ApiResult<OwningModel>::success(readOwning(parsed));
}

// Three outcomes, tested in this order: 400 gives the "nothing to show" text, any other status but
// 200 the general server error, and only a 200 is parsed. Testing for 200 first would merge the
// two failures.
QCoro::Task<ApiResult<PaymentSummaryModel>> RestaurantUserRemoteDSImpl::getPaymentSummary(qint64 restaurantId,
                                                                                          bool includeAgreements) {
  auto api = api_;
  const QByteArray body =
      JsonBody().integer("restaurant_id", restaurantId).flag("include_convenios", includeAgreements).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurant/getPaymentSummary"), body);
  // 400 is the backend's "nothing to show"; any other status is a failure, and must not tell a
  // restaurant blocked for its debt that it owes nothing.
  if (reply.status == 400) co_return ApiResult<PaymentSummaryModel>::failure(sinAdeudos());
  if (reply.status != 200) co_return ApiResult<PaymentSummaryModel>::failure(backend::errorServidor());
  const Json parsed = backend::replyJson(reply);
  // The summary sits under "data", so the wrapper object is opened before the model reader sees
  // it.
  co_return ApiResult<PaymentSummaryModel>::success(
      PaymentSummaryModelImpl::fromJson(object(requireObject(parsed, "reply"), "data")));
}

QCoro::Task<ApiResult<BillingInfoModel>> RestaurantUserRemoteDSImpl::getBillingInfo(qint64 restaurantId) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("restaurant_id", restaurantId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/restaurant/getBillingInfo"), body);
  if (reply.status != 200) co_return ApiResult<BillingInfoModel>::failure(sinAdeudos());
  // The parsed reply is a temporary that lives until the end of this statement, long enough
  // because readBillingInfo returns its model by value.
  co_return ApiResult<BillingInfoModel>::success(readBillingInfo(backend::replyJson(reply)));
}
