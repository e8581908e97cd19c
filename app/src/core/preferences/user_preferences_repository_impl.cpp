/*
 * Keeps the restaurant's settings in one INI file and tells listeners when some of them change.
 * initPrefs() must run first: it prepares the file and opens settings_, which the getters and
 * setters reach through store(). A write changes the value in memory at once and asks
 * scheduleSync() for one disk write on a later turn of the event loop; flush() writes without
 * waiting. Most getters and setters come from the PREF_ macros, while order-ready flags, the
 * ending of a session and raw integer keys have methods of their own.
 */
#include "core/preferences/user_preferences_repository_impl.h"

#include "core/files/owner_files.h"
#include "core/wall_clock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {
// These texts are the keys in the stored file, so changing one leaves the value saved under the
// old key unread.
const QString kRestaurantId = QStringLiteral("restaurantId");
const QString kUserId = QStringLiteral("userId");
const QString kCiudadId = QStringLiteral("ciudadId");
const QString kSubrole = QStringLiteral("subrole");
const QString kRestaurantName = QStringLiteral("restaurantName");
const QString kRestaurantPhone = QStringLiteral("restaurantPhone");
const QString kRestaurantEmail = QStringLiteral("restaurantEmail");
const QString kCity = QStringLiteral("city");
const QString kCallCenter = QStringLiteral("callcenter");
const QString kProfileImg = QStringLiteral("restaurantProfileImg");
const QString kCoverImg = QStringLiteral("restaurantCoverImg");
const QString kLatitud = QStringLiteral("latitud");
const QString kLongitud = QStringLiteral("longitud");
const QString kEstatus = QStringLiteral("estatusrestaurante");
const QString kCapturaEmpaque = QStringLiteral("capturaempaque");
const QString kHasAgreements = QStringLiteral("hasAgreements");
const QString kPagosOnline = QStringLiteral("ciudadPermitePagosOnline");
const QString kGpsAllowed = QStringLiteral("GPSAllowed");
const QString kOnborded = QStringLiteral("onborded");
const QString kMenuActivo = QStringLiteral("menuActivo");
const QString kTokenFB = QStringLiteral("tokenFB");
const QString kDefaultAddress = QStringLiteral("defaultAddress");
// A prefix, not a whole key: the order's id follows it, so order 125 has the key
// "order_ready_125".
const QString kOrderReady = QStringLiteral("order_ready_");
const QString kLastNotificationId = QStringLiteral("lastNotificationId");
const QString kLastPictureFolder = QStringLiteral("lastPictureFolder");
const QString kLastCountHoliday = QStringLiteral("lastCountHoliday");
const QString kLastShownHoliday = QStringLiteral("lastShownHoliday");
const QString kLastShownMenuAndTiming = QStringLiteral("lastShownMenuAndTiming");
const QString kLastTimingDisabled = QStringLiteral("lastTimingDisabled");

// The environment variable, when set and not empty, replaces the whole path, file name included.
QString defaultPath() {
  const QString fromEnv = qEnvironmentVariable("RESTAURANT_PREFS_FILE");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.ini");
}

// The store holds the restaurant's name, e-mail and phone: its file is its owner's alone. It
// is made owner-only before the store first writes it (the store's rewrites keep the mode
// of the file they replace), and narrowed when an earlier run left it open to others. The
// program's own folder, and any folder made for the file, are owner-only too.
void prepareStoreFile(const QString& path) {
  const QString folder = QFileInfo(path).absolutePath();
  files::makeOwnerFolder(folder);
  // An existing folder elsewhere, such as one named by the environment variable, is not narrowed
  // here, since it may hold other things. Both paths are cleaned first so that a different
  // spelling of the same folder still matches.
  if (QDir::cleanPath(folder) == QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)))
    files::restrictToOwner(folder);
  if (QFileInfo::exists(path)) {
    // An existing file is only narrowed, so its settings stay.
    files::restrictToOwner(path);
    return;
  }
  QFile file(path);
  files::createNew(file);
}
}  // namespace

// Built on the first call and shared by its callers afterwards; the settings file is opened later,
// by initPrefs().
UserPreferencesRepositoryImpl& UserPreferencesRepositoryImpl::instance() {
  static UserPreferencesRepositoryImpl store;
  return store;
}

// An empty path means the default one. The file is prepared before QSettings opens it, so that its
// mode is right before any value is written. When a store is already open, its waiting changes go
// to disk before it is replaced.
QCoro::Task<> UserPreferencesRepositoryImpl::initPrefs(QString path) {
  if (path.isEmpty()) path = defaultPath();
  prepareStoreFile(path);
  if (settings_) settings_->sync();
  settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
  // Keys are stored as they are named; INI groups would otherwise eat a "/" in a key.
  co_return;
}

