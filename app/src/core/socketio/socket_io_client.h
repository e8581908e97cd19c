// A Socket.IO 2 client (Engine.IO 3) over one WebSocket, for the default namespace. It only
// listens: the one frame it sends is the ping that keeps the server from dropping it. A lost
// connection, or one the server disconnects, is retried without end, with growing delays.
#pragma once

#include "core/socketio/protocol.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

namespace socketio {

class WebSocketTransport;

struct ClientOptions {
  bool autoConnect = true;
  bool reconnection = true;
  int reconnectionDelayMs = 1000;
  int reconnectionDelayMaxMs = 5000;
  double randomizationFactor = 0.5;
  int timeoutMs = 20000;  // from opening the WebSocket until the server's open packet
  Backoff::Random random;  // tests: the jitter's source
};

class SocketIoClient : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(const nlohmann::json& args)>;

  // url: the channel address (see channelUrl). Connects at once unless told otherwise.
  SocketIoClient(QUrl url, ClientOptions options = {}, QObject* parent = nullptr);
  ~SocketIoClient() override;

  // Listeners of an event, called by exact name in the order they were added.
  void on(const QString& event, Handler handler);
  void off(const QString& event);

  void open();   // starts connecting when idle
  void close();  // drops the connection for good, without reconnecting

  bool isConnected() const { return connected_; }
  const QUrl& url() const { return url_; }
  int reconnectAttempts() const { return backoff_.attempts(); }
  const Handshake& handshake() const { return handshake_; }

 signals:
  void connected();                           // the server confirmed the namespace
  void disconnected(const QString& reason);   // only after connected()
  void eventArriving(const QString& name);    // just before an event's listeners run
  void reconnectScheduled(int delayMs);       // the next attempt starts after this wait

 private:
  void startAttempt();
  void onText(const QString& frame);
  void onEngineOpen(const Handshake& handshake);
  void lose(const QString& reason, bool retry = true);
  void dropTransport();
  void scheduleReconnect();
  void dispatch(const Event& event);

  QUrl url_;
  ClientOptions options_;
  Backoff backoff_;
  QPointer<WebSocketTransport> ws_;
  Handshake handshake_;
  bool engineOpen_ = false;
  bool connected_ = false;
  bool closed_ = false;
  QTimer connectTimer_;
  QTimer pingTimer_;
  QTimer silenceTimer_;
  QTimer reconnectTimer_;
  std::vector<std::pair<QString, Handler>> handlers_;
};

}  // namespace socketio
