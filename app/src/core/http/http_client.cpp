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

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace http {

namespace {

QNetworkRequest makeRequest(const QUrl& url, const Headers& headers) {
  QNetworkRequest request{url};
  for (auto it = headers.cbegin(); it != headers.cend(); ++it) request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
  // Redirects are ours to follow (see next()).
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  // An idle connection is closed by us before a server closes it (many do after 5 s): a
  // change written into a connection the server was just closing would otherwise end as no
  // answer, now that Qt does not send it again, although it never arrived.
  request.setAttribute(QNetworkRequest::ConnectionCacheExpiryTimeoutSecondsAttribute, HttpClient::kIdleConnectionSeconds);
  boundTransfer(request);
  return request;
}

struct Answer {
  HttpReply reply;
  QUrl location;  // a redirect's target, resolved; empty when the answer is no redirect
};

// The body of a change. Qt 6.4 rewinds a request's body to send the request again when its
// connection closed before the answer's status line; this body refuses the rewind, so Qt
// ends the request with ContentReSendError and no status instead: no answer, sent once.
// (A 307 or 308 answer still arrives with its status: we follow it ourselves, anew.)
class BodySentOnce : public QIODevice {
 public:
  explicit BodySentOnce(QByteArray body) : body_(std::move(body)) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return false; }
  qint64 size() const override { return body_.size(); }
  bool reset() override { return false; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 n = std::min<qint64>(maxSize, body_.size() - pos());
    if (n <= 0) return n < 0 ? -1 : 0;
    std::memcpy(data, body_.constData() + pos(), size_t(n));
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  const QByteArray body_;
};

// The file of an upload, read once for the same reason.
class FileSentOnce : public QFile {
 public:
  using QFile::QFile;
  bool reset() override { return false; }
};

bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// Waits for the reply and tells an answer from no answer. The wait ends: the request's
// transfer time-out aborts a reply that stalls, the size cap one that is too long.
QCoro::Task<Answer> finish(QNetworkReply* raw, qint64 maxBytes) {
  QPointer<QNetworkReply> reply(raw);
  capReplySize(raw, maxBytes);
  if (!reply->isFinished()) co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
  if (!reply) throw TransportError(QString(), QNetworkReply::OperationCanceledError, QStringLiteral("reply deleted"));
  raw->deleteLater();
  if (replyTooLarge(raw)) throw ReplyTooLargeError(raw->url().toString(), maxBytes);
  const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const int error = raw->error();
  // Statuses 4xx/5xx set error() too; those are answers. Network-level errors (1-99), a body
  // cut short among them, and a missing status are not.
  if (!statusAttr.isValid() || (error >= 1 && error <= 99))
    throw TransportError(raw->url().toString(), error, raw->errorString());
  Answer out;
  out.reply.status = statusAttr.toInt();
  out.reply.body = replyBody(raw);
  out.reply.contentType = raw->rawHeader("Content-Type");
  if (isRedirect(out.reply.status) && raw->hasRawHeader("Location"))
    out.location = raw->url().resolved(QUrl::fromEncoded(raw->rawHeader("Location").trimmed()));
  co_return out;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  const auto defaultPort = [](const QUrl& u) { return u.scheme() == QLatin1String("https") ? 443 : 80; };
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

// Where to go after `answer` to a request for `from` after `hops` redirects: the redirect's
// target when it stays on the same origin and the bound is not reached, else nowhere.
std::optional<QUrl> next(const QUrl& from, const Answer& answer, int hops) {
  if (answer.location.isEmpty() || !answer.location.isValid() || hops >= HttpClient::kMaxRedirects) return std::nullopt;
  if (!sameOrigin(from, answer.location)) return std::nullopt;
  return answer.location;
}

// 307 and 308 repeat the request as it was; the others go on as a GET without a body.
bool keepsMethod(int status) { return status == 307 || status == 308; }

}  // namespace

TransportError::TransportError(const QString& url, int networkError, const QString& detail)
    : std::runtime_error(QStringLiteral("No answer from %1 (%2): %3").arg(url).arg(networkError).arg(detail).toStdString()),
      networkError_(networkError) {}

HttpClient::HttpClient(qint64 maxReplyBytes) : manager_(new QNetworkAccessManager), maxReplyBytes_(maxReplyBytes) {
  manager_->setCookieJar(new NoCookieJar(manager_));
  manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  // Nothing of ours is cached: no QNetworkDiskCache is set, so every request goes to the
  // network. (The AlwaysNetwork load control would say the same and add "Cache-Control" and
  // "Pragma" to every GET: callers' headers must be all we send.)
}

HttpClient::~HttpClient() { manager_->deleteLater(); }

QCoro::Task<HttpReply> HttpClient::post(QString url, Headers headers, QByteArray body, Resend resend) {
  QUrl target(url);
  bool asGet = false;
  for (int hops = 0;; ++hops) {
    const QNetworkRequest request = makeRequest(target, headers);
    QNetworkReply* reply = nullptr;
    if (asGet) {
      reply = manager_->get(request);
    } else if (resend == Resend::allowed) {
      reply = manager_->post(request, body);
    } else {
      auto* once = new BodySentOnce(body);
      reply = manager_->post(request, once);
      once->setParent(reply);  // read while the request is sent, gone with the reply
    }
    const Answer answer = co_await finish(reply, maxReplyBytes_);
    const std::optional<QUrl> to = next(target, answer, hops);
    if (!to) co_return answer.reply;
    asGet = asGet || !keepsMethod(answer.reply.status);
    target = *to;
  }
}

QCoro::Task<HttpReply> HttpClient::get(QString url, Headers headers) {
  QUrl target(url);
  for (int hops = 0;; ++hops) {
    QNetworkReply* reply = manager_->get(makeRequest(target, headers));
    const Answer answer = co_await finish(reply, maxReplyBytes_);
    const std::optional<QUrl> to = next(target, answer, hops);
    if (!to) co_return answer.reply;
    target = *to;
  }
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

namespace {

// The form of an upload; throws FileReadError when the file cannot be opened.
QHttpMultiPart* multipartOf(const QList<FormField>& fields, const FilePart& file) {
  auto source = std::make_unique<FileSentOnce>(file.path);
  if (!source->open(QIODevice::ReadOnly))
    throw FileReadError("cannot read " + file.path.toStdString() + ": " + source->errorString().toStdString());
  auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
  for (const FormField& f : fields) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + HttpClient::escapeDispositionValue(f.name) + "\"");
    part.setBody(f.value.toUtf8());
    multi->append(part);
  }
  QHttpPart filePart;
  filePart.setRawHeader("Content-Disposition", "form-data; name=\"" + HttpClient::escapeDispositionValue(file.fieldName) +
                                                   "\"; filename=\"" + HttpClient::escapeDispositionValue(file.fileName) + "\"");
  filePart.setRawHeader("Content-Type", file.contentType);
  // Read in pieces as the socket takes them, never whole into memory.
  filePart.setBodyDevice(source.get());
  source.release()->setParent(multi);
  multi->append(filePart);
  return multi;
}

}  // namespace

QCoro::Task<HttpReply> HttpClient::putMultipart(QString url, QList<FormField> fields, FilePart file) {
  QUrl target(url);
  bool asGet = false;
  for (int hops = 0;; ++hops) {
    QNetworkReply* reply = nullptr;
    if (asGet) {
      reply = manager_->get(makeRequest(target, {}));
    } else {
      // Opened again for every hop: the form streams the file and is spent once sent.
      QHttpMultiPart* multi = multipartOf(fields, file);
      reply = manager_->put(makeRequest(target, {}), multi);
      multi->setParent(reply);
    }
    const Answer answer = co_await finish(reply, maxReplyBytes_);
    const std::optional<QUrl> to = next(target, answer, hops);
    if (!to) co_return answer.reply;
    asGet = asGet || !keepsMethod(answer.reply.status);
    target = *to;
  }
}

}  // namespace http
