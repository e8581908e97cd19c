/*
 * Declares the static reader that turns JSON into an AddressModel.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/models/address_model.h"

struct AddressModelImpl : AddressModel {
  static AddressModel fromJson(const jsonread::Json& json);
};
