/*
 * Forwards notification reads and the notice to a courier to the repository and returns the
 * results unchanged.
 */
#include "domain/providers/notifications_provider.h"

NotificationsProvider::NotificationsProvider() : NotificationsProvider(NotificationsRepository::create()) {}

NotificationsProvider::NotificationsProvider(std::shared_ptr<NotificationsRepository> repository)
    : repository_(std::move(repository)) {}

QCoro::Task<ApiResult<QList<NotificationsModel>>> NotificationsProvider::getNotifications(qint64 taxId,
                                                                                          qint64 userId) {
  // This local shared_ptr keeps the repository alive until the awaited call ends, even if the
  // provider is destroyed meanwhile; nothing after the co_await may use a member.
  auto repository = repository_;
  co_return co_await repository->getNotifications(taxId, userId);
}

QCoro::Task<ApiResult<NotificationsModel>> NotificationsProvider::createNotification(QString body, qint64 taxId,
                                                                                     qint64 userId) {
  auto repository = repository_;
  co_return co_await repository->createNotification(body, taxId, userId);
}
