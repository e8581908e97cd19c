// The few icons the pages draw, painted by us.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QPixmap>

enum class AppIcon {
  History,
  Discount,
  MapPin,                 // location service
  MapMarked,              // folded map with a pin: location permission
  CloudDownload,          // required update
  DesktopAccessDisabled,  // blocked user
  Refresh,
  CheckCircle,
  ArrowBack,
  Visibility,
  VisibilityOff,
  ShoppingBag,
};

QPixmap appIcon(AppIcon icon, int size, const QColor& color);

// A symbol of the open icon set built into the logic, by its file name without ".svg"
// ("telephone", "bell", "box-seam", ...; the set lies in /usr/share/bootstrap-icons/svg),
// drawn `size` logical pixels square in `color`, sharp on HiDPI screens. An unknown name
// gives an empty (transparent) pixmap of that size.
QPixmap symbolIcon(const QString& name, int size, const QColor& color = theme::palette::black);
bool hasSymbolIcon(const QString& name);
