// Every operation of the order, account, figures, versions and notification families sends
// exactly the request it must: method, path, our headers, body bytes.
#include "core/preferences/user_preferences_repository_impl.h"
#include "request_table.h"
#include "support/test_support.h"

#include <QDate>
#include <QTest>

#include <algorithm>

// Runs a table of operations through real providers against a fake server, and compares the
// outcome text first and the recorded requests after it. A test that talks to the server builds
// its own DataEnv, so it starts with its own server and clients. Replies are queued before the
// call is awaited, and the records are read only once it has ended. Two further tests pin header
// names and cookies over a pair of requests; the label mapping needs no server.
class DataRequestsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useNoProxy(); }

  void everyOperation_data() { addRequestTableRows(); }

  void everyOperation() {
    QFETCH(int, row);
    const RequestRow& r = requestTable()[row];
    // Declared before env so that it is destroyed after it: locals go in reverse order.
    testing_support::TempPreferences prefsFile;
    DataEnv env;
    for (const auto& reply : r.replies) env.server.enqueue(reply);

    const QString outcome = awaitTask(r.call(env));
    QCOMPARE(outcome, r.outcome);

    const auto& got = env.server.requests();
    // The count is compared first: it catches an extra or missing request and keeps got[i] in
    // range in the loop below.
    QCOMPARE(got.size(), static_cast<qsizetype>(r.requests.size()));
    static const char* const weekdays[] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday, 3, reads index 2, "Miercoles".
    const QByteArray today = weekdays[QDate::currentDate().dayOfWeek() - 1];
    for (size_t i = 0; i < r.requests.size(); ++i) {
      const RecordedRequest& req = got[static_cast<qsizetype>(i)];
      const ExpectedRequest& want = r.requests[i];
      QCOMPARE(req.method, want.method);
      QCOMPARE(req.path, want.path);
      QByteArray body = req.body;
      const QByteArray contentType = req.header("Content-Type");
      // A form's boundary is read from the request's own header and swapped for a fixed word, so
      // the table can hold the body. Any other method, a GET too, must announce JSON.
      if (req.method == "PUT") {
        QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());
        body = normalizeBoundary(body, contentType);
      } else {
        QCOMPARE(contentType, QByteArray("application/json"));
      }
      QCOMPARE(body, QByteArray(want.body).replace("{TODAY}", today));
      QVERIFY(!req.hasHeader("Authorization"));
      QVERIFY(!req.hasHeader("Cookie"));
    }
  }

  // A backend POST and the version GET carry Content-Type: application/json and, beside it,
  // only what the transport itself sends: no cache directives, no authorisation, no cookie.
  void headersAreOursAndTheTransportsOnly() {
    DataEnv env;
    env.server.enqueue(ScriptedReply::json(200, "{\"data\":[]}"));
    ScriptedReply version = ScriptedReply::json(200, "2.0.64");
    version.contentType = "text/plain";
    env.server.enqueue(version);
    QVERIFY(awaitTask(env.orders->getOrders(57)).isSuccess());
    QVERIFY(awaitTask(env.versions->getActualWindowsVersion()).isSuccess());
    QCOMPARE(env.server.requests().size(), 2);

    const QList<QByteArray> transport{"host", "connection", "accept-encoding", "accept-language", "user-agent"};
    // Only the POST has a body, so content-length is expected there and not on the GET.
    const struct {
      const char* method;
      QList<QByteArray> names;
    } expected[] = {{"POST", QList<QByteArray>{"content-type", "content-length"} + transport},
                    {"GET", QList<QByteArray>{"content-type"} + transport}};
    for (int i = 0; i < 2; ++i) {
      const RecordedRequest& req = env.server.requests()[i];
      QCOMPARE(req.method, QByteArray(expected[i].method));
      QList<QByteArray> names;
      // Header names ignore case, so they are lowered. A header sent twice stays in the list twice
      // and fails the comparison.
      for (const auto& [name, value] : req.headers) names << name.toLower();
      QList<QByteArray> want = expected[i].names;
      std::sort(names.begin(), names.end());
      std::sort(want.begin(), want.end());
      QCOMPARE(names, want);
      QCOMPARE(req.header("Content-Type"), QByteArray("application/json"));
    }
  }

  // A Set-Cookie in one reply is never sent back by the same client.
  void cookiesAreNotKept() {
    DataEnv env;
    ScriptedReply withCookie = ScriptedReply::json(200, "{\"data\":[]}");
    withCookie.extraHeaders.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=abc; Path=/")));
    env.server.enqueue(withCookie);
    env.server.enqueue(ScriptedReply::json(200, "{\"data\":[]}"));
    QVERIFY(awaitTask(env.orders->getOrders(57)).isSuccess());
    // The same provider is asked again because each family in DataEnv has its own client; another
    // provider would prove nothing about kept cookies.
    QVERIFY(awaitTask(env.orders->getOrders(57)).isSuccess());
    QCOMPARE(env.server.requests().size(), 2);
    QVERIFY(!env.server.requests()[1].hasHeader("Cookie"));
  }

  // The label of a charge type becomes its number; anything but the three labels is 1.
  void chargeTypeLabels_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("number");
    QTest::newRow("client") << "COBRAR AL CLIENTE" << 1;
    QTest::newRow("restaurant") << "EL COMERCIO PAGA" << 2;
    QTest::newRow("agreement") << "CONVENIO ZORP RADUVERE" << 3;
    // The match is case-sensitive: in capitals this label gives 2, in lower case it falls back to
    // 1.
    QTest::newRow("other case") << "el comercio paga" << 1;
    QTest::newRow("empty") << "" << 1;
  }
  void chargeTypeLabels() {
    QFETCH(QString, label);
    QFETCH(int, number);
    QCOMPARE(OrderProvider::chargeTypeNumber(label), number);
  }
};

// The macro also creates the application object, which the event loop run by awaitTask needs.
QTEST_MAIN(DataRequestsTest)
#include "data_requests_test.moc"
