/*
 * Paints a row of stars from a rating kept within 0 to count_. setRating() limits the value once,
 * and fullStars(), hasHalfStar() and the painting all derive from it.
 */
#include "presentation/widgets/star_rating_bar.h"

#include "presentation/widgets/icons.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

StarRatingBar::StarRatingBar(double rating, int count, int size, QColor color, QWidget* parent)
    : QWidget(parent), rating_(0), count_(std::max(1, count)), size_(size), color_(color) {
  setObjectName(QStringLiteral("starRatingBar"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setRating(rating);
}

void StarRatingBar::setRating(double rating) {
  // std::clamp would let NaN through, so a value that is not finite becomes 0.
  rating_ = std::isfinite(rating) ? std::clamp(rating, 0.0, double(count_)) : 0.0;
  setAccessibleName(QStringLiteral("%1 de %2 estrellas").arg(rating_).arg(count_));
  update();
}

int StarRatingBar::fullStars() const { return int(std::floor(rating_)); }

// 4.5 gives 4 full stars and a half one; 4.4 gives 4 and no half.
bool StarRatingBar::hasHalfStar() const { return fullStars() < count_ && rating_ - fullStars() >= 0.5; }

// Gaps stand only between stars: 5 stars of 16 px take 88.
QSize StarRatingBar::sizeHint() const { return {count_ * size_ + (count_ - 1) * kGap, size_}; }

void StarRatingBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap full = symbolIcon(QStringLiteral("star-fill"), size_, color_);
  const QPixmap empty = symbolIcon(QStringLiteral("star-fill"), size_, unrated_);
  const int filled = fullStars();
  for (int i = 0; i < count_; ++i) {
    const QRect r(i * (size_ + kGap), (height() - size_) / 2, size_, size_);
    if (i < filled) {
      p.drawPixmap(r, full);
    } else if (i == filled && hasHalfStar()) {
      p.drawPixmap(r, empty);
      p.save();
      // The full star goes over the empty one, clipped to its left half.
      p.setClipRect(QRect(r.left(), r.top(), size_ / 2, size_));
      p.drawPixmap(r, full);
      p.restore();
    } else {
      p.drawPixmap(r, empty);
    }
  }
}
