// The buttons of the pages, all on QAbstractButton (keyboard focus, Space to press, clicked):
// a push button in one of the theme's looks, a symbol on a coloured square or circle, the back
// button, and a tap area that gives any group of widgets a button's behaviour and no look.
#pragma once

#include "presentation/ui/theme.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QPushButton;
class QTimer;
class QToolButton;

namespace ui {

// How a push button looks. Hover and press shade the fill by the given factors
// (QColor::lighter / darker; 0 leaves the state unstyled); an invalid disabledFill leaves the
// disabled look to the toolkit.
struct ButtonStyle {
  QColor fill = theme::accent;
  QColor textColor = theme::surface;
  int radius = theme::radius::medium;
  int px = theme::type::bodyLarge;
  QFont::Weight weight = QFont::DemiBold;
  int minHeight = 40;
  int padV = 8;
  int padH = 22;
  int hoverLighter = 115;
  int pressedDarker = 115;
  // The fill under the pointer and while pressed when it is not a shade of `fill` (the tint of
  // an outlined button); invalid: the factors above apply.
  QColor hoverFill;
  QColor pressedFill;
  QColor disabledFill;
  // An outline: its colour and width (0: none), and its width under the pointer (0: the same).
  QColor border;
  int borderWidth = 0;
  int hoverBorderWidth = 0;
  // The font in the style sheet rather than on the widget (a sheet of an ancestor may set one).
  bool fontInSheet = false;
};

// The looks of the pages.
namespace buttons {
// The rounded action of a dialog.
inline ButtonStyle dialog(const QColor& fill, const QColor& textColor, int radius = theme::radius::pill) {
  ButtonStyle s;
  s.fill = fill;
  s.textColor = textColor;
  s.radius = radius;
  return s;
}
// The full-width brand button of the shell's pages.
inline ButtonStyle brand(int px = theme::type::subtitle) {
  ButtonStyle s;
  s.fill = theme::brand;
  s.px = px;
  s.weight = QFont::Bold;
  s.minHeight = 44;
  s.padV = 10;
  s.padH = 24;
  s.hoverLighter = 108;
  s.pressedDarker = 112;
  s.disabledFill = theme::disabled;
  return s;
}
}  // namespace buttons

// The style sheet a push button of that look gets.
QString buttonSheet(const ButtonStyle& style);
// A push button in `style`.
QPushButton* button(const QString& text, const ButtonStyle& style = {});
// Gives a push button of one's own the look.
void styleButton(QPushButton* button, const ButtonStyle& style);

// A symbol of the icon set on a coloured square or circle.
struct IconButtonStyle {
  int iconSize = 20;
  int size = 36;  // the button is square
  int radius = theme::radius::small;
  QColor fill = theme::accent;
  QColor iconColor = theme::surface;
  // The fill under the pointer and while pressed; invalid: `hoverLighter` / `pressedDarker`
  // of the fill (0 leaves the state unstyled).
  QColor hoverFill;
  QColor pressedFill;
  int hoverLighter = 110;
  int pressedDarker = 0;
};

// The orange squares and circles of the pages' bars.
namespace iconButtons {
inline IconButtonStyle square(int iconSize = 20, int size = 36, int radius = theme::radius::small) {
  IconButtonStyle s;
  s.iconSize = iconSize;
  s.size = size;
  s.radius = radius;
  return s;
}
inline IconButtonStyle round(int iconSize = 20, int size = 40) {
  IconButtonStyle s;
  s.iconSize = iconSize;
  s.size = size;
  s.radius = size / 2;
  return s;
}
}  // namespace iconButtons

QToolButton* iconButton(const QString& symbol, const IconButtonStyle& style = {}, const QString& toolTip = {});

// The back button: a left arrow in `style`, "Regresar" as its tooltip. A press closes the
// page (the navigator's back action) unless `onBack` is given.
QToolButton* backButton(const IconButtonStyle& style = {}, const QString& objectName = QStringLiteral("backButton"),
                        std::function<void()> onBack = {});

// A button with no look of its own around whatever it holds (a row, a card, a picture): a
// click released inside it, or Space while it has the keyboard focus, is `clicked`; held for
// half a second it is `longPressed` instead. It draws the style sheet's background, if any,
// and a shade under the pointer when one is set. A click does not take the keyboard focus
// from a field.
class TapArea : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TapArea(QWidget* parent = nullptr);
  explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);

  void setHoverColor(const QColor& color, int radius = theme::radius::medium);

 signals:
  void longPressed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  bool hitButton(const QPoint& pos) const override;

 private:
  QColor hover_ = Qt::transparent;
  int hoverRadius_ = theme::radius::medium;
  bool longFired_ = false;
  QTimer* longPress_;
};

}  // namespace ui