// For moments when the later turn may not come, such as closing. It does nothing before
// initPrefs(), and a sync already scheduled simply runs again.
void UserPreferencesRepositoryImpl::flush() {
  if (settings_) settings_->sync();
}

// Unlike the getters, this may be called before initPrefs() and then gives an empty text.
QString UserPreferencesRepositoryImpl::filePath() const { return settings_ ? settings_->fileName() : QString(); }

// The single way to the settings for reads and writes, so that use before initPrefs() throws
// instead of following a null pointer. It is const, yet hands out a changeable store, so that
// const getters can share it.
QSettings& UserPreferencesRepositoryImpl::store() const {
  if (!settings_) throw std::logic_error("the preferences store is used before initPrefs");
  return *settings_;
}

QVariant UserPreferencesRepositoryImpl::read(const QString& key) const { return store().value(key); }

// Stores without comparing and without a signal; a setter that must tell listeners does so itself.
void UserPreferencesRepositoryImpl::write(const QString& key, const QVariant& value) {
  store().setValue(key, value);
  scheduleSync();
}

void UserPreferencesRepositoryImpl::remove(const QString& key) {
  store().remove(key);
  scheduleSync();
}

void UserPreferencesRepositoryImpl::scheduleSync() {
  // The disk write happens on a later turn; the value is already visible to every getter.
  if (syncScheduled_ || !QCoreApplication::instance()) return;
  // Marks the sync as pending, so a burst of writes shares one: the eight writes of
  // clearPreferences() cause a single scheduled sync. Without an application object nothing is
  // scheduled, and the change waits for flush() or for QSettings itself.
  syncScheduled_ = true;
  // The timer belongs to the application and not to this store, so the store must outlive the
  // pending turn.
  QTimer::singleShot(0, QCoreApplication::instance(), [this] {
    // Cleared before the sync, so that a later write can schedule the next one.
    syncScheduled_ = false;
    if (settings_) settings_->sync();
  });
}

// `absent` stands in for a missing key only. With an absent value of 1, no key gives 1 but a
// stored 0 gives 0; a stored text that is no number also gives 0.
qint64 UserPreferencesRepositoryImpl::readInt(const QString& key, qint64 absent) const {
  const QVariant v = read(key);
  return v.isValid() ? v.toLongLong() : absent;
}

// A missing key reads as false. Values read back from the INI file are texts, and toBool() takes
// "false", "0" and an empty text as false.
bool UserPreferencesRepositoryImpl::readBool(const QString& key) const {
  const QVariant v = read(key);
  return v.isValid() && v.toBool();
}

// A stored empty text is returned as it is; `absent` is used only when the key is missing.
QString UserPreferencesRepositoryImpl::readText(const QString& key, const QString& absent) const {
  const QVariant v = read(key);
  return v.isValid() ? v.toString() : absent;
}

// A setting with a change signal, and a number of the reminders' own without one.
#define PREF_INT(Getter, Setter, key, absent, Changed)                                              \
  qint64 UserPreferencesRepositoryImpl::Getter() const { return readInt(key, absent); }             \
  QCoro::Task<> UserPreferencesRepositoryImpl::Setter(qint64 value) {                               \
    change<qint64>(key, Getter(), value, &UserPreferencesRepositoryImpl::Changed);                  \
    co_return;                                                                                      \
  }
// Goes straight to write(), so the value is stored even when it is unchanged and no listener hears
// of it. A missing key reads as 0.
#define PREF_REMINDER(Getter, Setter, key)                                                          \
  qint64 UserPreferencesRepositoryImpl::Getter() const { return readInt(key, 0); }                  \
  QCoro::Task<> UserPreferencesRepositoryImpl::Setter(qint64 value) {                               \
    write(key, value);                                                                              \
    co_return;                                                                                      \
  }
// The getter is called before the change, so that change() receives the value held until now
// beside the new one and the signal. The same holds for the integer and boolean forms.
#define PREF_TEXT(Getter, Setter, key, absent, Changed)                                             \
  QString UserPreferencesRepositoryImpl::Getter() const { return readText(key, absent); }           \
  QCoro::Task<> UserPreferencesRepositoryImpl::Setter(QString value) {                              \
    change<QString>(key, Getter(), value, &UserPreferencesRepositoryImpl::Changed);                 \
    co_return;                                                                                      \
  }
// Takes no absent value, because readBool() fixes it at false.
#define PREF_BOOL(Getter, Setter, key, Changed)                                                     \
  bool UserPreferencesRepositoryImpl::Getter() const { return readBool(key); }                      \
  QCoro::Task<> UserPreferencesRepositoryImpl::Setter(bool value) {                                 \
    change<bool>(key, Getter(), value, &UserPreferencesRepositoryImpl::Changed);                    \
    co_return;                                                                                      \
  }

