// The look of the pages' drop-downs: the closed field as each page draws it, with the
// chevron, and an open list on white whose current row and the row under the pointer are
// tinted with the brand yellow, their text staying dark.
#pragma once

#include <QString>

class QComboBox;

// `field`: the rules of the closed field (border, radius, padding, font size...).
// arrowSize: one of the sizes the build draws the arrow at (SYMBOL_IMAGE_SIZES in app/CMakeLists.txt).
void styleDropdown(QComboBox* box, const QString& field, int arrowBox = 30, int arrowSize = 14);
