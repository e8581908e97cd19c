// Display forms, small computations and the clipboard, shared by every page.
#pragma once

#include "core/debug_print.h"
#include "domain/api_result.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <optional>

class QWidget;

// "2024-05-01T13:45:10.000Z" -> "2024-05-01. 13:45:10": every "T" becomes ". ", then every
// ".000Z" goes.
QString formateaFecha(const QString& text);

// Pattern "#,##0.00" as in es_MX: "," groups thousands, "." before exactly two decimals,
// a leading "-" for negative amounts, no currency sign.
QString formatNumbertoCurrency(double value);

// Today's weekday by the local clock, without accents: "Lunes" ... "Domingo".
QString getTodayDayofWeek();

// Great-circle distance (haversine, sphere of radius 6378137 m) in whole kilometres, halves
// away from zero. Arguments in degrees.
double getDistanceBetween2points(double lat1, double lng1, double lat2, double lng2);

// Nothing for a filled field, else "Campo requerido".
std::optional<QString> fieldFormRequiredValidation(const QString& text);

// What a page tells of a request that ended without a usable answer (an error of the data
// layer): "El servidor no respondió." when nothing came back, "Error de servidor" for an
// answer that could not be read.
QString failureTextOf(const std::exception& error);
// The same for a request that changes an order or asks for a courier: without an answer it
// may still have arrived, so the user is sent to the orders before trying again.
QString failureTextOfOrderChange(const std::exception& error);

// Awaits a change and gives why it did not go through: the failure answer's message, or
// failureTextOf of the error that ended its request; nothing when it went through.
template <typename T>
QCoro::Task<std::optional<QString>> failureOf(QCoro::Task<ApiResult<T>> change) {
  try {
    const ApiResult<T> result = co_await change;
    if (result.isFailure()) co_return result.failure();
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
    co_return failureTextOf(e);
  }
  co_return std::nullopt;
}

// Tells in the alert "Importante" why a change did not go through.
void alertFailure(QWidget* context, const QString& cause);

// True unless the view is wider than it is high.
bool isPortrait(const QWidget* context);

// The digits of a phone number; a 12-digit result starting with "52" loses that prefix.
QString cleanPhone(const QString& phone);

// The invitation text the dashboard shares: the restaurant's name between asterisks, the
// promotional lines and the download link. The dashboard reads the stored name at each share,
// so it always names the restaurant logged in now.
QString shareText(const QString& restaurantName);

// Puts the text on the clipboard and shows "Datos copiados al portapapeles" for 2 s over the
// page that holds `context`. Returns at once.
void copyToClipboard(QWidget* context, const QString& text);
