#include "presentation/pages/menus/image_picker.h"

#include "core/async/platform_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QUuid>
#include <QVariantMap>

#include <stdexcept>

namespace menus {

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
  const QString out = QDir(folder).filePath(QStringLiteral("picked-%1.%2")
                                               .arg(QUuid::createUuid().toString(QUuid::Id128),
                                                    jpeg ? QStringLiteral("jpg") : QStringLiteral("png")));
  if (!image.save(out, jpeg ? "JPEG" : "PNG", quality))
    throw std::runtime_error(("could not write " + out).toStdString());
  co_return out;
}

}  // namespace menus
