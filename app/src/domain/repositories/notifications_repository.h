// The platform notifications of the restaurant's user, and the order-ready notice to a courier.
#pragma once

#include "domain/api_result.h"
#include "domain/models/notifications_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

class NotificationsRepository {
 public:
  virtual ~NotificationsRepository() = default;
  static std::shared_ptr<NotificationsRepository> create();

  // In the reply's order: the first is the newest.
  virtual QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId) = 0;
  // Sends the order-ready notice to the courier userId ("¡Orden Lista! ✅", tag "dashboard").
  virtual QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId) = 0;
};
