/*
 * Declares the backend-backed source of payment account details, a single awaited call over a
 * BackendApi that can be shared with other data sources.
 */
#pragma once

#include "data/datasources/tax_payment_info_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class TaxPaymentInfoRemoteDSImpl : public TaxPaymentInfoRemoteDS {
 public:
  explicit TaxPaymentInfoRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<TaxPaymentInfoModel>> getPaymentInfo(qint64 taxId) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
