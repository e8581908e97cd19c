// The channel's framing and reconnection delays, case by case.
#include "core/socketio/protocol.h"

#include <QTest>

using socketio::Inbound;

// Lets Qt Test carry the enum through QVariant in its data tables. It has to stand outside any
// namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Inbound::Kind)

class SocketIoProtocolTest : public QObject {
  Q_OBJECT
 private slots:
  // These tests call the protocol functions directly, with no socket or event loop. Each _data
  // slot fills the table that the slot of the same name reads row by row.
  void frames_data();
  void frames();
  void handshakeTimes();
  void deepNesting_data();
  void deepNesting();
  void channelAddress_data();
  void channelAddress();
  void backoff_data();
  void backoff();
  void backoffStaysWithinItsBounds();
};

// Lists one frame per row with the kind it must be read as. Frames the client has no use for are
// Ignored, while an unusable open packet has a kind of its own, BadOpen.
void SocketIoProtocolTest::frames_data() {
  QTest::addColumn<QString>("frame");
  QTest::addColumn<Inbound::Kind>("kind");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("args");

  // Name and args matter just for events, so the other rows leave them empty.
  auto row = [](const char* tag, const QString& frame, Inbound::Kind kind, const QString& name = {},
                const QString& args = {}) { QTest::newRow(tag) << frame << kind << name << args; };
  row("open", QStringLiteral(R"(0{"sid":"a","upgrades":[],"pingInterval":25000,"pingTimeout":5000})"), Inbound::Open);
  // Both times are required, and each must be a JSON integer that is not negative. Text, decimals
  // and missing values are refused, not converted or replaced by a default.
  row("open without times", QStringLiteral(R"(0{"sid":"a"})"), Inbound::BadOpen);
  row("open, time as text", QStringLiteral(R"(0{"pingInterval":"25000","pingTimeout":5000})"), Inbound::BadOpen);
  row("open, negative time", QStringLiteral(R"(0{"pingInterval":-1,"pingTimeout":5000})"), Inbound::BadOpen);
  row("open, decimal time", QStringLiteral(R"(0{"pingInterval":2.5,"pingTimeout":5000})"), Inbound::BadOpen);
  row("open, not json", QStringLiteral("0hello"), Inbound::BadOpen);
  row("close", QStringLiteral("1"), Inbound::Close);
  row("server ping", QStringLiteral("2"), Inbound::Ignored);
  row("pong", QStringLiteral("3"), Inbound::Pong);
  // Text after the 3 does not matter: a pong with a payload is still a pong.
  row("pong probe", QStringLiteral("3probe"), Inbound::Pong);
  row("upgrade", QStringLiteral("5"), Inbound::Ignored);
  row("noop", QStringLiteral("6"), Inbound::Ignored);
  row("empty", QString(), Inbound::Ignored);
  row("unknown type", QStringLiteral("9"), Inbound::Ignored);
  row("letters", QStringLiteral("hello"), Inbound::Ignored);
  // A 4 announces a Socket.IO packet, whose own type should follow. With nothing after it there is
  // nothing to act on.
  row("bare message", QStringLiteral("4"), Inbound::Ignored);
  row("connect", QStringLiteral("40"), Inbound::Connected);
  // The client uses the default namespace alone, so a connect, disconnect or event with a /admin
  // prefix must not change its state.
  row("connect other namespace", QStringLiteral("40/admin,"), Inbound::Ignored);
  row("disconnect", QStringLiteral("41"), Inbound::Disconnected);
  row("disconnect other namespace", QStringLiteral("41/admin,"), Inbound::Ignored);
  // The 4 is the message, the 2 the event. The first array element becomes the name and the rest
  // stay an array, so [name, x] yields [x].
  row("event", QStringLiteral(R"(42["57-newOrder",{"data":{"order_id":7}}])"), Inbound::EventReceived,
      QStringLiteral("57-newOrder"), QStringLiteral(R"([{"data":{"order_id":7}}])"));
  // An event without arguments yields an empty array and not null, so handlers can rely on getting
  // an array.
  row("event without arguments", QStringLiteral(R"(42["57-closeOrder"])"), Inbound::EventReceived,
      QStringLiteral("57-closeOrder"), QStringLiteral("[]"));
  row("event with several arguments", QStringLiteral(R"(42["a",1,"dos",null])"), Inbound::EventReceived,
      QStringLiteral("a"), QStringLiteral(R"([1,"dos",null])"));
  // The 13 between the type and the array is the ack id. It is skipped, and the event is delivered
  // as usual.
  row("event asking for an ack", QStringLiteral(R"(4213["a",1])"), Inbound::EventReceived, QStringLiteral("a"),
      QStringLiteral("[1]"));
  // The frame is UTF-16 in a QString while the JSON library works in UTF-8, so accents would
  // suffer from a wrong conversion.
  row("event, accented text", QStringLiteral(R"(42["57-newOrder","Taquería Ñu"])"), Inbound::EventReceived,
      QStringLiteral("57-newOrder"), QStringLiteral(R"(["Taquería Ñu"])"));
  row("event of another namespace", QStringLiteral(R"(42/admin,["a"])"), Inbound::Ignored);
  row("event without data", QStringLiteral("42"), Inbound::Ignored);
  // An event needs a text as its first element. An empty list, a number or an object in place of
  // the list makes the whole frame Ignored.
  row("event, empty list", QStringLiteral("42[]"), Inbound::Ignored);
  row("event, name not a text", QStringLiteral("42[5]"), Inbound::Ignored);
  row("event, object", QStringLiteral(R"(42{"a":1})"), Inbound::Ignored);
  row("event, broken json", QStringLiteral(R"(42["a",)"), Inbound::Ignored);
  row("ack", QStringLiteral("431[1]"), Inbound::Ignored);
  row("error", QStringLiteral(R"(44"Invalid namespace")"), Inbound::Ignored);
  // The 1- gives the number of binary attachments to follow. The whole packet is ignored, so its
  // placeholder never reaches a handler.
  row("binary event", QStringLiteral(R"(451-["a",{"_placeholder":true,"num":0}])"), Inbound::Ignored);
  row("unknown packet", QStringLiteral("47"), Inbound::Ignored);
}

