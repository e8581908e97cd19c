/*
 * Abstract access to notifications, listed or created for a tax id and user id pair, with results
 * delivered through awaitable tasks.
 */
#pragma once

#include "domain/api_result.h"
#include "domain/models/notifications_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

class NotificationsRemoteDS {
 public:
  virtual ~NotificationsRemoteDS() = default;
  virtual QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId) = 0;
  virtual QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId) = 0;
};
