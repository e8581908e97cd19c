// Peers for the real-time channel's tests: the real socket.io 2.5.1 server in a node process,
// and an in-process server that misbehaves on request.
#pragma once

#include "support/test_support.h"

#include <QList>
#include <QObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QStringList>
#include <QUrl>
#include <QWebSocketServer>

#include <functional>
#include <memory>

namespace sio_testing {

// tests/socket/sio_server.js under node. Makes sure the server package is installed first.
class SioServer : public QObject {
  Q_OBJECT
 public:
  struct Options {
    int port = 0;
    int pingInterval = 300;
    int pingTimeout = 300;
  };
  explicit SioServer(Options options);
  SioServer() : SioServer(Options{}) {}
  ~SioServer() override;

  bool start();  // waits for "listening"
  void kill();   // the process ends at once, its connections break
  bool stop();   // a normal stop (SIGTERM): clients are disconnected first; true on exit code 0
  void kick(bool close);  // disconnects every client's namespace, with close also its connection
  void stopAnswering();  // the process is frozen: the connection stays, nothing answers
  void resume();
  bool restart();  // closes and listens again on the same port, in the same process

  int port() const { return port_; }
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
  qint64 pid() const { return process_ ? process_->processId() : 0; }

  void command(const QByteArray& json);  // one line of sio_server.js's commands
  void emitEvent(const QString& name, const QByteArray& argsJson = "[]");
  // The next line that starts with prefix (lines already read count), or the empty text.
  QString waitForLine(const QString& prefix, int timeoutMs = testing_support::kHelperStartGuardMs);
  int clientCount();  // as the server counts them
  QStringList lines() const { return lines_; }

  static bool ensureInstalled();

 private:
  Options options_;
  int port_ = 0;
  std::unique_ptr<QProcess> process_;
  QStringList lines_;
  qsizetype consumed_ = 0;
  QByteArray partial_;
};

// A WebSocket server speaking just enough Engine.IO to misbehave in chosen ways.
class FakeEngineServer : public QObject {
  Q_OBJECT
 public:
  // With a TLS configuration the server speaks wss:// and baseUrl() is https://localhost.
  explicit FakeEngineServer(const QSslConfiguration* tls = nullptr);
  ~FakeEngineServer() override;

  // What each new connection gets: the open packet (empty for none) and "40" afterwards.
  QString openFrame;  // by default: pingInterval 200, pingTimeout 200
  bool sendConnect = true;
  bool answerPings = true;

  QString baseUrl() const;
  int connectionCount() const { return connections_; }
  QList<QUrl> requestUrls() const { return urls_; }
  QStringList received() const { return received_; }  // every frame the clients sent
  void send(const QString& frame);                      // to the newest connection
  void sendBinary(const QByteArray& frame);
  void dropConnection();                                 // closes the newest connection

 private:
  QWebSocketServer server_;
  QList<QWebSocket*> sockets_;
  QList<QUrl> urls_;
  QStringList received_;
  int connections_ = 0;
  bool tls_ = false;
};

}  // namespace sio_testing
