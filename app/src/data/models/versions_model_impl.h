/*
 * Declares the static reader that turns one version object into a VersionsModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/versions_model.h"

struct VersionsModelImpl : VersionsModel {
  static VersionsModel fromJson(const jsonread::Json& json);
};
