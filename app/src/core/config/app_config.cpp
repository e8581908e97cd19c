/*
 * Resolves each setting from a table of defaults, the INI file and the environment, and keeps the
 * results in memory. The first call of instance() loads everything; later changes to the file or
 * the environment show only after reload(). Overrides sit in a separate map that value() consults
 * first, so they survive a reload. The named getters all go through value(), and most base
 * addresses lose their trailing slashes on the way out.
 */
#include "core/config/app_config.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace {

// One row of the table: the key used in the file and in value(), the environment variable that
// wins over the file, and the default when neither gives a value.
struct Setting {
  const char* key;
  const char* env;
  const char* fallback;
};

// The documented defaults.
constexpr Setting kSettings[] = {
    {"backend_url", "RESTAURANT_BACKEND_URL", "http://api.zorpraduvere.com:1338"},
    {"image_url", "RESTAURANT_IMAGE_URL", "http://api.zorpraduvere.com"},
    {"maker_url", "RESTAURANT_MAKER_URL", "https://zorpraduvere.com"},
    {"download_link", "RESTAURANT_DOWNLOAD_LINK", "https://zorpraduvere.com/app"},
    {"reachability_host", "RESTAURANT_REACHABILITY_HOST", "example.com"},
    {"maps_url", "RESTAURANT_MAPS_URL", "https://maps.googleapis.com"},
    {"maps_key", "RESTAURANT_MAPS_KEY", ""},
    {"tiles_url", "RESTAURANT_TILES_URL", "https://{s}.basemaps.cartocdn.com"},
    {"tiles_user_agent", "RESTAURANT_TILES_USER_AGENT", "com.zorpraduvere.restaurants"},
    {"map_logo_lat", "RESTAURANT_MAP_LOGO_LAT", "19.0414"},
    {"map_logo_lng", "RESTAURANT_MAP_LOGO_LNG", "-98.2063"},
    {"card_service_url", "RESTAURANT_CARD_SERVICE_URL", "https://api.stripe.com"},
    {"card_service_key", "RESTAURANT_CARD_SERVICE_KEY", ""},
    {"contact_email", "RESTAURANT_CONTACT_EMAIL", "comercial@zorpraduvere.com"},
    {"toast_app_id", "RESTAURANT_TOAST_APP_ID", "com.zorpraduvere.restaurants"},
    {"toast_activator_guid", "RESTAURANT_TOAST_ACTIVATOR_GUID", "5C2B6E1A-8F3D-4A7C-9B21-D4E6F8A0C3B7"},
    {"tips_packing_video_url", "RESTAURANT_TIPS_PACKING_VIDEO_URL", "https://zorpraduvere.com/tips/empaquetar-productos"},
    {"tips_errand_video_url", "RESTAURANT_TIPS_ERRAND_VIDEO_URL", "https://zorpraduvere.com/tips/solicitar-mandado"},
};

QString configFilePath() {
  const QString fromEnv = qEnvironmentVariable("RESTAURANT_CONFIG");
  if (!fromEnv.isEmpty()) return fromEnv;
  // The program's folder is known only once the application object exists. A first load before
  // that skips the file beside the program, and defaults and environment still apply.
  if (!QCoreApplication::instance()) return {};
  return QCoreApplication::applicationDirPath() + QStringLiteral("/data/restaurant.ini");
}

QString withoutTrailingSlash(QString url) {
  while (url.endsWith(QLatin1Char('/'))) url.chop(1);
  return url;
}

}  // namespace

AppConfig& AppConfig::instance() {
  static AppConfig config;
  return config;
}

AppConfig::AppConfig() { reload(); }

void AppConfig::reload() {
  // Only the loaded values are dropped; overrides_ stays as it is.
  values_.clear();
  const QString path = configFilePath();
  // An empty or missing path must not stop the load: the loop then never asks the file and falls
  // back to the other sources.
  const bool haveFile = !path.isEmpty() && QFileInfo::exists(path);
  QSettings file(path, QSettings::IniFormat);
  for (const Setting& s : kSettings) {
    const QString key = QString::fromLatin1(s.key);
    QString v = QString::fromUtf8(s.fallback);
    if (haveFile && file.contains(QStringLiteral("settings/") + key))
      v = file.value(QStringLiteral("settings/") + key).toString();
    // Tests for being set, not for being non-empty, so an empty variable can blank out a default
    // or a file value.
    if (qEnvironmentVariableIsSet(s.env)) v = qEnvironmentVariable(s.env);
    values_.insert(key, v);
  }
}

void AppConfig::setOverride(const QString& key, const QString& value) { overrides_.insert(key, value); }

QString AppConfig::value(const QString& key) const {
  // An override wins even when it is empty, so presence is tested rather than content.
  auto it = overrides_.constFind(key);
  if (it != overrides_.constEnd()) return it.value();
  return values_.value(key);
}

QString AppConfig::backendUrl() const { return withoutTrailingSlash(value(QStringLiteral("backend_url"))); }
QString AppConfig::imageUrl() const { return withoutTrailingSlash(value(QStringLiteral("image_url"))); }
QString AppConfig::makerUrl() const { return withoutTrailingSlash(value(QStringLiteral("maker_url"))); }
QString AppConfig::downloadLink() const { return value(QStringLiteral("download_link")); }
QString AppConfig::reachabilityHost() const { return value(QStringLiteral("reachability_host")); }
QString AppConfig::mapsUrl() const { return withoutTrailingSlash(value(QStringLiteral("maps_url"))); }
QString AppConfig::mapsKey() const { return value(QStringLiteral("maps_key")); }
QString AppConfig::tilesUrl() const { return withoutTrailingSlash(value(QStringLiteral("tiles_url"))); }
QString AppConfig::tilesUserAgent() const { return value(QStringLiteral("tiles_user_agent")); }
// x carries the latitude and y the longitude: the defaults give (19.0414, -98.2063). Text that is
// not a number becomes 0.
QPointF AppConfig::mapLogoPoint() const {
  return {value(QStringLiteral("map_logo_lat")).toDouble(), value(QStringLiteral("map_logo_lng")).toDouble()};
}
QString AppConfig::cardServiceUrl() const { return withoutTrailingSlash(value(QStringLiteral("card_service_url"))); }
QString AppConfig::cardServiceKey() const { return value(QStringLiteral("card_service_key")); }
QString AppConfig::contactEmail() const { return value(QStringLiteral("contact_email")); }
QString AppConfig::toastAppId() const { return value(QStringLiteral("toast_app_id")); }
QString AppConfig::toastActivatorGuid() const { return value(QStringLiteral("toast_activator_guid")); }
