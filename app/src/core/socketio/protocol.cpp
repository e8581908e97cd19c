/*
 * Turns one text frame into one instruction for the client in two layers: interpretFrame takes off
 * the Engine.IO type digit, then passes a message's remainder to parseSocketPacket, which consumes
 * the optional parts from left to right. Malformed input comes back as an empty optional, an
 * Invalid type, or an Ignored or BadOpen result. channelUrl and Backoff serve the connecting side:
 * where to connect and how long to wait before the next try. Only Backoff keeps state between
 * calls.
 */
#include "core/socketio/protocol.h"

#include "core/json_nesting.h"

#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <random>

namespace socketio {

namespace {

// Server times beyond a day are taken as a day, so the timers stay within range.
constexpr std::int64_t kMaxTimeMs = 24LL * 3600 * 1000;

// Accepts only whole JSON numbers above zero: 25000 passes, while 0, -5, 2.5 and the string
// "25000" give nothing.
std::optional<int> positiveMs(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  // An unsigned value is capped before the cast, because one beyond the int64 range would turn
  // negative and be refused instead of counting as a day.
  const std::int64_t value = it->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                                                            it->get<std::uint64_t>(), kMaxTimeMs))
                                                      : it->get<std::int64_t>();
  if (value <= 0) return std::nullopt;
  return static_cast<int>(std::min(value, kMaxTimeMs));
}

