// Engine.IO 3 / Socket.IO 2 framing, as pure functions: what one text frame from the server
// means, the handshake, the channel address and the reconnection delays. The connection
// itself lives in SocketIoClient.
#pragma once

#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace socketio {

// Engine.IO packet types: the first character of a text frame.
enum class EnginePacketType { Open, Close, Ping, Pong, Message, Upgrade, Noop, Invalid };

struct EnginePacket {
  EnginePacketType type = EnginePacketType::Invalid;
  QString data;  // everything after the type character
};
EnginePacket parseEnginePacket(const QString& frame);

// The open packet's body: {"sid": ..., "pingInterval": ms, "pingTimeout": ms, ...}.
struct Handshake {
  QString sid;
  int pingInterval = 0;
  int pingTimeout = 0;
};
// Empty unless both times are positive whole numbers.
std::optional<Handshake> parseHandshake(const QString& data);

// Socket.IO packet types: the first character of an Engine.IO message.
enum class SocketPacketType { Connect, Disconnect, Event, Ack, Error, BinaryEvent, BinaryAck, Invalid };

struct SocketPacket {
  SocketPacketType type = SocketPacketType::Invalid;
  QString nsp = QStringLiteral("/");
  std::optional<std::int64_t> id;
  nlohmann::json data;  // null when the packet carries none
};
// Empty for a packet that does not follow the format (unknown type, broken JSON, JSON nested
// more than 64 levels deep counting the packet's own array, ...).
std::optional<SocketPacket> parseSocketPacket(const QString& data);

// An event of the default namespace: its name and the arguments after it.
struct Event {
  QString name;
  nlohmann::json args = nlohmann::json::array();
};

// What the client has to do with one text frame.
struct Inbound {
  enum Kind { Open, BadOpen, Pong, Close, Connected, Disconnected, EventReceived, Ignored };
  Kind kind = Ignored;
  Handshake handshake;  // Open
  Event event;          // EventReceived
};
Inbound interpretFrame(const QString& frame);

// The client's only outbound frame: a ping.
inline QString pingFrame() { return QStringLiteral("2"); }

// ws(s)://host[:port]/socket.io/?EIO=3&transport=websocket for an http(s) or ws(s) base
// address; the base's own path and query play no part. Invalid for any other address.
QUrl channelUrl(const QString& baseAddress);

// Reconnection delays: min * factor^attempts, spread by the jitter, capped at max.
class Backoff {
 public:
  using Random = std::function<double()>;  // uniform in [0, 1)
  Backoff(int minMs, int maxMs, double factor, double jitter, Random random = {});

  int duration();  // the next delay; counts one attempt
  void reset() { attempts_ = 0; }
  int attempts() const { return attempts_; }

 private:
  int min_;
  int max_;
  double factor_;
  double jitter_;
  Random random_;
  int attempts_ = 0;
};

}  // namespace socketio
