// Settings: the addresses of outside services and the keys of web services.
//
// Each has a documented default. A configuration file (RESTAURANT_CONFIG, else
// data/restaurant.ini beside the program) may set any of them under [settings], and the
// environment variable of each wins over the file. No key or secret is compiled in.
#pragma once

#include <QHash>
#include <QPointF>
#include <QString>

class AppConfig {
 public:
  static AppConfig& instance();

  QString backendUrl() const;          // REST interface and real-time channel
  QString imageUrl() const;            // backend images
  QString makerUrl() const;            // the maker's web site
  QString downloadLink() const;        // the customers' app download link, end of the share text
  QString reachabilityHost() const;    // host name the connectivity check resolves
  QString mapsUrl() const;             // maps web services
  QString mapsKey() const;             // maps web-service key (secret: never printed)
  QString tilesUrl() const;            // raster tiles, "{s}" stands for the subdomain
  QString tilesUserAgent() const;      // application identifier named in tile requests
  QPointF mapLogoPoint() const;        // where the route preview shows the brand logo (lat, lng)
  QString cardServiceUrl() const;      // card-payment service
  QString cardServiceKey() const;      // card-payment service key (secret: never printed)
  QString contactEmail() const;        // commercial contact address
  QString toastAppId() const;          // desktop notifications' application user-model id
  QString toastActivatorGuid() const;  // desktop notifications' activator

  // The value of a setting by its file key ("backend_url", ...), or the empty text.
  QString value(const QString& key) const;

  // Tests and tools: replace a setting for the rest of the process, or read everything again.
  void setOverride(const QString& key, const QString& value);
  void reload();

 private:
  AppConfig();
  QHash<QString, QString> values_;
  QHash<QString, QString> overrides_;
};
