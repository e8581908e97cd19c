// Where the logic's assets are: the engine's asset folder, else RESTAURANT_ASSETS_DIR, else
// the source tree's (tests).
#pragma once

#include <QString>

QString assetRoot();
void setAssetRootForTesting(const QString& root);
// The file of an asset name such as "assets/noti.mp3" or "lib/src/assets/logo.png".
QString assetPath(const QString& name);
