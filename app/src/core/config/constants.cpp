/*
 * Builds the shared lists and headers on first use and hands out references to the same objects
 * afterwards. Being local statics, they do not depend on the initialization order of other source
 * files. The installer address is the exception, composed on each call.
 */
#include "core/config/constants.h"

#include "core/config/app_config.h"

const QMap<QString, QString>& headerHTTP() {
  static const QMap<QString, QString> headers{{QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
  return headers;
}

// Not cached, because the maker's address can change through an override or a reload.
QString urlDownloadWindows() {
  return AppConfig::instance().makerUrl() + QStringLiteral("/descargas/comercios/Zorp_Raduvere_Comercios_Setup_v");
}

// The order matters to code that indexes by day: QDate::dayOfWeek() % 7 fits it, since Sunday is 7
// there and gives 0.
const QStringList& dias() {
  static const QStringList list{QStringLiteral("Domingo"), QStringLiteral("Lunes"), QStringLiteral("Martes"),
                                QStringLiteral("Miercoles"), QStringLiteral("Jueves"), QStringLiteral("Viernes"),
                                QStringLiteral("Sabado")};
  return list;
}

const QStringList& horarios() {
  static const QStringList list = [] {
    QStringList l;
    // Pads the hour to two digits: 7 gives "07:00:00".
    for (int h = 0; h < 24; ++h) l << QStringLiteral("%1:00:00").arg(h, 2, 10, QLatin1Char('0'));
    return l;
  }();
  return list;
}

const QStringList& descuento() {
  static const QStringList list = [] {
    QStringList l;
    // The upper bound is included, which makes 19 entries: "10", "15" and so on to "100".
    for (int d = 10; d <= 100; d += 5) l << QString::number(d);
    return l;
  }();
  return list;
}

const QStringList& regimensSAT() {
  static const QStringList list{QStringLiteral("SIMPLIFICADO DE CONFIANZA"), QStringLiteral("INCORPORACION FISCAL"),
                                QStringLiteral("ACTIVIDAD EMPRESARIAL"), QStringLiteral("ARRENDAMIENTO DE INMUEBLES"),
                                QStringLiteral("ACTIVIDADES PROFESIONALESASALARIADOSGENERAL"),
                                QStringLiteral("FINES NO LUCRATIVOS")};
  return list;
}

const QStringList& tipoCobro() {
  static const QStringList list{QStringLiteral("COBRAR AL CLIENTE"), QStringLiteral("EL COMERCIO PAGA"),
                                QStringLiteral("CONVENIO ZORP RADUVERE")};
  return list;
}
