/*
 * Splits a place description at ", " into a main and a secondary text, whether it comes from a
 * JSON prediction or straight from the caller.
 */
#include "core/models/location_results_model.h"

#include <QStringList>

using namespace jsonread;

LocationResultsModel LocationResultsModel::fromDescription(const QString& description,
                                                           std::optional<QString> placeId) {
  const QStringList parts = description.split(QStringLiteral(", "));
  if (parts.size() < 2) throw ReplyFormatError("place description without a second part");
  LocationResultsModel m;
  m.placeId = std::move(placeId);
  m.mainText = parts[0];
  QString secondary = parts[1];
  // "Calle 5, Centro, Puebla, Mexico" gives the main text "Calle 5" and the secondary "Centro,
  // Puebla."; with two parts only the second is used.
  if (parts.size() > 2) secondary += QStringLiteral(", ") + parts[2];  // later parts are dropped
  m.secondaryText = secondary + QLatin1Char('.');
  return m;
}

LocationResultsModel LocationResultsModel::fromJson(const Json& prediction) {
  requireObject(prediction, "place prediction");
  std::optional<QString> placeId;
  if (member(prediction, "place_id")) placeId = text(prediction, "place_id");
  return fromDescription(requiredText(prediction, "description"), std::move(placeId));
}
