// A circular progress ring: a light full circle with a coloured arc over it that starts at the
// top and runs clockwise over a fraction of a full turn (1 or more: the full circle), with a
// text in the centre. When first shown the arc grows from 0 in 1 s (ease in and out); a new
// fraction moves the arc there from where it stands, the same way.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class CircularProgressRing : public QWidget {
  Q_OBJECT
 public:
  explicit CircularProgressRing(QWidget* parent = nullptr);

  void setFraction(double fraction);
  double fraction() const { return target_; }
  // Where the arc stands now (it moves towards fraction()).
  double shownFraction() const { return shown_; }
  void setCenterText(const QString& text);
  QString centerText() const { return text_; }
  void setLineWidth(qreal width);
  void setColors(const QColor& arc, const QColor& track);

  // The part of a full turn an arc of `fraction` covers: 0 for nothing or a value that is not
  // a number, at most 1.
  static double sweepOf(double fraction);

  QSize sizeHint() const override { return {100, 100}; }
  // The centre text's font: smaller for a long text, down to kMinTextPixels, so it stays
  // inside the circle.
  QFont textFont() const;
  static constexpr int kMinTextPixels = 8;

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  void animateTo(double target);
  qreal innerTextWidth(qreal textHeight) const;

  double target_ = 0.0;
  double shown_ = 0.0;
  bool started_ = false;
  QString text_;
  qreal lineWidth_ = 10;
  QColor arc_ = theme::palette::blue500;
  QColor track_ = theme::shade(31);
  QVariantAnimation animation_;
};
