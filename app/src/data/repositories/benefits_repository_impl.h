// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/benefits_remote_ds.h"
#include "domain/repositories/benefits_repository.h"

#include <memory>

// Has no state of its own beyond the shared collaborators, so overlapping calls do not disturb
// each other through this object.
class BenefitsRepositoryImpl : public BenefitsRepository {
 public:
  // Shares ownership of both parts; neither may be null.
  BenefitsRepositoryImpl(std::shared_ptr<BenefitsRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<QList<BenefitsModel>>> getBenefits(qint64 taxId, QString role, QString restaurantName) override;
  QCoro::Task<ApiResult<BenefitsModel>> deleteBenefits(qint64 id) override;
  // The parameters run in alphabetical order, which puts id among the strings. Ten of the twelve
  // are QString, so the compiler will not notice two swapped ones.
  QCoro::Task<ApiResult<BenefitsModel>> setBenefit(QString benefit, QString commerce, QString contact, QString cover,
                                                   QString expireDate, qint64 id, QString image, QString lat,
                                                   QString lng, QString otherField, QString role, qint64 taxId) override;

 private:
  std::shared_ptr<BenefitsRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
