// One place-search result: a prediction of the maps web service's place autocomplete (or a
// geocoding result split by the same rule).
#pragma once

#include "core/json/json_reader.h"

#include <QString>

#include <optional>

struct LocationResultsModel {
  std::optional<QString> placeId;
  std::optional<QString> mainText;       // the first piece of the description
  std::optional<QString> secondaryText;  // the second (and third) piece, closed by "."

  // Reads "place_id" and "description". Throws jsonread::ReplyFormatError when the
  // description is absent, not a text, or holds no ", ".
  static LocationResultsModel fromJson(const jsonread::Json& prediction);
  // The same split of an address text, with the given place id.
  static LocationResultsModel fromDescription(const QString& description, std::optional<QString> placeId);
};
