// A change sent to the backend that was not made, and how the user is told so.
#pragma once

#include "core/debug_print.h"
#include "domain/api_result.h"
#include "presentation/utils/utils.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

class QWidget;

// Why the change was not made: the refusal's message, or for a request that ended without a
// usable answer failureTextOf its error ("El servidor no respondió." when nothing came back).
// Nothing when it was made.
template <typename T>
QCoro::Task<std::optional<QString>> failureOfChange(QCoro::Task<ApiResult<T>> change) {
  std::optional<QString> failure;
  try {
    const ApiResult<T> result = co_await std::move(change);
    if (result.isFailure()) failure = result.failure();
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    failure = failureTextOf(e);
  }
  co_return failure;
}

// The alert "IMPORTANTE" with what was not done ("No se pudo eliminar el cupón.") and its cause.
void tellFailedChange(QWidget* context, const QString& what, const QString& cause);
