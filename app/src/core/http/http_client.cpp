#include "core/http/http_client.h"

#include "core/http/no_cookie_jar.h"

#include <QCoro/QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace http {

namespace {

QNetworkRequest makeRequest(const QString& url, const Headers& headers) {
  QNetworkRequest request{QUrl(url)};
  for (auto it = headers.cbegin(); it != headers.cend(); ++it) request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
  return request;
}

// Waits for the reply and tells an answer from no answer.
QCoro::Task<HttpReply> finish(QNetworkReply* raw) {
  QPointer<QNetworkReply> reply(raw);
  if (!reply->isFinished()) co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
  if (!reply) throw TransportError(QString(), QNetworkReply::OperationCanceledError, QStringLiteral("reply deleted"));
  raw->deleteLater();
  const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int error = raw->error();
  // Statuses 4xx/5xx set error() too; those are answers. Network-level errors (1-99), a body
  // cut short among them, and a missing status are not.
  if (!statusAttr.isValid() || (error >= 1 && error <= 99))
    throw TransportError(raw->url().toString(), error, raw->errorString());
  HttpReply out;
  out.status = statusAttr.toInt();
  out.body = raw->readAll();
  out.contentType = raw->rawHeader("Content-Type");
  co_return out;
}

}  // namespace

TransportError::TransportError(const QString& url, int networkError, const QString& detail)
    : std::runtime_error(QStringLiteral("No answer from %1 (%2): %3").arg(url).arg(networkError).arg(detail).toStdString()),
      networkError_(networkError) {}

HttpClient::HttpClient() : manager_(new QNetworkAccessManager) {
  manager_->setCookieJar(new NoCookieJar(manager_));
  // Nothing of ours is cached: no QNetworkDiskCache is set, so every request goes to the
  // network. (The AlwaysNetwork load control would say the same and add "Cache-Control" and
  // "Pragma" to every GET: callers' headers must be all we send.)
}

HttpClient::~HttpClient() { manager_->deleteLater(); }

QCoro::Task<HttpReply> HttpClient::post(QString url, Headers headers, QByteArray body) {
  QNetworkRequest request = makeRequest(url, headers);
  // Qt re-sends a POST once by itself when the server closes the connection before the first
  // byte of a reply (a stale keep-alive connection). Accepted: we add no retry of our own.
  QNetworkReply* reply = manager_->post(request, body);
  co_return co_await finish(reply);
}

QCoro::Task<HttpReply> HttpClient::get(QString url, Headers headers) {
  QNetworkRequest request = makeRequest(url, headers);
  QNetworkReply* reply = manager_->get(request);
  co_return co_await finish(reply);
}

FilePart FilePart::fromFile(QString fieldName, QString path) {
  FilePart part;
  part.fieldName = std::move(fieldName);
  part.fileName = QFileInfo(path).fileName();
  part.path = std::move(path);
  return part;
}

QByteArray HttpClient::escapeDispositionValue(const QString& value) {
  QByteArray out;
  const QByteArray utf8 = value.toUtf8();
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '"': out += "%22"; break;
      case '\\': out += "%5C"; break;
      case '\r': out += "%0D"; break;
      case '\n': out += "%0A"; break;
      default: out += c;
    }
  }
  return out;
}

QCoro::Task<HttpReply> HttpClient::putMultipart(QString url, QList<FormField> fields, FilePart file) {
  auto source = std::make_unique<QFile>(file.path);
  if (!source->open(QIODevice::ReadOnly))
    throw FileReadError("cannot read " + file.path.toStdString() + ": " + source->errorString().toStdString());
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const FormField& f : fields) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + escapeDispositionValue(f.name) + "\"");
    part.setBody(f.value.toUtf8());
    multi->append(part);
  }
  QHttpPart filePart;
  filePart.setRawHeader("Content-Disposition", "form-data; name=\"" + escapeDispositionValue(file.fieldName) +
                                                   "\"; filename=\"" + escapeDispositionValue(file.fileName) + "\"");
  filePart.setRawHeader("Content-Type", file.contentType);
  // Read in pieces as the socket takes them, never whole into memory.
  filePart.setBodyDevice(source.get());
  source.release()->setParent(multi);
  multi->append(filePart);

  QNetworkRequest request{QUrl(url)};
  QNetworkReply* reply = manager_->put(request, multi);
  multi->setParent(reply);
  co_return co_await finish(reply);
}

}  // namespace http
