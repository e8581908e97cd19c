// The real-time order channel: the new orders not yet acknowledged, and a change
// notification on every event and every connection change. It only listens.
#pragma once

#include "core/socketio/socket_io_client.h"
#include "core/async/change_notifier.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantList>

#include <deque>
#include <memory>
#include <optional>

class SocketService : public ChangeNotifier {
  Q_OBJECT
 public:
  // Connects to the configured backend at once.
  SocketService();
  // Tests and tools: another base address or other client settings.
  SocketService(const QString& baseAddress, socketio::ClientOptions options);
  ~SocketService() override;

  // The "data" members of the new orders, in arrival order, one entry per order. The channel
  // follows the restaurant stored now: entries of a restaurant that is no longer stored are
  // dropped.
  const QVariantList& pendingOrders() const;
  void restartPendingOrder();
  // Removes the entry whose "order_id" reads as this id (a number by its decimal text).
  void removePendingOrder(const QString& orderId);

  // One order of a successful read of the active list.
  struct ListedOrder {
    QString id;
    bool waiting = false;  // still waits for the restaurant's answer
  };
  // After each successful read of the active list. Socket.IO replays nothing: a waiting order
  // that neither an event nor an earlier read showed (one made while the channel was down)
  // becomes pending as its event would have made it, except at the first read, which only
  // takes what already waits. An entry goes when the read shows its order answered, or no
  // longer lists an order it listed before; an order not listed yet (the backend a moment
  // behind its event) keeps its entry. Notifies only when the list changed.
  void followActiveOrders(const QList<ListedOrder>& orders);
  // The channel connected again after a loss and no read of the list followed yet: what it
  // missed meanwhile must be read.
  bool missedEventsReadDue() const { return missedEventsReadDue_; }
  bool isConnected() const;

  socketio::SocketIoClient& client() { return *socket_; }
  qint64 listenedRestaurantId() const { return restaurantId_; }

 private:
  void initConfig(const QString& baseAddress, socketio::ClientOptions options);
  void listenTo(qint64 restaurantId);
  void followStoredRestaurant() const;
  void onNewOrder(const nlohmann::json& args);
  qsizetype indexOfPending(const QString& orderId) const;
  void rememberAnnounced(const QString& orderId);
  void forgetOrders() const;

  mutable QVariantList pendingOrders_;
  mutable qint64 restaurantId_ = 0;
  // The ids of the last successful read (none before the first), the orders announced that no
  // read listed yet (oldest first, a bounded few), and those a read made pending: a late event
  // of one of them rings nothing more.
  mutable std::optional<QHash<QString, bool>> listed_;  // id -> still waiting
  mutable std::deque<QString> announced_;
  mutable QSet<QString> foundByRead_;
  bool everConnected_ = false;
  bool missedEventsReadDue_ = false;
  std::unique_ptr<socketio::SocketIoClient> socket_;
};
