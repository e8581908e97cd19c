/*
 * Awaits a detached task inside a wrapper that prints whatever it throws.
 */
#include "core/async/task_utils.h"

#include "core/debug_print.h"

#include <exception>

namespace async {

void fireAndForget(QCoro::Task<> task, QString what) {
  // Task and label are parameters, not captures: the coroutine frame keeps them after this
  // temporary lambda is gone.
  [](QCoro::Task<> t, QString label) -> QCoro::Task<> {
    try {
      co_await t;
    } catch (const std::exception& e) {
      debugPrint(QStringLiteral("Error no atendido%1: %2")
                     .arg(label.isEmpty() ? QString() : QStringLiteral(" (") + label + QLatin1Char(')'),
                          QString::fromUtf8(e.what())));
    } catch (...) {
      debugPrint(QStringLiteral("Error no atendido%1").arg(label.isEmpty() ? QString() : QStringLiteral(" (") + label + QLatin1Char(')')));
    }
  }(std::move(task), std::move(what));
}

}  // namespace async
