#include "data/repositories/benefits_repository_impl.h"

#include "data/datasources/benefits_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<BenefitsRepository> BenefitsRepository::create() {
  return std::make_shared<BenefitsRepositoryImpl>(std::make_shared<BenefitsRemoteDSImpl>(),
                                                  std::make_shared<NetworkInfo>());
}

BenefitsRepositoryImpl::BenefitsRepositoryImpl(std::shared_ptr<BenefitsRemoteDS> remote,
                                               std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<BenefitsModel>>> BenefitsRepositoryImpl::getBenefits(
    qint64 taxId, QString role, QString restaurantName) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<BenefitsModel>>();
  co_return co_await remote->getBenefits(taxId, role, restaurantName);
}

QCoro::Task<ApiResult<BenefitsModel>> BenefitsRepositoryImpl::deleteBenefits(qint64 id) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<BenefitsModel>();
  co_return co_await remote->deleteBenefits(id);
}

QCoro::Task<ApiResult<BenefitsModel>> BenefitsRepositoryImpl::setBenefit(
    QString benefit, QString commerce, QString contact, QString cover, QString expireDate, qint64 id, QString image,
    QString lat, QString lng, QString otherField, QString role, qint64 taxId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<BenefitsModel>();
  co_return co_await remote->setBenefit(benefit, commerce, contact, cover, expireDate, id, image, lat, lng,
                                        otherField, role, taxId);
}
