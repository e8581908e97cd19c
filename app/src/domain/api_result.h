// The result of a backend operation: exactly one of a failure message (Spanish, shown to the
// user unchanged) or a value. Errors (no answer, a reply that is not JSON or has the wrong
// shape) are not results: they are exceptions of the task.
#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>

template <typename T>
class ApiResult {
 public:
  // A failure with an empty message. No operation answers it; it exists so that a result
  // can be held before it is assigned (QCoro::waitFor, containers).
  ApiResult() = default;

  static ApiResult success(T value) { return ApiResult(std::move(value)); }
  static ApiResult failure(QString message) { return ApiResult(std::move(message), 0); }

  bool isSuccess() const { return value_.has_value(); }
  bool isFailure() const { return !value_.has_value(); }

  // Reading the wrong side is a programming error.
  const T& value() const {
    if (!value_) throw std::logic_error("ApiResult: value of a failure");
    return *value_;
  }
  const QString& failure() const {
    if (value_) throw std::logic_error("ApiResult: failure of a success");
    return message_;
  }

  bool operator==(const ApiResult& other) const = default;

 private:
  explicit ApiResult(T value) : value_(std::move(value)) {}
  ApiResult(QString message, int) : message_(std::move(message)) {}

  std::optional<T> value_;
  QString message_;
};