void SocketIoProtocolTest::frames() {
  QFETCH(QString, frame);
  QFETCH(Inbound::Kind, kind);
  QFETCH(QString, name);
  QFETCH(QString, args);
  const Inbound in = socketio::interpretFrame(frame);
  QCOMPARE(in.kind, kind);
  // The event fields are compared just for events; for the other kinds the row says nothing about
  // them.
  if (kind == Inbound::EventReceived) {
    QCOMPARE(in.event.name, name);
    // Both sides are compared as parsed JSON, so spacing and key order make no difference.
    const nlohmann::json want = nlohmann::json::parse(args.toStdString());
    QVERIFY2(in.event.args == want, in.event.args.dump().c_str());
  }
}

// Checks that the open packet's values arrive in the right fields, then that an oversized time is
// limited.
void SocketIoProtocolTest::handshakeTimes() {
  const auto in = socketio::interpretFrame(
      QStringLiteral(R"(0{"sid":"xyz","upgrades":[],"pingInterval":25000,"pingTimeout":20000})"));
  QCOMPARE(in.kind, Inbound::Open);
  QCOMPARE(in.handshake.sid, QStringLiteral("xyz"));
  QCOMPARE(in.handshake.pingInterval, 25000);
  QCOMPARE(in.handshake.pingTimeout, 20000);
  // Absurd times are held to a day, so the timers stay in range.
  const auto huge = socketio::parseHandshake(QStringLiteral(R"({"pingInterval":99999999999999,"pingTimeout":1})"));
  // parseHandshake takes the JSON without the leading packet digit. A time that is too large is
  // accepted and cut down, unlike a negative one, which is refused.
  QVERIFY(huge);
  // A day is 86,400,000 ms, which fits a 32-bit int. The value sent, 99999999999999, would not.
  QCOMPARE(huge->pingInterval, 24 * 3600 * 1000);
}

