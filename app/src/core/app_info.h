// The running application's version information.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class AppInfo {
 public:
  // Reads the package information again (version "2.0.63", build number "63" from the
  // product version "2.0.63+63"; the build number is empty when there is no "+").
  static QCoro::Task<> initializeAppInfo();

  static QString appName();
  static QString packageName();
  static QString version();
  static QString buildNumber();
  static QString buildSignature();

  // The product version the build carries, or RESTAURANT_PRODUCT_VERSION when set.
  static QString productVersion();
  // Back to "Unknown" everywhere, as before the first read (tests).
  static void resetForTesting();
};
