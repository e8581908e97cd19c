// The stand-in backend (tools/demo-backend) in a node process on a free loopback port, with
// the application's settings pointed at it, and its demo controls.
#pragma once

#include "core/config/app_config.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>

namespace testing_support {

class StandIn {
 public:
  ~StandIn() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      process_.waitForFinished(3000);
    }
  }

  // Whether node and the server with its packages are there to be started.
  static bool available(const QString& node, const QString& dir) {
    return !node.isEmpty() && QFileInfo::exists(dir + QStringLiteral("/server.js")) &&
           QFileInfo::exists(dir + QStringLiteral("/node_modules"));
  }

  // Starts the server and points the backend, image and maker addresses at it.
  bool start(const QString& node, const QString& dir) {
    process_.setProgram(node);
    process_.setArguments({dir + QStringLiteral("/server.js"), QStringLiteral("--port"), QStringLiteral("0")});
    process_.start();
    if (!process_.waitForStarted(5000) || !waitUntil([&] { return process_.canReadLine(); }, 10000)) return false;
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("demo-backend listening on "))) return false;
    base_ = line.section(QLatin1Char(' '), -1);
    for (const char* key : {"backend_url", "image_url", "maker_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), base_);
    return true;
  }

  const QString& base() const { return base_; }

  // A demo control (or any POST) with a JSON body; the answer's object.
  QJsonObject post(const QString& path, const QJsonObject& body = {}) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    waitUntil([&] { return reply->isFinished(); }, 5000);
    const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    reply->deleteLater();
    return answer;
  }

 private:
  QProcess process_;
  QString base_;
  QNetworkAccessManager nam_;
};

}  // namespace testing_support
