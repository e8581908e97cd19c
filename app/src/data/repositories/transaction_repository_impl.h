// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/transaction_remote_ds.h"
#include "domain/repositories/transaction_repository.h"

#include <memory>

// Declares the repository for transactions and invoice requests. The two operations are
// independent: nothing from a created transaction is kept for a later invoice request, so the
// caller passes all the data again.
class TransactionRepositoryImpl : public TransactionRepository {
 public:
  TransactionRepositoryImpl(std::shared_ptr<TransactionRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<qint64>> createTransaction(qint64 restaurantId, QString paymentIntentId, QString cutDate,
                                                   double amount) override;
  // emailFacturacion and correoFacturacion are separate values and both are forwarded; do not
  // merge them.
  QCoro::Task<RequestOutcome> billingRequest(qint64 restaurantId, QString name, QString amount,
                                             QString emailFacturacion, QString rfc, QString razonSocial,
                                             QString direccion, QString cp, QString ciudad, QString correoFacturacion,
                                             QString regimen) override;

 private:
  std::shared_ptr<TransactionRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
