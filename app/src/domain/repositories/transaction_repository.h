// The record of a commission paid by card, and the invoice request after it.
#pragma once

#include "domain/api_result.h"
#include "domain/models/request_outcome.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class TransactionRepository {
 public:
  virtual ~TransactionRepository() = default;
  // A new TransactionRepositoryImpl with its own data source, HTTP client and NetworkInfo.
  static std::shared_ptr<TransactionRepository> create();

  // The new transaction's id: the reply's top-level "transaction_id".
  virtual QCoro::Task<ApiResult<qint64>> createTransaction(qint64 restaurantId, QString paymentIntentId,
                                                           QString cutDate, double amount) = 0;
  // The reply's body is not read: the outcome says whether the request was sent (not offline)
  // and the status it got, so a caller can tell a request that never left from one answered.
  virtual QCoro::Task<RequestOutcome> billingRequest(qint64 restaurantId, QString name, QString amount,
                                                     QString emailFacturacion, QString rfc, QString razonSocial,
                                                     QString direccion, QString cp, QString ciudad,
                                                     QString correoFacturacion, QString regimen) = 0;
};
