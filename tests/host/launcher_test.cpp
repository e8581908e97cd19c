// The launcher's start sequence, driven as a process against a stand-in logic library.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What one launcher process left behind. An exitCode of -1 means that it did not end normally, and
// an empty report that the probe wrote none.
struct Run {
  int exitCode = -1;
  QJsonObject report;
  QString trace;
  QString output;
};

// Tests build a program folder with makeBundle, start it with run and check the Run it returns.
// Folder names differ between tests because they all share dir_, and QFile::copy does not
// overwrite an existing file.
class LauncherTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // A program folder: the launcher, its libraries, and data/ with the probe as the logic.
  QString makeBundle(const QString& name, bool withLogic) {
    const QString root = dir_.filePath(name);
    QDir().mkpath(root + "/data");
    QFile::copy(QStringLiteral(LAUNCHER_PATH), root + "/restaurant");
    // The copy has to be executable for QProcess to start it.
    QFile::setPermissions(root + "/restaurant", QFile::permissions(QStringLiteral(LAUNCHER_PATH)));
    QFile::link(QStringLiteral(BUNDLE_LIB_DIR), root + "/lib");
    QFile::copy(QStringLiteral(ICU_DATA_PATH), root + "/data/icudtl.dat");
    // The rest of the folder is the same either way, so a run without the logic differs in this
    // one file.
    if (withLogic) QFile::copy(QStringLiteral(PROBE_PATH), root + "/data/app.so");
    return root;
  }

  Run run(const QString& bundle, const QStringList& args, const QString& workDir = {}) {
    Run r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The counter goes up here and the trace name reuses it: the first run gets report-1.json and
    // trace-1.txt. With fresh names, a run that writes nothing cannot pass off an earlier report
    // as its own.
    const QString out = dir_.filePath(QStringLiteral("report-%1.json").arg(++runs_));
    const QString trace = dir_.filePath(QStringLiteral("trace-%1.txt").arg(runs_));
    env.insert("PROBE_OUT", out);
    env.insert("ENGINE_TRACE_FILE", trace);
    // The offscreen platform needs no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir.isEmpty() ? bundle : workDir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(bundle + "/restaurant", args);
    // A launcher that hangs is killed after 20 s; that counts as a crash, so exitCode becomes -1
    // and the test fails instead of blocking.
    if (!p.waitForFinished(20000)) {
      p.kill();
      p.waitForFinished();
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    QFile f(out);
    // A file that cannot be opened leaves the report empty, which the tests without a logic
    // library rely on.
    if (f.open(QIODevice::ReadOnly)) r.report = QJsonDocument::fromJson(f.readAll()).object();
    QFile t(trace);
    if (t.open(QIODevice::ReadOnly)) r.trace = QString::fromUtf8(t.readAll());
    return r;
  }

  int runs_ = 0;

 private slots:
  void startsTheLogicInItsWindowAndShowsItOnTheFirstFrame() {
    const QString bundle = makeBundle("ok", true);
    // A space, a letter outside ASCII and a trailing empty string: the four must arrive whole,
    // separate and in order.
    const QStringList args{QStringLiteral("uno"), QStringLiteral("dos tres"), QStringLiteral("año"), QString()};
    const Run r = run(bundle, args);
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.report.value("title").toString(), QStringLiteral("restaurant"));
    QCOMPARE(r.report.value("x").toInt(), 10);
    QCOMPARE(r.report.value("y").toInt(), 10);
    QCOMPARE(r.report.value("width").toInt(), 1280);
    QCOMPARE(r.report.value("height").toInt(), 720);
    // The view is made at the client size, and the window waits for the first frame.
    QCOMPARE(r.report.value("viewWidth").toInt(), 1280);
    QCOMPARE(r.report.value("viewHeight").toInt(), 720);
    // The probe notes this before it sets its content; "shown" comes later, from its event filter.
    QCOMPARE(r.report.value("visibleAtStart").toBool(), false);
    QVERIFY(r.report.value("shown").toBool());
    // indexOf gives -1 for absent text, so a trace without "frame" fails here as well.
    QVERIFY(r.trace.indexOf("frame") > r.trace.indexOf("start logic"));
    QStringList got;
    for (const auto& a : r.report.value("args").toArray()) got << a.toString();
    QCOMPARE(got, args);
    QStringList plugins;
    for (const auto& p : r.report.value("plugins").toArray()) plugins << p.toString();
    // The lists are compared in order, so moving a registration fails the test as much as leaving
    // one out.
    QCOMPARE(plugins, (QStringList{"AudioPlaybackPlugin", "FileSelectorPlugin", "AppServicesCorePlugin",
                                   "WebViewPlugin", "GeolocationPlugin", "PermissionsPlugin", "SharePlugin",
                                   "UrlLauncherPlugin"}));
    QVERIFY(r.trace.contains("destroy"));
  }

  void withoutArgumentsTheLogicGetsNoList() {
    const Run r = run(makeBundle("noargs", true), {});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.report.value("args").toArray().size(), 0);
    // A missing "args" key would also count as size 0; this value is true only if the probe really
    // ran and got a null argv.
    QVERIFY(r.report.value("argvNull").toBool());
  }

  void withoutTheLogicLibraryTheLauncherEndsWithOne() {
    const Run r = run(makeBundle("nologic", false), {});
    // 1 is the launcher's own exit, distinct from the -1 that run gives for a crash or a timeout.
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.trace.contains("no view"));
    QVERIFY(!r.trace.contains("frame"));
    QVERIFY(r.report.isEmpty());
  }

  void aLibraryInTheWorkingDirectoryIsNotLoaded() {
    const QString bundle = makeBundle("planted", false);
    const QString elsewhere = dir_.filePath("elsewhere");
    QDir().mkpath(elsewhere + "/data");
    // The library lies at the same relative path, data/app.so, but under the working directory. A
    // lookup relative to that directory would load the probe, and its report would no longer be
    // empty.
    QFile::copy(QStringLiteral(PROBE_PATH), elsewhere + "/data/app.so");
    const Run r = run(bundle, {}, elsewhere);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.report.isEmpty());
  }
};

}  // namespace

QTEST_GUILESS_MAIN(LauncherTest)
#include "launcher_test.moc"
