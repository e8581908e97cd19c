/*
 * Drives one connection at a time through its stages: startAttempt creates a transport, the
 * server's open packet starts the ping and silence timers, the namespace confirmation sets
 * connected_, and from then on events reach the handlers. Failures, time-outs and close() all meet
 * in lose(), which resets the state and, unless the client is closed, schedules the next attempt.
 * ws_ marks the current transport, and closed_ holds back reconnection until open() is called.
 */
#include "core/socketio/socket_io_client.h"

#include "core/socketio/websocket_transport.h"

namespace socketio {

SocketIoClient::SocketIoClient(QUrl url, ClientOptions options, QObject* parent)
    : QObject(parent),
      url_(std::move(url)),
      options_(std::move(options)),
      backoff_(options_.reconnectionDelayMs, options_.reconnectionDelayMaxMs, 2.0, options_.randomizationFactor,
               options_.random) {
  // These three fire once per start; pingTimer_ is left repeating, so one start keeps the pings
  // going until dropTransport stops it.
  connectTimer_.setSingleShot(true);
  silenceTimer_.setSingleShot(true);
  reconnectTimer_.setSingleShot(true);
  // The coarse timer overshoots the longest delay by up to 5 %.
  reconnectTimer_.setTimerType(Qt::PreciseTimer);
  connect(&connectTimer_, &QTimer::timeout, this, [this] { lose(QStringLiteral("timeout")); });
  connect(&silenceTimer_, &QTimer::timeout, this, [this] { lose(QStringLiteral("ping timeout")); });
  connect(&reconnectTimer_, &QTimer::timeout, this, [this] { startAttempt(); });
  connect(&pingTimer_, &QTimer::timeout, this, [this] {
    if (ws_ && engineOpen_) ws_->sendText(pingFrame());
  });
  if (options_.autoConnect) open();
}

SocketIoClient::~SocketIoClient() {
  // Quietly: the listeners may be going away with us.
  closed_ = true;
  blockSignals(true);
  dropTransport();
}

void SocketIoClient::on(const QString& event, Handler handler) { handlers_.emplace_back(event, std::move(handler)); }

void SocketIoClient::off(const QString& event) {
  std::erase_if(handlers_, [&](const auto& h) { return h.first == event; });
}

// Does not cut a pending wait short: with a retry already scheduled, that timer starts the
// attempt.
void SocketIoClient::open() {
  closed_ = false;
  if (ws_ || reconnectTimer_.isActive()) return;
  startAttempt();
}

void SocketIoClient::close() {
  closed_ = true;
  // Needed here because lose() leaves a waiting reconnect timer running.
  reconnectTimer_.stop();
  lose(QStringLiteral("io client disconnect"), false);
}

void SocketIoClient::startAttempt() {
  if (closed_ || ws_) return;
  if (!url_.isValid()) {
    scheduleReconnect();
    return;
  }
  WebSocketTransport* ws = WebSocketTransport::create(this);
  // Set before open(), so that a signal raised during that call already passes the ws == ws_
  // checks below.
  ws_ = ws;
  connect(ws, &WebSocketTransport::textReceived, this, [this, ws](const QString& frame) {
    if (ws == ws_) onText(frame);
  });
  connect(ws, &WebSocketTransport::binaryReceived, this, [this, ws] {
    // Binary attachments are not used by this channel; they still show the server is there.
    if (ws == ws_ && engineOpen_) silenceTimer_.start();
  });
  connect(ws, &WebSocketTransport::ended, this, [this, ws](bool closedByPeer) {
    if (ws == ws_) lose(closedByPeer ? QStringLiteral("transport close") : QStringLiteral("transport error"));
  });
  // Started before open(), so that an immediate failure can stop it through lose() and no stale
  // time-out is left behind.
  connectTimer_.start(options_.timeoutMs);
  ws->open(url_);
}

void SocketIoClient::onText(const QString& frame) {
  // Any text frame counts as a sign of life, even one ignored below. start() reuses the period set
  // in onEngineOpen, hence the check.
  if (engineOpen_) silenceTimer_.start();
  const Inbound in = interpretFrame(frame);
  switch (in.kind) {
    case Inbound::Open:
      if (!engineOpen_) onEngineOpen(in.handshake);
      break;
    case Inbound::BadOpen:
      if (!engineOpen_) lose(QStringLiteral("parse error"));
      break;
    case Inbound::Close:
      lose(QStringLiteral("transport close"));
      break;
    case Inbound::Connected:
      // A repeated confirmation is ignored, so connected() is emitted once per connection.
      if (engineOpen_ && !connected_) {
        connected_ = true;
        emit connected();
      }
      break;
    case Inbound::Disconnected:
      // Also a disconnect on purpose (a server that stops, a backend that drops clients) is
      // followed by the usual reconnection: only close() ends the channel.
      if (engineOpen_) lose(QStringLiteral("io server disconnect"));
      break;
    case Inbound::EventReceived:
      if (connected_) dispatch(in.event);
      break;
    case Inbound::Pong:
    case Inbound::Ignored:
      break;
  }
}

void SocketIoClient::onEngineOpen(const Handshake& handshake) {
  handshake_ = handshake;
  engineOpen_ = true;
  connectTimer_.stop();
  // An open packet is enough to start the delays from the minimum again, even if the namespace is
  // not confirmed yet.
  backoff_.reset();
  // The server drops a client that does not ping within its interval plus its time-out; the
  // client takes the same silence from the server as a lost connection.
  pingTimer_.start(handshake.pingInterval);
  // With 25000 and 5000 the limit is 30000 ms. Each part is capped at a day by parseHandshake, so
  // the sum fits an int.
  silenceTimer_.start(handshake.pingInterval + handshake.pingTimeout);
}

void SocketIoClient::dispatch(const Event& event) {
  emit eventArriving(event.name);
  // Handlers are copied first because one may call on() or off() and change handlers_ during the
  // loop. One removed that way still runs for this event.
  std::vector<Handler> matching;
  for (const auto& [name, handler] : handlers_)
    if (name == event.name) matching.push_back(handler);
  // A handler may delete the client, in which case the remaining ones are skipped.
  QPointer<SocketIoClient> self(this);
  for (const Handler& handler : matching) {
    handler(event.args);
    if (!self) return;
  }
}

void SocketIoClient::dropTransport() {
  connectTimer_.stop();
  pingTimer_.stop();
  silenceTimer_.stop();
  engineOpen_ = false;
  if (WebSocketTransport* ws = ws_) {
    // Cleared and disconnected before abort(), so the dying transport cannot call back in.
    // Deletion is deferred because this may run inside one of its own signals.
    ws_ = nullptr;
    ws->disconnect(this);
    ws->abort();
    ws->deleteLater();
  }
}

void SocketIoClient::lose(const QString& reason, bool retry) {
  const bool wasConnected = connected_;
  connected_ = false;
  dropTransport();
  if (!retry) closed_ = true;
  if (!closed_) scheduleReconnect();
  // Emitted last, when the state is settled: a listener sees isConnected() as false and may call
  // open() or close(). reconnectScheduled therefore comes before disconnected.
  if (wasConnected) emit disconnected(reason);
}

void SocketIoClient::scheduleReconnect() {
  if (!options_.reconnection || closed_ || reconnectTimer_.isActive()) return;
  // duration() counts an attempt, so the guard above must come first, or a repeated call would
  // lengthen the delay.
  const int delay = backoff_.duration();
  reconnectTimer_.start(delay);
  emit reconnectScheduled(delay);
}

}  // namespace socketio
