// Shared pieces of the maps tests: the stand-in backend started as a child process (REST,
// maps web services and tiles on one loopback port), the settings pointed at it or at an
// in-process fake server, and a private tile cache folder.
#pragma once

#include "core/config/app_config.h"
#include "support/test_support.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace testing_support {

inline const QString kTestMapsKey = QStringLiteral("AIzaTEST-0123456789abcdefghijklmnopqrstu");

// Points every outside address of the maps at `base`, with a test key.
inline void pointMapsAt(const QString& base) {
  AppConfig& c = AppConfig::instance();
  c.setOverride(QStringLiteral("maps_url"), base);
  c.setOverride(QStringLiteral("maps_key"), kTestMapsKey);
  c.setOverride(QStringLiteral("tiles_url"), base);
}

class DemoBackend {
 public:
  // Empty when the stand-in or node is missing (the caller skips).
  QString start() {
    const QString dir = qEnvironmentVariable("DEMO_BACKEND_DIR");
    const QString node = qEnvironmentVariable("NODE_EXECUTABLE");
    if (node.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/server.js")) ||
        !QFileInfo::exists(dir + QStringLiteral("/node_modules")))
      return {};
    process_.setProgram(node);
    process_.setArguments({dir + QStringLiteral("/server.js"), QStringLiteral("--port"), QStringLiteral("0")});
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start();
    if (!process_.waitForStarted(5000)) return {};
    if (!waitUntil([&] { return process_.canReadLine(); }, 10000)) return {};
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("demo-backend listening on "))) return {};
    base_ = line.section(QLatin1Char(' '), -1);
    for (const char* key : {"backend_url", "image_url", "maker_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), base_);
    pointMapsAt(base_);
    return base_;
  }

  ~DemoBackend() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      process_.waitForFinished(3000);
    }
  }

  const QString& base() const { return base_; }

  bool post(const QString& path, const QJsonObject& body) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
  }

  // The requests the stand-in logged, oldest first, whose path is `path`.
  QList<QJsonObject> requests(const QString& path) {
    QNetworkReply* reply = nam_.get(QNetworkRequest(QUrl(base_ + QStringLiteral("/demo/requests"))));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    QList<QJsonObject> out;
    for (const auto& v : QJsonDocument::fromJson(reply->readAll()).array())
      if (v.toObject().value(QStringLiteral("path")).toString() == path) out << v.toObject();
    return out;
  }

 private:
  QProcess process_;
  QString base_;
  QNetworkAccessManager nam_;
};

// Saves a grab of `widget` as <dir>/<name>.png and answers the image.
inline QImage shootWidget(QWidget* widget, const QString& name) {
  const QString dir =
      qEnvironmentVariable("MAPS_SCREENSHOT_DIR", QDir::tempPath() + QStringLiteral("/maps_screenshots"));
  QDir().mkpath(dir);
  const QImage image = widget->grab().toImage();
  image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  return image;
}

}  // namespace testing_support
