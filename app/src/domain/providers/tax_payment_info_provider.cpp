/*
 * Forwards the payment account lookup for a taxId to a shared repository, which the coroutine
 * itself keeps alive until the answer has come back.
 */
#include "domain/providers/tax_payment_info_provider.h"

TaxPaymentInfoProvider::TaxPaymentInfoProvider() : TaxPaymentInfoProvider(TaxPaymentInfoRepository::create()) {}

TaxPaymentInfoProvider::TaxPaymentInfoProvider(std::shared_ptr<TaxPaymentInfoRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<TaxPaymentInfoModel>> TaxPaymentInfoProvider::getPaymentInfo(qint64 taxId) {
  auto repository = repository_;
  co_return co_await repository->getPaymentInfo(taxId);
}
