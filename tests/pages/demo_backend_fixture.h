// The stand-in backend (tools/demo-backend) as a peer of end-to-end tests: started on a free
// port, the application's addresses pointed at it, its control requests and its log.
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

namespace testing_support {

class DemoBackend {
 public:
  // Empty when it runs, else why it cannot (node or the server's packages are missing).
  QString start() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const QString dir = qEnvironmentVariable("DEMO_BACKEND_DIR");
    const QString node = qEnvironmentVariable("NODE_EXECUTABLE");
    if (node.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/server.js")))
      return QStringLiteral("the stand-in backend (tools/demo-backend/server.js) or node is missing");
    if (!QFileInfo::exists(dir + QStringLiteral("/node_modules")))
      return QStringLiteral("tools/demo-backend has no node_modules: run `npm ci` there (scripts/setup does it)");
    server_.setProgram(node);
    server_.setArguments({dir + QStringLiteral("/server.js"), QStringLiteral("--port"), QStringLiteral("0")});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    server_.start();
    if (!server_.waitForStarted(5000)) return QStringLiteral("node did not start");
    if (!waitUntil([&] { return server_.canReadLine(); }, 10000)) return QStringLiteral("the stand-in did not answer");
    const QString line = QString::fromUtf8(server_.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("demo-backend listening on "))) return line;
    base_ = line.section(QLatin1Char(' '), -1);
    for (const char* key : {"backend_url", "image_url", "maker_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), base_);
    return {};
  }

  ~DemoBackend() {
    if (server_.state() != QProcess::NotRunning) {
      server_.terminate();
      server_.waitForFinished(3000);
    }
  }

  const QString& base() const { return base_; }

  // A POST with a JSON body; the reply's JSON object (status in "_status").
  QJsonObject post(const QString& path, const QJsonObject& body) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
    answer.insert(QStringLiteral("_status"), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    return answer;
  }
  bool reset() { return post(QStringLiteral("/demo/reset"), {}).value(QStringLiteral("_status")).toInt() == 200; }

  // The REST requests received so far, oldest first ({"path", "body", "raw"}), of one path.
  QJsonArray requests(const QString& path) {
    QNetworkReply* reply = nam_.get(QNetworkRequest(QUrl(base_ + QStringLiteral("/demo/requests"))));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    const QJsonArray all = doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("data")).toArray();
    QJsonArray out;
    for (const auto& v : all)
      if (v.toObject().value(QStringLiteral("path")).toString() == path) out.append(v);
    return out;
  }

 private:
  QProcess server_;
  QString base_;
  QNetworkAccessManager nam_;
};

}  // namespace testing_support
