/*
 * Fetches the payment accounts for a tax id with a single backend read and hands the "data" object
 * of the reply to the model reader.
 */
#include "data/datasources/tax_payment_info_remote_ds_impl.h"

#include "data/json/json_body.h"
#include "data/models/tax_payment_info_model_impl.h"

using namespace jsonread;

TaxPaymentInfoRemoteDSImpl::TaxPaymentInfoRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

QCoro::Task<ApiResult<TaxPaymentInfoModel>> TaxPaymentInfoRemoteDSImpl::getPaymentInfo(qint64 taxId) {
  // Copied so the BackendApi outlives this object if it is destroyed during the wait.
  auto api = api_;
  const QByteArray body = JsonBody().integer("tax_id", taxId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/taxpaymentinfo/getPaymentInfo"), body);
  co_return backend::mapReply<TaxPaymentInfoModel>(reply, [](const Json& r) {
    return TaxPaymentInfoModelImpl::fromJson(object(requireObject(r, "payment information reply"), "data"));
  });
}
