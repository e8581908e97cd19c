// Application info, the connectivity check and the saving of generated files.
#include "core/app_info.h"
#include "core/config/app_config.h"
#include "core/network_info.h"
#include "core/services/file_saver.h"

#include "support/test_support.h"

#include <QDir>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <netdb.h>
#include <sys/stat.h>

#include <atomic>

using namespace testing_support;

namespace {

// Resolvers standing in for getaddrinfo: each counts its calls and notes the thread it ran on.
std::atomic<int> lookups{0};
// Latched: noteCall() only sets it to true, so a test must clear it before its first lookup. It is
// atomic because the resolvers run on another thread than the test that reads it.
std::atomic<bool> ranOnUiThread{false};
std::atomic<int> scriptedError{0};
// Starts with no permits, so waitingResolver() blocks until a test releases one. Each lookup takes
// one permit, which leaves the gate closed again for the next.
QSemaphore gate;
// A plain handle, so it has to be set before a lookup starts, not while one is running.
Qt::HANDLE uiThread = nullptr;

// The mode bits of a file or folder, as the system keeps them.
int modeOf(const QString& path) {
  struct stat st {};
  // lstat describes a link itself rather than its target. The -1 for a missing path equals no real
  // mode, so a comparison with 0600 or 0700 fails.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  // Drops the file type and keeps the permission, setuid, setgid and sticky bits: 0100600 becomes
  // 0600.
  return int(st.st_mode & 07777);
}

QByteArray contentOf(const QString& path) {
  QFile f(path);
  // The fallback text keeps a file that cannot be opened from passing for an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

void noteCall() {
  ++lookups;
  if (QThread::currentThreadId() == uiThread) ranOnUiThread = true;
}
int countingResolver(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
  noteCall();
  return ::getaddrinfo(node, service, hints, result);
}
int failingResolver(const char*, const char*, const addrinfo*, addrinfo**) {
  noteCall();
  // The result pointer is left untouched, which is allowed because each scripted code is a
  // non-zero error.
  return scriptedError;
}
int waitingResolver(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
  noteCall();
  // Holds up the thread doing the lookup. Were that the thread running the event loop, the timer
  // that releases the gate could not fire and the test would hang.
  gate.acquire();
  return ::getaddrinfo(node, service, hints, result);
}

// The slots share process-wide state: the configuration override, the support folder and the
// installed resolver. Each one sets what it depends on instead of relying on the slot before it.
class ServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void versionInformationIsUnknownUntilRead() {
    AppInfo::resetForTesting();
    QCOMPARE(AppInfo::version(), QStringLiteral("Unknown"));
    QCOMPARE(AppInfo::buildNumber(), QStringLiteral("Unknown"));
    // A value inherited from the environment would take the place of the expected 2.0.63.
    qunsetenv("RESTAURANT_PRODUCT_VERSION");
    QCoro::waitFor(AppInfo::initializeAppInfo());
    QCOMPARE(AppInfo::version(), QStringLiteral("2.0.63"));
    QCOMPARE(AppInfo::buildNumber(), QStringLiteral("63"));
    qputenv("RESTAURANT_PRODUCT_VERSION", "2.1.0");
    // The variable is read again on each call, and both values are replaced: the build number
    // becomes empty instead of keeping the earlier 63.
    QCoro::waitFor(AppInfo::initializeAppInfo());
    QCOMPARE(AppInfo::version(), QStringLiteral("2.1.0"));
    QCOMPARE(AppInfo::buildNumber(), QString());
    qunsetenv("RESTAURANT_PRODUCT_VERSION");
  }

  void theConnectivityCheckResolvesTheConfiguredHost() {
    // Built before either override is set, so the checks pass only if the host is read at each
    // call and not in the constructor.
    NetworkInfo net;
    AppConfig::instance().setOverride("reachability_host", "localhost");
    QVERIFY(QCoro::waitFor(net.isConnected()));
    // The .invalid top-level domain is reserved and never resolves, so the answer does not depend
    // on the network.
    AppConfig::instance().setOverride("reachability_host", "no-such-host.invalid");
    QVERIFY(!QCoro::waitFor(net.isConnected()));
  }

  // Nothing is remembered between checks: each asks the resolver again, off the UI thread.
  void eachCheckIsAFreshLookup() {
    uiThread = QThread::currentThreadId();
    lookups = 0;
    ranOnUiThread = false;
    network_info_testing::setResolver(countingResolver);
    AppConfig::instance().setOverride("reachability_host", "localhost");
    NetworkInfo net;
    QVERIFY(await(net.isConnected()));
    // A second object, so a result shared between instances would show up as well, as one lookup
    // instead of two.
    QVERIFY(await(NetworkInfo().isConnected()));
    // Comes before the comparisons because a failing QCOMPARE leaves the slot at once and would
    // keep the counting resolver installed.
    network_info_testing::setResolver(nullptr);
    QCOMPARE(lookups.load(), 2);
    QVERIFY(!ranOnUiThread);
  }

  // A name that does not resolve, or no network, is "not connected"; a fault of the resolver
  // itself reaches the caller.
  void resolverFailures_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("throws");
    QTest::newRow("unknown name") << int(EAI_NONAME) << false;
    QTest::newRow("try again") << int(EAI_AGAIN) << false;
    QTest::newRow("unrecoverable") << int(EAI_FAIL) << false;
    QTest::newRow("system error") << int(EAI_SYSTEM) << false;
    QTest::newRow("out of memory") << int(EAI_MEMORY) << true;
  }
  void resolverFailures() {
    QFETCH(int, error);
    QFETCH(bool, throws);
    // Set before the check starts. The configured host does not matter here, since
    // failingResolver() ignores its arguments.
    scriptedError = error;
    network_info_testing::setResolver(failingResolver);
    NetworkInfo net;
    if (throws) {
      QVERIFY_THROWS_EXCEPTION(std::runtime_error, await(net.isConnected()));
    } else {
      QVERIFY(!await(net.isConnected()));
    }
    network_info_testing::setResolver(nullptr);
  }

