// The looks the pages' widgets take, each made here from the theme's colours, sizes and radii:
// a page names the look it wants and never writes a style of its own. setLook gives a widget
// its look; card, chip, textButton and the field looks are the parts several pages share.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QString>

class QFrame;
class QPushButton;
class QWidget;

namespace ui {

// A look: what the kit draws a widget with.
struct Look {
  QString sheet;
};
void setLook(QWidget* widget, const Look& look);

// A box with rounded corners and, where it has one, a soft shadow under it: the login form,
// the account boxes, the cards of a list. It draws on the widget named `name`.
struct CardLook {
  QColor fill = theme::surface;
  int radius = theme::radius::medium;
  QColor border = Qt::transparent;        // transparent: none
  qreal borderWidth = 1;
  QColor bottomBorder = Qt::transparent;  // a lower edge 2 thick; transparent: as the others
  // The shadow: its blur, how far down it falls and its darkness; blur 0: no shadow.
  int shadowBlur = 0;
  int shadowOffset = 0;
  int shadowAlpha = 0;
};
QFrame* card(const QString& name, const CardLook& look = {});
// The same look on a widget of one's own (it takes `name`).
void styleCard(QWidget* widget, const QString& name, const CardLook& look);
// The soft shadow alone.
void castShadow(QWidget* widget, int blur, int offset, int alpha);

// A rounded pill of text, as the pages' filters, tags and small actions are.
struct ChipLook {
  QColor fill;
  QColor textColor;
  QColor border = Qt::transparent;  // transparent: none
  qreal borderWidth = 1;
  int radius = theme::radius::chip;
  int px = 0;      // the text's size in the look; 0: the widget's font
  int weight = 0;  // its weight (600, 700); 0: the widget's font
  int padV = 4;    // -1: the style's padding
  int padH = 10;
  QColor hover;    // the fill under the pointer; invalid: unchanged
  const char* kind = "QPushButton";
};
Look chip(const ChipLook& look);

// A flat button of coloured text, tinted (or underlined) under the pointer: the actions
// inside rows, bars and dialogs.
struct TextButtonLook {
  QColor color;
  QColor hover;                // the tint under the pointer; invalid: none
  bool underlineOnHover = false;
  int padV = -1;               // -1: the style's padding
  int padH = 0;
  int radius = 0;              // the tint's corners
  bool radiusOnHover = false;  // the corners written with the tint only
  int px = 0;                  // the size in the look; 0: the widget's font
  int weight = 0;              // the weight in the look; 0: the widget's font
  bool transparent = true;     // a clear background written out
  bool alignLeft = false;
  const char* kind = "QPushButton";
};
Look textButton(const TextButtonLook& look);
QPushButton* textButton(const QString& text, const TextButtonLook& look);

// A field with only a line under it, thicker or coloured while it has the focus.
struct UnderlineLook {
  QColor line = theme::palette::grey400;
  QColor focus = theme::brand;
  int width = 1;
  int focusWidth = 2;            // 0: the focus changes the colour only
  int padV = -1;                 // -1: the style's padding
  int padH = 0;
  int padAll = -1;               // one padding on every side; -1: padV and padH
  int px = 0;                    // the size in the look; 0: the widget's font
  QColor textColor;              // invalid: the palette's
  bool transparent = true;       // the background shows through
  const char* kind = "QLineEdit";
};
Look underlined(const UnderlineLook& look);

// A field on a filled or outlined rounded box (forms).
struct FieldLook {
  QColor fill = theme::palette::grey125;
  QColor border = Qt::transparent;  // transparent: none
  int radius = theme::radius::field;
  int padTop = 0, padRight = 14, padBottom = 0, padLeft = 14;
  int px = 0;        // the size in the look; 0: the widget's font
  QColor textColor;  // invalid: the palette's
  const char* kind = "QLineEdit";
};
Look field(const FieldLook& look);
// Its rules alone, for a part that writes its own selector (a drop-down's closed field).
QString fieldRules(const FieldLook& look);

// The looks of one part each.
namespace looks {
// A plain colour behind a widget and what it holds, with rounded corners where given.
Look fill(const QColor& color, int radius = 0);
// A plain colour behind the widget named `name` only.
Look namedFill(const QString& name, const QColor& color);
// Text in a colour of its own.
Look textColour(const QColor& color);
// Text in a colour on a fill (a band), padded where given.
Look band(const QColor& textColor, const QColor& fill, int padding = -1);
// A horizontal frame line in `color` (the line itself and the frame's colour).
Look frameLine(const QColor& color, bool fillToo);
// A scroll area on `color`.
Look scrollBackground(const QColor& color);
// A scroll area and its content named `contentName` together on `color`.
Look scrollAndContent(const QString& contentName, const QColor& color);
// A scroll area and its named content seen through (what lies under them shows).
Look clearScroll(const QString& areaName, const QString& contentName);
// A list of rows painted as a scroll area on white.
Look lazyColumn();
// A round symbol button on a circle of `fill`, `hover` under the pointer.
Look roundSymbol(const QColor& fill, const QColor& hover, int radius);
// A borderless button on a plain fill, another under the pointer.
Look flatButton(const QColor& fill, const QColor& hover, const char* kind = "QPushButton");
// A symbol button with no look of its own (an eye, a pencil); `padding` -1: none written.
Look bareToolButton(int padding = -1);
// The share button's menu: roomy items.
Look shareMenu();
// The menu schedules' drop-down.
Look scheduleBox();
// An outlined button of one colour with white inside (the photo pickers).
Look outlinedButton(const QColor& color);
// The outlined answer buttons of a row, named `name`, in `color`; narrower padding where the
// button has the property "compact".
Look outlinedAction(const QString& name, const QColor& color);
// An outlined button's disabled look added to `base`.
Look withDisabled(const Look& base, const QColor& textColor);
// The three tabs of the benefits page, the selected one yellow; `edge` -1 the left one, 1 the
// right one, 0 the middle one.
Look segmentTab(bool on, int edge);
// More padding on a button of the kit (its look is `base`).
Look withPadding(const Look& base, int padV, int padH);
// A line edit with no look of its own over a box that has one.
Look bareLineEdit(const QColor& textColor = QColor(), int px = 0);
// The little handle at the top of a sheet and the short bar under a heading.
Look handle(const QColor& color, int radius);
// Nothing behind a widget.
Look transparent();
}  // namespace looks

}  // namespace ui
