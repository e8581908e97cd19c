// The record of a commission paid by card, and the invoice request after it.
// What the pages call; forwards to its repository. A call copies its repository into its
// own frame: the provider may go (with its page) while a call runs.
#pragma once

#include "domain/repositories/transaction_repository.h"

#include <memory>

class TransactionProvider {
 public:
  TransactionProvider();
  explicit TransactionProvider(std::shared_ptr<TransactionRepository> repository);

  // The new transaction's id: the reply's top-level "transaction_id".
  QCoro::Task<ApiResult<qint64>> createTransaction(qint64 restaurantId, QString paymentIntentId, QString cutDate,
                                                   double amount);
  // The reply's body is not read: the outcome says whether the request was sent (not offline)
  // and the status it got, so a caller can tell a request that never left from one answered.
  QCoro::Task<RequestOutcome> billingRequest(qint64 restaurantId, QString name, QString amount,
                                             QString emailFacturacion, QString rfc, QString razonSocial,
                                             QString direccion, QString cp, QString ciudad, QString correoFacturacion,
                                             QString regimen);

 private:
  std::shared_ptr<TransactionRepository> repository_;
};
