/*
 * Declares the notification calls over a BackendApi that may be shared with other data sources,
 * since the object holds it by shared pointer and does not own it alone.
 */
#pragma once

#include "data/datasources/notifications_remote_ds.h"
#include "data/remote/backend_api.h"

#include <memory>

class NotificationsRemoteDSImpl : public NotificationsRemoteDS {
 public:
  explicit NotificationsRemoteDSImpl(
      std::shared_ptr<backend::BackendApi> api = std::make_shared<backend::BackendApi>());

  QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId) override;
  QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId) override;

 private:
  std::shared_ptr<backend::BackendApi> api_;
};
