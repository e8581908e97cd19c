// Labels: always plain text (outside text never reads as markup), in a type size, weight and
// colour of the theme.
#pragma once

#include "presentation/ui/theme.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

namespace ui {

// How a label's text looks.
struct TextStyle {
  int px = theme::type::bodyLarge;
  QFont::Weight weight = QFont::Normal;
  QColor color = theme::text;
  bool italic = false;

  TextStyle bold() const { return with(QFont::Bold); }
  TextStyle with(QFont::Weight w) const {
    TextStyle s = *this;
    s.weight = w;
    return s;
  }
  TextStyle in(const QColor& c) const {
    TextStyle s = *this;
    s.color = c;
    return s;
  }
  TextStyle sized(int pixels) const {
    TextStyle s = *this;
    s.px = pixels;
    return s;
  }
};

// The roles of text on the pages.
namespace text {
inline TextStyle title() { return {theme::type::headline, QFont::Bold, theme::text}; }
inline TextStyle heading() { return {theme::type::title, QFont::Bold, theme::text}; }
inline TextStyle body() { return {theme::type::bodyLarge, QFont::Normal, theme::text}; }
inline TextStyle strong() { return {theme::type::bodyLarge, QFont::Bold, theme::text}; }
inline TextStyle secondary() { return {theme::type::body, QFont::Normal, theme::textMuted}; }
inline TextStyle caption() { return {theme::type::small, QFont::Normal, theme::textMuted}; }
inline TextStyle error() { return {theme::type::small, QFont::Normal, theme::error}; }
}  // namespace text

// How a label's text breaks into lines at the width it is given: not at all, between words,
// or between words and, for a word longer than the width (outside text: a note, a dish's
// name), anywhere inside it.
enum class Wrap { None, Words, Anywhere };

// How the colour reaches the label. A palette is cheap (rows built while scrolling); a style
// sheet wins over a style sheet of an ancestor.
enum class Paint { Palette, StyleSheet };

// A plain-text label in `style`; `wrap` breaks it into lines at the width it is given.
QLabel* label(const QString& text, const TextStyle& style = {}, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter,
              bool wrap = false, Paint paint = Paint::StyleSheet);
QLabel* label(const QString& text, const TextStyle& style, Qt::Alignment align, Wrap wrap,
              Paint paint = Paint::StyleSheet);

// Gives a label of one's own (an ElidedLabel, say) the plain-text format and the look.
QLabel* styleLabel(QLabel* label, const TextStyle& style, Paint paint = Paint::StyleSheet);

// Sets the font of `widget` to a style's size, weight and slant.
void setFont(QWidget* widget, const TextStyle& style);

// A wrapped plain-text label that breaks lines between words, and a word too long for its
// width anywhere inside it, so the word never widens what holds it. Drawn as QLabel draws
// plain text.
class BreakingLabel : public QLabel {
 public:
  explicit BreakingLabel(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int flags(int width) const;
  int widestWord() const;
  QSize textSize(int width) const;

  // widestWord() of this text in this font.
  mutable QString measuredText_;
  mutable QFont measuredFont_;
  mutable int widestWord_ = 0;
};

}  // namespace ui