  // The caller's loop keeps running while the resolver waits.
  void theLoopRunsDuringALookup() {
    uiThread = QThread::currentThreadId();
    network_info_testing::setResolver(waitingResolver);
    AppConfig::instance().setOverride("reachability_host", "localhost");
    bool timerRan = false;
    // Scheduled before the wait, because the lookup cannot end until this callback opens the gate.
    // The callback runs on the waiting thread's own loop, so timerRan needs no lock.
    QTimer::singleShot(50, [&] {
      timerRan = true;
      gate.release();
    });
    NetworkInfo net;
    QVERIFY(await(net.isConnected()));
    QVERIFY(timerRan);
    network_info_testing::setResolver(nullptr);
  }

  void savedNamesStayInsideTheSupportFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("relative");  // empty: refused
    QTest::newRow("date slashes") << "Balance 2024/05/01.pdf" << "Balance 2024_05_01.pdf";
    // Seven of the eight are here; the eighth is the slash of the row above.
    QTest::newRow("the eight characters") << "a:b*c?d\"e<f>g|h.pdf" << "a_b_c_d_e_f_g_h.pdf";
    // Only a backslash separates folders. A slash becomes an underscore, so a date cannot create
    // folders by accident.
    QTest::newRow("backslash makes a subfolder") << "cortes\\mayo.pdf" << "cortes/mayo.pdf";
    QTest::newRow("climbing out") << "..\\..\\fuera.pdf" << "";
    QTest::newRow("empty") << "" << "";
  }
  void savedNamesStayInsideTheSupportFolder() {
    QFETCH(QString, name);
    QFETCH(QString, relative);
    QTemporaryDir dir;
    setApplicationSupportFolderForTesting(dir.path());
    if (relative.isEmpty()) {
      QVERIFY_THROWS_EXCEPTION(FileSaveError, savedFilePath(name));
    } else {
      QCOMPARE(savedFilePath(name), dir.path() + "/" + relative);
    }
  }

  void aSavedFileIsWrittenThenOpenedBySystem() {
    QTemporaryDir dir;
    // The folder does not exist yet, so saving has to create both it and cortes.
    setApplicationSupportFolderForTesting(dir.filePath("soporte"));
    FakePlatform platform;
    QCoro::waitFor(saveAndLaunchFile(QByteArray("%PDF-1.4 uno"), QStringLiteral("cortes\\Balance 2024/05/01.pdf")));
    // Shorter than the first content, 8 bytes against 12: writing over the old file without
    // truncating it would leave " uno" at the end.
    QCoro::waitFor(saveAndLaunchFile(QByteArray("%PDF dos"), QStringLiteral("cortes\\Balance 2024/05/01.pdf")));
    const QString path = dir.filePath("soporte/cortes/Balance 2024_05_01.pdf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("%PDF dos"));  // replaced, not appended
    QCOMPARE(platform.urlLauncher.calls().size(), size_t(2));
    const QVariantMap args = platform.urlLauncher.calls().back().arguments.toMap();
    QCOMPARE(platform.urlLauncher.calls().back().method, QStringLiteral("launch"));
    // Compared as a local path, so the test does not depend on how the URL encodes the spaces.
    QCOMPARE(QUrl(args.value("url").toString()).toLocalFile(), path);
  }

  // A saved file is a file of its own: whatever was put under its name (a link to another
  // file, a link to nowhere, a file of someone else's) is replaced, never followed or written
  // into; the file and its folders are its owner's alone, also folders an earlier run left open.
  void aSavedFileIsItsOwnersAlone_data() {
    QTest::addColumn<QString>("planted");
    QTest::newRow("nothing") << "";
    QTest::newRow("a link to another file") << "link";
    QTest::newRow("a link to nowhere") << "dangling";
    QTest::newRow("a file put there") << "file";
  }
  void aSavedFileIsItsOwnersAlone() {
    QFETCH(QString, planted);
    QTemporaryDir dir;
    const QString support = dir.filePath("soporte");
    QVERIFY(QDir().mkpath(support + "/cortes"));
    // Amounts to 0755, so the 0700 expected below can only come from the save narrowing both
    // folders.
    const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(support, open));
    QVERIFY(QFile::setPermissions(support + "/cortes", open));
    setApplicationSupportFolderForTesting(support);
    const QString other = dir.filePath("de_otro.txt");
    {
      QFile f(other);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("no es tuyo");
    }
    // The name as it ends up on disk, with the three colons of the requested name turned into
    // underscores. It must match exactly, or the planted entry would sit beside the saved file
    // instead of in its way.
    const QString path = support + "/cortes/CORTE AL_ 2026-12-14 16_05_09.pdf";
    if (planted == "link") QVERIFY(QFile::link(other, path));
    // Writing through this link would create its target, which is why the target's absence is
    // checked afterwards.
    if (planted == "dangling") QVERIFY(QFile::link(dir.filePath("creado_por_el_enlace"), path));
    if (planted == "file") {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("puesto ahí");
      // Writing into this file in place would keep its wider mode, and the 0600 check would fail.
      QVERIFY(f.setPermissions(f.permissions() | QFile::WriteOther | QFile::WriteGroup));
    }
    FakePlatform platform;
    await(saveAndLaunchFile(QByteArray("%PDF-1.4 corte"), QStringLiteral("cortes\\CORTE AL: 2026-12-14 16:05:09.pdf")));

    QVERIFY(!QFileInfo(path).isSymLink());
    QCOMPARE(contentOf(path), QByteArray("%PDF-1.4 corte"));
    QCOMPARE(contentOf(other), QByteArray("no es tuyo"));
    QVERIFY(!QFileInfo::exists(dir.filePath("creado_por_el_enlace")));
    QCOMPARE(modeOf(path), 0600);
    QCOMPARE(modeOf(support), 0700);
    QCOMPARE(modeOf(support + "/cortes"), 0700);
    // Nothing else is left beside it.
    QCOMPARE(QDir(support + "/cortes").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(path).fileName()});
    QCOMPARE(platform.urlLauncher.calls().size(), size_t(1));
  }

  void aFolderThatIsALinkIsNotWrittenThrough() {
    QTemporaryDir dir;
    const QString support = dir.filePath("soporte");
    QVERIFY(QDir().mkpath(support));
    QVERIFY(QDir().mkpath(dir.filePath("otra_carpeta")));
    QVERIFY(QFile::link(dir.filePath("otra_carpeta"), support + "/cortes"));
    setApplicationSupportFolderForTesting(support);
    FakePlatform platform;
    // Unlike a link under the file's own name, a linked folder is not replaced: the save is
    // refused, nothing reaches the target and no launch is requested.
    QVERIFY_THROWS_EXCEPTION(FileSaveError, await(saveAndLaunchFile("x", QStringLiteral("cortes\\a.pdf"))));
    QVERIFY(QDir(dir.filePath("otra_carpeta")).isEmpty());
    QCOMPARE(platform.urlLauncher.calls().size(), size_t(0));
  }

  void aFileThatCannotBeOpenedFailsTheTask() {
    QTemporaryDir dir;
    setApplicationSupportFolderForTesting(dir.path());
    // The folder is writable and the file can be saved; the error comes from the launcher
    // answering false.
    FakeChannel launcher(QString::fromLatin1("restaurant/url_launcher"),
                         [](const engine::MethodCall&, engine::MethodResult& r) { r.success(false); });
    QVERIFY_THROWS_EXCEPTION(FileSaveError, await(saveAndLaunchFile("x", "a.pdf")));
  }
};

}  // namespace

// Provides a QCoreApplication without a GUI, enough for the event loop that the waits and the
// timer need.
QTEST_GUILESS_MAIN(ServicesTest)
#include "services_test.moc"
