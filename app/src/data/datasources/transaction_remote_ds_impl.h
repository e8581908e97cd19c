/*
 * Declares the backend-backed source for commission payments and their invoice requests. A caller
 * first records the payment and can then ask for the invoice; neither call stores anything here,
 * so the restaurant id is passed to both.
 */
#pragma once

#include "data/datasources/transaction_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class TransactionRemoteDSImpl : public TransactionRemoteDS {
 public:
  explicit TransactionRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<qint64>> createTransaction(qint64 restaurantId, QString paymentIntentId, QString cutDate,
                                                   double amount) override;
  QCoro::Task<RequestOutcome> billingRequest(qint64 restaurantId, QString name, QString amount,
                                             QString emailFacturacion, QString rfc, QString razonSocial,
                                             QString direccion, QString cp, QString ciudad, QString correoFacturacion,
                                             QString regimen) override;

 private:
  /* Each call takes its own copy, which keeps the BackendApi alive until the reply arrives. */
  std::shared_ptr<backend::BackendApi> api_;
};
