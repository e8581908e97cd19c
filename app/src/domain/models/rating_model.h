// One customer review.
#pragma once

#include <QString>

struct RatingModel {
  qint64 star = 0;
  QString comment;
  QString created;  // date and time to the second: the first 19 characters the backend sent

  bool operator==(const RatingModel&) const = default;
};
