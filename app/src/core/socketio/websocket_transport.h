// One WebSocket connection as the real-time client uses it: open, text frames both ways,
// and one notice when it ends. The system's own WebSocket is behind it: Qt's on Linux,
// WinHTTP's on Windows (there is no Qt WebSockets for Windows here).
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace socketio {

class WebSocketTransport : public QObject {
  Q_OBJECT
 public:
  // The platform's transport.
  static WebSocketTransport* create(QObject* parent);

  using QObject::QObject;
  ~WebSocketTransport() override = default;

  // Starts the handshake; frames and the end are signalled on this object's thread.
  virtual void open(const QUrl& url) = 0;
  virtual void sendText(const QString& frame) = 0;
  // Drops the connection at once; nothing is signalled afterwards.
  virtual void abort() = 0;

 signals:
  void textReceived(const QString& frame);
  void binaryReceived();
  // The connection is over: closed by the peer (or its network), or failed.
  void ended(bool closedByPeer);
};

}  // namespace socketio
