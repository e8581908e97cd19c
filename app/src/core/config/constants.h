// What the whole logic shares and never changes while it runs: colours, the request headers,
// the choice lists and the installer prefix.
#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

inline const QColor colorAmarilloZorp = QColor::fromRgba(0xFFF9A825);
inline const QColor colorDeshabilitado = QColor::fromRgba(0xFF757575);
inline const QColor colorDeshabilitadoBajo = QColor::fromRgba(0xFFEEEEEE);

// The headers of every backend request: exactly this one entry.
const QMap<QString, QString>& headerHTTP();

// The maker's web site followed by the installer's name prefix; the update page appends the
// version and ".exe".
QString urlDownloadWindows();

// Weekday names without accents, Sunday first.
const QStringList& dias();
// "00:00:00" to "23:00:00", one per whole hour.
const QStringList& horarios();
// "10" to "100" in steps of 5.
const QStringList& descuento();
// Tax regimes of the invoice request.
const QStringList& regimensSAT();
// Charge types of a courier request. The shared list never changes: a page that must hide
// an entry filters a copy.
const QStringList& tipoCobro();
