/*
 * Declares the static reader that builds a RatingModel from one review object.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/rating_model.h"

struct RatingModelImpl : RatingModel {
  static RatingModel fromJson(const jsonread::Json& json);
};
