/*
 * Sends the requests of the remote data sources through a shared HttpClient. Each request method
 * starts the client's task and awaits it through readable(), which turns the too-large error into
 * a ReplyFormatError. The HTTP status is not examined here; that is left to the mapping functions.
 */
#include "data/remote/backend_api.h"

#include "core/config/app_config.h"
#include "core/config/constants.h"

namespace backend {

BackendApi::BackendApi(std::shared_ptr<http::HttpClient> client, QString baseUrl)
    : client_(std::move(client)), baseUrl_(std::move(baseUrl)) {}

QString BackendApi::url(const QString& path) const {
  // Base and path are joined as they stand, so the path has to bring its leading slash when the
  // base has no trailing one.
  return (baseUrl_.isEmpty() ? AppConfig::instance().backendUrl() : baseUrl_) + path;
}

namespace {

// A reply refused for its length is a reply that cannot be read.
QCoro::Task<http::HttpReply> readable(QCoro::Task<http::HttpReply> request) {
  // The await has to sit inside the try: a task's exception surfaces where it is awaited, not
  // where it was created.
  try {
    co_return co_await request;
  } catch (const http::ReplyTooLargeError& e) {
    throw jsonread::ReplyFormatError(e.what());
  }
}

}  // namespace

QCoro::Task<http::HttpReply> BackendApi::post(QString path, QByteArray body) {
  // The copy keeps the client alive in the coroutine frame, and no member is touched after the
  // suspension, so this object may be destroyed meanwhile.
  auto client = client_;
  const QString address = url(path);
  QCoro::Task<http::HttpReply> request = client->post(address, headerHTTP(), std::move(body), http::Resend::never);
  co_return co_await readable(std::move(request));
}

QCoro::Task<http::HttpReply> BackendApi::read(QString path, QByteArray body) {
  auto client = client_;
  const QString address = url(path);
  QCoro::Task<http::HttpReply> request = client->post(address, headerHTTP(), std::move(body), http::Resend::allowed);
  co_return co_await readable(std::move(request));
}

QCoro::Task<http::HttpReply> BackendApi::putMultipart(QString path, QList<http::FormField> fields,
                                                      http::FilePart file) {
  auto client = client_;
  const QString address = url(path);
  QCoro::Task<http::HttpReply> request = client->putMultipart(address, std::move(fields), std::move(file));
  co_return co_await readable(std::move(request));
}

QCoro::Task<http::HttpReply> BackendApi::getAbsolute(QString address) {
  auto client = client_;
  QCoro::Task<http::HttpReply> request = client->get(address, headerHTTP());
  co_return co_await readable(std::move(request));
}

jsonread::Json replyJson(const http::HttpReply& reply) { return jsonread::parseReply(reply.body, reply.contentType); }

}  // namespace backend