// A peer's JSON, refused (discarded) when it nests too deeply to handle safely.
nlohmann::json parseLimited(const QString& text) {
  const std::string utf8 = text.toStdString();
  // The depth is checked on the raw text, before the parser builds anything from it.
  if (nestsDeeperThan(utf8)) return nlohmann::json(nlohmann::json::value_t::discarded);
  // With exceptions off, broken JSON also yields a discarded value, so both refusals look the same
  // to the callers.
  return nlohmann::json::parse(utf8, nullptr, false);
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

EnginePacket parseEnginePacket(const QString& frame) {
  EnginePacket packet;
  if (frame.isEmpty()) return packet;
  const QChar c = frame.at(0);
  if (c < QLatin1Char('0') || c > QLatin1Char('6')) return packet;
  // The enum's order must match the digits: "42[...]" becomes Message (4) with the data "2[...]".
  packet.type = static_cast<EnginePacketType>(c.unicode() - '0');
  packet.data = frame.mid(1);
  return packet;
}

std::optional<Handshake> parseHandshake(const QString& data) {
  const nlohmann::json body = parseLimited(data);
  if (!body.is_object()) return std::nullopt;
  const auto interval = positiveMs(body, "pingInterval");
  const auto timeout = positiveMs(body, "pingTimeout");
  if (!interval || !timeout) return std::nullopt;
  Handshake handshake;
  // A missing sid only leaves the field empty; the two times alone decide whether the handshake is
  // accepted.
  if (auto sid = body.find("sid"); sid != body.end() && sid->is_string())
    handshake.sid = QString::fromStdString(sid->get<std::string>());
  handshake.pingInterval = *interval;
  handshake.pingTimeout = *timeout;
  return handshake;
}

// Reads type, attachment count, namespace, id and JSON in that fixed order, with i at the next
// unread character. For 51-/chat,7["x"] the type is BinaryEvent, the namespace "/chat", the id 7
// and the data ["x"].
std::optional<SocketPacket> parseSocketPacket(const QString& data) {
  if (data.isEmpty()) return std::nullopt;
  const QChar c = data.at(0);
  if (c < QLatin1Char('0') || c > QLatin1Char('6')) return std::nullopt;
  SocketPacket packet;
  packet.type = static_cast<SocketPacketType>(c.unicode() - '0');
  qsizetype i = 1;
  const qsizetype n = data.size();

  // Binary packets count their attachments first: "51-[...]".
  if (packet.type == SocketPacketType::BinaryEvent || packet.type == SocketPacketType::BinaryAck) {
    const qsizetype dash = data.indexOf(QLatin1Char('-'), i);
    if (dash < 0) return std::nullopt;
    // A dash inside the payload does not pass for the separator: 5["a-b"] is refused because of
    // the characters before its dash.
    for (qsizetype k = i; k < dash; ++k)
      if (!isDigit(data.at(k))) return std::nullopt;
    i = dash + 1;
  }
  if (i < n && data.at(i) == QLatin1Char('/')) {
    const qsizetype comma = data.indexOf(QLatin1Char(','), i);
    // Without a comma the namespace runs to the end, as in "0/chat", leaving neither id nor data.
    const qsizetype end = comma < 0 ? n : comma;
    packet.nsp = data.mid(i, end - i);
    i = comma < 0 ? n : comma + 1;
  }
  if (i < n && isDigit(data.at(i))) {
    std::int64_t id = 0;
    for (; i < n && isDigit(data.at(i)); ++i) {
      // Up to this bound id * 10 + 9 still fits in 64 bits; a longer id refuses the packet instead
      // of overflowing.
      if (id > (INT64_MAX - 9) / 10) return std::nullopt;
      id = id * 10 + (data.at(i).unicode() - '0');
    }
    packet.id = id;
  }
  if (i < n) {
    packet.data = parseLimited(data.mid(i));
    if (packet.data.is_discarded()) return std::nullopt;
  }
  return packet;
}

Inbound interpretFrame(const QString& frame) {
  Inbound in;
  const EnginePacket packet = parseEnginePacket(frame);
  switch (packet.type) {
    case EnginePacketType::Open:
      if (auto handshake = parseHandshake(packet.data)) {
        in.kind = Inbound::Open;
        in.handshake = *handshake;
      } else {
        in.kind = Inbound::BadOpen;
      }
      return in;
    case EnginePacketType::Close:
      in.kind = Inbound::Close;
      return in;
    case EnginePacketType::Pong:
      in.kind = Inbound::Pong;
      return in;
    case EnginePacketType::Message:
      break;
    default:
      return in;
  }
  auto sp = parseSocketPacket(packet.data);
  // A broken packet or one for another namespace stays Ignored, so it does not end the connection.
  if (!sp || sp->nsp != QLatin1String("/")) return in;
  switch (sp->type) {
    case SocketPacketType::Connect:
      in.kind = Inbound::Connected;
      break;
    case SocketPacketType::Disconnect:
      in.kind = Inbound::Disconnected;
      break;
    case SocketPacketType::Event:
      // The array's first element must be the name: 42["order",{"id":7}] gives the name "order"
      // and the arguments [{"id":7}].
      if (sp->data.is_array() && !sp->data.empty() && sp->data.front().is_string()) {
        in.kind = Inbound::EventReceived;
        in.event.name = QString::fromStdString(sp->data.front().get<std::string>());
        for (auto it = sp->data.begin() + 1; it != sp->data.end(); ++it) in.event.args.push_back(std::move(*it));
      }
      break;
    default:
      break;
  }
  return in;
}

QUrl channelUrl(const QString& baseAddress) {
  const QUrl base(baseAddress.trimmed(), QUrl::StrictMode);
  const QString scheme = base.scheme().toLower();
  QString wsScheme;
  if (scheme == QLatin1String("http") || scheme == QLatin1String("ws"))
    wsScheme = QStringLiteral("ws");
  else if (scheme == QLatin1String("https") || scheme == QLatin1String("wss"))
    wsScheme = QStringLiteral("wss");
  if (!base.isValid() || wsScheme.isEmpty() || base.host().isEmpty()) return QUrl();
  QUrl url;
  url.setScheme(wsScheme);
  url.setHost(base.host());
  // A base without a port gives -1 here, which leaves the new URL's port unset too, so the
  // scheme's default applies.
  url.setPort(base.port());
  url.setPath(QStringLiteral("/socket.io/"));
  url.setQuery(QStringLiteral("EIO=3&transport=websocket"));
  return url;
}

Backoff::Backoff(int minMs, int maxMs, double factor, double jitter, Random random)
    : min_(minMs), max_(maxMs), factor_(factor), jitter_(jitter), random_(std::move(random)) {
  if (!random_) {
    // The engine sits behind a shared pointer because the lambda's call operator is const, while
    // drawing a number changes the engine.
    random_ = [engine = std::make_shared<std::mt19937>(std::random_device{}())]() {
      return std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
    };
  }
}

// One draw sets both the size and the direction of the jitter. With min 1000, factor 2 and jitter
// 0.5, a first draw of 0.25 takes off 125 (floor(2.5) is even) and gives 875; a second draw of
// 0.75 adds 750 to 2000 (7 is odd) and gives 2750.
int Backoff::duration() {
  // The exponent is held back once the delay is far past the cap: the result is the cap anyway.
  const int exponent = std::min(attempts_, 40);
  if (attempts_ < INT32_MAX) ++attempts_;
  double ms = min_ * std::pow(factor_, exponent);
  if (jitter_ > 0) {
    const double rand = random_();
    const double deviation = std::floor(rand * jitter_ * ms);
    ms = (static_cast<long long>(std::floor(rand * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
  }
  // The limits apply after the jitter, so the cap holds for the final delay, and before the cast,
  // since a large double would not fit an int.
  return static_cast<int>(std::max(0.0, std::min(ms, static_cast<double>(max_))));
}

}  // namespace socketio
