/*
 * Paints the box in two steps, frame and label, so that a text shortened to the edit field can be
 * drawn while the real current text stays whole.
 */
#include "presentation/widgets/eliding_combo_box.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

QString ElidingComboBox::shownText() const {
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  // The styles draw the label one pixel in from each side of the field.
  return fontMetrics().elidedText(opt.currentText, Qt::ElideRight, field.width() - 2);
}

void ElidingComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  p.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  // An editable box shows its text in a line edit instead.
  if (!isEditable()) opt.currentText = shownText();
  p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
