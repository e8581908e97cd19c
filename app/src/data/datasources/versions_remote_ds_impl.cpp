/*
 * Looks up the current app version in two ways: a JSON call to the backend by package name, and a
 * text file on the maker's web site for Windows.
 */
#include "data/datasources/versions_remote_ds_impl.h"

#include "core/config/app_config.h"
#include "data/json/json_body.h"
#include "data/models/versions_model_impl.h"

using namespace jsonread;

VersionsRemoteDSImpl::VersionsRemoteDSImpl(std::shared_ptr<backend::BackendApi> api, QString makerUrl)
    : api_(std::move(api)), makerUrl_(std::move(makerUrl)) {}

QCoro::Task<ApiResult<VersionsModel>> VersionsRemoteDSImpl::getActualVersion(QString packageName) {
  auto api = api_;
  const QByteArray body = JsonBody().text("app_name", packageName).bytes();
  const http::HttpReply reply = co_await api->read(QStringLiteral("/versions/getActualVersion"), body);
  co_return backend::mapReply<VersionsModel>(
      reply, [](const Json& r) { return VersionsModelImpl::fromJson(object(requireObject(r, "reply"), "data")); });
}

QCoro::Task<ApiResult<QString>> VersionsRemoteDSImpl::getActualWindowsVersion() {
  auto api = api_;
  // Settled before the co_await, because makerUrl_ belongs to this object and may be gone
  // afterwards. The path is appended directly, so the base should not end in a slash.
  const QString base = makerUrl_.isEmpty() ? AppConfig::instance().makerUrl() : makerUrl_;
  const http::HttpReply reply =
      co_await api->getAbsolute(base + QStringLiteral("/descargas/comercios/latest_version.txt"));
  // Trimming drops the line end a text file usually has: "1.4.2\n" becomes "1.4.2".
  if (reply.status == 200) co_return ApiResult<QString>::success(decodeText(reply.body, reply.contentType).trimmed());
  co_return backend::mapStatus<QString>(reply, QString());
}
