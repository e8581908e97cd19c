/*
 * Adapts a QWebSocket to the transport interface by forwarding its signals and folding its error
 * and disconnected signals into a single ended().
 */
#include "core/socketio/websocket_transport.h"

#include <QWebSocket>

namespace socketio {

namespace {

class QtWebSocketTransport final : public WebSocketTransport {
 public:
  explicit QtWebSocketTransport(QObject* parent)
      : WebSocketTransport(parent), ws_(QString(), QWebSocketProtocol::VersionLatest, this) {
    connect(&ws_, &QWebSocket::textMessageReceived, this, &WebSocketTransport::textReceived);
    connect(&ws_, &QWebSocket::binaryMessageReceived, this, [this] { emit binaryReceived(); });
    connect(&ws_, &QWebSocket::disconnected, this, [this] { end(true); });
    // A remote close reported as an error still counts as closed by the peer; other errors count
    // as failures.
    connect(&ws_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) { end(error == QAbstractSocket::RemoteHostClosedError); });
  }

  void open(const QUrl& url) override { ws_.open(url); }
  void sendText(const QString& frame) override { ws_.sendTextMessage(frame); }
  void abort() override {
    // Set before the socket is aborted, so that the disconnection this causes is not reported as
    // an end.
    ended_ = true;
    ws_.disconnect(this);
    ws_.abort();
  }

 private:
  // An error and the disconnection that follows it are one end.
  void end(bool closedByPeer) {
    if (ended_) return;
    ended_ = true;
    emit ended(closedByPeer);
  }

  QWebSocket ws_;
  // Stays true once set, so each instance serves a single connection.
  bool ended_ = false;
};

}  // namespace

WebSocketTransport* WebSocketTransport::create(QObject* parent) { return new QtWebSocketTransport(parent); }

}  // namespace socketio
