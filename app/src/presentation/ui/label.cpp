#include "presentation/ui/label.h"

#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace ui {

void setFont(QWidget* widget, const TextStyle& style) {
  QFont f = widget->font();
  f.setPixelSize(style.px);
  f.setWeight(style.weight);
  f.setItalic(style.italic);
  widget->setFont(f);
}

QLabel* styleLabel(QLabel* l, const TextStyle& style, Paint paint) {
  l->setTextFormat(Qt::PlainText);
  setFont(l, style);
  if (paint == Paint::StyleSheet) {
    l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(style.color)));
  } else {
    // Inside a scroll area a label draws with the Text role (its background is Base).
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, style.color);
    p.setColor(QPalette::Text, style.color);
    l->setPalette(p);
  }
  return l;
}

QLabel* label(const QString& text, const TextStyle& style, Qt::Alignment align, bool wrap, Paint paint) {
  return label(text, style, align, wrap ? Wrap::Words : Wrap::None, paint);
}

QLabel* label(const QString& text, const TextStyle& style, Qt::Alignment align, Wrap wrap, Paint paint) {
  QLabel* l = wrap == Wrap::Anywhere ? new BreakingLabel : new QLabel;
  styleLabel(l, style, paint);
  l->setText(text);
  l->setAlignment(align);
  l->setWordWrap(wrap != Wrap::None);
  return l;
}

BreakingLabel::BreakingLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int BreakingLabel::flags(int width) const {
  int f = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextWordWrap | Qt::TextExpandTabs;
  // With wrap-anywhere Qt breaks every line inside a word, ordinary ones too: only a word
  // wider than the line asks for it.
  if (widestWord() > width) f |= Qt::TextWrapAnywhere;
  return f;
}

int BreakingLabel::widestWord() const {
  if (measuredText_ != text() || measuredFont_ != font()) {
    measuredText_ = text();
    measuredFont_ = font();
    widestWord_ = 0;
    const QFontMetrics fm = fontMetrics();
    const QString& t = measuredText_;
    for (qsizetype start = 0, i = 0; i <= t.size(); ++i) {
      if (i < t.size() && !t.at(i).isSpace()) continue;
      if (i > start) widestWord_ = std::max(widestWord_, fm.horizontalAdvance(t.mid(start, i - start)));
      start = i + 1;
    }
  }
  return widestWord_;
}

QSize BreakingLabel::textSize(int width) const {
  width = std::max(1, width);
  const QRect r = fontMetrics().boundingRect(QRect(0, 0, width, 1 << 24), flags(width), text());
  return r.size();
}

int BreakingLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  const int room = width - m.left() - m.right() - 2 * margin();
  return textSize(room).height() + m.top() + m.bottom() + 2 * margin();
}

QSize BreakingLabel::sizeHint() const {
  // As QLabel guesses for wrapped text: about eighty characters a line.
  const QFontMetrics fm = fontMetrics();
  const QSize s = textSize(fm.averageCharWidth() * 80);
  const QMargins m = contentsMargins();
  return s + QSize(m.left() + m.right() + 2 * margin(), m.top() + m.bottom() + 2 * margin());
}

QSize BreakingLabel::minimumSizeHint() const {
  // Any width down to a few characters: the text breaks to fit it.
  const QSize hint = sizeHint();
  const int w = std::min(hint.width(), fontMetrics().averageCharWidth() * 4);
  return {w, fontMetrics().height()};
}

void BreakingLabel::paintEvent(QPaintEvent*) {
  // As QLabel paints plain text, with the wrap that breaks long words.
  QPainter p(this);
  drawFrame(&p);
  QStyleOption opt;
  opt.initFrom(this);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&p, room, flags(room.width()), opt.palette, isEnabled(), text(), foregroundRole());
}

}  // namespace ui
