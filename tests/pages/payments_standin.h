// The stand-in backend (tools/demo-backend) started by a test on a free loopback port, with
// the application's settings pointed at it: the REST interface, the images and the card
// service's stand-in with its demo key.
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

// Runs a Node server as a child process and sends the application's outside traffic to it. start()
// must succeed first: it learns the server's address from its first line of output, and the
// settings and all request helpers build on that address. The helpers block until the reply is
// finished, so a test can use them as plain calls. The child process ends with the object.
class StandIn {
 public:
  static constexpr auto kCardKey = "sk_test_ZorpDemoStandInCardServiceKey00001";

  // Empty when it cannot start (the reason is in skipReason()).
  bool start() {
    // Set for the whole application, so a proxy configured on the machine can't catch the loopback
    // requests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    const QString dir = qEnvironmentVariable("DEMO_BACKEND_DIR");
    const QString node = qEnvironmentVariable("NODE_EXECUTABLE");
    if (node.isEmpty() || !QFileInfo::exists(dir + QStringLiteral("/server.js"))) {
      reason_ = QStringLiteral("the stand-in backend or node is missing");
      return false;
    }
    if (!QFileInfo::exists(dir + QStringLiteral("/node_modules"))) {
      reason_ = QStringLiteral("tools/demo-backend has no node_modules: run `npm ci` there");
      return false;
    }
    process_.setProgram(node);
    // Port 0 lets the system pick a free port, so parallel runs don't collide; the real one is
    // known only from the server's output.
    process_.setArguments({dir + QStringLiteral("/server.js"), QStringLiteral("--port"), QStringLiteral("0")});
    process_.start();
    // A started process is not yet a listening one, hence the second wait, up to 10 seconds, for a
    // line to read.
    if (!process_.waitForStarted(5000) || !waitUntil([&] { return process_.canReadLine(); }, 10000)) {
      reason_ = QStringLiteral("the stand-in did not start");
      return false;
    }
    const QString line = QString::fromUtf8(process_.readLine()).trimmed();
    // Any other first line, such as a startup error, becomes the skip reason as it stands.
    if (!line.startsWith(QStringLiteral("demo-backend listening on "))) {
      reason_ = line;
      return false;
    }
    // Takes the text after the last space: "demo-backend listening on X" gives X. The trim above
    // keeps the line break out of it.
    base_ = line.section(QLatin1Char(' '), -1);
    pointSettingsHere();
    return true;
  }
  // The application's outside addresses and the card key, all to the stand-in.
  void pointSettingsHere() {
    for (const char* key : {"backend_url", "image_url", "maker_url", "card_service_url"})
      AppConfig::instance().setOverride(QString::fromLatin1(key), base_);
    AppConfig::instance().setOverride(QStringLiteral("card_service_key"), QString::fromLatin1(kCardKey));
  }
  ~StandIn() {
    if (process_.state() != QProcess::NotRunning) {
      // Asks the server to stop and allows it 3 seconds; QProcess kills a child that is still
      // running when it is destroyed.
      process_.terminate();
      process_.waitForFinished(3000);
    }
  }
  const QString& skipReason() const { return reason_; }
  const QString& base() const { return base_; }

  // True only for status 200. Without any response the status attribute is missing and reads as 0,
  // so a failed connection gives false. The path needs its leading slash, as it is appended
  // directly to the address.
  bool post(const QString& path, const QJsonObject& body = {}) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    // Deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
  }
  bool reset() { return post(QStringLiteral("/demo/reset")); }
  // Ignores the status and returns the body; one that isn't a JSON object gives an empty object.
  QJsonObject call(const QString& path, const QJsonObject& body) {
    QNetworkRequest request(QUrl(base_ + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply* reply = nam_.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    return QJsonDocument::fromJson(reply->readAll()).object();
  }
  // The requests the stand-in received for a path, oldest first.
  QJsonArray requests(const QString& path) {
    QNetworkReply* reply = nam_.get(QNetworkRequest(QUrl(base_ + QStringLiteral("/demo/requests"))));
    QCoro::waitFor(qCoro(reply).waitForFinished());
    reply->deleteLater();
    QJsonArray out;
    // Keeps the server's order and matches the path exactly; a body that isn't an array gives an
    // empty result.
    for (const auto& v : QJsonDocument::fromJson(reply->readAll()).array())
      if (v.toObject().value(QStringLiteral("path")).toString() == path) out.append(v);
    return out;
  }

 private:
  QProcess process_;
  QString base_;
  QString reason_;
  QNetworkAccessManager nam_;
};

}  // namespace testing_support
