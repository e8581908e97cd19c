#include "data/repositories/notifications_repository_impl.h"

#include "data/datasources/notifications_remote_ds_impl.h"
#include "data/remote/backend_api.h"

std::shared_ptr<NotificationsRepository> NotificationsRepository::create() {
  return std::make_shared<NotificationsRepositoryImpl>(std::make_shared<NotificationsRemoteDSImpl>(), std::make_shared<NetworkInfo>());
}

NotificationsRepositoryImpl::NotificationsRepositoryImpl(std::shared_ptr<NotificationsRemoteDS> remote, std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<NotificationsModel>>> NotificationsRepositoryImpl::getNotifications(qint64 taxId, qint64 userId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<QList<NotificationsModel>>();
  co_return co_await remote->getNotifications(taxId, userId);
}

QCoro::Task<ApiResult<NotificationsModel>> NotificationsRepositoryImpl::createNotification(QString body, qint64 taxId, qint64 userId) {
  auto remote = remote_;
  auto network = network_;
  const bool connected = co_await network->isConnected();
  if (!connected) co_return backend::offlineFailure<NotificationsModel>();
  co_return co_await remote->createNotification(body, taxId, userId);
}
