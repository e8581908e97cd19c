// The real program (launcher, engine, logic, the real plugins) as the host tests start it: a
// stored session of restaurant 57, positions from a short NMEA log, every address at the
// stand-in, the sound server the test's own (PULSE_SERVER), and its output in a log file.
#pragma once

#include "support/child_process.h"
#include "support/test_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QString>

namespace host_testing {

inline QByteArray nmeaSentence(const QByteArray& body) {
  char sum = 0;
  for (char c : body) sum ^= c;
  return '$' + body + '*' + QByteArray::number(uchar(sum), 16).rightJustified(2, '0').toUpper() + "\r\n";
}

// A signed-in main account of restaurant 57 on the dashboard's tab, no start-up reminder due.
inline QString storedSession(const QDir& dir) {
  const QString path = dir.filePath(QStringLiteral("prefs.ini"));
  QFile::remove(path);
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  QSettings s(path, QSettings::IniFormat);
  const QList<std::pair<const char*, QVariant>> values{
      {"restaurantId", 57}, {"userId", 301}, {"ciudadId", 3}, {"estatusrestaurante", true}, {"menuActivo", 1},
      {"onborded", true}, {"lastShownMenuAndTiming", now}, {"lastShownHoliday", now}, {"lastCountHoliday", 2},
      {"installTime", now}, {"nextTipsReminder", now + 30LL * 86400000}, {"lastNotificationId", 9999},
      {"restaurantProfileImg", QStringLiteral("/images/restaurants/57/logo.png")},
  };
  for (const auto& [k, v] : values) s.setValue(QString::fromLatin1(k), v);
  s.sync();
  return path;
}

// Positions from a short NMEA log: the location service is on and the location step passes
// by itself (there is no one to press "OMITIR" here).
inline QString positions(const QDir& dir) {
  const QString path = dir.filePath(QStringLiteral("position.nmea"));
  QFile nmea(path);
  if (!nmea.open(QIODevice::WriteOnly)) return {};
  for (int i = 0; i < 5; ++i) {
    const QByteArray time = "1200" + QByteArray::number(i).rightJustified(2, '0') + ".00";
    nmea.write(nmeaSentence("GPRMC," + time + ",A,1902.4840,N,09812.3780,W,0.0,0.0,010124,,,A"));
    nmea.write(nmeaSentence("GPGGA," + time + ",1902.4840,N,09812.3780,W,1,08,0.9,2160.0,M,0.0,M,,"));
  }
  return path;
}

// Starts the bundle's launcher; `display` empty: offscreen.
inline bool startProgram(QProcess& app, const QDir& dir, const QString& base, const QString& display = {}) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QList<std::pair<QString, QString>> vars{
      {"QT_QPA_PLATFORM", display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb")},
      {"RESTAURANT_PREFS_FILE", storedSession(dir)},
      {"XDG_RUNTIME_DIR", dir.path()},
      {"RESTAURANT_CACHE_DIR", dir.filePath(QStringLiteral("cache"))},
      {"RESTAURANT_NMEA_FILE", positions(dir)},
      {"RESTAURANT_BACKEND_URL", base},
      {"RESTAURANT_IMAGE_URL", base},
      {"RESTAURANT_MAKER_URL", base},
      {"RESTAURANT_REACHABILITY_HOST", "localhost"},
  };
  for (const auto& [k, v] : vars) env.insert(k, v);
  if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
  app.setProcessEnvironment(env);  // PULSE_SERVER: the test's own server
  app.setProcessChannelMode(QProcess::MergedChannels);
  app.setStandardOutputFile(dir.filePath(QStringLiteral("app.log")));
  testing_support::endWithThisProcess(app);
  app.start(QStringLiteral(BUNDLE_DIR "/restaurant"));
  return app.waitForStarted(testing_support::kHelperStartGuardMs);
}

// The end of the program's log.
inline QString logOf(const QDir& dir) {
  QFile f(dir.filePath(QStringLiteral("app.log")));
  f.open(QIODevice::ReadOnly);
  return QString::fromUtf8(f.readAll().right(4000));
}

inline void endProgram(QProcess& app) {
  app.terminate();
  if (!app.waitForFinished(10000)) app.kill();
  app.waitForFinished(3000);
}

}  // namespace host_testing
