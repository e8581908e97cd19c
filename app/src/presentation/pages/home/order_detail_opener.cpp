#include "presentation/pages/home/order_detail_opener.h"

#include "presentation/framework/navigator.h"
#include "presentation/pages/placeholder_page.h"

void openOrderDetail(QWidget* from, const QString& orderId, bool isRaduvere) {
  Navigator* nav = Navigator::of(from);
  if (!nav) return;
  // The detail page comes with the order pages; until then its place holder stands in.
  QVariantMap argument;
  argument.insert(QStringLiteral("orderId"), orderId);
  argument.insert(QStringLiteral("isRaduvere"), isRaduvere);
  nav->push(new PlaceholderPage(QStringLiteral("orderdetail")), QStringLiteral("orderdetail"), argument);
}
