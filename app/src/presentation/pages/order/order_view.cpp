/*
 * Shows an order as a centred title over empty space. The constructor makes the label, and
 * setOrder finds it again by its object name, so the name must stay the same in both.
 */
#include "presentation/pages/order/order_view.h"

#include "presentation/pages/order/order_actions.h"

#include <QLabel>
#include <QVBoxLayout>

OrderView::OrderView(OrderActions* actions, QWidget* parent) : QWidget(parent), actions_(actions) {
  auto* column = new QVBoxLayout(this);
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("orderTitle"));
  title->setTextFormat(Qt::PlainText);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  column->addStretch(1);
}

void OrderView::setOrder(const OrderDetailModel& order, bool delivery) {
  // Copied, so order() stays valid after the caller's order is gone.
  order_ = order;
  delivery_ = delivery;
  if (auto* title = findChild<QLabel*>(QStringLiteral("orderTitle"))) title->setText(QStringLiteral("ORDEN #") + order.id);
}
