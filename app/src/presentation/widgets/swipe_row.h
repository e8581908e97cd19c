// A list row that can be swiped sideways to uncover an action behind it (a coloured band
// with an icon and a label). A completed swipe either asks for a confirmation while the row
// stays aside (yes removes the row, no slides it back), or slides back at once and reports
// the swipe, for lists whose rows never go by themselves. Clicks on the row's own buttons
// still work: only a sideways drag moves the row.
#pragma once

#include "presentation/framework/navigator.h"
#include "presentation/ui/theme.h"

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <optional>

class SwipeRow : public QWidget {
  Q_OBJECT
 public:
  // EndToStart: dragged from right to left, uncovering the band at the right.
  enum class Direction { EndToStart, StartToEnd };

  struct Background {
    QColor color;
    QPixmap icon;        // may be null
    QString label;       // may be empty
    QColor textColor = theme::surface;
    int labelPixelSize = 14;
    qreal radius = 0;
    bool iconAboveLabel = false;  // else the icon stands before the label
  };

  explicit SwipeRow(QWidget* child, QWidget* parent = nullptr);

  QWidget* child() const { return child_; }
  // Enables a direction with its band.
  void setBackground(Direction direction, Background background);
  bool allows(Direction direction) const;

  // Asked after a completed swipe; the row stays aside until the answer. A true answer
  // removes the row (it hides and emits dismissed), anything else slides it back. Without
  // it, the row slides back at once and emits swiped.
  void setConfirm(std::function<RouteResult(Direction)> confirm);

  // Part of the width past which a released drag counts as a completed swipe.
  void setThreshold(qreal fraction) { threshold_ = fraction; }

  // What a completed drag in `direction` does (tests, keyboard).
  void swipe(Direction direction);

  int offset() const { return offset_; }
  bool isAwaitingConfirmation() const { return awaiting_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // As tall as its row: a row whose height follows its width keeps doing so inside.
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;

 signals:
  void swiped(SwipeRow::Direction direction);
  void dismissed(SwipeRow::Direction direction);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  void watch(QObject* object);
  void setOffset(int offset);
  void animateTo(int target, std::function<void()> then = {});
  void release();
  void askConfirm(Direction direction);

  QWidget* child_;
  std::optional<Background> endToStart_;
  std::optional<Background> startToEnd_;
  std::function<RouteResult(Direction)> confirm_;
  qreal threshold_ = 0.4;
  int offset_ = 0;
  bool pressed_ = false;
  bool dragging_ = false;
  bool awaiting_ = false;
  QPoint pressPos_;
  int pressOffset_ = 0;
  QVariantAnimation animation_;
};
