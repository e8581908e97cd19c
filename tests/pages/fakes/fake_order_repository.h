// The order repository scripted: the active list, the history, single orders by id, the
// search by folio, and what the order pages send (answers, packaging, pickup hand-over,
// courier errands), every call written down in its script.
#pragma once

#include "domain/repositories/order_repository.h"
#include "pages/fakes/fake_script.h"

#include <QHash>

#include <functional>

namespace testing_support {

// Plays the order backend from values a test sets: the overrides log their arguments and answer
// through scripted(), keyed by method name. Most of the state is copied when the call is made, but
// getOrder and restaurantResponseOrder go on after their wait and read `details` and `onResponse`
// then, so the fake must outlive those calls. Together they can play a change of state: a response
// runs `onResponse`, which may rewrite `details`, and the next getOrder that falls due finds the
// new order.
class FakeOrderRepository : public OrderRepository {
 public:
  explicit FakeOrderRepository(std::shared_ptr<Script> s = std::make_shared<Script>()) : script(std::move(s)) {}

  std::shared_ptr<Script> script;
  ApiResult<QList<OrderModel>> orders = ApiResult<QList<OrderModel>>::success({});
  ApiResult<QList<OrderModel>> record = ApiResult<QList<OrderModel>>::success({});
  QHash<QString, ApiResult<OrderDetailModel>> details;  // by id; others answer "No se encontraron datos"
  // Starts as a failure, so a test of a search that finds something must set this first.
  ApiResult<OrderDetailModel> search = ApiResult<OrderDetailModel>::failure(QStringLiteral("No se encontraron datos"));
  // Not an ApiResult, so a message in Script::failures has no effect on it. To script a response
  // that goes wrong, change this value or use the script's `throws` or `unanswered`.
  RequestOutcome response{true, 200};
  ApiResult<QString> closePickup = ApiResult<QString>::success(QStringLiteral("Pedido entregado y archivado"));
  ApiResult<bool> empaque = ApiResult<bool>::success(true);
  // This and `servicePrice` start as failures: a test that expects an order to be placed or a
  // price to be worked out has to set a success first.
  ApiResult<bool> placed = ApiResult<bool>::failure(QStringLiteral("Error de servidor"));
  ApiResult<double> servicePrice = ApiResult<double>::failure(QStringLiteral("Error de servidor"));
  // Runs when a response reaches the backend (the order's state there changes).
  std::function<void(const QString& id, bool accept)> onResponse;

  QCoro::Task<ApiResult<QList<OrderModel>>> getOrders(qint64 restaurantId) override {
    return scripted(script, QStringLiteral("getOrders"), QStringLiteral("getOrders %1").arg(restaurantId), orders);
  }
  QCoro::Task<ApiResult<QList<OrderModel>>> getRecord(qint64 restaurantId, QString date) override {
    return scripted(script, QStringLiteral("getRecord"), QStringLiteral("getRecord %1 %2").arg(restaurantId).arg(date),
                    record);
  }
  // Looked up when the answer is due: the order may change on the "backend" meanwhile.
  QCoro::Task<ApiResult<OrderDetailModel>> getOrder(QString orderId) override {
    // Kept in the coroutine for its whole life, so the failures read after the wait come from the
    // same script that logged the call.
    auto s = script;
    // The 0 is a dummy that picks the plain overload of scripted(): it logs, waits and throws
    // scripted errors, but knows nothing of failure messages. When searching the log,
    // count("getOrder") also matches getOrders and getOrderFromRestaurant lines;
    // callsOf("getOrder") does not.
    co_await scripted(s, QStringLiteral("getOrder"), QStringLiteral("getOrder ") + orderId, 0);
    // Checked by hand because the plain overload skips it. It comes before the lookup, so a
    // scripted failure wins even when `details` holds the order.
    if (s->failures.contains(QStringLiteral("getOrder")))
      co_return ApiResult<OrderDetailModel>::failure(s->failures.value(QStringLiteral("getOrder")));
    const auto it = details.constFind(orderId);
    if (it == details.constEnd()) co_return ApiResult<OrderDetailModel>::failure(QStringLiteral("No se encontraron datos"));
    const ApiResult<OrderDetailModel> answer = *it;
    co_return answer;
  }
  QCoro::Task<ApiResult<OrderDetailModel>> getOrderFromRestaurant(QString orderId, qint64 restaurantId) override {
    return scripted(script, QStringLiteral("getOrderFromRestaurant"),
                    QStringLiteral("getOrderFromRestaurant %1 %2").arg(orderId).arg(restaurantId), search);
  }
  QCoro::Task<RequestOutcome> restaurantResponseOrder(QString orderId, bool accept, QString reason) override {
    // Accepting is logged as 1 and refusing as 2, so refusing order 9 with no reason gives
    // "restaurantResponseOrder 9 2 []". A scripted error leaves from this co_await, and the
    // callback below is then not run.
    const RequestOutcome answer = co_await scripted(
        script, QStringLiteral("restaurantResponseOrder"),
        QStringLiteral("restaurantResponseOrder %1 %2 [%3]").arg(orderId).arg(accept ? 1 : 2).arg(reason), response);
    // Runs after the wait but before the caller gets its answer, so a page that reads the order
    // again on that answer already sees what the callback changed.
    if (answer.reachedBackend() && onResponse) onResponse(orderId, accept);
    co_return answer;
  }
  QCoro::Task<ApiResult<QString>> closePickupOrder(QString orderId) override {
    return scripted(script, QStringLiteral("closePickupOrder"), QStringLiteral("closePickupOrder ") + orderId,
                    closePickup);
  }
  QCoro::Task<ApiResult<bool>> restaurantAddingEmpaque(QString orderId, double amount) override {
    // Two fixed decimals: an amount of 15 is logged as "15.00", and a test must compare with that
    // text.
    return scripted(script, QStringLiteral("restaurantAddingEmpaque"),
                    QStringLiteral("restaurantAddingEmpaque %1 %2").arg(orderId).arg(amount, 0, 'f', 2), empaque);
  }
  QCoro::Task<ApiResult<bool>> restaurantPlaceOrder(QString userId, QString restaurantId, QString, QString, qint64 distance,
                                                    double price, QString, QString, QString, QString, QString, QString,
                                                    int chargeType) override {
    // Only five arguments reach the log; the unnamed ones are dropped, so a test cannot check them
    // here. User 4, restaurant 57, distance 3200, price 45.5 and charge type 1 give
    // "restaurantPlaceOrder 4 57 3200 45.50 1".
    return scripted(script, QStringLiteral("restaurantPlaceOrder"),
                    QStringLiteral("restaurantPlaceOrder %1 %2 %3 %4 %5")
                        .arg(userId, restaurantId)
                        .arg(distance)
                        .arg(price, 0, 'f', 2)
                        .arg(chargeType),
                    placed);
  }
  QCoro::Task<ApiResult<double>> calculateServicePrice(qint64 cityId, qint64 restaurantId, int chargeType,
                                                       double km) override {
    // The kilometres use the default number format, unlike the fixed decimals of the amounts
    // above: 3.0 is logged as "3" and 2.5 as "2.5".
    return scripted(script, QStringLiteral("calculateServicePrice"),
                    QStringLiteral("calculateServicePrice %1 %2 %3 %4").arg(cityId).arg(restaurantId).arg(chargeType).arg(km),
                    servicePrice);
  }
};

}  // namespace testing_support
