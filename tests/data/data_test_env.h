// What the data-layer tests share: the four providers of this layer wired to one fake HTTP
// server and a connectivity switch, fixture files, and one-line summaries of results.
#pragma once

#include "core/network_info.h"
#include "data/remote/backend_api.h"
#include "domain/providers/notifications_provider.h"
#include "domain/providers/order_provider.h"
#include "domain/providers/restaurant_user_provider.h"
#include "domain/providers/versions_provider.h"
#include "fake_http_server.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>

class SwitchableNetwork : public NetworkInfo {
 public:
  bool online = true;
  int asked = 0;
  QCoro::Task<bool> isConnected() override {
    ++asked;
    co_return online;
  }
};

struct DataEnv {
  // baseUrl empty: the fake server; else every family (and the maker's site) goes there.
  explicit DataEnv(const QString& baseUrl = {});

  FakeHttpServer server;
  std::shared_ptr<SwitchableNetwork> network = std::make_shared<SwitchableNetwork>();
  std::shared_ptr<OrderRepository> orderRepository;
  std::shared_ptr<OrderProvider> orders;
  std::shared_ptr<RestaurantUserProvider> user;
  std::shared_ptr<VersionsProvider> versions;
  std::shared_ptr<NotificationsProvider> notifications;

  // Writes a file in a private folder and answers its path.
  QString writeFile(const QString& name, const QByteArray& bytes);
  QTemporaryDir dir;
};

// Runs the event loop until the task ends and answers its value, or rethrows its exception.
// (QCoro::waitFor never returns when the task throws.)
template <typename T>
T awaitTask(QCoro::Task<T> task) {
  std::optional<T> value;
  std::exception_ptr error;
  auto run = [](QCoro::Task<T> t, std::optional<T>& v, std::exception_ptr& e) -> QCoro::Task<> {
    try {
      v.emplace(co_await t);
    } catch (...) {
      e = std::current_exception();
    }
  };
  QCoro::waitFor(run(std::move(task), value, error));
  if (error) std::rethrow_exception(error);
  return std::move(*value);
}

inline void awaitTask(QCoro::Task<> task) {
  std::exception_ptr error;
  auto run = [](QCoro::Task<> t, std::exception_ptr& e) -> QCoro::Task<> {
    try {
      co_await t;
    } catch (...) {
      e = std::current_exception();
    }
  };
  QCoro::waitFor(run(std::move(task), error));
  if (error) std::rethrow_exception(error);
}

// Forces no proxy for every request of the process.
void useNoProxy();

// The bytes of tests/data/fixtures/<name>.
QByteArray fixture(const QString& name);

// The multipart body with its boundary replaced by "BOUNDARY", so it can be compared.
QByteArray normalizeBoundary(const QByteArray& body, const QByteArray& contentType);

// "ok:<value>" or "fail:<message>".
QString summary(const ApiResult<bool>& r);
QString summary(const ApiResult<QString>& r);
QString summary(const ApiResult<double>& r);
QString summary(const ApiResult<QList<OrderModel>>& r);
QString summary(const ApiResult<OrderDetailModel>& r);
QString summary(const ApiResult<RestaurantUserModel>& r);
QString summary(const ApiResult<RestaurantIndicatorsModel>& r);
QString summary(const ApiResult<OwningModel>& r);
QString summary(const ApiResult<PaymentSummaryModel>& r);
QString summary(const ApiResult<BillingInfoModel>& r);
QString summary(const ApiResult<VersionsModel>& r);
QString summary(const ApiResult<QList<NotificationsModel>>& r);
QString summary(const ApiResult<NotificationsModel>& r);
QString summary(const RequestOutcome& r);
