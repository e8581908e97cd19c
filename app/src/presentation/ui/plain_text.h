// Outside text (names, codes, addresses, messages from the backend) shown where Qt would guess
// at markup: tooltips and labels left in AutoText. Qt renders such text as HTML when it merely
// looks like HTML, so an <img> in a customer's name would load a local file.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// `text` in a form Qt shows literally wherever it guesses the format: unchanged when Qt
// already takes it as plain text, otherwise escaped into a paragraph (line breaks kept).
QString plainToolTip(const QString& text);

// Sets `text` as the tooltip of `widget`, shown literally.
void setPlainToolTip(QWidget* widget, const QString& text);

}  // namespace ui
