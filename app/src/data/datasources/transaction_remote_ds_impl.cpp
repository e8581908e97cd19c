/*
 * Records a commission paid by card and sends the invoice request that follows it. Both calls post
 * a flat JSON body, but they report differently: createTransaction reads the new id out of the
 * reply, while billingRequest passes back only the status.
 */
#include "data/datasources/transaction_remote_ds_impl.h"

#include "core/debug_print.h"
#include "data/json/json_body.h"

using namespace jsonread;

TransactionRemoteDSImpl::TransactionRemoteDSImpl(std::shared_ptr<backend::BackendApi> api) : api_(std::move(api)) {}

// cutDate goes out twice, inside the readable note and alone as last_created, so its format must
// suit both. The payment intent id travels as stripe_payment.
QCoro::Task<ApiResult<qint64>> TransactionRemoteDSImpl::createTransaction(qint64 restaurantId, QString paymentIntentId,
                                                                         QString cutDate, double amount) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .integer("rider_user_id", 0)
                              .text("note", QStringLiteral("Pago de comisiones, con fecha de corte ") + cutDate)
                              .decimal("amount", amount)
                              .text("pay_via", QStringLiteral("stripe"))
                              .text("type", QStringLiteral("restaurant"))
                              .text("stripe_payment", paymentIntentId)
                              .text("last_created", cutDate)
                              .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/transaction/createTransaction"), body);
  // The reader gets the whole reply, because the id lies beside "data" and not within it.
  co_return backend::mapReply<qint64>(reply, [](const Json& r) {
    debugPrint(QString::fromStdString(r.dump()));
    // At the top level, not under "data".
    const Json* id = member(requireObject(r, "transaction reply"), "transaction_id");
    // A missing id is raised as a format error rather than defaulted, so a caller can't take a
    // made-up 0 for a recorded transaction.
    if (!id) throw ReplyFormatError("member 'transaction_id': expected an integer");
    return integerValue(*id, "transaction_id");
  });
}

// Here amount is text and is sent exactly as given, unlike the double in createTransaction. With
// so many neighbouring QString parameters, a swapped pair would still compile, so check the order
// at each call.
QCoro::Task<RequestOutcome> TransactionRemoteDSImpl::billingRequest(qint64 restaurantId, QString name, QString amount,
                                                                    QString emailFacturacion, QString rfc,
                                                                    QString razonSocial, QString direccion, QString cp,
                                                                    QString ciudad, QString correoFacturacion,
                                                                    QString regimen) {
  auto api = api_;
  const QByteArray body = JsonBody()
                              .integer("restaurant_id", restaurantId)
                              .text("name", name)
                              .text("amount", amount)
                              .text("email_facturacion", emailFacturacion)
                              .text("rfc", rfc)
                              .text("razon_social", razonSocial)
                              .text("direccion", direccion)
                              .text("cp", cp)
                              .text("ciudad", ciudad)
                              .text("correoFacturacion", correoFacturacion)
                              .text("regimen", regimen)
                              .bytes();
  // A 500 comes back as {true, 500}: the first member is true for any status, so it alone doesn't
  // mean acceptance.
  const http::HttpReply reply = co_await api->post(QStringLiteral("/transaction/billingRequest"), body);
  // The body is not read; the status tells the caller whether the request was taken.
  co_return RequestOutcome{true, reply.status};
}
