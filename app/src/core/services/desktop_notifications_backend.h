// The platform's side of the desktop notifications: one file per platform.
#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class DesktopNotifications;
struct NotificationIdentity;

namespace notification_backend {

// Sends the service's taps and closings to the receiver's slots; false when there is none.
bool listen(DesktopNotifications* receiver);
// Shows a notification (replacing the service's `replaces`, 0 for none); the service's id,
// or nothing when it showed none.
QCoro::Task<std::optional<uint>> show(NotificationIdentity identity, uint replaces, QString title, QString body);
QCoro::Task<> close(QList<uint> serverIds);

}  // namespace notification_backend
