/*
 * Builds an order detail page and pushes it on the navigator found from `from`, giving the page
 * its providers and the route a map with the same order id and flag.
 */
#include "presentation/pages/orders/order_detail_opener.h"

#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/orders/order_detail_page.h"

void openOrderDetail(QWidget* from, UserPreferencesRepositoryImpl& prefs, const QString& orderId, bool isRaduvere,
                     std::shared_ptr<OrderProvider> orders, std::shared_ptr<NotificationsProvider> notifications) {
  Navigator* nav = Navigator::of(from);
  if (!nav) return;
  // Reached only with a navigator, so no provider is created when there is nowhere to push the
  // page.
  if (!orders) orders = std::make_shared<OrderProvider>();
  if (!notifications) notifications = std::make_shared<NotificationsProvider>();
  QVariantMap argument;
  argument.insert(QStringLiteral("orderId"), orderId);
  argument.insert(QStringLiteral("isRaduvere"), isRaduvere);
  nav->push(new OrderDetailPage(prefs, orderId, isRaduvere, std::move(orders), std::move(notifications)),
            QStringLiteral("orderdetail"), argument);
}
