// The application's published version as the backend records it.
#pragma once

#include <QString>

struct VersionsModel {
  qint64 id = 0;
  QString appName;             // app_name: the package name
  qint64 versionCode = 0;      // version_code: the published build number
  qint64 requiredUpdate = 0;   // required_update: 1 when installing it is required

  bool operator==(const VersionsModel&) const = default;
};
