// Building blocks of the shell's static pages: a centred, scrolling column on white, labels
// of a given size and weight (always plain text), pictures of a fixed height and the
// full-width brand button.
#pragma once

#include "presentation/ui/layout.h"
#include "presentation/ui/theme.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

enum class AppIcon;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

// A column at most `maxWidth` wide, centred in whatever width it is given (its side margins
// follow its width); for the inside of a scroll area.
using CentredColumnHolder = ui::CentredColumnHolder;

// A vertically scrolling area filling `page`, holding a column at most `maxWidth` wide and
// centred; `content` receives the column's layout. Centred vertically when it fits.
QScrollArea* centredScrollColumn(QWidget* page, int maxWidth, QVBoxLayout** content);

QLabel* textLabel(const QString& text, int pixelSize, QFont::Weight weight = QFont::Normal,
                  const QColor& color = theme::palette::black, Qt::Alignment align = Qt::AlignCenter);

// An asset image shown `height` pixels high, keeping its proportions, sharp on HiDPI.
QLabel* assetImage(const QString& asset, int height);

// A page's own white background.
void paintWhite(QWidget* page);

// The heading of the terminal pages: the icon, 48 high, over the bold brand-yellow title.
QLabel* addIconHeading(QVBoxLayout* column, AppIcon icon, const QString& title);

// The brand-yellow rounded button with white bold text.
QPushButton* brandButton(const QString& text, int pixelSize = 15);
