// The record of a commission paid by card, and the invoice request after it.
// One operation per backend endpoint.
#pragma once

#include "domain/api_result.h"
#include "domain/models/request_outcome.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class TransactionRemoteDS {
 public:
  virtual ~TransactionRemoteDS() = default;
  virtual QCoro::Task<ApiResult<qint64>> createTransaction(qint64 restaurantId, QString paymentIntentId,
                                                           QString cutDate, double amount) = 0;
  virtual QCoro::Task<RequestOutcome> billingRequest(qint64 restaurantId, QString name, QString amount,
                                                     QString emailFacturacion, QString rfc, QString razonSocial,
                                                     QString direccion, QString cp, QString ciudad,
                                                     QString correoFacturacion, QString regimen) = 0;
};
