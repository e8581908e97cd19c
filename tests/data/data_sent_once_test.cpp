// Every operation of the data layer against a server that reads each request and closes the
// connection without answering (the answer lost on the way): an operation that changes
// something reaches the server exactly once and ends as no answer, since it may have been
// carried out; a read may be sent again by the transport.
#include "misbehaving_server.h"
#include "request_table.h"
#include "sent_once_table.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QTest>

class DataSentOnceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { useNoProxy(); }

  void everyOperation_data() { addRequestTableRows(); }

  void everyOperation() {
    QFETCH(int, row);
    const RequestRow& r = requestTable()[row];
#ifdef Q_OS_WIN
    if (QByteArray(r.name).contains("hostile")) QSKIP("a file name that Windows does not allow");
#endif
    const sent_once::Plan plan = sent_once::planOf(r);
    testing_support::TempPreferences prefsFile;
    MisbehavingServer server(MisbehavingServer::Mode::closeAfterRequest,
                             {.body = plan.answerBody, .answered = plan.answered});
    DataEnv env(server.baseUrl());
    const QString outcome = sent_once::outcomeOf([&] { return awaitTask(r.call(env)); });
    const QString verdict = sent_once::judge(plan, server.paths(), outcome);
    // The replies go, and with them an upload's open file, before its folder is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(verdict.isEmpty(), qPrintable(verdict));
  }
};

QTEST_MAIN(DataSentOnceTest)
#include "data_sent_once_test.moc"
