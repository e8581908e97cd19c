// The look every page shares: the colours (a palette of swatches and the roles pages use),
// the type sizes, the spacing and the corner radii, and the style sheet set once on the
// application. Pages name a role or a swatch; no page writes a colour of its own.
#pragma once

#include "core/config/constants.h"

#include <QColor>
#include <QString>

class QWidget;

namespace theme {

// The swatches the application draws with.
namespace palette {
inline const QColor white = QColor(0xFF, 0xFF, 0xFF);
inline const QColor black = QColor(0x00, 0x00, 0x00);

inline const QColor grey50 = QColor(0xFA, 0xFA, 0xFA);
inline const QColor grey75 = QColor(0xF7, 0xF7, 0xF7);
inline const QColor grey100 = QColor(0xF5, 0xF5, 0xF5);
inline const QColor grey125 = QColor(0xF2, 0xF2, 0xF2);
inline const QColor grey150 = QColor(0xF0, 0xF0, 0xF0);
inline const QColor grey200 = QColor(0xEE, 0xEE, 0xEE);
inline const QColor grey300 = QColor(0xE0, 0xE0, 0xE0);
inline const QColor grey320 = QColor(0xDD, 0xDD, 0xDD);
inline const QColor grey350 = QColor(0xD6, 0xD6, 0xD6);
inline const QColor grey400 = QColor(0xBD, 0xBD, 0xBD);
inline const QColor grey500 = QColor(0x9E, 0x9E, 0x9E);
inline const QColor grey600 = QColor(0x75, 0x75, 0x75);
inline const QColor grey700 = QColor(0x61, 0x61, 0x61);
inline const QColor grey750 = QColor(0x4E, 0x4D, 0x4D);
inline const QColor grey800 = QColor(0x42, 0x42, 0x42);
inline const QColor grey900 = QColor(0x21, 0x21, 0x21);
inline const QColor grey950 = QColor(0x10, 0x10, 0x10);
inline const QColor blueGrey500 = QColor(0x60, 0x7D, 0x8B);

inline const QColor orange50 = QColor(0xFF, 0xF3, 0xE0);
inline const QColor orange400 = QColor(0xFF, 0xA7, 0x26);
inline const QColor orange500 = QColor(0xFF, 0x98, 0x00);
inline const QColor orange600 = QColor(0xFB, 0x8C, 0x00);
inline const QColor orange700 = QColor(0xF5, 0x7C, 0x00);
inline const QColor orange800 = QColor(0xEF, 0x6C, 0x00);
inline const QColor orange900 = QColor(0xE6, 0x51, 0x00);
inline const QColor orangeA200 = QColor(0xFF, 0xAB, 0x40);
inline const QColor deepOrange500 = QColor(0xFF, 0x57, 0x22);
inline const QColor amber50 = QColor(0xFF, 0xF8, 0xE1);
inline const QColor amber100 = QColor(0xFF, 0xEC, 0xB3);
inline const QColor amber500 = QColor(0xFF, 0xC1, 0x07);
inline const QColor yellow500 = QColor(0xFF, 0xEB, 0x3B);
inline const QColor yellow800 = colorAmarilloZorp;

inline const QColor red50 = QColor(0xFF, 0xEB, 0xEE);
inline const QColor red100 = QColor(0xFF, 0xCD, 0xD2);
inline const QColor red400 = QColor(0xEF, 0x53, 0x50);
inline const QColor red500 = QColor(0xF4, 0x43, 0x36);
inline const QColor red600 = QColor(0xE5, 0x39, 0x35);
inline const QColor red700 = QColor(0xD3, 0x2F, 0x2F);
inline const QColor red800 = QColor(0xC6, 0x28, 0x28);
inline const QColor red900 = QColor(0xB7, 0x1C, 0x1C);

inline const QColor green500 = QColor(0x4C, 0xAF, 0x50);
inline const QColor green600 = QColor(0x43, 0xA0, 0x47);

inline const QColor blue500 = QColor(0x21, 0x96, 0xF3);
inline const QColor blue700 = QColor(0x19, 0x76, 0xD2);
inline const QColor blue800 = QColor(0x15, 0x65, 0xC0);

inline const QColor amber900 = QColor(0xFF, 0x6F, 0x00);
inline const QColor navy800 = QColor(0x1B, 0x44, 0x7B);  // the card drawing's face
inline const QColor gold300 = QColor(0xE6, 0xC2, 0x6B);  // its chip
inline const QColor gold700 = QColor(0xB8, 0x93, 0x3D);
// The flag of Mexico, drawn in the about dialog.
inline const QColor flagGreen = QColor(0x00, 0x68, 0x47);
inline const QColor flagRed = QColor(0xCE, 0x11, 0x26);
inline const QColor flagBrown = QColor(0x8C, 0x5A, 0x2B);
}  // namespace palette

// What a colour is for.
inline const QColor& brand = palette::yellow800;  // the maker's yellow: headings, wait bars
inline const QColor& accent = palette::orange500;  // the pages' buttons, rings and marks
inline const QColor& accentHover = palette::orange600;
inline const QColor& warning = palette::deepOrange500;
inline const QColor& danger = palette::red600;     // delete bands, refusals
inline const QColor& error = palette::red700;      // a field's error text
inline const QColor& success = palette::green600;
inline const QColor& surface = palette::white;     // page and card bodies
inline const QColor& text = palette::grey900;      // body text
inline const QColor& textStrong = palette::grey800;
inline const QColor& textMuted = palette::grey600;
inline const QColor& textHint = palette::grey500;
inline const QColor& line = palette::grey300;      // dividers and card borders
inline const QColor& disabled = palette::grey400;  // disabled buttons
inline const QColor& fieldFill = palette::grey150;
inline const QColor& band = colorDeshabilitadoBajo;  // the light grey bands under headings
inline const QColor& focus = palette::blue700;     // the mark of a button reached with the keyboard

// Black or white with an alpha: shadows, scrims, highlights.
inline QColor shade(int alpha) { return QColor(0, 0, 0, alpha); }
inline QColor light(int alpha) { return QColor(255, 255, 255, alpha); }
// The colour with another alpha.
inline QColor withAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

// A colour as a style sheet writes it (with its alpha when it has one).
QString css(const QColor& color);

// Type sizes, in pixels.
namespace type {
inline constexpr int micro = 10;
inline constexpr int caption = 11;
inline constexpr int small = 12;
inline constexpr int body = 13;
inline constexpr int bodyLarge = 14;
inline constexpr int subtitle = 15;
inline constexpr int title = 16;
inline constexpr int headline = 18;
inline constexpr int display = 20;
}  // namespace type

// Spacing, in pixels: the steps margins and gaps are made of.
namespace space {
inline constexpr int hair = 1;
inline constexpr int xxs = 2;
inline constexpr int xs = 4;
inline constexpr int sm = 6;
inline constexpr int s = 8;
inline constexpr int ms = 10;
inline constexpr int m = 12;
inline constexpr int ml = 14;
inline constexpr int l = 16;
inline constexpr int lx = 20;
inline constexpr int xl = 24;
inline constexpr int xxl = 32;
inline constexpr int xxxl = 40;
}  // namespace space

// Corner radii, in pixels.
namespace radius {
inline constexpr int hair = 1;
inline constexpr int tinier = 2;
inline constexpr int tiny = 4;
inline constexpr int small = 6;
inline constexpr int medium = 8;
inline constexpr int card = 10;
inline constexpr int field = 11;
inline constexpr int chip = 12;
inline constexpr int box = 14;
inline constexpr int large = 16;
inline constexpr int capsule = 18;
inline constexpr int pill = 20;
}  // namespace radius

// The application's style sheet, set once when the logic starts: thin scroll bars without
// arrow buttons and the controls' looks below. Applying it also starts following how widgets
// get the focus: while the keyboard put it there (Tab, never a click), every widget but a text
// field shows the focus mark, a ring in `focus` along its edge (round where the widget's
// "focusRadius" property says so).
QString applicationStyleSheet();
// Its part for the controls that bring no look of their own: drop-downs and their open
// lists, sliders, tooltips.
QString controlsStyleSheet();
// The open list of a drop-down, which a drop-down with a look of its own takes too.
QString dropdownListStyleSheet();
void applyApplicationStyle();

// Whether the keyboard (Tab, Shift+Tab, a shortcut) gave `widget` the focus it has now.
bool hasKeyFocus(const QWidget* widget);

}  // namespace theme
