/*
 * Declares the static reader that turns JSON into a BenefitsModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/benefits_model.h"

struct BenefitsModelImpl : BenefitsModel {
  static BenefitsModel fromJson(const jsonread::Json& json);
};
