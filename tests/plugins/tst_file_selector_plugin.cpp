// The file selector: a dialog that answers from its signals while the loop keeps running.
#include "plugin_harness.h"

#include "core/async/platform_channel.h"
#include "plugins/native_plugins.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Drives the file selector through its channel and checks what the dialog shows and what the call
// answers. A dialog test sends openFile without waiting for its answer, finds the visible dialog
// among the application's top-level widgets, then accepts, rejects or deletes it and waits for the
// answer to land in a shared Reply. The tests share one engine and one temporary folder. A dialog
// left open by one test would be found by the next, so each has to close its own.
const QString kChannel = QString::fromLatin1(channels::kFileSelector);

// Gives null when no file dialog is visible. Hidden ones are passed over, because a closed dialog
// may stay in the widget list until it is deleted.
QFileDialog* openDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Starts the call and waits for its dialog; the answer lands in *reply.
QFileDialog* startOpenFile(const QVariantMap& args, std::shared_ptr<plugin_tests::Reply> reply) {
  // Sent directly and not with plugin_tests::call, which waits for an answer that comes only after
  // the dialog closes. The lambda shares ownership of the reply, so a late answer still has
  // somewhere to go.
  engine::MethodChannel(kChannel).invokeMethod(QStringLiteral("openFile"), args,
                                               [reply](const engine::MethodReply& r) {
                                                 // Later answers are counted but not stored: a
                                                 // duplicate shows as answers == 2 and leaves the
                                                 // first value intact.
                                                 if (++reply->answers == 1) reply->reply = r;
                                               });
  // The result is not needed: after a timeout openDialog() returns null and the caller's QVERIFY
  // fails.
  testing_support::waitUntil([] { return openDialog() != nullptr; });
  return openDialog();
}

void touch(const QString& path) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write("x");
}

}  // namespace

class FileSelectorPluginTest : public QObject {
  Q_OBJECT
  plugin_tests::EngineHarness engine_;
  QTemporaryDir dir_;

 private slots:
  void initTestCase() {
    engine_.registerPlugin(&FileSelectorPluginRegister, FILE_SELECTOR_PLUGIN_NAME);
    // Must exist before a test types its name: in ExistingFile mode the dialog does not accept a
    // file that is not there.
    touch(dir_.filePath(QStringLiteral("logo.png")));
    touch(dir_.filePath(QStringLiteral("notas.txt")));
  }

  void chosenFileIsAnsweredOnlyWhenTheDialogCloses() {
    auto reply = std::make_shared<plugin_tests::Reply>();
    const QVariantMap args{{QStringLiteral("title"), QStringLiteral("Elige tu logotipo")},
                           {QStringLiteral("filters"), QVariantList{QStringLiteral("*.png"), QStringLiteral("*.jpg")}},
                           {QStringLiteral("initialDirectory"), dir_.path()}};
    // The QPointer turns null when the dialog is deleted, which the last check of this test waits
    // for.
    QPointer<QFileDialog> dialog = startOpenFile(args, reply);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Elige tu logotipo"));
    // Both sides are resolved, so a temporary folder reached through a symbolic link still
    // compares equal.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(dir_.path()).canonicalPath());
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Archivos (*.png *.jpg)")});
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
    // The loop runs while the dialog is open, and nothing is answered yet.
    QTest::qWait(100);
    QCOMPARE(reply->answers, 0);

    // What the user types into the focused name field.
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(QStringLiteral("logo.png"));
    // accept is virtual, so QFileDialog's own version still runs and checks the typed name.
    static_cast<QDialog*>(dialog.data())->accept();  // QFileDialog::accept is protected
    QVERIFY(testing_support::waitUntil([&] { return reply->answers > 0; }));
    // Gives a second answer time to arrive before the count is compared.
    QTest::qWait(30);
    QCOMPARE(reply->answers, 1);
    QVERIFY(reply->reply.isSuccess());
    QCOMPARE(QDir::fromNativeSeparators(reply->reply.value.toString()), dir_.filePath(QStringLiteral("logo.png")));
    QVERIFY(testing_support::waitUntil([&] { return dialog.isNull(); }));
  }

  void cancelledDialogAnswersNull() {
    auto reply = std::make_shared<plugin_tests::Reply>();
    QFileDialog* dialog = startOpenFile({}, reply);
    QVERIFY(dialog);
    dialog->reject();
    QVERIFY(testing_support::waitUntil([&] { return reply->answers > 0; }));
    QTest::qWait(30);
    QCOMPARE(reply->answers, 1);
    QVERIFY(reply->reply.isSuccess());
    // Cancelling is a success with a null value, not an error.
    QVERIFY(reply->reply.value.isNull());
  }

  // A dialog that goes away without being finished still answers, once.
  void destroyedDialogAnswersNull() {
    auto reply = std::make_shared<plugin_tests::Reply>();
    QFileDialog* dialog = startOpenFile({}, reply);
    QVERIFY(dialog);
    // Neither accepted nor rejected, so the answer has to come from the destruction itself. The
    // pointer dangles from here on.
    delete dialog;
    QVERIFY(testing_support::waitUntil([&] { return reply->answers > 0; }));
    QTest::qWait(30);
    QCOMPARE(reply->answers, 1);
    QVERIFY(reply->reply.value.isNull());
  }

  // A pattern cannot smuggle its own filter syntax into the dialog.
  void patternsThatBreakTheFilterAreDropped() {
    auto reply = std::make_shared<plugin_tests::Reply>();
    const QVariantMap args{{QStringLiteral("filters"),
                            QVariantList{QStringLiteral("*.png"), QStringLiteral("*.txt);;Todo (*"),
                                         QStringLiteral("*.a *.b"), QString()}}};
    QFileDialog* dialog = startOpenFile(args, reply);
    QVERIFY(dialog);
    QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Archivos (*.png)")});
    dialog->reject();
    QVERIFY(testing_support::waitUntil([&] { return reply->answers > 0; }));
  }

  void mistypedArgumentsAreRefused_data() {
    QTest::addColumn<QVariantMap>("args");
    QTest::newRow("title as number") << QVariantMap{{"title", 3}};
    QTest::newRow("filters as text") << QVariantMap{{"filters", "*.png"}};
    // The list itself has the right type, so its elements must be checked too.
    QTest::newRow("filter as number") << QVariantMap{{"filters", QVariantList{1}}};
    QTest::newRow("directory as list") << QVariantMap{{"initialDirectory", QVariantList{}}};
  }
  void mistypedArgumentsAreRefused() {
    QFETCH(QVariantMap, args);
    const auto r = plugin_tests::call(kChannel, QStringLiteral("openFile"), args);
    QCOMPARE(r.answers, 1);
    QCOMPARE(r.code(), QStringLiteral("invalid_args"));
    // The refusal must come before a dialog is shown.
    QVERIFY(!openDialog());
  }
};

QTEST_MAIN(FileSelectorPluginTest)
#include "tst_file_selector_plugin.moc"
