#include "presentation/pages/menus/image_picker.h"

#include "core/async/platform_channel.h"
#include "presentation/ui/theme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QUuid>
#include <QVariantMap>

#include <stdexcept>

namespace menus {

namespace {
constexpr qint64 kMaxUploadBytes = 1000000;  // the photo pages' "Máximo 1 MB"
constexpr int kLowestQuality = 40;
}  // namespace

QCoro::Task<std::optional<QString>> pickImage(int maxWidth, int maxHeight, int quality, QString folder) {
  QVariantMap arguments;
  arguments.insert(QStringLiteral("title"), QStringLiteral("Seleccionar imagen"));
  arguments.insert(QStringLiteral("filters"),
                   QStringList{QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                               QStringLiteral("*.gif"), QStringLiteral("*.webp"), QStringLiteral("*.bmp")});
  const QVariant answer = co_await async::invokeChannel(QString::fromLatin1(channels::kFileSelector),
                                                        QStringLiteral("openFile"), QVariant(arguments));
  const QString path = answer.toString();
  if (answer.isNull() || path.isEmpty()) co_return std::nullopt;

  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  const QSize box(maxWidth, maxHeight);
  if (size.isValid() && size.width() <= maxWidth && size.height() <= maxHeight && reader.canRead())
    co_return path;
  const QByteArray format = reader.format();
  QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error(("not a readable picture: " + reader.errorString()).toStdString());
  if (image.width() <= maxWidth && image.height() <= maxHeight) co_return path;
  image = image.scaled(image.size().scaled(box, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const bool jpeg = format == "jpeg" || format == "jpg";
  QDir().mkpath(folder);
  const QString name = QDir(folder).filePath(QStringLiteral("picked-") + QUuid::createUuid().toString(QUuid::Id128));
  QString out = name + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png"));
  // For PNG the quality is the compression, and 100 is none at all: a shrunk photo went up
  // many times larger than it came. PNG is written fully compressed; a picture that no PNG
  // keeps within the upload limit goes as a JPEG.
  if (!jpeg) {
    if (!image.save(out, "PNG", 0)) throw std::runtime_error(("could not write " + out).toStdString());
    if (QFileInfo(out).size() <= kMaxUploadBytes) co_return out;
    QFile::remove(out);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(theme::palette::white);
    QPainter(&flat).drawImage(0, 0, image);
    image = flat;
    out = name + QStringLiteral(".jpg");
  }
  for (int q = quality;; q -= 10) {
    if (!image.save(out, "JPEG", q)) throw std::runtime_error(("could not write " + out).toStdString());
    if (QFileInfo(out).size() <= kMaxUploadBytes || q <= kLowestQuality) break;
  }
  co_return out;
}

}  // namespace menus
