#include "core/socketio/websocket_transport.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace socketio {

namespace {

// A message larger than this is no frame of this channel: the connection is dropped.
constexpr qsizetype kMaxMessageBytes = 16 * 1024 * 1024;

// What the loop's thread and the connection's worker share. WinHTTP's calls block, so each
// connection has a worker of its own; closing a handle from the loop's thread ends the call
// that waits on it.
struct Connection {
  std::mutex mutex;
  HINTERNET session = nullptr;
  HINTERNET connection = nullptr;
  HINTERNET request = nullptr;
  HINTERNET socket = nullptr;
  bool aborted = false;
  // Read and written on the loop's thread only.
  WebSocketTransport* owner = nullptr;

  // Keeps a handle the worker just made, unless the connection was dropped meanwhile, and
  // gives it back for the worker's own use: the worker never reads the shared fields, which
  // abort() clears on the loop's thread.
  HINTERNET keep(HINTERNET Connection::*slot, HINTERNET handle) {
    std::lock_guard lock(mutex);
    if (aborted || !handle) {
      if (handle) WinHttpCloseHandle(handle);
      return nullptr;
    }
    this->*slot = handle;
    return handle;
  }

  void closeHandles() {
    for (HINTERNET* h : {&socket, &request, &connection, &session}) {
      if (*h) WinHttpCloseHandle(*h);
      *h = nullptr;
    }
  }
};

class WinHttpTransport final : public WebSocketTransport {
 public:
  using WebSocketTransport::WebSocketTransport;
  ~WinHttpTransport() override { abort(); }

  void open(const QUrl& url) override {
    abort();
    auto connection = std::make_shared<Connection>();
    connection->owner = this;
    connection_ = connection;
    std::thread([connection, url] { run(connection, url); }).detach();
  }

  void sendText(const QString& frame) override {
    if (!connection_) return;
    const QByteArray bytes = frame.toUtf8();
    std::lock_guard lock(connection_->mutex);
    if (connection_->aborted || !connection_->socket) return;
    // A frame that cannot go out shows as the end of the receiving side soon after.
    WinHttpWebSocketSend(connection_->socket, WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE,
                         const_cast<char*>(bytes.constData()), static_cast<DWORD>(bytes.size()));
  }

  void abort() override {
    if (!connection_) return;
    {
      std::lock_guard lock(connection_->mutex);
      connection_->aborted = true;
      connection_->closeHandles();
    }
    connection_->owner = nullptr;
    connection_.reset();
  }

 private:
  // Runs `deliver` on the loop's thread, for the transport that still owns the connection.
  template <typename Deliver>
  static void post(const std::shared_ptr<Connection>& connection, Deliver deliver) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [connection, deliver] {
          if (WebSocketTransport* owner = connection->owner) deliver(owner);
        },
        Qt::QueuedConnection);
  }

  static void end(const std::shared_ptr<Connection>& connection, bool closedByPeer) {
    post(connection, [connection, closedByPeer](WebSocketTransport* owner) {
      connection->owner = nullptr;
      emit owner->ended(closedByPeer);
    });
  }

  // The connected WebSocket handle, or null.
  static HINTERNET handshake(const std::shared_ptr<Connection>& c, const QUrl& url) {
    const bool secure = url.scheme() == QLatin1String("wss");
    const std::wstring host = url.host().toStdWString();
    const INTERNET_PORT port = static_cast<INTERNET_PORT>(url.port(secure ? 443 : 80));
    QString target = url.path(QUrl::FullyEncoded);
    if (target.isEmpty()) target = QStringLiteral("/");
    if (url.hasQuery()) target += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    const std::wstring object = target.toStdWString();

    // Like the rest of the program, no system proxy. The client's own timers bound the
    // handshake and the silence; WinHTTP's receive time-out would cut a quiet channel.
    const HINTERNET session = c->keep(&Connection::session, WinHttpOpen(L"restaurant", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                                                        WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) return nullptr;
    WinHttpSetTimeouts(session, 0, 20000, 30000, 0);
    const HINTERNET connection = c->keep(&Connection::connection, WinHttpConnect(session, host.c_str(), port, 0));
    if (!connection) return nullptr;
    const HINTERNET request =
        c->keep(&Connection::request, WinHttpOpenRequest(connection, L"GET", object.c_str(), nullptr, WINHTTP_NO_REFERER,
                                                         WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request) return nullptr;
    if (!WinHttpSetOption(request, WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, nullptr, 0)) return nullptr;
    if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
      return nullptr;
    if (!WinHttpReceiveResponse(request, nullptr)) return nullptr;
    DWORD status = 0;
    DWORD size = sizeof(status);
    if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
        status != 101)
      return nullptr;
    const HINTERNET socket = c->keep(&Connection::socket, WinHttpWebSocketCompleteUpgrade(request, 0));
    if (!socket) return nullptr;
    std::lock_guard lock(c->mutex);
    if (c->aborted) return nullptr;
    WinHttpCloseHandle(c->request);
    c->request = nullptr;
    return socket;
  }

  static void run(const std::shared_ptr<Connection>& c, const QUrl& url) {
    const HINTERNET socket = handshake(c, url);
    if (!socket) {
      end(c, false);
      return;
    }
    std::vector<char> buffer(64 * 1024);
    QByteArray message;
    for (;;) {
      DWORD read = 0;
      WINHTTP_WEB_SOCKET_BUFFER_TYPE type{};
      // The handle is only closed under the lock by abort(), which also ends this wait.
      const DWORD error = WinHttpWebSocketReceive(socket, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                  &read, &type);
      if (error != NO_ERROR) {
        end(c, false);
        return;
      }
      switch (type) {
        case WINHTTP_WEB_SOCKET_UTF8_FRAGMENT_BUFFER_TYPE:
        case WINHTTP_WEB_SOCKET_BINARY_FRAGMENT_BUFFER_TYPE:
          message.append(buffer.data(), read);
          if (message.size() > kMaxMessageBytes) {
            end(c, false);
            return;
          }
          break;
        case WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE: {
          message.append(buffer.data(), read);
          const QString frame = QString::fromUtf8(message);
          message.clear();
          post(c, [frame](WebSocketTransport* owner) { emit owner->textReceived(frame); });
          break;
        }
        case WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE:
          message.clear();
          post(c, [](WebSocketTransport* owner) { emit owner->binaryReceived(); });
          break;
        case WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE:
          end(c, true);
          return;
      }
    }
  }

  std::shared_ptr<Connection> connection_;
};

}  // namespace

WebSocketTransport* WebSocketTransport::create(QObject* parent) { return new WinHttpTransport(parent); }

}  // namespace socketio
