// The few icons the pages draw, painted by us.
#pragma once

#include <QColor>
#include <QPixmap>

enum class AppIcon { History, Discount };

QPixmap appIcon(AppIcon icon, int size, const QColor& color);
