/*
 * Starts the Qt Test runner on an empty class, without test functions of its own.
 */
#include <QTest>
class T : public QObject { Q_OBJECT };
QTEST_MAIN(T)
#include "shell_controls_test.moc"
