// Benefit tickets of the city: the restaurant's own for customers or couriers, and those for businesses.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/benefits_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class BenefitsRemoteDS {
 public:
  virtual ~BenefitsRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<BenefitsModel>>> getBenefits(qint64 taxId, QString role, QString restaurantName) = 0;
  virtual QCoro::Task<ApiResult<BenefitsModel>> deleteBenefits(qint64 id) = 0;
  virtual QCoro::Task<ApiResult<BenefitsModel>> setBenefit(QString benefit, QString commerce, QString contact,
                                                           QString cover, QString expireDate, qint64 id,
                                                           QString image, QString lat, QString lng,
                                                           QString otherField, QString role, qint64 taxId) = 0;
};
