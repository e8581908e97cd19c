// What the scripted repositories share: the log of what they were asked (one line a call,
// "setMenuActive 7 0"), when each answers, and which calls answer a failure or end in an
// error. Every answer comes on a later turn of the event loop, after a delay, as a reply would.
// Fakes that share one script share its log, so a test can read the order of their calls.
#pragma once

#include "core/async/task_utils.h"
#include "core/http/http_client.h"
#include "domain/api_result.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <memory>
#include <stdexcept>

namespace testing_support {

struct Script {
  QStringList calls;
  int answered = 0;                            // calls that ended, in an answer or an error
  int delayMs = 1;                             // below 0: the answer at once, on the same turn
  QHash<QString, int> delays;                  // operation -> milliseconds, over delayMs
  QSet<QString> throws;                        // operations that end in an error, without an answer
  QSet<QString> unanswered;                    // operations whose request gets no answer at all (a transport error)
  QHash<QString, std::deque<std::shared_ptr<bool>>> gates;  // operation -> its next calls' holds (holdNext)
  QHash<QString, QString> failures;            // operation -> the failure message it answers
  QString error = QStringLiteral("sin respuesta");  // the text of those errors

  // The calls whose line starts with `prefix`.
  int count(const QString& prefix) const {
    int n = 0;
    for (const QString& c : calls)
      if (c.startsWith(prefix)) ++n;
    return n;
  }
  // The calls of one operation, arguments and all.
  QStringList callsOf(const QString& operation) const {
    QStringList out;
    for (const QString& c : calls)
      if (c == operation || c.startsWith(operation + QLatin1Char(' '))) out << c;
    return out;
  }
  // The next call of `operation` keeps its request open, after its delay, until the answer is
  // let go (`*gate = false`), as a server that holds a request: what a page shows meanwhile
  // can be checked however slowly the test runs.
  std::shared_ptr<bool> holdNext(const QString& operation) {
    auto gate = std::make_shared<bool>(true);
    gates[operation].push_back(gate);
    return gate;
  }
  std::shared_ptr<bool> takeGate(const QString& operation) {
    auto it = gates.find(operation);
    if (it == gates.end() || it->empty()) return {};
    auto gate = it->front();
    it->pop_front();
    return gate;
  }
  int takeDelay(const QString& operation) const { return delays.value(operation, delayMs); }
};

// "[text]": an argument of a call line whose edges must show (empty, spaces).
inline QString bracketed(const QString& s) { return QLatin1Char('[') + s + QLatin1Char(']'); }

// While the call is held (Script::holdNext).
inline QCoro::Task<> holding(std::shared_ptr<bool> gate) {
  while (gate && *gate) co_await async::delay(std::chrono::milliseconds(5));
}

// Writes `call` down, waits the operation's delay, then ends in an error or gives `value`.
template <typename T>
QCoro::Task<T> scripted(std::shared_ptr<Script> s, QString operation, QString call, T value) {
  s->calls << call;
  std::shared_ptr<bool> gate = s->takeGate(operation);
  if (const int ms = s->takeDelay(operation); ms >= 0) co_await async::delay(std::chrono::milliseconds(ms));
  co_await holding(gate);
  ++s->answered;
  if (s->throws.contains(operation)) throw std::runtime_error(s->error.toStdString());
  if (s->unanswered.contains(operation)) throw http::TransportError(operation, 1, s->error);
  co_return value;
}

// The same for an answer that can be a failure: a failure message scripted for the operation
// takes the place of `value`.
template <typename T>
QCoro::Task<ApiResult<T>> scripted(std::shared_ptr<Script> s, QString operation, QString call, ApiResult<T> value) {
  s->calls << call;
  std::shared_ptr<bool> gate = s->takeGate(operation);
  if (const int ms = s->takeDelay(operation); ms >= 0) co_await async::delay(std::chrono::milliseconds(ms));
  co_await holding(gate);
  ++s->answered;
  if (s->throws.contains(operation)) throw std::runtime_error(s->error.toStdString());
  if (s->unanswered.contains(operation)) throw http::TransportError(operation, 1, s->error);
  if (s->failures.contains(operation)) co_return ApiResult<T>::failure(s->failures.value(operation));
  co_return value;
}

}  // namespace testing_support
