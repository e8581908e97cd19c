// The few icons the pages draw, painted by us.
#pragma once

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