// Each row defines a getter and a setter that the class must declare under the same names. The
// absent value is what a fresh store answers: 1 for menuActivo, "0" for the two coordinates, and 0
// or an empty text for the other numbers and texts.
PREF_INT(getRestaurantId, setRestaurantId, kRestaurantId, 0, restaurantIdChanged)
PREF_INT(getUserId, setUserId, kUserId, 0, userIdChanged)
PREF_INT(getCiudadId, setCiudadId, kCiudadId, 0, ciudadIdChanged)
PREF_TEXT(getSubrole, setSubrole, kSubrole, QString(), subroleChanged)
PREF_TEXT(getRestaurantName, setRestaurantName, kRestaurantName, QString(), restaurantNameChanged)
PREF_TEXT(getRestaurantPhone, setRestaurantPhone, kRestaurantPhone, QString(), restaurantPhoneChanged)
PREF_TEXT(getRestaurantEmail, setRestaurantEmail, kRestaurantEmail, QString(), restaurantEmailChanged)
PREF_TEXT(getCityName, setCityName, kCity, QString(), cityNameChanged)
PREF_TEXT(getCallCenter, setCallCenter, kCallCenter, QString(), callCenterChanged)
PREF_TEXT(getRestaurantProfileImg, setRestaurantProfileImg, kProfileImg, QString(), restaurantProfileImgChanged)
PREF_TEXT(getRestaurantCoverImg, setRestaurantCoverImg, kCoverImg, QString(), restaurantCoverImgChanged)
PREF_TEXT(getLatitud, setLatitud, kLatitud, QStringLiteral("0"), latitudChanged)
PREF_TEXT(getLongitud, setLongitud, kLongitud, QStringLiteral("0"), longitudChanged)
PREF_BOOL(getEstatusRestaurante, setEstatusRestaurante, kEstatus, estatusRestauranteChanged)
PREF_BOOL(getCapturaEmpaque, setCapturaEmpaque, kCapturaEmpaque, capturaEmpaqueChanged)
PREF_BOOL(getHasAgreements, setHasAgreements, kHasAgreements, hasAgreementsChanged)
PREF_BOOL(getCiudadPermitePagosOnline, setCiudadPermitePagosOnline, kPagosOnline, ciudadPermitePagosOnlineChanged)
PREF_BOOL(getGPSAllowed, setGPSAllowed, kGpsAllowed, GPSAllowedChanged)
PREF_INT(getMenuActivo, setMenuActivo, kMenuActivo, 1, menuActivoChanged)
PREF_INT(getLastNotificationId, setLastNotificationId, kLastNotificationId, 0, lastNotificationIdChanged)
PREF_TEXT(getLastPictureFolder, setLastPictureFolder, kLastPictureFolder, QString(), lastPictureFolderChanged)
PREF_REMINDER(getLastCountHoliday, setLastCountHoliday, kLastCountHoliday)
PREF_REMINDER(getLastShownHoliday, setLastShownHoliday, kLastShownHoliday)
PREF_REMINDER(getLastShownMenuAndTiming, setLastShownMenuAndTiming, kLastShownMenuAndTiming)

#undef PREF_INT
#undef PREF_REMINDER
#undef PREF_TEXT
#undef PREF_BOOL

bool UserPreferencesRepositoryImpl::getOnborded() const { return readBool(kOnborded); }
// Goes one way: it takes no value and can only set the flag to true. clearPreferences() leaves the
// flag alone.
QCoro::Task<> UserPreferencesRepositoryImpl::setOnBorded() {
  change<bool>(kOnborded, getOnborded(), true, &UserPreferencesRepositoryImpl::onbordedChanged);
  co_return;
}

QString UserPreferencesRepositoryImpl::getTokenFB() const { return readText(kTokenFB); }
QCoro::Task<> UserPreferencesRepositoryImpl::setTokenFB() {
  write(kTokenFB, QString());
  co_return;
}

QCoro::Task<> UserPreferencesRepositoryImpl::setDefaultAddress(qint64 value) {
  write(kDefaultAddress, value);
  co_return;
}

bool UserPreferencesRepositoryImpl::getIsOrderReady(const QString& orderId) const {
  return readBool(kOrderReady + orderId);
}
// The signal goes out only when the flag turns from unset to set, and after the write, so a
// listener that asks again reads true. The id comes by reference, which holds because the body
// never suspends; a co_await added before its last use would need a copy.
QCoro::Task<> UserPreferencesRepositoryImpl::setIsOrderReady(const QString& orderId) {
  const bool before = getIsOrderReady(orderId);
  write(kOrderReady + orderId, true);
  if (!before) emit orderReadyChanged(orderId);
  co_return;
}

