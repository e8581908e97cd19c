// The request path of every backend family. A remote data source holds one BackendApi and,
// per operation, builds a JsonBody, awaits post() (a change) or read(), and maps the reply with mapReply() or,
// where the operation departs from the rule, by hand with the same pieces.
//
//   QCoro::Task<ApiResult<X>> FooRemoteDSImpl::getX(qint64 id) {
//     auto api = api_;  // the frame keeps the client alive
//     const QByteArray body = JsonBody().integer("id", id).bytes();
//     const http::HttpReply reply = co_await api->read(QStringLiteral("/foo/getX"), body);
//     co_return mapReply<X>(reply, [](const Json& r) { return XModelImpl::fromJson(object(r, "data")); });
//   }
//
// Repositories put the connectivity step (connectedOr) before each call.
#pragma once

#include "core/async/task_utils.h"
#include "core/http/http_client.h"
#include "core/network_info.h"
#include "core/json/json_reader.h"
#include "domain/api_result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace backend {

// The failure texts of the common rules.
inline QString sinConexion() { return QStringLiteral("Actualmente no tienes conexion a internet"); }
inline QString sinDatos() { return QStringLiteral("No se encontraron datos"); }
inline QString errorServidor() { return QStringLiteral("Error de servidor"); }
// The login's 400: the e-mail or the password is wrong.
inline QString credencialesIncorrectas() {
  return QStringLiteral("Usuario y/o Contraseña incorrecta. Por favor intenta nuevamente.");
}
// The password change's 400: the backend refused the old password.
inline QString contrasenaAnteriorIncorrecta() {
  return QStringLiteral("No se pudo cambiar la contraseña, posiblemente tu contraseña anterior esta incorrecta.");
}

class BackendApi {
 public:
  // baseUrl empty: the configured backend address, read at each call.
  explicit BackendApi(std::shared_ptr<http::HttpClient> client = std::make_shared<http::HttpClient>(),
                      QString baseUrl = {});

  QString url(const QString& path) const;

  // POST base + path with headerHTTP and the body, for an operation that changes something:
  // sent once, so a lost answer is no answer. Throws http::TransportError on no answer (a
  // stall included) and jsonread::ReplyFormatError for a reply past the client's cap.
  QCoro::Task<http::HttpReply> post(QString path, QByteArray body);
  // The same for a read (get…, is…, the price quote, the version, the login): Qt may send it
  // again when its connection closed before the answer.
  QCoro::Task<http::HttpReply> read(QString path, QByteArray body);
  // Multipart PUT base + path (no headerHTTP: the form's own content type).
  QCoro::Task<http::HttpReply> putMultipart(QString path, QList<http::FormField> fields, http::FilePart file);
  // GET of a full address with headerHTTP (the maker's site is not the backend).
  QCoro::Task<http::HttpReply> getAbsolute(QString url);

  const std::shared_ptr<http::HttpClient>& client() const { return client_; }

 private:
  std::shared_ptr<http::HttpClient> client_;
  QString baseUrl_;
};

// The connectivity step's failure, for operations that answer an ApiResult.
template <typename T>
ApiResult<T> offlineFailure() {
  return ApiResult<T>::failure(sinConexion());
}

// The connectivity step of every repository operation: the data source is called only when
// the internet is reachable; otherwise nothing is sent and the operation answers `offline`.
// A repository operation reads:
//   return backend::whenConnected(network_, backend::offlineFailure<T>(),
//                                 [remote = remote_, args...] { return remote->op(args...); });
// `call` and `network` are kept in this task's frame, so nothing of the repository is touched
// after a suspension. (The condition tests a named local: g++ 12 miscompiles a co_await inside
// a condition.)
template <typename T, typename Call>
QCoro::Task<T> whenConnected(std::shared_ptr<NetworkInfo> network, T offline, Call call) {
  const bool connected = co_await network->isConnected();
  if (!connected) co_return offline;
  co_return co_await call();
}

// The reply body as JSON (decoded by its charset). Throws jsonread::ReplyFormatError.
jsonread::Json replyJson(const http::HttpReply& reply);

// The common mapping: 200 -> success(read(parsed reply)); 400 -> "No se encontraron datos";
// any other status -> "Error de servidor". A reader that throws fails the task.
template <typename T, typename Read>
ApiResult<T> mapReply(const http::HttpReply& reply, Read read) {
  if (reply.status == 200) return ApiResult<T>::success(read(replyJson(reply)));
  if (reply.status == 400) return ApiResult<T>::failure(sinDatos());
  return ApiResult<T>::failure(errorServidor());
}

// mapReply for replies that may be long (lists of thousands of rows): a body past 64 KiB is
// parsed and read on a worker thread, so that the window keeps answering meanwhile.
template <typename T, typename Read>
QCoro::Task<ApiResult<T>> mapLongReply(http::HttpReply reply, Read read) {
  if (reply.status != 200 || reply.body.size() <= 64 * 1024) co_return mapReply<T>(reply, read);
  std::function<ApiResult<T>()> work = [reply = std::move(reply), read] { return mapReply<T>(reply, read); };
  co_return co_await async::runAside(std::move(work));
}

// The same without reading the body: 200 -> success(value).
template <typename T>
ApiResult<T> mapStatus(const http::HttpReply& reply, T value) {
  if (reply.status == 200) return ApiResult<T>::success(std::move(value));
  if (reply.status == 400) return ApiResult<T>::failure(sinDatos());
  return ApiResult<T>::failure(errorServidor());
}

}  // namespace backend
