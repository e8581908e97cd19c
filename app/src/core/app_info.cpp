/*
 * Holds one process-wide record of the application's name and version, which reads "Unknown" until
 * initializeAppInfo replaces it. The getters only copy from that record, so a changed product
 * version shows after the next initialization.
 */
#include "core/app_info.h"

#include "core/platform/product_version.h"

#include <QStringList>
#ifndef APP_PACKAGE_NAME
#define APP_PACKAGE_NAME "restaurant"
#endif

namespace {

struct PackageInfo {
  QString appName = QStringLiteral("Unknown");
  QString packageName = QStringLiteral("Unknown");
  QString version = QStringLiteral("Unknown");
  QString buildNumber = QStringLiteral("Unknown");
  QString buildSignature = QStringLiteral("Unknown");
};

PackageInfo& packageInfo() {
  static PackageInfo info;
  return info;
}

}  // namespace

QString AppInfo::productVersion() {
  const QString fromEnv = qEnvironmentVariable("RESTAURANT_PRODUCT_VERSION");
  // A variable that is set but empty counts as unset.
  return fromEnv.isEmpty() ? platform::programProductVersion() : fromEnv;
}

QCoro::Task<> AppInfo::initializeAppInfo() {
  const QString product = productVersion();
  // Splits at the first "+": "3.1.0+7+b" gives version "3.1.0" and build number "7+b".
  const qsizetype plus = product.indexOf(QLatin1Char('+'));
  PackageInfo info;
  info.appName = QStringLiteral("restaurant");
  info.packageName = QStringLiteral(APP_PACKAGE_NAME);
  info.version = plus < 0 ? product : product.left(plus);
  info.buildNumber = plus < 0 ? QString() : product.mid(plus + 1);
  info.buildSignature = QString();
  packageInfo() = info;
  // Nothing in this task suspends, so the record is complete when the call returns.
  co_return;
}

QString AppInfo::appName() { return packageInfo().appName; }
QString AppInfo::packageName() { return packageInfo().packageName; }
QString AppInfo::version() { return packageInfo().version; }
QString AppInfo::buildNumber() { return packageInfo().buildNumber; }
QString AppInfo::buildSignature() { return packageInfo().buildSignature; }
void AppInfo::resetForTesting() { packageInfo() = PackageInfo{}; }
