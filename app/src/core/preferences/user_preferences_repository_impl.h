// The preferences store: the session, the application's settings and the dashboard's
// reminders, persisted per user. One instance per process. Getters answer from memory;
// setters change memory at once and never wait for the disk.
#pragma once

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class UserPreferencesRepositoryImpl {
 public:
  static UserPreferencesRepositoryImpl& instance();

  // Opens the store (an INI file; by default "preferences.ini" in the application-data
  // folder, or RESTAURANT_PREFS_FILE). A path given here wins; opening again reopens.
  QCoro::Task<> initPrefs(QString path = {});
  bool isOpen() const { return settings_ != nullptr; }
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
  qint64 getLastNotificationId() const;
  QCoro::Task<> setLastNotificationId(qint64 value);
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

 private:
  UserPreferencesRepositoryImpl() = default;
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

// The top-level handle on the single instance.
inline UserPreferencesRepositoryImpl& prefs() { return UserPreferencesRepositoryImpl::instance(); }
