// The real-time order channel: the pending new orders and change notifications.
#pragma once

#include "presentation/framework/change_notifier.h"

#include <QVariantList>

class SocketService : public ChangeNotifier {
  Q_OBJECT
 public:
  SocketService();

  const QVariantList& pendingOrders() const { return pendingOrders_; }
  void restartPendingOrder();
  void removePendingOrder(const QString& orderId);

 private:
  QVariantList pendingOrders_;
};
