/*
 * Passes benefit reads, deletions and saves through to the repository, awaits each and returns its
 * result as it comes; no rows are filtered at this level.
 */
#include "domain/providers/benefits_provider.h"

BenefitsProvider::BenefitsProvider() : BenefitsProvider(BenefitsRepository::create()) {}

BenefitsProvider::BenefitsProvider(std::shared_ptr<BenefitsRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<BenefitsModel>>> BenefitsProvider::getBenefits(
    qint64 taxId, QString role, QString restaurantName) {
  auto repository = repository_;
  co_return co_await repository->getBenefits(taxId, role, restaurantName);
}

QCoro::Task<ApiResult<BenefitsModel>> BenefitsProvider::deleteBenefits(qint64 id) {
  auto repository = repository_;
  co_return co_await repository->deleteBenefits(id);
}

// Ten of the twelve arguments are QStrings and the other two, id and taxId, are both qint64, so
// two swapped within a type still compile. Keep the same order here, in the header and in the
// repository call.
QCoro::Task<ApiResult<BenefitsModel>> BenefitsProvider::setBenefit(QString benefit, QString commerce, QString contact,
                                                                   QString cover, QString expireDate, qint64 id,
                                                                   QString image, QString lat, QString lng,
                                                                   QString otherField, QString role, qint64 taxId) {
  auto repository = repository_;
  co_return co_await repository->setBenefit(benefit, commerce, contact, cover, expireDate, id, image, lat, lng,
                                            otherField, role, taxId);
}
