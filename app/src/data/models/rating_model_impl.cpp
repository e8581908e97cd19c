#include "data/models/rating_model_impl.h"

using namespace jsonread;

RatingModel RatingModelImpl::fromJson(const Json& json) {
  requireObject(json, "review");
  RatingModel m;
  m.star = integer(json, "star");
  m.comment = text(json, "comment");
  // Date and time to the second; a shorter text is not a review time.
  if (const Json* created = member(json, "created")) {
    const QString value = toValueText(*created);
    if (value.size() < 19) throw ReplyFormatError("member 'created': shorter than a date and time");
    m.created = value.left(19);
  }
  return m;
}
