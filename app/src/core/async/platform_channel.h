// Calls on the plugins' named channels, as tasks.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <stdexcept>

namespace async {

// A plugin answered an error, or no plugin answers on the channel.
class PlatformError : public std::runtime_error {
 public:
  PlatformError(QString code, QString message)
      : std::runtime_error((code + QStringLiteral(": ") + message).toStdString()),
        code_(std::move(code)), message_(std::move(message)) {}
  const QString& code() const { return code_; }
  const QString& message() const { return message_; }

 private:
  QString code_;
  QString message_;
};

// Throws PlatformError for an error answer; "not implemented" has the code "unimplemented".
QCoro::Task<QVariant> invokeChannel(QString channel, QString method, QVariant arguments = {});

}  // namespace async

namespace channels {
inline constexpr auto kAudio = "restaurant/audio";
inline constexpr auto kFileSelector = "restaurant/file_selector";
inline constexpr auto kWebView = "restaurant/web_view";
inline constexpr auto kGeolocation = "restaurant/geolocation";
inline constexpr auto kPermissions = "restaurant/permissions";
inline constexpr auto kShare = "restaurant/share";
inline constexpr auto kUrlLauncher = "restaurant/url_launcher";
}  // namespace channels