// With flags for orders 12, 15 and 18 and only 15 active, the flags of 12 and 18 are removed and
// two signals follow. An empty set removes every order flag. The removals are finished before the
// first signal, so a listener finds no stale flag.
void UserPreferencesRepositoryImpl::keepOrderReadyFlagsOf(const QSet<QString>& activeIds) {
  QStringList gone;
  for (const QString& id : ordersWithReadyFlag())
    if (!activeIds.contains(id)) gone << id;
  // Nothing to remove means no disk write and no signal.
  if (gone.isEmpty()) return;
  for (const QString& id : gone) store().remove(kOrderReady + id);
  scheduleSync();
  for (const QString& id : gone) emit orderReadyChanged(id);
}

// There is no separate list of flagged orders: the ids are cut out of the key names,
// "order_ready_125" giving "125". The stored value is not looked at.
QStringList UserPreferencesRepositoryImpl::ordersWithReadyFlag() const {
  QStringList ids;
  for (const QString& key : store().allKeys())
    if (key.startsWith(kOrderReady)) ids << key.mid(kOrderReady.size());
  return ids;
}

// With the key gone, getLastCountHoliday() answers 0 again.
QCoro::Task<> UserPreferencesRepositoryImpl::resetLastCountHoliday() {
  remove(kLastCountHoliday);
  co_return;
}

// Empty means never set or reset, which a caller can tell from a stored 0.
std::optional<qint64> UserPreferencesRepositoryImpl::getLastTimingDisabled() const {
  return getRawInt(kLastTimingDisabled);
}
QCoro::Task<> UserPreferencesRepositoryImpl::setLastTimingDisabled(qint64 value) {
  write(kLastTimingDisabled, value);
  co_return;
}
// Removes the key instead of writing 0, so that the getter goes back to empty.
QCoro::Task<> UserPreferencesRepositoryImpl::resetLastTimingDisabled() {
  remove(kLastTimingDisabled);
  co_return;
}

// Ends a session by blanking the restaurant's id, images, name, e-mail, phone, status and subrole.
// The other keys stay as they are, among them the user id, the city and the order-ready flags.
void UserPreferencesRepositoryImpl::clearPreferences() {
  // Every value is stored before the first listener hears of it: a listener reads a whole
  // ended session, never half of one.
  std::vector<std::function<void()>> tell;
  // Looks at the old value before overwriting it, so a text that was already empty causes no
  // signal. The signal is captured by value because the queued call runs after this lambda has
  // returned.
  auto clearText = [&](const QString& key, void (UserPreferencesRepositoryImpl::*changed)(const QString&)) {
    if (!readText(key).isEmpty()) tell.push_back([this, changed] { emit(this->*changed)(QString()); });
    write(key, QString());
  };
  if (getRestaurantId() != 0) tell.push_back([this] { emit restaurantIdChanged(0); });
  write(kRestaurantId, qint64{0});
  clearText(kProfileImg, &UserPreferencesRepositoryImpl::restaurantProfileImgChanged);
  clearText(kCoverImg, &UserPreferencesRepositoryImpl::restaurantCoverImgChanged);
  clearText(kRestaurantName, &UserPreferencesRepositoryImpl::restaurantNameChanged);
  clearText(kRestaurantEmail, &UserPreferencesRepositoryImpl::restaurantEmailChanged);
  clearText(kRestaurantPhone, &UserPreferencesRepositoryImpl::restaurantPhoneChanged);
  if (getEstatusRestaurante()) tell.push_back([this] { emit estatusRestauranteChanged(false); });
  write(kEstatus, false);
  clearText(kSubrole, &UserPreferencesRepositoryImpl::subroleChanged);
  // Signals go out in the order they were queued: the restaurant id first, the subrole last, with
  // unchanged values left out.
  for (const auto& t : tell) t();
}

// Reads any key the caller names, and gives empty instead of a default when the key is missing.
std::optional<qint64> UserPreferencesRepositoryImpl::getRawInt(const QString& key) const {
  const QVariant v = read(key);
  if (!v.isValid()) return std::nullopt;
  return v.toLongLong();
}

// Sends no signal, even for a key whose own setter has one, so listeners would not learn of a
// change made this way.
void UserPreferencesRepositoryImpl::setRawInt(const QString& key, qint64 value) { write(key, value); }

void UserPreferencesRepositoryImpl::removeRaw(const QString& key) { remove(key); }

qint64 UserPreferencesRepositoryImpl::nowMillis() { return wall_clock::nowMillis(); }
