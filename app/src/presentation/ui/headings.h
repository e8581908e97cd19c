// The headings of the pages: a symbol over a bold yellow title (the shell's closing pages) and
// a light grey band with a bold centred title (the blocks of an order).
#pragma once

#include <QString>

enum class AppIcon;
class QLabel;
class QVBoxLayout;

namespace ui {

// Adds the symbol, 48 high, and the title under it to `column`; returns the title.
QLabel* iconHeading(QVBoxLayout* column, AppIcon icon, const QString& title);

// A band `height` high in the theme's band grey, its title bold and centred.
QLabel* bandHeading(const QString& title, int height = 30);

}  // namespace ui
