// Opening links with the system on the channel "restaurant/url_launcher".
//
//   canLaunch {url}        -> bool: an absolute, valid http/https link with a host, a mailto: or
//                             tel: link with a path, or a file: link of an existing file
//   launch    {url, mode?} -> bool: false when canLaunch is false or the system cannot open it.
//                             "platformDefault" and "externalApplication" both hand the link to
//                             the system's handler; the desktop has no in-app browser.
// Errors: "invalid_args" (url missing or not a text).
//
// The link goes to the system as a parsed QUrl; no command line is ever built from it.
#include "plugins/native_plugins.h"

#include "common/plugin_support.h"
#include "common/system_open.h"

#include <QFileInfo>
#include <QUrl>

namespace {

using plugin_support::argumentsOf;

bool launchable(const QUrl& url) {
  if (!url.isValid() || url.isRelative()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
  if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")) return !url.path().isEmpty();
  if (scheme == QLatin1String("file")) return QFileInfo(url.toLocalFile()).isFile();
  return false;
}

void handle(const engine::MethodCall& call, engine::MethodResult& result) {
  const bool can = call.method == QLatin1String("canLaunch");
  if (!can && call.method != QLatin1String("launch")) {
    result.notImplemented();
    return;
  }
  const QVariantMap args = argumentsOf(call);
  const auto text = plugin_support::textArgument(args, QStringLiteral("url"));
  if (!text || !args.contains(QStringLiteral("url"))) {
    plugin_support::invalidArguments(result, QStringLiteral("falta la dirección"));
    return;
  }
  const QUrl url(*text);
  if (!launchable(url)) {
    result.success(false);
    return;
  }
  result.success(can ? true : system_open::open(url));
}

}  // namespace

extern "C" void UrlLauncherPluginRegister(EnginePluginRegistrarRef registrar) {
  plugin_support::installHandler(registrar, "restaurant/url_launcher",
                                 [](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
                                   handle(call, *result);
                                 });
}
