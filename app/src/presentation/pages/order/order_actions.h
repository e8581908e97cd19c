// The order actions of one page, the dashboard or the order detail page: the accept and
// reject dialogs, the packaging charge, "¡ORDEN LISTA!" and the pickup hand-over. Both places
// share this code; what differs between them is decided here, by `place`.
#pragma once

#include "domain/models/order_detail_model.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class NotificationsProvider;
class OrderProvider;

class OrderActions : public QObject {
  Q_OBJECT
 public:
  enum class Place { Dashboard, DetailPage };

  struct Hooks {
    // The dashboard's silencing of the alert (unused on the detail page).
    std::function<void()> stopFile;
    // After an action: the dashboard rebuilds (reads again), the detail page reads its order.
    std::function<void()> refresh;
  };

  OrderActions(Place place, QWidget* page, std::shared_ptr<OrderProvider> orders,
               std::shared_ptr<NotificationsProvider> notifications, Hooks hooks);

  Place place() const { return place_; }
  QWidget* page() const { return page_; }
  const std::shared_ptr<OrderProvider>& orders() const { return orders_; }
  const std::shared_ptr<NotificationsProvider>& notifications() const { return notifications_; }
  const Hooks& hooks() const { return hooks_; }

  // Open their dialog over the page and return at once.
  void crearEmergenteAceptar(const QString& orderId);
  void crearEmergenteRechazar(const QString& orderId);
  void confirmOrderReady(const OrderDetailModel& order);

  // "¡ORDEN LISTA!" for the top bar, or null when it is not shown for this order. `loaded`:
  // the page has shown the order once; `delivery`: the order is a delivery order.
  QWidget* orderReadyButton(const OrderDetailModel& order, bool loaded, bool delivery);

 private:
  Place place_;
  QPointer<QWidget> page_;
  std::shared_ptr<OrderProvider> orders_;
  std::shared_ptr<NotificationsProvider> notifications_;
  Hooks hooks_;
};
