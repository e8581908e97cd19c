// The stand-in backend (tools/demo-backend) as a test peer: started with node on a free
// loopback port, the application's addresses pointed at it, and its REST and demo-control
// requests at hand.
#pragma once

#include "core/config/app_config.h"
#include "support/test_support.h"

#include <QCoro/QCoroNetworkReply>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>

#include <optional>

namespace testing_support {

class DemoBackend {
 public:
  ~DemoBackend() { stop(); }

  // Why the stand-in cannot run on this machine (the tests skip then), or nothing.
  static QString missing() {
    const QString dir = qEnvironmentVariable("DEMO_BACKEND_DIR");
    if (qEnvironmentVariable("NODE_EXECUTABLE").isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/server.js")))
      return QStringLiteral("The stand-in backend (tools/demo-backend/server.js) or node is missing: end-to-end checks skipped.");
    if (!QFileInfo::exists(dir + QStringLiteral("/node_modules")))
      return QStringLiteral("tools/demo-backend has no node_modules: run `npm ci` there (scripts/setup does it).");
    return {};
  }

  // Starts it and points the application at it; false when it does not come up listening.
  bool start() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    server_.setProgram(qEnvironmentVariable("NODE_EXECUTABLE"));
    server_.setArguments({qEnvironmentVariable("DEMO_BACKEND_DIR") + QStringLiteral("/server.js"), QStringLiteral("--port"),
                          QStringLiteral("0")});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    if (!server_.waitForStarted(5000) || !waitUntil([&] { return server_.canReadLine(); }, 10000)) return false;
    const QString line = QString::fromUtf8(server_.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("demo-backend listening on "))) return false;
    base_ = line.section(QLatin1Char(' '), -1);
    for (const char* key : {"backend_url", "image_url", "maker_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), base_);
    return true;
  }

  void stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    server_.waitForFinished(3000);
  }

  const QString& base() const { return base_; }

  // The reply's object when the status is 200, else nothing.
  std::optional<QJsonObject> post(const QString& path, const QJsonObject& body) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return std::nullopt;
    return QJsonDocument::fromJson(reply->readAll()).object();
  }

  // How many REST requests of a path the backend has received.
  int requests(const QString& path) {
    QNetworkReply* reply = nam_.get(QNetworkRequest(QUrl(base_ + QStringLiteral("/demo/requests"))));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    const QJsonArray list = doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("data")).toArray();
    int n = 0;
    for (const auto& v : list)
      if (v.toObject().value(QStringLiteral("path")).toString() == path) ++n;
    return n;
  }

 private:
  QProcess server_;
  QString base_;
  QNetworkAccessManager nam_;
};

}  // namespace testing_support
