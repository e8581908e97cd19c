// Sharing on the desktop: texts go to the mail composer as one well-formed mailto: link,
// files open their folder.
#include "plugin_harness.h"
#include "url_capture.h"

#include "core/async/platform_channel.h"
#include "plugins/native_plugins.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

namespace {
// Drives the share plugin through its channel while UrlCapture stands in for the system's handler
// of a URL scheme, so each test can inspect the exact link the plugin would have opened. The
// plugin is registered once, before the first test, and the harness lives as long as the test
// object. Three outcomes are kept apart: true when something was opened, false when the file does
// not exist, and an invalid_args error when an argument is missing or has the wrong type.
const QString kChannel = QString::fromLatin1(channels::kShare);
}  // namespace

class SharePluginTest : public QObject {
  Q_OBJECT
  plugin_tests::EngineHarness engine_;

 private slots:
  void initTestCase() { engine_.registerPlugin(&SharePluginRegister, SHARE_PLUGIN_NAME); }

  // Delimiters in the text stay text: no extra fields, no recipient, the exact words back.
  void textBecomesTheBodyOfAMailLink_data() {
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("body");
    QTest::newRow("plain") << "Descarga la app" << "Hola, descarga Comercio" << "Hola, descarga Comercio";
    // Left unescaped, "&cc=" and "&bcc=" would split off as extra query fields and "#" would cut
    // the link off at a fragment.
    QTest::newRow("delimiters")
        << "Promo & más" << "a&cc=otro@example.com&bcc=x 1+1=2 #etiqueta 50% ¿sí? ñandú"
        << "a&cc=otro@example.com&bcc=x 1+1=2 #etiqueta 50% ¿sí? ñandú";
    // A lone \n must become \r\n, while an existing \r\n must not grow to \r\r\n. The empty
    // subject makes the test omit that argument.
    QTest::newRow("line breaks") << "" << "línea 1\nlínea 2\r\nlínea 3" << "línea 1\r\nlínea 2\r\nlínea 3";
  }
  void textBecomesTheBodyOfAMailLink() {
    QFETCH(QString, subject);
    QFETCH(QString, text);
    QFETCH(QString, body);
    // Must exist before the call, since its constructor installs the handler; its destructor
    // removes it again.
    plugin_tests::UrlCapture capture({"mailto"});
    QVariantMap args{{QStringLiteral("text"), text}};
    if (!subject.isEmpty()) args.insert(QStringLiteral("subject"), subject);
    const auto r = plugin_tests::call(kChannel, QStringLiteral("shareText"), args);
    QVERIFY(r.ok());
    QCOMPARE(r.value(), QVariant(true));
    QCOMPARE(capture.opened.size(), 1);
    const QUrl link = capture.opened.first();
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    // In a mailto: link the path is the recipient, so an empty path leaves the choice to the user.
    QVERIFY(link.path().isEmpty());
    const QUrlQuery query(link);
    // The exact count exposes any field that leaked out of the text: body alone, or body and
    // subject.
    QCOMPARE(query.queryItems().size(), subject.isEmpty() ? 1 : 2);
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    // Without a subject the lookup returns an empty string, which equals the empty column, so one
    // check serves both cases.
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    // "+" is sent encoded, so that no mailer reads it as a blank.
    QVERIFY(!link.toEncoded().contains('+'));
  }

  void fileOpensItsFolder() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("balance.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    plugin_tests::UrlCapture capture({"file"});
    const QVariantMap args{{QStringLiteral("path"), path}, {QStringLiteral("mimeType"), QStringLiteral("application/pdf")}};
    QCOMPARE(plugin_tests::call(kChannel, QStringLiteral("shareFile"), args).value(), QVariant(true));
    QCOMPARE(capture.opened.size(), 1);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(capture.opened.first().toLocalFile()).canonicalPath(), QDir(dir.path()).canonicalPath());
  }

  void missingFileIsNotShared() {
    plugin_tests::UrlCapture capture({"file"});
    const QVariantMap args{{QStringLiteral("path"), QStringLiteral("/no/such/folder/balance.pdf")}};
    const auto r = plugin_tests::call(kChannel, QStringLiteral("shareFile"), args);
    // A missing file is an ordinary false result, not an error reply.
    QVERIFY(r.ok());
    QCOMPARE(r.value(), QVariant(false));
    QVERIFY(capture.opened.isEmpty());
  }

  void missingArgumentsAreRefused_data() {
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantMap>("args");
    QTest::newRow("text missing") << "shareText" << QVariantMap{};
    // The number must be refused, not turned into the text "1".
    QTest::newRow("text as number") << "shareText" << QVariantMap{{"text", 1}};
    QTest::newRow("path missing") << "shareFile" << QVariantMap{};
  }
  void missingArgumentsAreRefused() {
    QFETCH(QString, method);
    QFETCH(QVariantMap, args);
    const auto r = plugin_tests::call(kChannel, method, args);
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), QStringLiteral("invalid_args"));
  }
};

QTEST_MAIN(SharePluginTest)
#include "tst_share_plugin.moc"
