// The stand-in backend (tools/demo-backend) as a test peer: started with node on a free
// loopback port, every outside address of the application pointed at it (REST, images, maker
// site, maps and tiles, card service with its demo key), its demo controls and its request log
// at hand.
#pragma once

#include "core/config/app_config.h"
#include "core/wall_clock.h"
#include "support/child_process.h"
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

inline const QString kTestMapsKey = QStringLiteral("AIzaTEST-0123456789abcdefghijklmnopqrstu");
inline constexpr auto kDemoCardKey = "sk_test_ZorpDemoStandInCardServiceKey00001";

// Points every outside address of the maps at `base`, with a test key.
inline void pointMapsAt(const QString& base) {
  AppConfig& c = AppConfig::instance();
  c.setOverride(QStringLiteral("maps_url"), base);
  c.setOverride(QStringLiteral("maps_key"), kTestMapsKey);
  c.setOverride(QStringLiteral("tiles_url"), base);
}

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

  // Starts it on `port` (0: a free one) and points the application at it; false (the reason
  // in skipReason()) when it cannot run or does not come up listening.
  bool start(int port = 0) {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    reason_ = missing();
    if (!reason_.isEmpty()) return false;
    server_.setProgram(qEnvironmentVariable("NODE_EXECUTABLE"));
    server_.setArguments({qEnvironmentVariable("DEMO_BACKEND_DIR") + QStringLiteral("/server.js"), QStringLiteral("--port"),
                          QString::number(port)});
    server_.setProcessChannelMode(QProcess::SeparateChannels);
    endWithThisProcess(server_);
    // A pinned clock (the screenshot suites) stops the stand-in's at the same instant.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (wall_clock::isPinned()) env.insert(QStringLiteral("DEMO_NOW"), wall_clock::now().toUTC().toString(Qt::ISODate));
    server_.setProcessEnvironment(env);
    server_.start();
    // Its line, or its end: on a busy machine node takes seconds to come up.
    if (!server_.waitForStarted(kHelperStartGuardMs) ||
        !waitUntil([&] { return server_.canReadLine() || server_.state() == QProcess::NotRunning; }, kHelperStartGuardMs) ||
        !server_.canReadLine()) {
      reason_ = QStringLiteral("the stand-in did not start");
      return false;
    }
    const QString line = QString::fromUtf8(server_.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("demo-backend listening on "))) {
      reason_ = line;
      return false;
    }
    base_ = line.section(QLatin1Char(' '), -1);
    pointSettingsHere();
    return true;
  }
  const QString& skipReason() const { return reason_; }

  // Every outside address of the application, and the card service's demo key, to the stand-in.
  void pointSettingsHere() {
    for (const char* key : {"backend_url", "image_url", "maker_url", "card_service_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), base_);
    AppConfig::instance().setOverride(QStringLiteral("card_service_key"), QString::fromLatin1(kDemoCardKey));
    pointMapsAt(base_);
  }

  void stop() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(3000)) {
      server_.kill();
      server_.waitForFinished(3000);
    }
  }

  const QString& base() const { return base_; }
  int port() const { return QUrl(base_).port(); }
  qint64 pid() const { return server_.processId(); }

  // A POST with a JSON body: the reply's object when the status is 200, else nothing.
  std::optional<QJsonObject> post(const QString& path, const QJsonObject& body = {}) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) return std::nullopt;
    return QJsonDocument::fromJson(reply->readAll()).object();
  }
  // The reply's object of a POST, empty when the status is not 200.
  QJsonObject call(const QString& path, const QJsonObject& body = {}) { return post(path, body).value_or(QJsonObject()); }
  bool reset() { return post(QStringLiteral("/demo/reset")).has_value(); }

  // The REST requests received so far of one path, oldest first ({"path", "body", "raw", ...}).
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
  QString reason_;
  QNetworkAccessManager nam_;
};

}  // namespace testing_support
