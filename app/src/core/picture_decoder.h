// Pictures decoded at the size they are shown, never at their own: a 5600 x 5600 photo shown
// as a 60-pixel thumbnail costs a thumbnail's memory once decoded. (The decoder may still
// pass through the full size for a moment where the format has no scaled decoding, PNG
// among them; Qt's allocation limit bounds that, and callers decode off the window's thread.)
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace pictures {

// The picture's own size, read from its header; invalid when the bytes are no picture the
// decoders know.
QSize naturalSize(const QByteArray& bytes);

// The size at which a picture of `natural` size covers (`cover`) or fits in a box of `box`
// device pixels, keeping its aspect, never beyond `natural`, at least 1 x 1.
QSize decodeSize(QSize natural, QSize box, bool cover);

// The picture decoded at decodeSize(); a null image when the bytes are no picture. Safe on
// any thread.
QImage decode(const QByteArray& bytes, QSize box, bool cover);

}  // namespace pictures
