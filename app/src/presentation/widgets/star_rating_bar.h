// A read-only row of stars filled to a rating: whole stars, then a half star for a fraction of
// a half or more, then empty ones.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QWidget>

class StarRatingBar : public QWidget {
  Q_OBJECT
 public:
  explicit StarRatingBar(double rating = 0, int count = 5, int size = 16, QColor color = theme::accent,
                         QWidget* parent = nullptr);

  double rating() const { return rating_; }
  void setRating(double rating);
  int count() const { return count_; }
  // Full stars shown, and whether a half star follows them.
  int fullStars() const;
  bool hasHalfStar() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  static constexpr int kGap = 2;
  double rating_;
  int count_;
  int size_;
  QColor color_;
  QColor unrated_ = theme::line;
};
