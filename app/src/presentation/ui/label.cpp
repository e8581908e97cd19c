#include "presentation/ui/label.h"

#include <QLabel>
#include <QPalette>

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
  auto* l = new QLabel;
  styleLabel(l, style, paint);
  l->setText(text);
  l->setAlignment(align);
  l->setWordWrap(wrap);
  return l;
}

}  // namespace ui