void SocketIoProtocolTest::channelAddress_data() {
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("url");
  // Each valid row ends in the same path and query, so the base address decides nothing but the
  // scheme, host and port.
  const QString q = QStringLiteral("/socket.io/?EIO=3&transport=websocket");
  QTest::newRow("backend default") << "http://api.zorpraduvere.com:1338"
                                   << "ws://api.zorpraduvere.com:1338" + q;
  QTest::newRow("trailing slash") << "http://127.0.0.1:1338/" << "ws://127.0.0.1:1338" + q;
  QTest::newRow("tls") << "https://api.example.com" << "wss://api.example.com" + q;
  QTest::newRow("tls with port") << "https://api.example.com:8443" << "wss://api.example.com:8443" + q;
  QTest::newRow("websocket scheme") << "wss://h.example.com" << "wss://h.example.com" + q;
  // Path, query and fragment all go: /api/v1?x=1#y leaves no trace in the result.
  QTest::newRow("base path and query dropped") << "http://h.example.com:1338/api/v1?x=1#y"
                                               << "ws://h.example.com:1338" + q;
  // An empty expected address means that channelUrl must return an invalid URL.
  QTest::newRow("other scheme") << "ftp://h.example.com" << QString();
  QTest::newRow("no host") << "http://" << QString();
  QTest::newRow("empty") << "" << QString();
}

void SocketIoProtocolTest::channelAddress() {
  QFETCH(QString, base);
  QFETCH(QString, url);
  const QUrl made = socketio::channelUrl(base);
  if (url.isEmpty())
    QVERIFY(!made.isValid());
  else
    QCOMPARE(made.toString(QUrl::FullyEncoded), url);
}

// Places frames on both sides of the 64-level limit, with arrays and objects, and adds extreme
// depths in every kind of frame that carries JSON here.
void SocketIoProtocolTest::deepNesting_data() {
  QTest::addColumn<QString>("frame");
  QTest::addColumn<Inbound::Kind>("kind");
  auto arrays = [](int depth) {  // the event's own array is the first level
    return QStringLiteral(R"(42["e",)") + QString(depth - 1, QLatin1Char('[')) + QString(depth - 1, QLatin1Char(']')) +
           QLatin1Char(']');
  };
  auto objects = [](int depth) {
    // For example, objects(3) gives 42["e",{"a":{"a":1}}]: the array and two objects. Both bracket
    // types count towards the same limit.
    QString frame = QStringLiteral(R"(42["e",)");
    for (int i = 1; i < depth; ++i) frame += QStringLiteral(R"({"a":)");
    frame += QLatin1Char('1');
    return frame + QString(depth - 1, QLatin1Char('}')) + QLatin1Char(']');
  };
  QTest::newRow("arrays 64 deep") << arrays(64) << Inbound::EventReceived;
  QTest::newRow("arrays 65 deep") << arrays(65) << Inbound::Ignored;
  QTest::newRow("objects 64 deep") << objects(64) << Inbound::EventReceived;
  QTest::newRow("objects 65 deep") << objects(65) << Inbound::Ignored;
  QTest::newRow("arrays 100 000 deep") << arrays(100000) << Inbound::Ignored;
  QTest::newRow("objects 100 000 deep") << objects(100000) << Inbound::Ignored;
  QTest::newRow("100 000 opened, none closed") << QStringLiteral(R"(42["e",)") + QString(100000, QLatin1Char('['))
                                               << Inbound::Ignored;
  // The text starts with an escaped quote. A level count that took it for the end of the text
  // would see 100,000 open brackets and refuse a harmless event.
  QTest::newRow("brackets inside texts do not count")
      << QStringLiteral(R"(42["e","\"%1"])").arg(QString(100000, QLatin1Char('['))) << Inbound::EventReceived;
  // mid(2) removes the leading 42, so the array follows the ack id directly. The limit must hold
  // on that path as well.
  QTest::newRow("deep event with an ack id") << QStringLiteral("4213") + arrays(100000).mid(2) << Inbound::Ignored;
  // The times are valid and the deep value sits under a key of no interest, so the depth is what
  // makes this packet a BadOpen.
  QTest::newRow("deep open packet")
      << QStringLiteral(R"(0{"pingInterval":25000,"pingTimeout":5000,"x":)") + QString(100000, QLatin1Char('[')) +
             QString(100000, QLatin1Char(']')) + QLatin1Char('}')
      << Inbound::BadOpen;
}

