// Small pieces every plugin uses: installing its handler and reading call arguments.
#pragma once

#include "engine/engine.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace plugin_support {

// Installs the handler on the named channel of the registrar's messenger. A null registrar
// installs nothing.
inline void installHandler(EnginePluginRegistrarRef registrar, const char* channel,
                           engine::MethodHandler handler) {
  auto* r = engine::PluginRegistrar::fromRef(registrar);
  if (!r) return;
  engine::MethodChannel(QString::fromLatin1(channel), &r->messenger())
      .setMethodCallHandler(std::move(handler));
}

// Arguments are a map; anything else counts as no arguments.
inline QVariantMap argumentsOf(const engine::MethodCall& call) { return call.arguments.toMap(); }

// A text argument; absent or null gives an empty text, another type gives nothing.
inline std::optional<QString> textArgument(const QVariantMap& args, const QString& key) {
  const QVariant v = args.value(key);
  if (!v.isValid() || v.isNull()) return QString();
  if (v.typeId() != QMetaType::QString) return std::nullopt;
  return v.toString();
}

inline bool isNumber(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

inline bool isInteger(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

inline void invalidArguments(engine::MethodResult& result, const QString& what) {
  result.error(QStringLiteral("invalid_args"), what);
}

}  // namespace plugin_support
