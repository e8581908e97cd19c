/*
 * Fetches the payment information of one tax id through the remote data source, guarded by the
 * network check. create() wires the real collaborators, and the constructor accepts others.
 */
#include "data/repositories/tax_payment_info_repository_impl.h"

#include "data/datasources/tax_payment_info_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<TaxPaymentInfoRepository> TaxPaymentInfoRepository::create() {
  return std::make_shared<TaxPaymentInfoRepositoryImpl>(std::make_shared<TaxPaymentInfoRemoteDSImpl>(),
                                                        std::make_shared<NetworkInfo>());
}

TaxPaymentInfoRepositoryImpl::TaxPaymentInfoRepositoryImpl(std::shared_ptr<TaxPaymentInfoRemoteDS> remote,
                                                           std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<TaxPaymentInfoModel>> TaxPaymentInfoRepositoryImpl::getPaymentInfo(qint64 taxId) {
  return backend::whenConnected(network_, backend::offlineFailure<TaxPaymentInfoModel>(),
                                [remote = remote_, taxId] {
                                  return remote->getPaymentInfo(taxId);
                                });
}
