#include "data/remote/backend_api.h"

#include "core/config/app_config.h"
#include "core/config/constants.h"

namespace backend {

BackendApi::BackendApi(std::shared_ptr<http::HttpClient> client, QString baseUrl)
    : client_(std::move(client)), baseUrl_(std::move(baseUrl)) {}

QString BackendApi::url(const QString& path) const {
  return (baseUrl_.isEmpty() ? AppConfig::instance().backendUrl() : baseUrl_) + path;
}

QCoro::Task<http::HttpReply> BackendApi::post(QString path, QByteArray body) {
  auto client = client_;
  const QString address = url(path);
  co_return co_await client->post(address, headerHTTP(), std::move(body));
}

QCoro::Task<http::HttpReply> BackendApi::putMultipart(QString path, QList<http::FormField> fields,
                                                      http::FilePart file) {
  auto client = client_;
  const QString address = url(path);
  co_return co_await client->putMultipart(address, std::move(fields), std::move(file));
}

QCoro::Task<http::HttpReply> BackendApi::getAbsolute(QString address) {
  auto client = client_;
  co_return co_await client->get(address, headerHTTP());
}

jsonread::Json replyJson(const http::HttpReply& reply) { return jsonread::parseReply(reply.body, reply.contentType); }

}  // namespace backend
