/*
 * Gives socket tests two servers to talk to: a real one, run by node in a child process, and a
 * small WebSocket server inside the test that sends scripted frames. The child is driven by one
 * JSON command per line on its standard input and answers with text lines on its standard output.
 * Those lines collect in a list, and waitForLine() moves through it once, so replies have to be
 * awaited in the order they were caused. The in-process server can greet a new client by itself
 * and records the text frames it gets.
 */
#include "sio_fixture.h"

#include "support/child_process.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QWebSocket>

#include <csignal>

#ifndef REPO_ROOT
#error "REPO_ROOT must name the source tree"
#endif

namespace sio_testing {

namespace {
QString repo(const QString& relative) { return QDir(QStringLiteral(REPO_ROOT)).filePath(relative); }
}  // namespace

bool SioServer::ensureInstalled() {
  const QString backend = repo(QStringLiteral("tools/demo-backend"));
  if (QFileInfo::exists(backend + QStringLiteral("/node_modules/socket.io/package.json"))) return true;
  // Normally scripts/setup has done this already.
  QProcess npm;
  npm.setWorkingDirectory(backend);
  npm.start(QStringLiteral("npm"), {QStringLiteral("ci"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                                    QStringLiteral("--loglevel=error")});
  if (!npm.waitForFinished(180000) || npm.exitCode() != 0) return false;
  return QFileInfo::exists(backend + QStringLiteral("/node_modules/socket.io/package.json"));
}

SioServer::SioServer(Options options) : options_(options), port_(options.port) {}

SioServer::~SioServer() { kill(); }

bool SioServer::start() {
  kill();
  if (!ensureInstalled()) return false;
  process_ = std::make_unique<QProcess>();
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  testing_support::endWithThisProcess(*process_);
  // Output arrives in pieces of any size, so the unfinished end stays in partial_ until its
  // newline comes. Connected before start() so that no line is missed.
  connect(process_.get(), &QProcess::readyReadStandardOutput, this, [this] {
    partial_ += process_->readAllStandardOutput();
    qsizetype nl;
    while ((nl = partial_.indexOf('\n')) >= 0) {
      lines_.append(QString::fromUtf8(partial_.left(nl)));
      partial_.remove(0, nl + 1);
    }
  });
  process_->start(QStringLiteral("node"),
                  {repo(QStringLiteral("tests/socket/sio_server.js")), QStringLiteral("--port"),
                   QString::number(port_), QStringLiteral("--ping-interval"), QString::number(options_.pingInterval),
                   QStringLiteral("--ping-timeout"), QString::number(options_.pingTimeout)});
  if (!process_->waitForStarted(testing_support::kHelperStartGuardMs)) return false;
  const QString line = waitForLine(QStringLiteral("listening "));
  if (line.isEmpty()) return false;
  // The port is what follows the ten characters of the prefix: "listening 5000" gives 5000. kill()
  // leaves port_ as it is, so a later start() asks for the same one.
  port_ = line.mid(10).toInt();
  return port_ > 0;
}

void SioServer::kill() {
  if (!process_) return;
  resume();
  process_->kill();
  process_->waitForFinished(5000);
  process_.reset();
  // consumed_ is an index into lines_, so the two are reset together.
  lines_.clear();
  consumed_ = 0;
  partial_.clear();
}

bool SioServer::stop() {
  if (!process_) return false;
  process_->terminate();
  const bool ended = process_->waitForFinished(5000) && process_->exitStatus() == QProcess::NormalExit &&
                     process_->exitCode() == 0;
  // The verdict is taken first, because kill() destroys the process object.
  kill();
  return ended;
}

void SioServer::kick(bool close) {
  command(close ? R"({"kick": true, "close": true})" : R"({"kick": true})");
  waitForLine(QStringLiteral("kicked "));
}

void SioServer::stopAnswering() {
  // A frozen process keeps its connections open but says nothing, so clients see silence and not a
  // close. The check on the pid matters: a pid of 0 would address the test's own process group.
  if (pid() > 0) ::kill(static_cast<pid_t>(pid()), SIGSTOP);
}

void SioServer::resume() {
  if (pid() > 0) ::kill(static_cast<pid_t>(pid()), SIGCONT);
}

bool SioServer::restart() {
  command(R"({"restart": true})");
  return !waitForLine(QStringLiteral("listening ")).isEmpty();
}

void SioServer::command(const QByteArray& json) {
  if (!process_) return;
  process_->write(json + '\n');
}

// The name is put between quotes as it stands and argsJson must be valid JSON: order and [1] give
// {"emit": "order", "args": [1]}.
void SioServer::emitEvent(const QString& name, const QByteArray& argsJson) {
  command(R"({"emit": ")" + name.toUtf8() + R"(", "args": )" + argsJson + "}");
  waitForLine(QStringLiteral("emitted"));
}

QString SioServer::waitForLine(const QString& prefix, int timeoutMs) {
  QString found;
  testing_support::waitUntil(
      [&] {
        while (consumed_ < lines_.size()) {
          const QString line = lines_.at(consumed_++);
          if (line.startsWith(prefix)) {
            found = line;
            return true;
          }
        }
        // Checked only after the stored lines, so a last answer already read is still found when
        // the process has ended.
        return !process_ || process_->state() == QProcess::NotRunning;  // it will say nothing more
      },
      timeoutMs);
  return found;
}

int SioServer::clientCount() {
  command(R"({"clients": true})");
  const QString line = waitForLine(QStringLiteral("clients "));
  // -1 means no answer, which keeps it apart from a server with 0 clients.
  return line.isEmpty() ? -1 : line.mid(8).toInt();
}

FakeEngineServer::FakeEngineServer(const QSslConfiguration* tls)
    : openFrame(QStringLiteral(R"(0{"sid":"fake","upgrades":[],"pingInterval":200,"pingTimeout":200})")),
      server_(QStringLiteral("fake"), tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode),
      tls_(tls != nullptr) {
  if (tls) server_.setSslConfiguration(*tls);
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QWebSocketServer::newConnection, this, [this] {
    while (QWebSocket* ws = server_.nextPendingConnection()) {
      ++connections_;
      sockets_.append(ws);
      urls_.append(ws->requestUrl());
      connect(ws, &QWebSocket::textMessageReceived, this, [this, ws](const QString& frame) {
        received_.append(frame);
        // In Engine.IO 2 is a ping and 3 the pong; with answerPings off the client is left
        // waiting.
        if (frame == QLatin1String("2") && answerPings) ws->sendTextMessage(QStringLiteral("3"));
      });
      connect(ws, &QWebSocket::disconnected, this, [this, ws] {
        sockets_.removeOne(ws);
        ws->deleteLater();
      });
      if (!openFrame.isEmpty()) ws->sendTextMessage(openFrame);
      // 40 is the Socket.IO connect packet, which makes sense only after the open frame.
      if (!openFrame.isEmpty() && sendConnect) ws->sendTextMessage(QStringLiteral("40"));
    }
  });
}

FakeEngineServer::~FakeEngineServer() {
  // Deleting a socket can emit disconnected, whose handler would change sockets_ while qDeleteAll
  // goes through it.
  for (QWebSocket* ws : sockets_) ws->disconnect(this);
  qDeleteAll(sockets_);
}

QString FakeEngineServer::baseUrl() const {
  return tls_ ? QStringLiteral("https://localhost:%1").arg(server_.serverPort())
              : QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void FakeEngineServer::send(const QString& frame) {
  if (!sockets_.isEmpty()) sockets_.last()->sendTextMessage(frame);
}

void FakeEngineServer::sendBinary(const QByteArray& frame) {
  if (!sockets_.isEmpty()) sockets_.last()->sendBinaryMessage(frame);
}

void FakeEngineServer::dropConnection() {
  if (!sockets_.isEmpty()) sockets_.last()->abort();
}

}  // namespace sio_testing
