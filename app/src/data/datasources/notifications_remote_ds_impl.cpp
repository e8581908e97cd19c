/*
 * Lists and creates notifications through the backend, sending JSON and mapping the reply's "data"
 * to models. The caller of a creation chooses the text and the two ids; title, audience flags and
 * tag are fixed here. A creation that does not answer 200 is also printed for debugging.
 */
#include "data/datasources/notifications_remote_ds_impl.h"

#include "core/debug_print.h"
#include "data/json/json_body.h"
#include "data/models/notifications_model_impl.h"

using namespace jsonread;

NotificationsRemoteDSImpl::NotificationsRemoteDSImpl(std::shared_ptr<backend::BackendApi> api)
    : api_(std::move(api)) {}

QCoro::Task<ApiResult<QList<NotificationsModel>>> NotificationsRemoteDSImpl::getNotifications(qint64 taxId,
                                                                                              qint64 userId) {
  auto api = api_;
  const QByteArray body = JsonBody().integer("tax_id", taxId).integer("user_id", userId).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/notifications/getNotifications"), body);
  co_return backend::mapReply<QList<NotificationsModel>>(reply, [](const Json& r) {
    // "data" is a list here, while createNotification expects a single object under the same key.
    return list(requireObject(r, "reply"), "data", &NotificationsModelImpl::fromJson);
  });
}

QCoro::Task<ApiResult<NotificationsModel>> NotificationsRemoteDSImpl::createNotification(QString body, qint64 taxId,
                                                                                         qint64 userId) {
  auto api = api_;
  // Named request because body is already the notification's text. The flags mark it for the rider
  // and not for the user or the restaurant, so another audience needs different values here.
  const QByteArray request = JsonBody()
                                 .integer("tax_id", taxId)
                                 .integer("user_id", userId)
                                 .text("title", QStringLiteral("¡Orden Lista! ✅"))
                                 .text("body", body)
                                 .integer("isUser", 0)
                                 .integer("isRider", 1)
                                 .integer("isRestaurant", 0)
                                 .text("tag", QStringLiteral("dashboard"))
                                 .bytes();
  const http::HttpReply reply = co_await api->post(QStringLiteral("/notifications/createNotification"), request);
  // Printing does not end the call; the same reply still goes to mapReply, which decides the
  // result. The body is inserted last so that a marker such as %1 inside it is left alone: status
  // 500 with body "down" prints "Error 500: down".
  if (reply.status != 200)
    debugPrint(QStringLiteral("Error %1: %2").arg(reply.status).arg(QString::fromUtf8(reply.body)));
  co_return backend::mapReply<NotificationsModel>(reply, [](const Json& r) {
    return NotificationsModelImpl::fromJson(object(requireObject(r, "reply"), "data"));
  });
}
