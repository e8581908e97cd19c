// The real-time order channel: the new orders not yet acknowledged, and a change
// notification on every event and every connection change. It only listens.
#pragma once

#include "core/socketio/socket_io_client.h"
#include "core/async/change_notifier.h"

#include <QVariantList>

#include <memory>

class SocketService : public ChangeNotifier {
  Q_OBJECT
 public:
  // Connects to the configured backend at once.
  SocketService();
  // Tests and tools: another base address or other client settings.
  SocketService(const QString& baseAddress, socketio::ClientOptions options);
  ~SocketService() override;

  // The "data" members of the new orders, in arrival order. The channel follows the
  // restaurant stored now: entries of a restaurant that is no longer stored are dropped.
  const QVariantList& pendingOrders() const;
  void restartPendingOrder();
  // Removes the first entry whose "order_id" reads as this id (a number by its decimal text).
  void removePendingOrder(const QString& orderId);

  socketio::SocketIoClient& client() { return *socket_; }
  qint64 listenedRestaurantId() const { return restaurantId_; }

 private:
  void initConfig(const QString& baseAddress, socketio::ClientOptions options);
  void listenTo(qint64 restaurantId);
  void followStoredRestaurant() const;
  void onNewOrder(const nlohmann::json& args);

  mutable QVariantList pendingOrders_;
  mutable qint64 restaurantId_ = 0;
  std::unique_ptr<socketio::SocketIoClient> socket_;
};
