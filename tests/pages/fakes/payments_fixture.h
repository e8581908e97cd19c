// What the payment, coupon and benefit page tests share: a fake backend on loopback that
// answers by path and records every request, the private preferences and plugins, and a
// logged-in restaurant.
#pragma once

#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "core/network_info.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/api_result.h"
#include "fake_http_server.h"
#include "pages/page_host.h"
#include "presentation/widgets/read_view.h"
#include "support/test_support.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include <netdb.h>

namespace testing_support {

// The backend: each path answers with its scripted reply (404 for the others).
class BackendFake {
 public:
  BackendFake() {
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    AppConfig::instance().setOverride(QStringLiteral("backend_url"), server.baseUrl());
    AppConfig::instance().setOverride(QStringLiteral("image_url"), server.baseUrl());
    server.setHandler([this](const RecordedRequest& r) {
      const QByteArray path = r.path.split('?').first();
      auto it = routes_.find(path);
      if (it == routes_.end()) return ScriptedReply::json(404, "{\"error\":true}");
      return it.value()(r);
    });
  }

  void on(const QByteArray& path, int status, const QByteArray& body) {
    routes_[path] = [status, body](const RecordedRequest&) { return ScriptedReply::json(status, body); };
  }
  void on(const QByteArray& path, std::function<ScriptedReply(const RecordedRequest&)> answer) {
    routes_[path] = std::move(answer);
  }
  QList<RecordedRequest> requestsTo(const QByteArray& path) const {
    QList<RecordedRequest> out;
    for (const RecordedRequest& r : server.requests())
      if (r.path == path) out << r;
    return out;
  }
  int count(const QByteArray& path) const { return int(requestsTo(path).size()); }
  static nlohmann::json bodyOf(const RecordedRequest& r) { return nlohmann::json::parse(r.body.toStdString()); }

  FakeHttpServer server;

 private:
  QMap<QByteArray, std::function<ScriptedReply(const RecordedRequest&)>> routes_;
};

// No connection while it lives: the reachability check finds no address.
class Offline {
 public:
  Offline() { network_info_testing::setResolver(&noName); }
  ~Offline() { network_info_testing::setResolver(nullptr); }
  Offline(const Offline&) = delete;
  Offline& operator=(const Offline&) = delete;

 private:
  static int noName(const char*, const char*, const addrinfo*, addrinfo**) { return EAI_NONAME; }
};

// A restaurant logged in: 57 "Taquería El Fogón" in city 3 (Puebla).
inline void logInDemoRestaurant() {
  auto& p = prefs();
  QCoro::waitFor(p.setRestaurantId(57));
  QCoro::waitFor(p.setUserId(301));
  QCoro::waitFor(p.setCiudadId(3));
  QCoro::waitFor(p.setRestaurantName(QStringLiteral("Taquería El Fogón")));
  QCoro::waitFor(p.setRestaurantPhone(QStringLiteral("2221234567")));
  QCoro::waitFor(p.setCityName(QStringLiteral("Puebla")));
  QCoro::waitFor(p.setLatitud(QStringLiteral("19.0433")));
  QCoro::waitFor(p.setLongitud(QStringLiteral("-98.1981")));
  QCoro::waitFor(p.setRestaurantProfileImg(QString()));
}

// The texts of the labels shown inside a widget, in creation order.
inline QStringList labels(const QWidget* root) {
  QStringList out;
  for (const QLabel* l : root->findChildren<QLabel*>())
    if (l->isVisibleTo(root) && !l->text().isEmpty()) out << l->text();
  return out;
}

// A table of backend answers to a page's read: the reply's status and body, and the text the
// page then shows.
struct ReadAnswer {
  int status;
  QByteArray body;
  QString text;
};
inline void readAnswerColumns() {
  QTest::addColumn<int>("status");
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("text");
}
inline ReadAnswer fetchReadAnswer() {
  QFETCH(int, status);
  QFETCH(QByteArray, body);
  QFETCH(QString, text);
  return {status, body, text};
}

// Opens `route` while the backend answers `path` as `answer` says, and waits until the page's
// read has answered; null when it did not.
template <typename Page>
Page* openAnswered(PageHost& host, BackendFake& backend, const QString& route, const QByteArray& path,
                   const ReadAnswer& answer) {
  backend.on(path, answer.status, answer.body);
  host.nav->pushNamed(route);
  auto* page = qobject_cast<Page*>(host.top());
  if (!page || !waitUntil([&] { return page->readView()->hasAnswered(); })) return nullptr;
  return page;
}

// The ways a change is not made: a refusal, a server error, no connection, no answer; each
// with the alert's text, `what` followed by its cause, and a name for the row.
struct NotMade {
  const char* name;
  QString answer;  // a status, "offline" (made by Offline) or "no answer"
  QString text;
};
inline QList<NotMade> notMadeAnswers(const QString& what) {
  return {{"refused", QStringLiteral("400"), what + QStringLiteral(" No se encontraron datos")},
          {"server error", QStringLiteral("500"), what + QStringLiteral(" Error de servidor")},
          {"offline", QStringLiteral("offline"), what + QStringLiteral(" Actualmente no tienes conexion a internet")},
          {"no answer", QStringLiteral("no answer"), what + QStringLiteral(" El servidor no respondió.")}};
}
// The reply of the change's path for one of those answers (or a status that is not among them).
inline ScriptedReply changeReply(const QString& answer, const QByteArray& body = "{}") {
  if (answer == QLatin1String("no answer")) return ScriptedReply::withMode(ScriptedReply::Mode::closeWithoutAnswer);
  return ScriptedReply::json(answer.toInt(), body);
}

inline QByteArray paymentsFixture(const QString& name) {
  QFile f(QStringLiteral(PAYMENTS_FIXTURES_DIR "/") + name);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

}  // namespace testing_support
