// Every operation first asks NetworkInfo; offline nothing is sent.
#pragma once

#include "core/network_info.h"
#include "data/datasources/notifications_remote_ds.h"
#include "domain/repositories/notifications_repository.h"

#include <memory>

// Connects the abstract repository to a data source and a network check, both replaceable through
// the constructor.
class NotificationsRepositoryImpl : public NotificationsRepository {
 public:
  NotificationsRepositoryImpl(std::shared_ptr<NotificationsRemoteDS> remote, std::shared_ptr<NetworkInfo> network);

  QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId) override;
  // taxId comes before userId, as in getNotifications; both are qint64, so a swap would compile.
  QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId) override;

 private:
  std::shared_ptr<NotificationsRemoteDS> remote_;
  std::shared_ptr<NetworkInfo> network_;
};
