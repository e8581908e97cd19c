// The desktop's notifications on Windows: the application keeps its toast identity (name,
// user-model id, activator) but the desktop application shows no toast, so nothing is sent.
#include "core/services/desktop_notifications_backend.h"

#include "core/services/desktop_notifications.h"

namespace notification_backend {

bool listen(DesktopNotifications*) { return false; }

QCoro::Task<std::optional<uint>> show(NotificationIdentity, uint, QString, QString) { co_return std::nullopt; }

QCoro::Task<> close(QList<uint>) { co_return; }

}  // namespace notification_backend
