/*
 * Asks for a picture through the file-selection channel and returns a path to one that fits the
 * given box. A picture that fits keeps its own path; a larger one is decoded, scaled, encoded in
 * memory and written to a new file in the caller's folder. Cancelling gives nullopt, while
 * unreadable pictures and failed writes throw.
 */
#include "presentation/pages/menus/image_picker.h"

#include "core/async/platform_channel.h"
#include "core/files/owner_files.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/picture_chooser.h"

#include <QBuffer>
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

// A failed encode gives an empty array, which pickImage turns into an exception before it creates
// a file.
QByteArray encoded(const QImage& image, const char* format, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format, quality)) return {};
  return bytes;
}
}  // namespace

// The coroutine keeps `prefs` by reference across its wait, so it must outlive the task; `folder`
// is a copy owned by the coroutine.
QCoro::Task<std::optional<QString>> pickImage(UserPreferencesRepositoryImpl& prefs, int maxWidth, int maxHeight,
                                              int quality, QString folder) {
  const QVariantMap arguments = picture_chooser::openArguments(prefs, QStringLiteral("Seleccionar imagen"));
  const QVariant answer = co_await async::invokeChannel(QString::fromLatin1(channels::kFileSelector),
                                                        QStringLiteral("openFile"), QVariant(arguments));
  const QString path = answer.toString();
  if (answer.isNull() || path.isEmpty()) co_return std::nullopt;
  // Runs before the picture is decoded, so the choice is remembered even if the file proves
  // unreadable.
  picture_chooser::remember(prefs, path);

  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  const QSize box(maxWidth, maxHeight);
  if (size.isValid() && size.width() <= maxWidth && size.height() <= maxHeight && reader.canRead())
    co_return path;
  const QByteArray format = reader.format();
  QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error(("not a readable picture: " + reader.errorString()).toStdString());
  // The size read earlier ignores the rotation stored in the file. A picture stored as 600 x 800
  // with a quarter turn decodes to 800 x 600 and fits an 800 x 667 box after all.
  if (image.width() <= maxWidth && image.height() <= maxHeight) co_return path;
  // For an 800 x 667 box, 4000 x 3000 becomes 800 x 600 and 3000 x 4000 becomes 500 x 667.
  image = image.scaled(image.size().scaled(box, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const bool jpeg = format == "jpeg" || format == "jpg";
  // For PNG the quality is the compression, and 100 is none at all: a shrunk photo went up
  // many times larger than it came. PNG is written fully compressed; a picture that no PNG
  // keeps within the upload limit goes as a JPEG.
  QByteArray bytes = jpeg ? QByteArray() : encoded(image, "PNG", 0);
  const bool asJpeg = jpeg || bytes.size() > kMaxUploadBytes;
  if (asJpeg) {
    if (!jpeg) {
      // JPEG has no transparency, so see-through parts are laid over white first.
      QImage flat(image.size(), QImage::Format_RGB32);
      flat.fill(theme::palette::white);
      QPainter(&flat).drawImage(0, 0, image);
      image = flat;
    }
    // From 100 this tries 100, 90, 80 and so on, ending at 40 at the latest. Each try encodes the
    // same scaled image, so losses do not add up.
    for (int q = quality;; q -= 10) {
      bytes = encoded(image, "JPEG", q);
      if (bytes.size() <= kMaxUploadBytes || q <= kLowestQuality) break;
    }
  }
  if (!files::makeOwnerFolder(folder)) throw std::runtime_error(("could not create " + folder).toStdString());
  const QString out = QDir(folder).filePath(QStringLiteral("picked-") + QUuid::createUuid().toString(QUuid::Id128) +
                                            (asJpeg ? QStringLiteral(".jpg") : QStringLiteral(".png")));
  // A new file of its own, never one that was there.
  QFile file(out);
  // The order matters: empty bytes stop before a file is created, and an open file afterwards
  // means this call created it and may remove it.
  if (bytes.isEmpty() || !files::createNew(file) || file.write(bytes) != bytes.size() || !file.flush()) {
    if (file.isOpen()) file.remove();
    throw std::runtime_error(("could not write " + out).toStdString());
  }
  co_return out;
}

}  // namespace menus
