/*
 * Records payment transactions and sends invoice requests through the remote data source. Both
 * operations go through backend::whenConnected but differ in their offline answer:
 * createTransaction gives an ApiResult failure, billingRequest a default RequestOutcome. Neither
 * is repeated or queued here, so a call refused offline must be made again by the caller.
 */
#include "data/repositories/transaction_repository_impl.h"

#include "data/datasources/transaction_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<TransactionRepository> TransactionRepository::create() {
  return std::make_shared<TransactionRepositoryImpl>(std::make_shared<TransactionRemoteDSImpl>(),
                                                     std::make_shared<NetworkInfo>());
}

TransactionRepositoryImpl::TransactionRepositoryImpl(std::shared_ptr<TransactionRemoteDS> remote,
                                                     std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

// The new number comes wrapped in an ApiResult, so being offline is a failure and cannot be
// mistaken for an id of 0.
QCoro::Task<ApiResult<qint64>> TransactionRepositoryImpl::createTransaction(
    qint64 restaurantId, QString paymentIntentId, QString cutDate, double amount) {
  return backend::whenConnected(network_, backend::offlineFailure<qint64>(),
                                [remote = remote_, restaurantId, paymentIntentId, cutDate, amount] {
                                  return remote->createTransaction(restaurantId, paymentIntentId, cutDate, amount);
                                });
}

// Ten texts follow the id, so swapped arguments compile unnoticed; change the signature, capture
// list and call together. amount is a text here but a double in createTransaction.
QCoro::Task<RequestOutcome> TransactionRepositoryImpl::billingRequest(
    qint64 restaurantId, QString name, QString amount, QString emailFacturacion, QString rfc, QString razonSocial,
    QString direccion, QString cp, QString ciudad, QString correoFacturacion, QString regimen) {
  return backend::whenConnected(network_, RequestOutcome{},
                                [remote = remote_, restaurantId, name, amount, emailFacturacion, rfc, razonSocial, direccion, cp, ciudad, correoFacturacion, regimen] { return remote->billingRequest(restaurantId, name, amount, emailFacturacion, rfc, razonSocial, direccion,
                                            cp, ciudad, correoFacturacion, regimen); });
}
