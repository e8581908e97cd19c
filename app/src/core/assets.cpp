/*
 * Turns asset names into paths, choosing the root again on each call, so an override or an engine
 * that appears later takes effect at once.
 */
#include "core/assets.h"

#include "engine/engine.h"

#ifndef APP_SOURCE_ASSETS_DIR
#define APP_SOURCE_ASSETS_DIR ""
#endif

namespace {
QString& rootOverride() {
  static QString root;
  return root;
}
}  // namespace

void setAssetRootForTesting(const QString& root) { rootOverride() = root; }

QString assetRoot() {
  // An empty override restores the normal lookup.
  if (!rootOverride().isEmpty()) return rootOverride();
  if (engine::Engine* e = engine::Engine::current(); e && !e->assetsPath().isEmpty()) return e->assetsPath();
  const QString fromEnv = qEnvironmentVariable("RESTAURANT_ASSETS_DIR");
  if (!fromEnv.isEmpty()) return fromEnv;
  return QStringLiteral(APP_SOURCE_ASSETS_DIR);
}

QString assetPath(const QString& name) { return assetRoot() + QLatin1Char('/') + name; }
