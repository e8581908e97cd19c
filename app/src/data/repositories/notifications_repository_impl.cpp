/*
 * Lists and creates notifications through the remote data source, with the network check before
 * either. The outcome comes back as an ApiResult, whether from the offline step or from the data
 * source.
 */
#include "data/repositories/notifications_repository_impl.h"

#include "data/datasources/notifications_remote_ds_impl.h"
#include "data/remote/backend_api.h"

// Callers get the interface type, already wired to the real data source.
std::shared_ptr<NotificationsRepository> NotificationsRepository::create() {
  return std::make_shared<NotificationsRepositoryImpl>(std::make_shared<NotificationsRemoteDSImpl>(), std::make_shared<NetworkInfo>());
}

NotificationsRepositoryImpl::NotificationsRepositoryImpl(std::shared_ptr<NotificationsRemoteDS> remote, std::shared_ptr<NetworkInfo> network)
    : remote_(std::move(remote)), network_(std::move(network)) {}

QCoro::Task<ApiResult<QList<NotificationsModel>>> NotificationsRepositoryImpl::getNotifications(qint64 taxId, qint64 userId) {
  return backend::whenConnected(network_, backend::offlineFailure<QList<NotificationsModel>>(),
                                [remote = remote_, taxId, userId] {
                                  return remote->getNotifications(taxId, userId);
                                });
}

QCoro::Task<ApiResult<NotificationsModel>> NotificationsRepositoryImpl::createNotification(QString body, qint64 taxId, qint64 userId) {
  // A passed check does not promise delivery: the connection may drop before the remote call,
  // which can then still fail on its own.
  return backend::whenConnected(network_, backend::offlineFailure<NotificationsModel>(),
                                [remote = remote_, body, taxId, userId] {
                                  return remote->createNotification(body, taxId, userId);
                                });
}
