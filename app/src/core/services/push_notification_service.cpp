/*
 * Turns push messages into desktop notifications and texts on a broadcast stream. The handlers
 * first look at the message's data map: the entry "data" holds JSON text, from which the action
 * and, for a new order, the order id are read. Errors are thrown inside the coroutines, so they
 * reach whoever awaits the task.
 */
#include "core/services/push_notification_service.h"

#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/services/local_notification_service.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QVariantMap>

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace {

const QString kPayload = QStringLiteral("Zorp Raduvere");
const QString kSinMensaje = QStringLiteral("Sin mensaje");

// The message's "data" entry, decoded.
nlohmann::json decodedData(const PushMessage& message) {
  // With exceptions off, a parse error gives a discarded value, tested below. A missing entry
  // reads as an empty text, which is not JSON either, so it ends in the same throw.
  const nlohmann::json decoded = nlohmann::json::parse(message.data.value(QStringLiteral("data")).toStdString(),
                                                       nullptr, /*allow_exceptions=*/false);
  if (decoded.is_discarded()) throw std::runtime_error("the push message's data is not JSON");
  return decoded;
}

// Gives nothing when the JSON is not an object or "action" is missing or not a text; the caller
// decides whether that is an error.
std::optional<QString> actionOf(const nlohmann::json& decoded) {
  if (!decoded.is_object()) return std::nullopt;
  const auto it = decoded.find("action");
  if (it == decoded.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// The new order's id: a whole number, or a text holding one.
int orderIdOf(const nlohmann::json& decoded) {
  const auto order = decoded.find("Order");
  if (order == decoded.end() || !order->is_object() || !order->contains("id"))
    throw std::runtime_error("the new-order message has no order id");
  const nlohmann::json& id = (*order)["id"];
  if (id.is_number_integer()) {
    const auto value = id.get<long long>();
    // The id becomes the notification's int id, so a number such as 2147483648, one above the int
    // maximum, is refused by the throw at the end rather than cut down.
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) return int(value);
  } else if (id.is_string()) {
    bool ok = false;
    // toInt accepts the text only as a whole: "42" gives 42, while "42a" clears ok and falls
    // through to the throw.
    const int value = QString::fromStdString(id.get<std::string>()).toInt(&ok);
    if (ok) return value;
  }
  throw std::runtime_error("the new-order message's order id is not a whole number");
}

QString titleOrSinMensaje(const PushMessage& message) {
  if (message.notification && message.notification->title) return *message.notification->title;
  return kSinMensaje;
}

}  // namespace

BroadcastStream<QString>& PushNotificationService::messagesStream() {
  static BroadcastStream<QString> stream;
  return stream;
}

QCoro::Task<> PushNotificationService::initializeApp() {
  debugPrint(QStringLiteral("Push Notifications no disponible en windows"));
  // Not awaited, so start-up does not wait for the token to be stored.
  async::fireAndForget(prefs().setTokenFB(), QStringLiteral("tokenFB"));
  co_return;
}

QCoro::Task<> PushNotificationService::onMessageHandler(PushMessage message) {
  debugPrint(QStringLiteral("_onMessageHandler"));
  // Without data there is no action to publish, so the message is only shown, and only when it has
  // a title. A missing body becomes an empty text.
  if (message.data.isEmpty()) {
    if (message.notification && message.notification->title) {
      co_await LocalNotificationService::showBasicNotification(0, *message.notification->title,
                                                               message.notification->body.value_or(QString()), kPayload);
    }
    co_return;
  }
  // Only the action's text goes to the stream; no notification is shown on this path.
  const std::optional<QString> action = actionOf(decodedData(message));
  if (!action) throw std::runtime_error("the push message has no action");
  messagesStream().add(*action);
}

QCoro::Task<> PushNotificationService::onMessageOpenAppHandler(PushMessage message) {
  debugPrint(QStringLiteral("_onMessageOpenAppHandler"));
  messagesStream().add(titleOrSinMensaje(message));
  co_return;
}

QCoro::Task<> PushNotificationService::backgroundHandler(PushMessage message) { co_await checkMessage(std::move(message)); }

QCoro::Task<> PushNotificationService::checkMessage(PushMessage message) {
  if (!message.data.isEmpty()) {
    const nlohmann::json decoded = decodedData(message);
    // A missing action compares unequal to the text, so here it takes the other branch instead of
    // failing as in onMessageHandler.
    if (actionOf(decoded) == QStringLiteral("newOrder")) {
      // The id is read before anything is shown, so a message without a usable one fails with no
      // notification and no raised badge.
      const int id = orderIdOf(decoded);
      co_await LocalNotificationService::showCriticalNotification(
          id, QStringLiteral("Nueva orden en tu bandeja"),
          QStringLiteral("Hola, tienes una nueva orden en tu bandeja de comercio."), kPayload);
      QVariantMap arguments;
      arguments.insert(QStringLiteral("action"), QString());
      arguments.insert(QStringLiteral("extras"), QString());
      co_await async::invokeChannel(QStringLiteral("bg_launcher"), QStringLiteral("bringAppToForeground"), arguments);
    } else {
      messagesStream().add(titleOrSinMensaje(message));
    }
  }
  messagesStream().add(titleOrSinMensaje(message));
}
