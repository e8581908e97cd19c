/*
 * Forwards the two steps around a card payment, its record and the invoice request, to a shared
 * repository held by each running call. Neither step checks that the other was made.
 */
#include "domain/providers/transaction_provider.h"

TransactionProvider::TransactionProvider() : TransactionProvider(TransactionRepository::create()) {}

TransactionProvider::TransactionProvider(std::shared_ptr<TransactionRepository> repository) : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<qint64>> TransactionProvider::createTransaction(
    qint64 restaurantId, QString paymentIntentId, QString cutDate, double amount) {
  auto repository = repository_;
  co_return co_await repository->createTransaction(restaurantId, paymentIntentId, cutDate, amount);
}

// Ten strings in a row follow the id, so the compiler cannot notice a swapped pair. amount is text
// here but a double in createTransaction, and emailFacturacion and correoFacturacion are separate
// arguments, both sent on.
QCoro::Task<RequestOutcome> TransactionProvider::billingRequest(qint64 restaurantId, QString name, QString amount,
                                                                QString emailFacturacion, QString rfc,
                                                                QString razonSocial, QString direccion, QString cp,
                                                                QString ciudad, QString correoFacturacion,
                                                                QString regimen) {
  auto repository = repository_;
  co_return co_await repository->billingRequest(restaurantId, name, amount, emailFacturacion, rfc, razonSocial,
                                                direccion, cp, ciudad, correoFacturacion, regimen);
}
