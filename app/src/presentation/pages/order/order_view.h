// One rendering of an order, for the dashboard's selected-order pane and the order detail
// page: title, person cards, the order lines, the amounts and, where it applies, the
// packaging charge and the pickup hand-over. What differs between the two places is decided
// by the actions' place.
#pragma once

#include "domain/models/order_detail_model.h"

#include <QPointer>
#include <QWidget>

class OrderActions;

class OrderView : public QWidget {
  Q_OBJECT
 public:
  explicit OrderView(OrderActions* actions, QWidget* parent = nullptr);

  // Shows an order; `delivery` is the delivery flag that travels with it.
  void setOrder(const OrderDetailModel& order, bool delivery);
  const OrderDetailModel& order() const { return order_; }
  bool delivery() const { return delivery_; }

 private:
  QPointer<OrderActions> actions_;
  OrderDetailModel order_;
  bool delivery_ = false;
};
