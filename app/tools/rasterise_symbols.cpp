// Draws the icon set's symbols that the logic names as alpha masks (see
// presentation/widgets/symbol_masks.h): rasterise_symbols <svg folder> <out folder> <name>...
// Each <name>.svg becomes <out folder>/<name>/<pixels>.png, grey images whose level is the alpha.
//   rasterise_symbols --images <svg folder> <out folder> <name>:<size>...
// draws each as it is, in black, <size> pixels square, as <out folder>/<name>-<size>.png and at
// twice the size as <name>-<size>@2x.png: for style sheets, which take an image file.
#include "presentation/widgets/symbol_masks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// The symbol drawn px x px.
QImage drawn(QSvgRenderer& renderer, int px) {
  QImage square(px, px, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  QPainter p(&square);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(0, 0, px, px));
  p.end();
  return square;
}

// The coverage of the symbol px x px, as a grey image.
QImage mask(QSvgRenderer& renderer, int px) {
  const QImage square = drawn(renderer, px);
  QImage out(px, px, QImage::Format_Grayscale8);
  for (int y = 0; y < px; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(square.constScanLine(y));
    uchar* to = out.scanLine(y);
    for (int x = 0; x < px; ++x) to[x] = uchar(qAlpha(from[x]));
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const bool images = argc > 1 && qstrcmp(argv[1], "--images") == 0;
  if (images) {
    --argc;
    ++argv;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: rasterise_symbols [--images] <svg folder> <out folder> <name>...\n");
    return 2;
  }
  const QDir svgs(QString::fromLocal8Bit(argv[1]));
  const QDir out(QString::fromLocal8Bit(argv[2]));
  if (!QDir().mkpath(out.path())) return 1;
  int failures = 0;
  for (int i = 3; i < argc; ++i) {
    QString name = QString::fromLocal8Bit(argv[i]);
    int size = 0;
    if (images) {
      const qsizetype colon = name.indexOf(QLatin1Char(':'));
      size = colon < 0 ? 0 : name.mid(colon + 1).toInt();
      name = name.left(colon);
      if (size <= 0) {
        std::fprintf(stderr, "rasterise_symbols: %s has no size\n", argv[i]);
        ++failures;
        continue;
      }
    }
    QFile file(svgs.filePath(name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "rasterise_symbols: no %s.svg\n", argv[i]);
      ++failures;
      continue;
    }
    QByteArray svg = file.readAll();
    // The set draws in "currentColor"; only the coverage is kept.
    svg.replace("currentColor", "#000000");
    QSvgRenderer renderer(svg);
    if (images && renderer.isValid()) {
      for (const int ratio : {1, 2}) {
        const QImage image = drawn(renderer, size * ratio);
        const QString file = QStringLiteral("%1-%2%3.png").arg(name).arg(size).arg(ratio == 1 ? QString() : QStringLiteral("@2x"));
        if (!image.save(out.filePath(file), "PNG", 0)) ++failures;
      }
      continue;
    }
    if (!renderer.isValid() || !QDir().mkpath(out.filePath(name))) {
      std::fprintf(stderr, "rasterise_symbols: %s.svg does not render\n", argv[i]);
      ++failures;
      continue;
    }
    for (int n = 0; n < symbol_masks::count(); ++n) {
      const int px = symbol_masks::pixelSize(n);
      const QString target = out.filePath(name + QLatin1Char('/') + QString::number(px) + QStringLiteral(".png"));
      if (!mask(renderer, px).save(target, "PNG", 0)) ++failures;  // 0: the smallest file
    }
  }
  return failures == 0 ? 0 : 1;
}
