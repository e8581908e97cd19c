/*
 * Switches one area between a blank page, a spinner, a message and the content of a read. The show
 * methods record the state in showing_ before changing the page; all but showSpinner then emit
 * answered. Once readAgainAfterFailures has been called, followAnswer listens to that signal and
 * starts a timer for another read after a failure.
 */
#include "presentation/widgets/read_view.h"

#include "core/async/backoff.h"
#include "presentation/ui/progress_indicators.h"

#include <QLabel>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

ReadView::ReadView(QString errorText, QWidget* content, QWidget* parent)
    : QWidget(parent), errorText_(std::move(errorText)) {
  stack_ = new QStackedLayout(this);
  stack_->setContentsMargins(0, 0, 0, 0);

  spinner_ = new QWidget(this);
  auto* spinnerLayout = new QVBoxLayout(spinner_);
  spinnerLayout->addWidget(new CircularProgressIndicator(spinner_), 0, Qt::AlignCenter);
  stack_->addWidget(spinner_);

  message_ = new QLabel(this);
  message_->setObjectName(QStringLiteral("readMessage"));
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setContentsMargins(16, 16, 16, 16);
  stack_->addWidget(message_);

  // An empty page until the first read starts.
  auto* blank = new QWidget(this);
  stack_->addWidget(blank);
  stack_->setCurrentWidget(blank);

  if (content) setContent(content);
}

void ReadView::setContent(QWidget* content) {
  if (content_ == content) return;
  // Taken before the old widget leaves the stack, so that a replacement appears at once if content
  // was showing. The old widget is destroyed.
  const bool wasShown = showing_ == Showing::Content;
  if (content_) {
    stack_->removeWidget(content_);
    content_->deleteLater();
  }
  content_ = content;
  if (content_) {
    stack_->addWidget(content_);
    if (wasShown) stack_->setCurrentWidget(content_);
  }
}

void ReadView::showContentNow() {
  ++generation_;
  showContent();
}

void ReadView::readAgainAfterFailures(std::function<void()> readAgain) {
  if (!readAgain_) {
    readAgain_ = new QTimer(this);
    readAgain_->setSingleShot(true);
    if (!readAgainDelayMs_) readAgainDelayMs_ = &async::readAgainDelayMs;
    connect(this, &ReadView::answered, this, &ReadView::followAnswer);
  }
  // Later calls only swap the callback: the previous one is cut off here, while a wait already
  // running continues.
  readAgain_->disconnect();
  connect(readAgain_, &QTimer::timeout, this, std::move(readAgain));
}

void ReadView::setReadAgainDelay(std::function<int(int failures)> delayMs) { readAgainDelayMs_ = std::move(delayMs); }

bool ReadView::isWaitingToReadAgain() const { return readAgain_ && readAgain_->isActive(); }

void ReadView::followAnswer() {
  if (showing_ == Showing::Content) {
    failedReads_ = 0;
    readAgain_->stop();
    return;
  }
  // The delay is asked for with 1, 2, 3 and so on, until content resets the count. A failure
  // arriving during a wait neither counts nor restarts it.
  if (!readAgain_->isActive()) readAgain_->start(readAgainDelayMs_(++failedReads_));
}

QString ReadView::message() const {
  return showing_ == Showing::Failure || showing_ == Showing::Error ? message_->text() : QString();
}

void ReadView::showSpinner() {
  showing_ = Showing::Spinner;
  stack_->setCurrentWidget(spinner_);
}

void ReadView::showContent() {
  showing_ = Showing::Content;
  // Without a widget the state is still Content, so a later setContent shows it at once.
  if (content_) stack_->setCurrentWidget(content_);
  emit answered();
}

void ReadView::showFailure(const QString& message) {
  showing_ = Showing::Failure;
  message_->setText(message);
  stack_->setCurrentWidget(message_);
  emit answered();
}

void ReadView::showError() {
  showing_ = Showing::Error;
  message_->setText(errorText_);
  stack_->setCurrentWidget(message_);
  emit answered();
}
