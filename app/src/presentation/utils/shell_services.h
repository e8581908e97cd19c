// What the shell's pages ask of the data layer and of the connectivity check, as plain
// functions: the pages make their own set when they are built (each with its own providers,
// so their own HTTP clients), and tests hand in fakes.
#pragma once

#include "domain/api_result.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

struct StoreVersion {
  qint64 versionCode = 0;
  qint64 requiredUpdate = 0;
  bool operator==(const StoreVersion&) const = default;
};

struct ShellServices {
  // The published store version of a package.
  std::function<QCoro::Task<ApiResult<StoreVersion>>(QString packageName)> getActualVersion;
  // The desktop version published on the maker's web site, trimmed.
  std::function<QCoro::Task<ApiResult<QString>>()> getActualWindowsVersion;
  // Whether the restaurant's account is blocked, from its account record.
  std::function<QCoro::Task<ApiResult<bool>>(qint64 restaurantId, QString day)> isRestaurantBlocked;
  // Logs in and stores the session.
  std::function<QCoro::Task<ApiResult<bool>>(QString email, QString password, QString deviceToken, QString role)>
      login;
  // Opens or closes the restaurant; the success value is the state the backend now has.
  std::function<QCoro::Task<ApiResult<bool>>(qint64 restaurantId, bool online)> switchMode;
  // The internet-reachability check.
  std::function<QCoro::Task<bool>()> isConnected;

  // The real ones, over a fresh set of providers.
  static ShellServices real();
};
