// Shared pieces of the maps tests: the stand-in backend started as a child process (REST,
// maps web services and tiles on one loopback port), the settings pointed at it or at an
// in-process fake server, and a private tile cache folder.
#pragma once

#include "core/config/app_config.h"
#include "support/demo_backend.h"
#include "support/test_support.h"

#include <QCoro/QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace testing_support {

// Saves a grab of `widget` as <dir>/<name>.png and answers the image.
inline QImage shootWidget(QWidget* widget, const QString& name) {
  const QString dir =
      qEnvironmentVariable("MAPS_SCREENSHOT_DIR", QDir::tempPath() + QStringLiteral("/maps_screenshots"));
  QDir().mkpath(dir);
  const QImage image = widget->grab().toImage();
  image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
  return image;
}

}  // namespace testing_support
