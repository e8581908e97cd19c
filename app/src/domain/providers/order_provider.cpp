/*
 * Relays order reads, answers to orders and courier errands from the pages to the repository. Each
 * call runs the same way: it takes its own hold on the repository, awaits the repository's task
 * and returns that result untouched. Only placing an errand and pricing one add a step, turning
 * the charge-type label into a number before forwarding.
 */
#include "domain/providers/order_provider.h"

#include "core/config/constants.h"

OrderProvider::OrderProvider() : OrderProvider(OrderRepository::create()) {}

OrderProvider::OrderProvider(std::shared_ptr<OrderRepository> repository) : repository_(std::move(repository)) {}

// Looks the label up in tipoCobro() by exact, case-sensitive comparison and returns its position
// plus one, so the order of that list decides the numbers sent: a match at index 1 gives 2. With
// duplicates the first match wins.
int OrderProvider::chargeTypeNumber(const QString& label) {
  const QStringList& labels = tipoCobro();
  // Both bounds matter: the size check covers a shorter or empty list, and the limit of 3 keeps a
  // fourth label from yielding 4, so it falls through to 1.
  for (int i = 0; i < labels.size() && i < 3; ++i)
    if (labels[i] == label) return i + 1;
  return 1;
}

QCoro::Task<ApiResult<QList<OrderModel>>> OrderProvider::getOrders(qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getOrders(restaurantId);
}

QCoro::Task<ApiResult<QList<OrderModel>>> OrderProvider::getRecord(qint64 restaurantId, QString date) {
  auto repository = repository_;
  co_return co_await repository->getRecord(restaurantId, date);
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderProvider::getOrder(QString orderId) {
  auto repository = repository_;
  co_return co_await repository->getOrder(orderId);
}

QCoro::Task<ApiResult<OrderDetailModel>> OrderProvider::getOrderFromRestaurant(QString orderId, qint64 restaurantId) {
  auto repository = repository_;
  co_return co_await repository->getOrderFromRestaurant(orderId, restaurantId);
}

QCoro::Task<RequestOutcome> OrderProvider::restaurantResponseOrder(QString orderId, bool accept, QString reason) {
  auto repository = repository_;
  co_return co_await repository->restaurantResponseOrder(orderId, accept, reason);
}

QCoro::Task<ApiResult<QString>> OrderProvider::closePickupOrder(QString orderId) {
  auto repository = repository_;
  co_return co_await repository->closePickupOrder(orderId);
}

QCoro::Task<ApiResult<bool>> OrderProvider::restaurantAddingEmpaque(QString orderId, double amount) {
  auto repository = repository_;
  co_return co_await repository->restaurantAddingEmpaque(orderId, amount);
}

QCoro::Task<ApiResult<bool>> OrderProvider::restaurantPlaceOrder(QString userId, QString restaurantId,
                                                                 QString instructions, QString acceptedReason,
                                                                 qint64 distance, double price, QString phone,
                                                                 QString name, QString origin, QString destination,
                                                                 QString latitude, QString longitude,
                                                                 QString chargeType) {
  auto repository = repository_;
  // The number is worked out before the wait and kept in the frame, so the provider is not needed
  // once the request is running.
  const int number = chargeTypeNumber(chargeType);
  co_return co_await repository->restaurantPlaceOrder(userId, restaurantId, instructions, acceptedReason, distance,
                                                      price, phone, name, origin, destination, latitude, longitude,
                                                      number);
}

QCoro::Task<ApiResult<double>> OrderProvider::calculateServicePrice(qint64 cityId, qint64 restaurantId,
                                                                    QString chargeType, double km) {
  auto repository = repository_;
  // The repository takes the number third and km fourth; int and double convert into each other
  // implicitly, so a swap would still compile.
  const int number = chargeTypeNumber(chargeType);
  co_return co_await repository->calculateServicePrice(cityId, restaurantId, number, km);
}
