// A photo upload streams its file from disk: an 80 MiB file goes up while the process's
// resident memory grows by a small fraction of it, and the bytes on the wire are exactly the
// multipart form (fields, file part, closing boundary) with the file's bytes inside.
#include "data_test_env.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

constexpr qint64 kFileSize = 80LL * 1024 * 1024;
constexpr qint64 kChunk = 1024 * 1024;

// Resident anonymous memory of this process in KiB: what it allocates. Pages of its mapped
// libraries are left out: they come and go with the memory other processes need.
qint64 residentKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QRegularExpression re(QStringLiteral("^RssAnon:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
  const auto m = re.match(QString::fromLatin1(status.readAll()));
  return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

// The n-th MiB of the test file: bytes that differ from chunk to chunk, so a part sent twice
// or out of order changes the digest.
QByteArray chunk(qint64 n) {
  QByteArray bytes(kChunk, Qt::Uninitialized);
  quint32 x = 2166136261u ^ static_cast<quint32>(n);
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

// An HTTP server that keeps nothing of a body but its length, its digest and its first and last
// bytes, and answers 200 once the body is in.
class DigestingServer : public QObject {
 public:
  DigestingServer() {
    server_.listen(QHostAddress::LocalHost);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

  QByteArray headers;
  QByteArray head;  // first 4 KiB of the body
  QByteArray tail;  // last 256 bytes
  qint64 received = 0;
  QCryptographicHash digest{QCryptographicHash::Sha256};
  bool done = false;

 private:
  void read(QTcpSocket* s) {
    QByteArray data = s->readAll();
    if (length_ < 0) {
      pending_ += data;
      const qsizetype end = pending_.indexOf("\r\n\r\n");
      if (end < 0) return;
      headers = pending_.left(end);
      const QRegularExpression re(QStringLiteral("\\r\\ncontent-length:\\s*(\\d+)"),
                                  QRegularExpression::CaseInsensitiveOption);
      length_ = re.match(QString::fromLatin1(headers)).captured(1).toLongLong();
      data = pending_.mid(end + 4);
      pending_.clear();
    }
    received += data.size();
    digest.addData(data);
    if (head.size() < 4096) head += data.left(4096 - head.size());
    tail = (tail + data.right(256)).right(256);
    if (received >= length_ && !done) {
      done = true;
      s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    }
  }

  QTcpServer server_;
  QByteArray pending_;
  qint64 length_ = -1;
};

}  // namespace

class DataUploadStreamTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useNoProxy(); }

  void aLargePhotoStreamsFromDisk() {
    DigestingServer server;
    DataEnv env(server.baseUrl());
    const QString path = env.dir.filePath(QStringLiteral("menu grande.jpg"));
    {
      QFile out(path);
      QVERIFY(out.open(QIODevice::WriteOnly));
      for (qint64 n = 0; n < kFileSize / kChunk; ++n) QCOMPARE(out.write(chunk(n)), kChunk);
    }

    const qint64 before = residentKiB();
    QVERIFY(before > 0);
    qint64 peak = before;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, residentKiB()); });
    sampler.start(5);
    const int result = awaitTask(env.menuItems->uploadPhoto(1001, path));
    sampler.stop();
    peak = std::max(peak, residentKiB());

    QCOMPARE(result, 1);
    QVERIFY(server.headers.startsWith("PUT /image/menu HTTP/1.1"));
    const QRegularExpression boundaryRe(QStringLiteral("boundary=\"?([^\"\\r;]+)"));
    const QByteArray boundary = boundaryRe.match(QString::fromLatin1(server.headers)).captured(1).toLatin1();
    QVERIFY(!boundary.isEmpty());

    // What must be on the wire, byte for byte.
    const QByteArray prefix = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"id\"\r\n\r\n1001\r\n" +
                              "--" + boundary + "\r\nContent-Disposition: form-data; name=\"folderPath\"\r\n\r\n1\r\n" +
                              "--" + boundary +
                              "\r\nContent-Disposition: form-data; name=\"img\"; filename=\"menu grande.jpg\"\r\n"
                              "Content-Type: application/octet-stream\r\n\r\n";
    const QByteArray suffix = "\r\n--" + boundary + "--\r\n";
    QCryptographicHash expected(QCryptographicHash::Sha256);
    expected.addData(prefix);
    for (qint64 n = 0; n < kFileSize / kChunk; ++n) expected.addData(chunk(n));
    expected.addData(suffix);

    QCOMPARE(server.head.left(prefix.size()), prefix);
    QVERIFY(server.tail.endsWith(suffix));
    QCOMPARE(server.received, prefix.size() + kFileSize + suffix.size());
    QCOMPARE(server.digest.result().toHex(), expected.result().toHex());

    const qint64 growthKiB = peak - before;
    qInfo("resident anonymous memory %lld KiB before, peak %lld KiB during the upload of %lld KiB", before, peak,
          kFileSize / 1024);
    QVERIFY2(growthKiB < kFileSize / 1024 / 8, qPrintable(QStringLiteral("grew by %1 KiB").arg(growthKiB)));
  }
};

QTEST_MAIN(DataUploadStreamTest)
#include "data_upload_stream_test.moc"
