/*
 * Turns a benefit's expiry text into a date and judges it against the start of today. The text is
 * parsed again at each question, so a changed expireDate takes effect at once. A missing or
 * unreadable date formats as an empty text and counts as neither near nor expired.
 */
#include "domain/models/benefits_model.h"

#include "core/debug_print.h"
#include "core/wall_clock.h"

#include <QRegularExpression>
#include <QTimeZone>

std::optional<QDateTime> BenefitsModel::expirationDate() const {
  const QString text = expireDate.trimmed();
  if (text.isEmpty()) return std::nullopt;
  const QDate dateOnly = QDate::fromString(text, Qt::ISODate);
  // Only a bare date stops here, as its local midnight; a longer text goes on so that its time is
  // not lost.
  if (dateOnly.isValid() && text.size() == 10) return dateOnly.startOfDay();
  // Date and time, with "T" or a blank between them.
  static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}"));
  if (!dateTime.match(text).hasMatch()) return std::nullopt;
  QString iso = text;
  // The pattern has fixed the date at ten characters, so index 10 is the separator: "2024-05-01
  // 18:30" becomes "2024-05-01T18:30".
  iso[10] = QLatin1Char('T');
  const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
  // The pattern checks digits, not ranges: month 13 gets past it and is rejected here.
  if (!parsed.isValid()) return std::nullopt;
  return parsed;
}

QString BenefitsModel::formattedExpireDate() const {
  const auto date = expirationDate();
  if (!date) return QString();
  return date->toString(QStringLiteral("dd-MM-yyyy"));
}

QDateTime BenefitsModel::today() { return wall_clock::today().startOfDay(); }

bool BenefitsModel::isNearExpirationOn(const QDateTime& todayStart) const {
  const auto date = expirationDate();
  if (!date) return false;
  // An expiry 5 days and 23 hours ahead gives 5 and is still near; exactly 6 days gives 6 and is
  // not.
  const qint64 days = todayStart.msecsTo(*date) / 86400000;  // truncated toward zero
  return days >= 0 && days <= 5;
}

bool BenefitsModel::isExpiredOn(const QDateTime& todayStart) const {
  const auto date = expirationDate();
  debugPrint(date ? date->toString(Qt::ISODateWithMs) : QStringLiteral("null"));
  // Strictly before, so a ticket dated today is still valid all day.
  return date && *date < todayStart;
}

bool BenefitsModel::isNearExpiration() const { return isNearExpirationOn(today()); }

bool BenefitsModel::isExpired() const { return isExpiredOn(today()); }
