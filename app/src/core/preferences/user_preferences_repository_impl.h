// The preferences store: the session, the application's settings and the dashboard's
// reminders, persisted per user. One instance per process. Getters answer from memory;
// setters change memory at once and never wait for the disk. Widgets are handed the store by
// the page that builds them and follow a setting through its change signal; only the layers
// below the pages reach it through prefs().
#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class UserPreferencesRepositoryImpl : public QObject {
  Q_OBJECT
 public:
  static UserPreferencesRepositoryImpl& instance();

  // Opens the store (an INI file; by default "preferences.ini" in the application-data
  // folder, or RESTAURANT_PREFS_FILE). A path given here wins; opening again reopens.
  QCoro::Task<> initPrefs(QString path = {});
  bool isOpen() const { return settings_ != nullptr; }
  // Writes what waits for the disk now, rather than on a later turn.
  void flush();
  QString filePath() const;

  qint64 getRestaurantId() const;
  QCoro::Task<> setRestaurantId(qint64 value);
  qint64 getUserId() const;
  QCoro::Task<> setUserId(qint64 value);
  qint64 getCiudadId() const;
  QCoro::Task<> setCiudadId(qint64 value);
  QString getSubrole() const;
  QCoro::Task<> setSubrole(QString value);
  QString getRestaurantName() const;
  QCoro::Task<> setRestaurantName(QString value);
  QString getRestaurantPhone() const;
  QCoro::Task<> setRestaurantPhone(QString value);
  QString getRestaurantEmail() const;
  QCoro::Task<> setRestaurantEmail(QString value);
  QString getCityName() const;
  QCoro::Task<> setCityName(QString value);
  QString getCallCenter() const;
  QCoro::Task<> setCallCenter(QString value);
  QString getRestaurantProfileImg() const;
  QCoro::Task<> setRestaurantProfileImg(QString value);
  QString getRestaurantCoverImg() const;
  QCoro::Task<> setRestaurantCoverImg(QString value);
  QString getLatitud() const;
  QCoro::Task<> setLatitud(QString value);
  QString getLongitud() const;
  QCoro::Task<> setLongitud(QString value);
  bool getEstatusRestaurante() const;
  QCoro::Task<> setEstatusRestaurante(bool value);
  bool getCapturaEmpaque() const;
  QCoro::Task<> setCapturaEmpaque(bool value);
  bool getHasAgreements() const;
  QCoro::Task<> setHasAgreements(bool value);
  bool getCiudadPermitePagosOnline() const;
  QCoro::Task<> setCiudadPermitePagosOnline(bool value);
  bool getGPSAllowed() const;
  QCoro::Task<> setGPSAllowed(bool value);
  bool getOnborded() const;
  QCoro::Task<> setOnBorded();  // writes true
  qint64 getMenuActivo() const;
  QCoro::Task<> setMenuActivo(qint64 value);
  QString getTokenFB() const;
  QCoro::Task<> setTokenFB();  // writes the empty text: no push token on the desktop
  QCoro::Task<> setDefaultAddress(qint64 value);
  bool getIsOrderReady(const QString& orderId) const;
  QCoro::Task<> setIsOrderReady(const QString& orderId);  // writes true
  // Drops the ready flag of every order that is not in `activeIds`: an order that left the
  // active list is never made ready again, and without this the store, rewritten whole at each
  // write, would keep one key per order ever served. Tells the listeners of each flag that went.
  void keepOrderReadyFlagsOf(const QSet<QString>& activeIds);
  // The orders that carry a ready flag (tests, benchmarks).
  QStringList ordersWithReadyFlag() const;
  qint64 getLastNotificationId() const;
  QCoro::Task<> setLastNotificationId(qint64 value);
  // The folder the last picture (logo, banner, item photo) was chosen from; empty at first.
  QString getLastPictureFolder() const;
  QCoro::Task<> setLastPictureFolder(QString value);
  qint64 getLastCountHoliday() const;
  QCoro::Task<> setLastCountHoliday(qint64 value);
  QCoro::Task<> resetLastCountHoliday();
  qint64 getLastShownHoliday() const;
  QCoro::Task<> setLastShownHoliday(qint64 value);
  qint64 getLastShownMenuAndTiming() const;
  QCoro::Task<> setLastShownMenuAndTiming(qint64 value);
  std::optional<qint64> getLastTimingDisabled() const;
  QCoro::Task<> setLastTimingDisabled(qint64 value);
  QCoro::Task<> resetLastTimingDisabled();

  // Ends the session: restaurant id 0, logo, banner, name, e-mail and phone empty, closed,
  // no sub-role. Every other key keeps its value.
  void clearPreferences();

  // The raw store, for the four time keys read and written without getters
  // ("saveClosingTime", "installTime", "lastTipsReminder", "nextTipsReminder").
  std::optional<qint64> getRawInt(const QString& key) const;
  void setRawInt(const QString& key, qint64 value);
  void removeRaw(const QString& key);

  // Milliseconds since the epoch on the local clock, rounded down.
  static qint64 nowMillis();

 signals:
  // A setting's getter answers something new: sent once its setter (or the session's end) has
  // stored it, with the new value. Writing the value a setting already has sends nothing, and
  // neither does opening the store. The reminders' own bookkeeping has no signal.
  void restaurantIdChanged(qint64 value);
  void userIdChanged(qint64 value);
  void ciudadIdChanged(qint64 value);
  void subroleChanged(const QString& value);
  void restaurantNameChanged(const QString& value);
  void restaurantPhoneChanged(const QString& value);
  void restaurantEmailChanged(const QString& value);
  void cityNameChanged(const QString& value);
  void callCenterChanged(const QString& value);
  void restaurantProfileImgChanged(const QString& value);
  void restaurantCoverImgChanged(const QString& value);
  void latitudChanged(const QString& value);
  void longitudChanged(const QString& value);
  void estatusRestauranteChanged(bool value);
  void capturaEmpaqueChanged(bool value);
  void hasAgreementsChanged(bool value);
  void ciudadPermitePagosOnlineChanged(bool value);
  void GPSAllowedChanged(bool value);
  void onbordedChanged(bool value);
  void menuActivoChanged(qint64 value);
  void orderReadyChanged(const QString& orderId);
  void lastNotificationIdChanged(qint64 value);
  void lastPictureFolderChanged(const QString& value);

 private:
  UserPreferencesRepositoryImpl() = default;
  // Stores a setting and tells its listeners when its getter's answer changes.
  template <typename T, typename Signal>
  void change(const QString& key, const T& before, const T& value, Signal changed) {
    write(key, value);
    if (before != value) emit(this->*changed)(value);
  }
  QSettings& store() const;  // throws std::logic_error before initPrefs
  QVariant read(const QString& key) const;
  void write(const QString& key, const QVariant& value);
  void remove(const QString& key);
  qint64 readInt(const QString& key, qint64 absent) const;
  bool readBool(const QString& key) const;
  QString readText(const QString& key, const QString& absent = {}) const;
  void scheduleSync();

  std::unique_ptr<QSettings> settings_;
  bool syncScheduled_ = false;
};

// The top-level handle on the single instance, for the layers below the pages and for tests.
inline UserPreferencesRepositoryImpl& prefs() { return UserPreferencesRepositoryImpl::instance(); }
