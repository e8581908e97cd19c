// Opens the order detail page above the page that holds `from`.
#pragma once

#include <QString>

#include <memory>

class NotificationsProvider;
class OrderProvider;
class QWidget;
class UserPreferencesRepositoryImpl;

// The page reads through `orders` and `notifications`; fresh providers where they are null.
void openOrderDetail(QWidget* from, UserPreferencesRepositoryImpl& prefs, const QString& orderId, bool isRaduvere,
                     std::shared_ptr<OrderProvider> orders = {}, std::shared_ptr<NotificationsProvider> notifications = {});
