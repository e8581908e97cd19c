// The logo and the banner: pick a picture, crop it to the kind's aspect in a dialog, upload
// it, and show it once uploaded; an upload that fails keeps the picture shown before and
// says so. The cropped file is a new file in a folder of the page's own
// (owner-only, under the temporary folder, removed with the page), named after the time with
// the chosen file's own extension, and is written in the format that name says. A file that
// does not decode as a picture is never sent.
#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class NetworkImage;
class QTemporaryDir;
class RestaurantUserProvider;
class UserPreferencesRepositoryImpl;

class RestaurantPickImagePage : public QWidget {
  Q_OBJECT
 public:
  // The two kinds differ only in these values.
  struct Kind {
    bool isLogo;
    QString title;
    QString cropTitle;
    double aspect;  // width / height of the crop
  };
  static const Kind& logoKind();
  static const Kind& bannerKind();

  explicit RestaurantPickImagePage(UserPreferencesRepositoryImpl& prefs,
                                   std::shared_ptr<RestaurantUserProvider> provider = nullptr, QWidget* parent = nullptr);

  // Where the folder of the cropped files is made: TEMP, else TMP, else the system's
  // temporary folder.
  static QString cropFolder();
  // "." and what follows the file name's last "." ("C:\Imgs\logo.PNG" gives ".PNG"); ".jpg"
  // for a file name without any.
  static QString cropExtension(const QString& chosenPath);
  // "crop_" + the time in milliseconds + the extension.
  static QString cropFileName(const QString& chosenPath, qint64 millis);
  // The picture encoded in the format an extension names; empty when no such format can be
  // written. Formats without transparency get a white background.
  static QByteArray encodeAs(const QImage& image, const QString& extension);

  // The latest picked or cropped file of each kind, empty until one is chosen.
  QString logoFile() const { return logoFile_; }
  QString bannerFile() const { return bannerFile_; }
  NetworkImage* logoPreview() const { return logoPreview_; }
  NetworkImage* bannerPreview() const { return bannerPreview_; }

  // The pick, crop and upload sequence of one kind.
  QCoro::Task<> pickImage(bool isLogo, bool isBanner);

 private:
  QWidget* menuItemImage();
  QWidget* card(const Kind& kind, QWidget* preview);
  // The crop dialog and the cropped file. False when nothing may be sent: the file is no
  // picture, or the cropped file could not be written (the user was told why).
  QCoro::Task<bool> cropImage(QString file, bool isBanner, bool isLogo);
  // The chosen file as a picture; null, after telling why, when it cannot be read or decoded.
  QImage readCropSource(const QString& file);
  // Writes the crop as a new file in the page's folder; its path, or empty (the user was told).
  QString saveCrop(const QString& file, const QByteArray& cropped);
  // "Error al recortar" with the reason, in an alert.
  void refuse(const QString& reason);
  void fillPreviews();

  UserPreferencesRepositoryImpl& prefs_;
  std::shared_ptr<RestaurantUserProvider> provider_;
  QString logoFile_;
  QString bannerFile_;
  // The cropped files' folder, made at the first crop; an upload still running keeps it.
  std::shared_ptr<QTemporaryDir> cropDir_;
  NetworkImage* logoPreview_ = nullptr;
  NetworkImage* bannerPreview_ = nullptr;
};
