// A benefit ticket of a business of the city, for customers ("user"), couriers ("rider") or
// businesses ("hotel"). The date getters read the clock at every call.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

struct BenefitsModel {
  qint64 id = 0;
  qint64 taxId = 0;    // tax_id: the city
  QString commerce;    // the business that offers it
  QString benefit;     // the offer's text
  QString role;
  QString otherField;  // other_field: the city of the offer
  QString contact;     // contact phone
  QString lat;         // as text, whatever JSON kind it came as
  QString lng;         // "long"
  QString expireDate;  // expire_date, as the backend writes it
  QString image;       // relative to the image base address
  QString cover;

  bool operator==(const BenefitsModel&) const = default;

  // expire_date as an ISO 8601 date or date and time ("Z": UTC), none when it is not one.
  std::optional<QDateTime> expirationDate() const;
  // "dd-MM-yyyy", or "" when the date does not parse.
  QString formattedExpireDate() const;
  // Today's local date at 00:00.
  static QDateTime today();
  // The expiry lies 0 to 5 whole days (truncated) after today 00:00.
  bool isNearExpiration() const;
  // The expiry lies before today 00:00. Writes the parsed date (or "null") to the debug console.
  bool isExpired() const;

  // The same rules against a given "today" (for tests and for the getters above).
  bool isNearExpirationOn(const QDateTime& todayStart) const;
  bool isExpiredOn(const QDateTime& todayStart) const;
};
