// Benefit tickets of the city: the restaurant's own for customers or couriers, and those for businesses.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/benefits_repository.h"

#include <memory>

class BenefitsProvider {
 public:
  BenefitsProvider();
  explicit BenefitsProvider(std::shared_ptr<BenefitsRepository> repository);

  // Role "hotel": every row; any other role: only the rows whose commerce equals
  // restaurantName ignoring letter case. The backend is sent only the city and the role.
  QCoro::Task<ApiResult<QList<BenefitsModel>>> getBenefits(qint64 taxId, QString role, QString restaurantName);
  // The first element of the reply's "data" array (an empty array fails the task).
  QCoro::Task<ApiResult<BenefitsModel>> deleteBenefits(qint64 id);
  // id 0 creates a benefit, any other id changes that one.
  QCoro::Task<ApiResult<BenefitsModel>> setBenefit(QString benefit, QString commerce, QString contact, QString cover,
                                                   QString expireDate, qint64 id, QString image, QString lat,
                                                   QString lng, QString otherField, QString role, qint64 taxId);

 private:
  std::shared_ptr<BenefitsRepository> repository_;
};
