#include "core/services/socket_service.h"

#include <QVariantMap>

SocketService::SocketService() = default;

void SocketService::restartPendingOrder() {
  pendingOrders_ = QVariantList();
  notifyListeners();
}

void SocketService::removePendingOrder(const QString& orderId) {
  for (qsizetype i = 0; i < pendingOrders_.size(); ++i) {
    const QVariantMap entry = pendingOrders_.at(i).toMap();
    if (entry.contains(QStringLiteral("order_id")) && entry.value(QStringLiteral("order_id")).toString() == orderId) {
      pendingOrders_.removeAt(i);
      break;
    }
  }
  notifyListeners();
}
