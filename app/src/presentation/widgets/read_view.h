// A view that shows a backend read: a centred spinner only before the first answer, the
// content for a value, the failure message (plain text) for a failure value and the view's
// fixed error text when the read ends in an error. While a new read runs the previous answer
// stays on screen, and only the answer of the newest read is shown: an older read that
// answers late is dropped.
#pragma once

#include "core/async/task_utils.h"
#include "core/debug_print.h"
#include "domain/api_result.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QStackedLayout;
class QTimer;

class ReadView : public QWidget {
  Q_OBJECT
 public:
  enum class Showing { Nothing, Spinner, Content, Failure, Error };

  // `errorText` is shown when a read ends in an error. The content widget is shown for
  // values; the caller fills it in the value callback (rows updated in place keep their
  // scroll position).
  explicit ReadView(QString errorText, QWidget* content = nullptr, QWidget* parent = nullptr);

  // The content widget (owned by the view). Replacing it deletes the old one.
  QWidget* content() const { return content_; }
  void setContent(QWidget* content);

  // Starts a read. `onValue` runs only for the newest read's value, before the content is
  // shown; an exception it throws shows the error text.
  template <typename T>
  void read(QCoro::Task<ApiResult<T>> task, std::function<void(const T&)> onValue) {
    const int generation = ++generation_;
    if (showing_ == Showing::Nothing) showSpinner();
    async::fireAndForget(run<T>(QPointer<ReadView>(this), generation, std::move(task), std::move(onValue)),
                         QStringLiteral("read"));
  }

  // Shows a value that did not come from a read (a cached answer); cancels running reads.
  void showContentNow();

  // After a read that shows no content (the error text or a failure message) `readAgain`
  // runs by itself, later each time, as the dashboard reads its list again: 3 s, doubling up
  // to a minute, unless setReadAgainDelay says otherwise. Content ends the waits; a read
  // started meanwhile leaves the wait as it runs.
  void readAgainAfterFailures(std::function<void()> readAgain);
  void setReadAgainDelay(std::function<int(int failures)> delayMs);
  bool isWaitingToReadAgain() const;

  Showing showing() const { return showing_; }
  // The text on screen for a failure or an error, else empty.
  QString message() const;
  bool hasAnswered() const { return showing_ != Showing::Nothing && showing_ != Showing::Spinner; }
  // Reads started so far (tests).
  int generation() const { return generation_; }
  bool isReading() const { return pending_ > 0; }

 signals:
  // The newest read answered (value, failure or error) and the view shows it.
  void answered();

 private:
  template <typename T>
  static QCoro::Task<> run(QPointer<ReadView> self, int generation, QCoro::Task<ApiResult<T>> task,
                           std::function<void(const T&)> onValue) {
    if (self) ++self->pending_;
    bool failed = false;
    QString what;
    std::optional<ApiResult<T>> result;
    try {
      result.emplace(co_await task);
    } catch (const std::exception& e) {
      failed = true;
      what = QString::fromUtf8(e.what());
    } catch (...) {
      failed = true;
    }
    if (!self) co_return;
    --self->pending_;
    if (generation != self->generation_) co_return;  // a newer read owns the view
    if (failed) {
      debugPrint(what);
      self->showError();
      co_return;
    }
    if (result->isFailure()) {
      self->showFailure(result->failure());
      co_return;
    }
    try {
      if (onValue) onValue(result->value());
    } catch (const std::exception& e) {
      debugPrint(QString::fromUtf8(e.what()));
      if (self) self->showError();
      co_return;
    }
    if (self) self->showContent();
  }

  void showSpinner();
  void showContent();
  void showFailure(const QString& message);
  void showError();
  void followAnswer();

  QString errorText_;
  QStackedLayout* stack_;
  QWidget* spinner_;
  QLabel* message_;
  QPointer<QWidget> content_;
  Showing showing_ = Showing::Nothing;
  int generation_ = 0;
  int pending_ = 0;
  QTimer* readAgain_ = nullptr;
  std::function<int(int)> readAgainDelayMs_;
  int failedReads_ = 0;
};
