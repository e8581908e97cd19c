/*
 * Fetches the uses of one coupon by posting its id as JSON to a read endpoint and mapping the
 * "data" list of the reply to models.
 */
#include "data/datasources/coupon_used_remote_ds_impl.h"

#include "core/debug_print.h"
#include "data/json/json_body.h"
#include "data/models/coupon_used_model_impl.h"

using namespace jsonread;

CouponUsedRemoteDSImpl::CouponUsedRemoteDSImpl(std::shared_ptr<backend::BackendApi> api) : api_(std::move(api)) {}

QCoro::Task<ApiResult<QList<CouponUsedModel>>> CouponUsedRemoteDSImpl::getCouponUsed(qint64 couponId) {
  // Keeps the BackendApi alive across the suspension below, independently of this object.
  auto api = api_;
  const QByteArray body = JsonBody().integer("coupon_id", couponId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/couponused/getCouponsUsedById"), body);
  co_return backend::mapReply<QList<CouponUsedModel>>(reply, [](const Json& r) {
    // Printed before the shape check, so a reply that is not an object still shows up in the debug
    // output.
    debugPrint(QString::fromStdString(r.dump()));
    return list(requireObject(r, "coupon uses reply"), "data", &CouponUsedModelImpl::fromJson);
  });
}
