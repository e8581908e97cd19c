// The bank accounts of the restaurant's city for paying commissions by transfer or deposit.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/tax_payment_info_repository.h"

#include <memory>

class TaxPaymentInfoProvider {
 public:
  TaxPaymentInfoProvider();
  explicit TaxPaymentInfoProvider(std::shared_ptr<TaxPaymentInfoRepository> repository);

  QCoro::Task<ApiResult<TaxPaymentInfoModel>> getPaymentInfo(qint64 taxId);

 private:
  std::shared_ptr<TaxPaymentInfoRepository> repository_;
};
