#include <QTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "shell_e2e_test.moc"
