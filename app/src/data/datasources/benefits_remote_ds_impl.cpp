/*
 * Talks to the benefits endpoints of the backend. Each call packs its arguments into a JSON body,
 * awaits the HTTP reply and turns it into a model through a reader passed to mapReply. Listing
 * goes through read, while deleting and saving go through post. The listing takes one more step:
 * the rows are narrowed by role on this side, after the backend has answered.
 */
#include "data/datasources/benefits_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/benefits_model_impl.h"

using namespace jsonread;
using backend::mapReply;

BenefitsRemoteDSImpl::BenefitsRemoteDSImpl(std::shared_ptr<backend::BackendApi> api) : api_(std::move(api)) {}

// Names are compared without regard to case but otherwise exactly: for "Pizza Uno", a row of
// "PIZZA UNO" stays while "Pizza Uno 2" is dropped. Kept rows stay in their incoming order, and no
// match gives an empty list.
QList<BenefitsModel> BenefitsRemoteDSImpl::keepForRole(const QList<BenefitsModel>& rows, const QString& role,
                                                      const QString& restaurantName) {
  // This comparison is case-sensitive, so "Hotel" would fall through to the name filter.
  if (role == QLatin1String("hotel")) return rows;
  // Customer and courier benefits: only the restaurant's own.
  const QString own = restaurantName.toLower();
  QList<BenefitsModel> kept;
  for (const BenefitsModel& b : rows)
    if (b.commerce.toLower() == own) kept.append(b);
  return kept;
}

QCoro::Task<ApiResult<QList<BenefitsModel>>> BenefitsRemoteDSImpl::getBenefits(qint64 taxId, QString role,
                                                                               QString restaurantName) {
  // The local copy holds the BackendApi alive while the coroutine is suspended, even if this data
  // source is destroyed meanwhile.
  auto api = api_;
  const QByteArray body = JsonBody().integer("tax_id", taxId).text("role", role).bytes();
  // Role and restaurantName are needed again after this suspension, which is why they are taken by
  // value.
  const http::HttpReply reply = co_await api->read(QStringLiteral("/benefits/getBenefits"), body);
  // Every row is read (a malformed one fails the call) before the filter drops any.
  co_return mapReply<QList<BenefitsModel>>(reply, [&role, &restaurantName](const Json& r) {
    return keepForRole(list(requireObject(r, "benefits reply"), "data", &BenefitsModelImpl::fromJson), role,
                       restaurantName);
  });
}

QCoro::Task<ApiResult<BenefitsModel>> BenefitsRemoteDSImpl::deleteBenefits(qint64 id) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("id", id).bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/benefits/deleteBenefits"), body);
  co_return mapReply<BenefitsModel>(reply, [](const Json& r) {
    // Here "data" is read as a list and its first element is the result, unlike setBenefit, where
    // "data" is a single object.
    return first(requireObject(r, "benefit reply"), "data", &BenefitsModelImpl::fromJson);
  });
}

QCoro::Task<ApiResult<BenefitsModel>> BenefitsRemoteDSImpl::setBenefit(QString benefit, QString commerce,
                                                                       QString contact, QString cover,
                                                                       QString expireDate, qint64 id, QString image,
                                                                       QString lat, QString lng, QString otherField,
                                                                       QString role, qint64 taxId) {
  auto api = api_;
  // Ten of the arguments are strings, so a swapped pair still compiles; check each against its
  // key. The longitude travels as "long", and both coordinates are sent as text.
  const QByteArray body = JsonBody()
                              .integer("id", id)
                              .integer("tax_id", taxId)
                              .text("role", role)
                              .text("commerce", commerce)
                              .text("benefit", benefit)
                              .text("image", image)
                              .text("cover", cover)
                              .text("other_field", otherField)
                              .text("contact", contact)
                              .text("lat", lat)
                              .text("long", lng)
                              .text("expire_date", expireDate)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/benefits/setBenefit"), body);
  co_return mapReply<BenefitsModel>(reply, [](const Json& r) {
    return BenefitsModelImpl::fromJson(object(requireObject(r, "benefit reply"), "data"));
  });
}
