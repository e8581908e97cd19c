/*
 * Stores the place, page, providers and hooks for the accessors, and answers the three dialog
 * calls by printing a word and the order's id, with no hook or provider called.
 */
#include "presentation/pages/order/order_actions.h"

#include "core/debug_print.h"

// Placeholder bodies: the order pages fill these in.

OrderActions::OrderActions(Place place, QWidget* page, std::shared_ptr<OrderProvider> orders,
                           std::shared_ptr<NotificationsProvider> notifications, Hooks hooks)
    : QObject(page),
      place_(place),
      page_(page),
      orders_(std::move(orders)),
      notifications_(std::move(notifications)),
      hooks_(std::move(hooks)) {}

void OrderActions::crearEmergenteAceptar(const QString& orderId) { debugPrint(QStringLiteral("aceptar ") + orderId); }

void OrderActions::crearEmergenteRechazar(const QString& orderId) { debugPrint(QStringLiteral("rechazar ") + orderId); }

void OrderActions::confirmOrderReady(const OrderDetailModel& order) { debugPrint(QStringLiteral("lista ") + order.id); }

// Null whatever the arguments, so a caller tests the result before it puts it in a layout.
QWidget* OrderActions::orderReadyButton(const OrderDetailModel&, bool, bool) { return nullptr; }
