// Hand a link, a phone number, a map position or a messaging link to the system through the
// URL launcher plugin. Every link is built with QUrl from its parts; outside text only ever
// lands percent-encoded in a path or a query value.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <stdexcept>

// The launchers' failure: the text itself is the error value.
class LaunchError : public std::runtime_error {
 public:
  explicit LaunchError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

// Fixed addresses of the links' services.
inline constexpr auto kGoogleMapsBase = "https://www.google.com";
inline constexpr auto kAppleMapsBase = "https://maps.apple.com";
inline constexpr auto kWhatsappBase = "https://api.whatsapp.com";

// The links, for the launchers and their tests.
QUrl phoneCallLink(const QString& number);  // tel:<number>
QUrl googleMapsLink(const QString& latitude, const QString& longitude);
QUrl appleMapsLink(const QString& latitude, const QString& longitude);
QUrl whatsappLink(const QString& phone);  // the phone reduced by cleanPhone
// A base address with `fileName` appended to its last path segment, encoded.
QUrl withFileName(const QString& base, const QString& fileName);

// Opens the address; throws LaunchError("No se puede abrir la ruta: " + address) when the
// system cannot open it.
QCoro::Task<> launchURL(QString address);
// As launchURL for an address already built.
QCoro::Task<> launchURL(QUrl url);
// Throws LaunchError("No se pudo completar la llamada al: " + number).
QCoro::Task<> launchPhoneCall(QString number);
// Web maps search first, then the second maps service; throws
// LaunchError("No se puede abrir la direccion del mapa") when neither opens.
QCoro::Task<> launchMap(QString latitude, QString longitude);
// Opens the messaging service's send link in an external application; never throws: a
// failure is only printed.
QCoro::Task<> launchWhatsapp(QString phone);