// Refused before anything recurses over the levels: this also holds on a 1 MB stack (ctest runs
// it so, too).
void SocketIoProtocolTest::deepNesting() {
  QFETCH(QString, frame);
  QFETCH(Inbound::Kind, kind);
  const Inbound in = socketio::interpretFrame(frame);
  QCOMPARE(in.kind, kind);
  if (kind == Inbound::EventReceived) {
    QCOMPARE(in.event.name, QStringLiteral("e"));
    // The deep value counts as one argument. The cast gives both sides of QCOMPARE the same type.
    QCOMPARE(in.event.args.size(), size_t(1));
  }
}

// The spread is draw * jitter * delay. An odd tenths digit adds it and an even one subtracts it:
// 0.15 gives 1000 + 75, 0.25 gives 1000 - 125.
void SocketIoProtocolTest::backoff_data() {
  QTest::addColumn<double>("jitter");
  QTest::addColumn<double>("random");
  QTest::addColumn<QList<int>>("delays");
  // 1000 ms doubling to 5000 ms; the random draw picks the side (its tenths digit) and the size.
  QTest::newRow("no jitter") << 0.0 << 0.7 << QList<int>{1000, 2000, 4000, 5000, 5000};
  QTest::newRow("draw 0: no spread") << 0.5 << 0.0 << QList<int>{1000, 2000, 4000, 5000, 5000};
  QTest::newRow("draw 0.15: above") << 0.5 << 0.15 << QList<int>{1075, 2150, 4300, 5000};
  QTest::newRow("draw 0.25: below") << 0.5 << 0.25 << QList<int>{875, 1750, 3500, 5000};
  QTest::newRow("draw 0.99: far above") << 0.5 << 0.99 << QList<int>{1495, 2990, 5000};
  // The cap comes after the spread: the fourth delay is 8000 - 3200 = 4800. Capping first would
  // have given 5000 - 2000 = 3000.
  QTest::newRow("draw 0.8: far below") << 0.5 << 0.8 << QList<int>{600, 1200, 2400, 4800, 5000};
}

void SocketIoProtocolTest::backoff() {
  QFETCH(double, jitter);
  QFETCH(double, random);
  QFETCH(QList<int>, delays);
  // The same draw is returned on each call, which makes the whole series exact.
  socketio::Backoff backoff(1000, 5000, 2.0, jitter, [random] { return random; });
  QList<int> got;
  for (qsizetype i = 0; i < delays.size(); ++i) got.append(backoff.duration());
  QCOMPARE(got, delays);
  // Each call to duration() counts as one attempt, including those already at the cap.
  QCOMPARE(backoff.attempts(), delays.size());
  backoff.reset();
  // After a reset the series starts again at its first delay, not where it stopped.
  QCOMPARE(backoff.duration(), delays.first());
}

// Uses the default random source, so the checks are ranges and are repeated over many rounds.
void SocketIoProtocolTest::backoffStaysWithinItsBounds() {
  socketio::Backoff backoff(1000, 5000, 2.0, 0.5);
  for (int round = 0; round < 200; ++round) {
    backoff.reset();
    const int first = backoff.duration();
    // The first delay is 1000 ms give or take half, hence 500 to 1500.
    QVERIFY2(first >= 500 && first <= 1500, qPrintable(QString::number(first)));
    // Doubling 1000 passes the range of a 32-bit int after 22 steps. Fifty calls go well beyond
    // that, and an overflow could show as a negative delay.
    for (int i = 0; i < 50; ++i) {
      const int d = backoff.duration();
      QVERIFY(d >= 0 && d <= 5000);
    }
  }
  // A whole day of failures keeps the cap.
  for (int i = 0; i < 100000; ++i) backoff.duration();
  // By now 2 to the power of the attempts is far beyond what a double can hold. The lower limit
  // catches a delay that collapses to 0, which would have the client retry without pause.
  const int late = backoff.duration();
  QVERIFY(late >= 2500 && late <= 5000);
}

// This file has its own main, so it is built as a separate program from the client test.
QTEST_GUILESS_MAIN(SocketIoProtocolTest)
#include "test_socketio_protocol.moc"
