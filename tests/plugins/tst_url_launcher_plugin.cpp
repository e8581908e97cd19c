// The URL launcher: which links it accepts and that accepted ones reach the system unchanged.
#include "plugin_harness.h"
#include "url_capture.h"

#include "core/async/platform_channel.h"
#include "plugins/native_plugins.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Puts each link to the plugin twice, first as canLaunch and then as launch, and expects the same
// verdict from both. UrlCapture takes the place of the system's URL handlers, so the tests see
// what would have been opened. A well-formed request for a link that cannot be launched answers
// false, while a missing or mistyped url is an invalid_args error. The file rows depend on a
// temporary file that initTestCase creates before the link table is built.
const QString kChannel = QString::fromLatin1(channels::kUrlLauncher);

QVariantMap urlArgs(const QString& url) { return {{QStringLiteral("url"), url}}; }

}  // namespace

class UrlLauncherPluginTest : public QObject {
  Q_OBJECT
  plugin_tests::EngineHarness engine_;
  // Deletes the folder when destroyed, so it is a member: the file must outlive initTestCase.
  QTemporaryDir dir_;
  QString existing_;

 private slots:
  void initTestCase() {
    engine_.registerPlugin(&UrlLauncherPluginRegister, URL_LAUNCHER_PLUGIN_NAME);
    // The blank and the accented letter check that a file link survives encoding and decoding on
    // its way to a local path.
    existing_ = dir_.filePath(QStringLiteral("balance comisión.pdf"));
    QFile f(existing_);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
  }

  void links_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("launchable");
    QTest::newRow("https") << "https://maps.example.com/maps/search/?api=1&query=19.43,-99.13" << true;
    QTest::newRow("http") << "http://example.com" << true;
    // QUrl lower-cases the scheme while parsing, so this reaches the https handler and still
    // equals QUrl(url) in the final comparison.
    QTest::newRow("upper-case scheme") << "HTTPS://example.com/a" << true;
    QTest::newRow("mailto") << "mailto:soporte@example.com" << true;
    QTest::newRow("tel") << "tel:+525512345678" << true;
    QTest::newRow("existing file") << QUrl::fromLocalFile(existing_).toString() << true;
    QTest::newRow("missing file") << QUrl::fromLocalFile(dir_.filePath("no.pdf")).toString() << false;
    // The folder exists, so a bare existence test would wrongly accept it.
    QTest::newRow("file folder") << QUrl::fromLocalFile(dir_.path()).toString() << false;
    // This has an accepted scheme but nothing to open, as does "tel:" below, so checking the
    // scheme alone is not enough.
    QTest::newRow("http without host") << "http://" << false;
    QTest::newRow("tel without number") << "tel:" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.com/x" << false;
    QTest::newRow("relative") << "docs/ayuda.html" << false;
    QTest::newRow("empty") << "" << false;
  }
  void links() {
    QFETCH(QString, url);
    QFETCH(bool, launchable);
    // The refused schemes are captured too; otherwise a wrongly launched javascript or ftp link
    // would go to the desktop and the emptiness check below would miss it.
    plugin_tests::UrlCapture capture({"http", "https", "mailto", "tel", "file", "javascript", "ftp"});

    const auto can = plugin_tests::call(kChannel, QStringLiteral("canLaunch"), urlArgs(url));
    QVERIFY(can.ok());
    QCOMPARE(can.value(), QVariant(launchable));
    QVERIFY(capture.opened.isEmpty());  // asking opens nothing

    QVariantMap args = urlArgs(url);
    args.insert(QStringLiteral("mode"), QStringLiteral("externalApplication"));
    const auto launched = plugin_tests::call(kChannel, QStringLiteral("launch"), args);
    QVERIFY(launched.ok());
    QCOMPARE(launched.value(), QVariant(launchable));
    if (launchable) {
      QCOMPARE(capture.opened.size(), 1);
      // Compared as parsed URLs, so the query of the maps link must arrive intact, including its
      // comma and minus sign.
      QCOMPARE(capture.opened.first(), QUrl(url));
    } else {
      QVERIFY(capture.opened.isEmpty());
    }
  }

  void platformDefaultModeOpensToo() {
    plugin_tests::UrlCapture capture({"https"});
    QVariantMap args = urlArgs(QStringLiteral("https://example.com/propinas"));
    args.insert(QStringLiteral("mode"), QStringLiteral("platformDefault"));
    QCOMPARE(plugin_tests::call(kChannel, QStringLiteral("launch"), args).value(), QVariant(true));
    // Comparing whole lists checks the count and the link at once.
    QCOMPARE(capture.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/propinas"))});
  }

  void missingOrMistypedUrlIsRefused_data() {
    QTest::addColumn<QString>("method");
    // A QVariant column, not a map, so that a row can also send no arguments at all, as an invalid
    // QVariant.
    QTest::addColumn<QVariant>("args");
    QTest::newRow("canLaunch without url") << "canLaunch" << QVariant(QVariantMap{});
    QTest::newRow("launch without arguments") << "launch" << QVariant();
    QTest::newRow("url as number") << "launch" << QVariant(QVariantMap{{"url", 5}});
  }
  void missingOrMistypedUrlIsRefused() {
    QFETCH(QString, method);
    QFETCH(QVariant, args);
    const auto r = plugin_tests::call(kChannel, method, args);
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), QStringLiteral("invalid_args"));
  }
};

QTEST_MAIN(UrlLauncherPluginTest)
#include "tst_url_launcher_plugin.moc"
