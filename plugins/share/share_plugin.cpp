// Sharing on the channel "restaurant/share". The desktop has no share sheet:
//
//   shareText {text, subject?}         -> bool: opens the system's mail composer with the
//                                         subject and the text as the message body
//   shareFile {path, mimeType?, text?} -> bool: opens the folder that holds the file so that
//                                         the user can pass it on; false for a missing file.
//                                         mimeType and text play no part on the desktop.
// Errors: "invalid_args" (a missing or mistyped argument).
//
// The mail link is built with QUrl/QUrlQuery from percent-encoded values, so no text can add
// fields or recipients to it; nothing here builds a command line.
#include "plugins/native_plugins.h"

#include "common/plugin_support.h"
#include "common/system_open.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

namespace {

using plugin_support::argumentsOf;
using plugin_support::invalidArguments;

// Every character outside the unreserved set is encoded ("+", "&", "=", "#", "?" included).
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

QUrl mailLink(const QString& subject, QString body) {
  // Mail bodies take CRLF line breaks.
  body.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  QUrlQuery query;
  if (!subject.isEmpty()) query.addQueryItem(QStringLiteral("subject"), encoded(subject));
  query.addQueryItem(QStringLiteral("body"), encoded(body));
  QUrl url;
  url.setScheme(QStringLiteral("mailto"));
  url.setQuery(query);
  return url;
}

void handle(const engine::MethodCall& call, engine::MethodResult& result) {
  const QVariantMap args = argumentsOf(call);
  if (call.method == QLatin1String("shareText")) {
    const auto text = plugin_support::textArgument(args, QStringLiteral("text"));
    const auto subject = plugin_support::textArgument(args, QStringLiteral("subject"));
    if (!text || !subject || !args.contains(QStringLiteral("text"))) {
      invalidArguments(result, QStringLiteral("falta el texto a compartir"));
      return;
    }
    result.success(system_open::open(mailLink(*subject, *text)));
  } else if (call.method == QLatin1String("shareFile")) {
    const auto path = plugin_support::textArgument(args, QStringLiteral("path"));
    if (!path || path->isEmpty()) {
      invalidArguments(result, QStringLiteral("falta el archivo a compartir"));
      return;
    }
    const QFileInfo file(*path);
    if (!file.isFile()) {
      result.success(false);
      return;
    }
    result.success(system_open::open(QUrl::fromLocalFile(file.absolutePath())));
  } else {
    result.notImplemented();
  }
}

}  // namespace

extern "C" void SharePluginRegister(EnginePluginRegistrarRef registrar) {
  plugin_support::installHandler(registrar, "restaurant/share",
                                 [](const engine::MethodCall& call, std::shared_ptr<engine::MethodResult> result) {
                                   handle(call, *result);
                                 });
}
