/*
 * Reads a picture's size from its header, works out the size to show, and has the reader scale to
 * it while decoding where it can.
 */
#include "core/picture_decoder.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace pictures {

QSize naturalSize(const QByteArray& bytes) {
  QByteArray copy = bytes;  // QBuffer needs a non-const array; the copy shares the data
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  return reader.size();
}

QSize decodeSize(QSize natural, QSize box, bool cover) {
  if (natural.isEmpty()) return {};
  const QSize target = box.expandedTo(QSize(1, 1));
  const double sx = double(target.width()) / natural.width();
  const double sy = double(target.height()) / natural.height();
  // For 4096 x 2048 in a 64 x 64 box the ratios are 1/64 and 1/32: covering takes the larger and
  // gives 128 x 64, fitting takes the smaller and gives 64 x 32. The cap of 1.0 prevents
  // enlarging.
  const double scale = std::min(1.0, cover ? std::max(sx, sy) : std::min(sx, sy));
  return QSize(std::max(1, int(std::ceil(natural.width() * scale))), std::max(1, int(std::ceil(natural.height() * scale))))
      .boundedTo(natural);
}

QImage decode(const QByteArray& bytes, QSize box, bool cover) {
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize natural = reader.size();
  const QSize wanted = decodeSize(natural, box, cover);
  // Must come before read(). An unknown natural size makes `wanted` invalid, and the reader then
  // decodes unscaled.
  if (wanted.isValid() && wanted != natural) reader.setScaledSize(wanted);
  QImage image = reader.read();
  if (image.isNull()) return {};
  // A format whose header gives no size is decoded whole, then brought down.
  if (!natural.isValid()) {
    const QSize after = decodeSize(image.size(), box, cover);
    if (after != image.size()) image = image.scaled(after, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

}  // namespace pictures
