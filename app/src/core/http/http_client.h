// The one HTTP client of the data layer: POST of a body, GET, and multipart PUT uploads.
//
// What it guarantees, for every caller:
// - Only the headers the caller gives are set by us (Qt adds its transport headers:
//   Host, Content-Length, Connection, Accept-Encoding, Accept-Language, User-Agent).
// - No cookie is ever kept or sent: the manager's jar keeps nothing.
// - No retry, no cache. A request that changes something is sent once: Qt 6.4 sends a request
//   again by itself, whatever its method, when its connection closes before the answer's
//   status line; a change (every POST unless the caller says it is a read, every upload)
//   then ends as no answer instead, since it may have arrived. Only a read may go twice.
// - A request that moves no byte for transferTimeoutMs() (30 s) ends as no answer, also one
//   whose body stops arriving; each byte sent or received starts that wait again.
// - A reply longer than the client's cap (kMaxReplyBytes, 64 MiB, unless given) is aborted as
//   it arrives and throws ReplyTooLargeError.
// - A redirect is followed only within the request's own origin (scheme, host and port), at
//   most kMaxRedirects times; any other 3xx is an answer like any status. So a body, a key
//   or a password is never carried to a host it was not meant for.
// - A request that gets no answer (no status, or a network-level error such as a refused or
//   broken connection, or a body cut short) throws TransportError; any status, 4xx and 5xx
//   included, is an answer and is returned as it is.
// - The client is meant to live in a std::shared_ptr held by everything that awaits it, so
//   a reply arriving after its page has gone finds a live manager and touches nothing else.
#pragma once

#include "core/http/transfer_limits.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>
#include <stdexcept>

class QNetworkAccessManager;

namespace http {

using Headers = QMap<QString, QString>;

// The request got no answer.
class TransportError : public std::runtime_error {
 public:
  TransportError(const QString& url, int networkError, const QString& detail);
  int networkError() const { return networkError_; }

 private:
  int networkError_;
};

struct HttpReply {
  int status = 0;
  QByteArray body;
  QByteArray contentType;  // the reply's Content-Type header as sent, or empty
};

// A text field of a multipart form.
struct FormField {
  QString name;
  QString value;
};

// The file part of a multipart form: a file on disk, read while the request is sent.
struct FilePart {
  QString fieldName;
  QString fileName;  // escaped before it goes into the part header
  QByteArray contentType = "application/octet-stream";
  QString path;

  // The part for the file at `path`, named by its last path segment.
  static FilePart fromFile(QString fieldName, QString path);
};

// The file of an upload cannot be opened; nothing was sent.
class FileReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether Qt may send a POST again by itself after its connection closed before the answer.
enum class Resend { never, allowed };

class HttpClient {
 public:
  explicit HttpClient(qint64 maxReplyBytes = kMaxReplyBytes);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // `resend` allowed only for a request that changes nothing on the server (a read).
  QCoro::Task<HttpReply> post(QString url, Headers headers, QByteArray body, Resend resend = Resend::never);
  QCoro::Task<HttpReply> get(QString url, Headers headers);
  // multipart/form-data; its own content type (with the boundary) is the only header we set.
  // The file streams from disk while it is sent, once (an upload is a change). Throws
  // FileReadError before sending when it cannot be opened.
  QCoro::Task<HttpReply> putMultipart(QString url, QList<FormField> fields, FilePart file);

  // The value of a Content-Disposition parameter: quotes, backslashes and line breaks are
  // percent-escaped so that an outside file name cannot end the header or add one.
  static QByteArray escapeDispositionValue(const QString& value);

  static constexpr int kMaxRedirects = 10;
  // How long a connection is kept for the next request once the last one has ended.
  static constexpr int kIdleConnectionSeconds = 2;

 private:
  QNetworkAccessManager* manager_;  // deleted later: it may go while one of its replies signals
  qint64 maxReplyBytes_;
};

}  // namespace http
