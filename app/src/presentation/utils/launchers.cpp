/*
 * Builds links for calls, maps and messaging and opens them through the URL launcher channel. Each
 * launcher first asks the channel whether the link can be opened and only then sends the launch
 * request. A refusal becomes a LaunchError with a text for the user, except for the messaging
 * link, where it ends the attempt quietly. Parameters travel by value because these coroutines
 * suspend while the channel answers.
 */
#include "presentation/utils/launchers.h"

#include "core/async/platform_channel.h"
#include "core/debug_print.h"
#include "presentation/utils/utils.h"

#include <QUrlQuery>
#include <QVariantMap>

#include <exception>
#include <utility>
#include <vector>

namespace {

// Commas are left unencoded so that a coordinate pair stays readable: "19.4" and "-99.1" give
// "query=19.4,-99.1", while a "&" in a value becomes "%26" and cannot start another parameter.
QUrl serviceLink(const char* base, const QString& path, const std::vector<std::pair<QString, QString>>& query) {
  QUrl url(QString::fromLatin1(base));
  url.setPath(path);
  QUrlQuery q;
  // Encoded beforehand: QUrlQuery would otherwise read "%xx", "+", "&" in a value as syntax.
  for (const auto& [key, value] : query) q.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value, ",")));
  url.setQuery(q);
  return url;
}

QCoro::Task<bool> canLaunch(QUrl url) {
  // An invalid or empty address is refused here, without a channel call.
  if (!url.isValid() || url.isEmpty()) co_return false;
  QVariantMap args;
  args.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
  const QVariant answer =
      co_await async::invokeChannel(QString::fromLatin1(channels::kUrlLauncher), QStringLiteral("canLaunch"), args);
  // An answer that holds no value converts to false, so it counts as a refusal.
  co_return answer.toBool();
}

QCoro::Task<bool> launch(QUrl url, QString mode) {
  QVariantMap args;
  args.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
  args.insert(QStringLiteral("mode"), mode);
  const QVariant answer =
      co_await async::invokeChannel(QString::fromLatin1(channels::kUrlLauncher), QStringLiteral("launch"), args);
  co_return answer.toBool();
}

const QString kPlatformDefault = QStringLiteral("platformDefault");

}  // namespace

QUrl phoneCallLink(const QString& number) {
  QUrl url;
  url.setScheme(QStringLiteral("tel"));
  // Decoded mode takes the number literally: the "#" of "*123#" is encoded as "%23" and does not
  // start a fragment.
  url.setPath(number, QUrl::DecodedMode);
  return url;
}

QUrl googleMapsLink(const QString& latitude, const QString& longitude) {
  return serviceLink(kGoogleMapsBase, QStringLiteral("/maps/search/"),
                     {{QStringLiteral("api"), QStringLiteral("1")},
                      {QStringLiteral("query"), latitude + QLatin1Char(',') + longitude}});
}

QUrl appleMapsLink(const QString& latitude, const QString& longitude) {
  return serviceLink(kAppleMapsBase, QStringLiteral("/"),
                     {{QStringLiteral("sll"), latitude + QLatin1Char(',') + longitude}});
}

QUrl whatsappLink(const QString& phone) {
  return serviceLink(kWhatsappBase, QStringLiteral("/send"), {{QStringLiteral("phone"), cleanPhone(phone)}});
}

// The name is joined to the path with no slash between them, so a base meant as a folder must end
// in "/". With "/files/" and "a b+1.zip" the path becomes "/files/a%20b+1.zip"; strict mode keeps
// the escapes already present from being encoded again.
QUrl withFileName(const QString& base, const QString& fileName) {
  QUrl url(base);
  // "+" stays: it is legal in a path and part of version texts.
  url.setPath(url.path(QUrl::FullyEncoded) + QString::fromLatin1(QUrl::toPercentEncoding(fileName, "+")),
              QUrl::StrictMode);
  return url;
}

namespace {

QCoro::Task<> openAddress(QUrl url, QString shown) {
  const bool can = co_await canLaunch(url);
  if (!can) throw LaunchError(QStringLiteral("No se puede abrir la ruta: ") + shown);
  co_await launch(url, kPlatformDefault);
}

}  // namespace

// Strict parsing turns a malformed address into an invalid QUrl, which canLaunch refuses; the
// error then quotes the text as it was given.
QCoro::Task<> launchURL(QString address) { co_await openAddress(QUrl(address, QUrl::StrictMode), address); }

QCoro::Task<> launchURL(QUrl url) { co_await openAddress(url, url.toString()); }

QCoro::Task<> launchPhoneCall(QString number) {
  const QUrl url = phoneCallLink(number);
  const bool can = co_await canLaunch(url);
  if (!can) throw LaunchError(QStringLiteral("No se pudo completar la llamada al: ") + number);
  co_await launch(url, kPlatformDefault);
}

QCoro::Task<> launchMap(QString latitude, QString longitude) {
  const QUrl google = googleMapsLink(latitude, longitude);
  const bool canGoogle = co_await canLaunch(google);
  if (canGoogle) {
    co_await launch(google, kPlatformDefault);
    co_return;
  }
  // Reached only when the first link was refused by the check. Once a check passes, its launch
  // ends the attempt.
  const QUrl apple = appleMapsLink(latitude, longitude);
  const bool canApple = co_await canLaunch(apple);
  if (canApple) {
    co_await launch(apple, kPlatformDefault);
    co_return;
  }
  throw LaunchError(QStringLiteral("No se puede abrir la direccion del mapa"));
}

QCoro::Task<> launchWhatsapp(QString phone) {
  // The try covers the awaited calls too, because an exception inside an awaited task is thrown
  // again at the co_await.
  try {
    const QUrl url = whatsappLink(phone);
    const bool can = co_await canLaunch(url);
    if (can) co_await launch(url, QStringLiteral("externalApplication"));
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("Error al lanzar WhatsApp Web: ") + QString::fromUtf8(e.what()));
  }
}
