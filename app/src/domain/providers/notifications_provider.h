// The platform notifications, and the order-ready notice to a courier.
#pragma once

#include "domain/repositories/notifications_repository.h"

#include <memory>

class NotificationsProvider {
 public:
  NotificationsProvider();
  explicit NotificationsProvider(std::shared_ptr<NotificationsRepository> repository);

  QCoro::Task<ApiResult<QList<NotificationsModel>>> getNotifications(qint64 taxId, qint64 userId);
  // The title, the three addressee flags and the tag are fixed: callers give the text, the
  // city id and the courier's user id.
  QCoro::Task<ApiResult<NotificationsModel>> createNotification(QString body, qint64 taxId, qint64 userId);

 private:
  std::shared_ptr<NotificationsRepository> repository_;
};
