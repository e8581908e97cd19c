/*
 * Runs the benefits operations against the remote data source once the network check has passed.
 * Offline, the caller gets a failure with the sinConexion() text; online, it gets the data
 * source's own result. No benefit is cached between calls.
 */
#include "data/repositories/benefits_repository_impl.h"

#include "data/datasources/benefits_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Wires the repository to the real data source and a new NetworkInfo; the constructor accepts
// other implementations.
std::shared_ptr<BenefitsRepository> BenefitsRepository::create() {
  return std::make_shared<BenefitsRepositoryImpl>(std::make_shared<BenefitsRemoteDSImpl>(),
                                                  std::make_shared<NetworkInfo>());
}

BenefitsRepositoryImpl::BenefitsRepositoryImpl(std::shared_ptr<BenefitsRemoteDS> remote,
                                               std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<BenefitsModel>>> BenefitsRepositoryImpl::getBenefits(
    qint64 taxId, QString role, QString restaurantName) {
  // The offline failure fixes the type T of whenConnected, so it must name the same list type as
  // this method's result.
  return backend::whenConnected(network_, backend::offlineFailure<QList<BenefitsModel>>(),
                                [remote = remote_, taxId, role, restaurantName] {
                                  return remote->getBenefits(taxId, role, restaurantName);
                                });
}

QCoro::Task<ApiResult<BenefitsModel>> BenefitsRepositoryImpl::deleteBenefits(qint64 id) {
  // A deletion refused offline is not queued for later; the caller has to ask again.
  return backend::whenConnected(network_, backend::offlineFailure<BenefitsModel>(),
                                [remote = remote_, id] {
                                  return remote->deleteBenefits(id);
                                });
}

QCoro::Task<ApiResult<BenefitsModel>> BenefitsRepositoryImpl::setBenefit(
    QString benefit, QString commerce, QString contact, QString cover, QString expireDate, qint64 id, QString image,
    QString lat, QString lng, QString otherField, QString role, qint64 taxId) {
  // The twelve values are copied into the lambda because it may run after this method has
  // returned.
  return backend::whenConnected(network_, backend::offlineFailure<BenefitsModel>(),
                                [remote = remote_, benefit, commerce, contact, cover, expireDate, id, image, lat, lng, otherField, role, taxId] { return remote->setBenefit(benefit, commerce, contact, cover, expireDate, id, image, lat, lng,
                                        otherField, role, taxId); });
}
