// Benefit tickets of the city: the restaurant's own for customers or couriers, and those for businesses.
#pragma once

#include "domain/api_result.h"
#include "domain/models/benefits_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class BenefitsRepository {
 public:
  virtual ~BenefitsRepository() = default;
  // A new BenefitsRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<BenefitsRepository> create();

  // Role "hotel": every row; any other role: only the rows whose commerce equals
  // restaurantName ignoring letter case. The backend is sent only the city and the role.
  virtual QCoro::Task<ApiResult<QList<BenefitsModel>>> getBenefits(qint64 taxId, QString role, QString restaurantName) = 0;
  // The first element of the reply's "data" array (an empty array fails the task).
  virtual QCoro::Task<ApiResult<BenefitsModel>> deleteBenefits(qint64 id) = 0;
  // id 0 creates a benefit, any other id changes that one.
  virtual QCoro::Task<ApiResult<BenefitsModel>> setBenefit(QString benefit, QString commerce, QString contact,
                                                           QString cover, QString expireDate, qint64 id,
                                                           QString image, QString lat, QString lng,
                                                           QString otherField, QString role, qint64 taxId) = 0;
};
