/*
 * Gives tests a preferences store of their own, channels that record calls and give scripted
 * answers, and a bounded wait that keeps the event loop running. The preferences and channel
 * helpers change process-wide state, the store, an environment variable and the messenger's
 * handlers, so their objects must live as long as the code under test uses these.
 */
#include "support/test_support.h"

#include "core/async/platform_channel.h"
#include "core/preferences/user_preferences_repository_impl.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QTest>
#include <QVariantMap>

namespace testing_support {

TempPreferences::TempPreferences() {
  // The optional tells a variable that was not set from one set to an empty value, so the
  // destructor can restore either.
  if (qEnvironmentVariableIsSet("RESTAURANT_PREFS_FILE")) previousEnv_ = qgetenv("RESTAURANT_PREFS_FILE");
  qputenv("RESTAURANT_PREFS_FILE", path().toLocal8Bit());
  QCoro::waitFor(UserPreferencesRepositoryImpl::instance().initPrefs(path()));
}

TempPreferences::~TempPreferences() {
  // Written while the folder is there: a write left for later would make the folder again
  // once it is gone (the store makes the folders its file needs).
  UserPreferencesRepositoryImpl::instance().flush();
  if (previousEnv_)
    qputenv("RESTAURANT_PREFS_FILE", *previousEnv_);
  else
    qunsetenv("RESTAURANT_PREFS_FILE");
}

QString TempPreferences::path() const { return dir_.filePath(QStringLiteral("preferences.ini")); }

// An image that cannot be encoded, such as a null one, gives an empty array rather than an error.
QByteArray pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

void noStartupRemindersDue() {
  auto& p = prefs();
  const qint64 now = UserPreferencesRepositoryImpl::nowMillis();
  QCoro::waitFor(p.setLastShownMenuAndTiming(now));
  QCoro::waitFor(p.setLastShownHoliday(now));
  QCoro::waitFor(p.setLastCountHoliday(2));
  p.setRawInt(QStringLiteral("installTime"), now);
  // Thirty days are 2,592,000,000 ms, more than a 32-bit int holds, hence the LL.
  p.setRawInt(QStringLiteral("nextTipsReminder"), now + 30LL * 86400000);
}

FakeChannel::FakeChannel(QString name, Answer answer)
    : name_(std::move(name)),
      calls_(std::make_shared<std::vector<engine::MethodCall>>()),
      answer_(std::make_shared<Answer>(std::move(answer))) {
  // The handler holds the shared list and answer, not `this`, so a copy of it still running after
  // this object has gone stays valid. setAnswer() replaces the function inside the shared object,
  // so the handler already registered uses the new one.
  auto calls = calls_;
  auto answerFn = answer_;
  engine::Messenger::instance().setHandler(
      name_, [calls, answerFn](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
        // Recorded before it is answered, so the answer function already finds this call in
        // calls(). Without a function the call succeeds with no value.
        calls->push_back(call);
        if (*answerFn)
          (*answerFn)(call, *result);
        else
          result->success();
      });
}

// An empty handler takes the name's place, so later calls no longer reach this recording.
FakeChannel::~FakeChannel() { engine::Messenger::instance().setHandler(name_, {}); }

// In order of arrival, repeated calls included.
QStringList FakeChannel::methods() const {
  QStringList m;
  for (const auto& c : *calls_) m << c.method;
  return m;
}

// `share` and `fileSelector` get no function and so answer plain success. Geolocation answers
// every method but the service check with the same fixed position.
FakePlatform::FakePlatform()
    : audio(QString::fromLatin1(channels::kAudio),
            [](const engine::MethodCall& call, engine::MethodResult& r) {
              if (call.method == QLatin1String("create"))
                r.success(qint64(1));
              else
                r.success();
            }),
      urlLauncher(QString::fromLatin1(channels::kUrlLauncher),
                  [](const engine::MethodCall&, engine::MethodResult& r) { r.success(true); }),
      geolocation(QString::fromLatin1(channels::kGeolocation),
                  [](const engine::MethodCall& call, engine::MethodResult& r) {
                    if (call.method == QLatin1String("isLocationServiceEnabled"))
                      r.success(true);
                    else
                      r.success(QVariantMap{{QStringLiteral("latitude"), 19.4326},
                                            {QStringLiteral("longitude"), -99.1332}});
                  }),
      permissions(QString::fromLatin1(channels::kPermissions),
                  [](const engine::MethodCall&, engine::MethodResult& r) { r.success(QStringLiteral("granted")); }),
      share(QString::fromLatin1(channels::kShare)),
      fileSelector(QString::fromLatin1(channels::kFileSelector)) {}

bool waitUntil(const std::function<bool()>& predicate, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  // The predicate is tested before the deadline, so a state that already holds succeeds even with
  // a time-out of 0, and one reached during the last round still counts.
  while (!predicate()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A short pause between checks, still handling events, instead of spinning on a busy machine.
    QTest::qWait(5);
  }
  return true;
}

}  // namespace testing_support
