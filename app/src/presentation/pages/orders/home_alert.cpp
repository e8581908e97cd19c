/*
 * Puts every request on one queue, which a single coroutine works through, so no two alert
 * operations overlap. A failed operation is printed and the next one still runs.
 */
#include "presentation/pages/orders/home_alert.h"

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "core/services/local_notification_service.h"
#include "core/services/sound_service.h"

#include <deque>
#include <exception>

namespace home_alert {

namespace {

using Operation = std::function<QCoro::Task<>()>;

std::deque<Operation>& queue() {
  static std::deque<Operation> q;
  return q;
}
bool running = false;

// Takes the operation by value: its captures live in this coroutine's frame until the awaited work
// ends.
QCoro::Task<> attempt(Operation op) {
  try {
    co_await op();
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  } catch (...) {
    debugPrint(QStringLiteral("alerta: error desconocido"));
  }
}

QCoro::Task<> drain() {
  running = true;
  while (!queue().empty()) {
    Operation op = std::move(queue().front());
    co_await attempt(std::move(op));
    // Removed after it has finished, so pending() also counts the operation that is running.
    queue().pop_front();
  }
  running = false;
}

void enqueue(Operation op) {
  queue().push_back(std::move(op));
  // A drain already under way picks up the new entry itself; a second one would break the order.
  if (!running) async::fireAndForget(drain(), QStringLiteral("alerta"));
}

}  // namespace

void play() {
  enqueue([]() -> QCoro::Task<> { co_await SoundService::playSound(); });
}

void silence(std::function<QCoro::Task<>()> clearNotifications) {
  enqueue([clear = std::move(clearNotifications)]() -> QCoro::Task<> {
    try {
      if (clear)
        co_await clear();
      else
        co_await LocalNotificationService::removeAllNotification();
    } catch (const std::exception& e) {
      // Caught here rather than in attempt, so that stopSound is still reached.
      debugPrint(QString::fromUtf8(e.what()));
    }
    co_await SoundService::stopSound();
  });
}

void release() {
  enqueue([]() -> QCoro::Task<> { co_await SoundService::disposeSound(); });
}

int pending() { return int(queue().size()); }

}  // namespace home_alert
