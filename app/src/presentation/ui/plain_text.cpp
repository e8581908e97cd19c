#include "presentation/ui/plain_text.h"

#include <QTextDocument>
#include <QWidget>

namespace ui {

QString plainToolTip(const QString& text) {
  // Ordinary text keeps its exact form: a plain tooltip is not wrapped, a rich one is.
  if (!Qt::mightBeRichText(text)) return text;
  return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

void setPlainToolTip(QWidget* widget, const QString& text) { widget->setToolTip(plainToolTip(text)); }

}  // namespace ui
