/*
 * Lets the user replace a menu item's photo. choose shows the picked picture in the preview and
 * keeps its path in pickedFile_; upload sends that file and closes the page when the provider
 * answers 1. Scaled copies live in a temporary folder shared through picks_, so an upload can hold
 * on to it longer than the page does. Both run as coroutines started by button clicks, and look at
 * a QPointer after waiting because the page may be gone by then.
 */
#include "presentation/pages/menus/menu_item_pick_image_page.h"

#include "core/assets.h"
#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "presentation/pages/menus/image_picker.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/icons.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace menus;

namespace {

// The preview: the picture over light grey in a rounded box with a thin brand-yellow border.
class PhotoPreview : public NetworkImage {
 public:
  PhotoPreview() {
    setShape(Shape::Rounded, 12);
    setFit(Fit::Cover);
    setBackground(theme::palette::grey200);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The picture is painted first so that the border lies on top of it.
    NetworkImage::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::brand, 1.5));
    // The inset of 0.75 is half the 1.5 pen width, which keeps the whole stroke inside the widget;
    // the radius of 12 matches the picture's rounded shape.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
  }
};

QPushButton* outlinedButton(const QString& symbol, const QString& text, const QColor& color, const QString& name) {
  auto* b = new QPushButton(QIcon(symbolIcon(symbol, 18, color)), text);
  b->setObjectName(name);
  b->setFixedSize(140, 40);
  b->setIconSize(QSize(18, 18));
  b->setCursor(Qt::PointingHandCursor);
  ui::setLook(b, ui::looks::outlinedButton(color));
  return b;
}

// Applies the rotation stored in the file, so a photo taken sideways is previewed upright. Gives a
// null image when the file cannot be decoded, which choose checks.
QImage readPicture(const QString& path) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return reader.read();
}

}  // namespace

MenuItemPickImagePage::MenuItemPickImagePage(UserPreferencesRepositoryImpl& prefs, RestaurantMenuItemModel item,
                                             MenuRepositories repositories, QWidget* parent)
    : MenuPageFrame(QStringLiteral("check-lg"), QStringLiteral("photoDone"), nullptr, 0, parent),
      prefs_(prefs),
      item_(std::move(item)),
      provider_(repositories.items()) {
  setObjectName(QStringLiteral("menuItemPhoto"));
  body()->setSpacing(theme::space::ml);

  auto* logo = new QLabel;
  logo->setFixedHeight(40);
  logo->setAlignment(Qt::AlignCenter);
  const QPixmap pm(assetPath(QStringLiteral("lib/src/assets/logo.png")));
  if (!pm.isNull()) {
    QPixmap scaled = pm.scaledToWidth(200, Qt::SmoothTransformation);
    // At a ratio of 2 the 200 pixel wide logo takes up 100 logical pixels, which keeps it sharp on
    // dense screens.
    scaled.setDevicePixelRatio(2.0);
    logo->setPixmap(scaled);
  }
  body()->addWidget(logo);

  preview_ = new PhotoPreview;
  preview_->setObjectName(QStringLiteral("photoPreview"));
  preview_->setDiskCache(false);
  preview_->setUrl(NetworkImage::backendImageUrl(item_.image));
  body()->addWidget(preview_);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(theme::space::l);
  search_ = outlinedButton(QStringLiteral("folder"), QStringLiteral("Buscar"), theme::palette::black, QStringLiteral("photoSearch"));
  camera_ = outlinedButton(QStringLiteral("camera"), QStringLiteral("Tomar"), theme::textMuted, QStringLiteral("photoCamera"));
  camera_->setEnabled(false);
  buttons->addStretch(1);
  buttons->addWidget(search_);
  buttons->addWidget(camera_);
  buttons->addStretch(1);
  body()->addLayout(buttons);

  QLabel* note =
      menuLabel(QStringLiteral("800 x 667 px\nMáximo 1 MB"), {theme::type::body, QFont::Normal, theme::palette::grey700});
  note->setAlignment(Qt::AlignCenter);
  body()->addWidget(note);
  body()->addStretch(1);

  connect(search_, &QPushButton::clicked, this, [this] { async::fireAndForget(choose(), QStringLiteral("pickImage")); });
  connect(actionButton(), &QToolButton::clicked, this,
          [this] { async::fireAndForget(upload(), QStringLiteral("uploadPhoto")); });
}

MenuItemPickImagePage::~MenuItemPickImagePage() = default;

void MenuItemPickImagePage::resizeEvent(QResizeEvent* e) {
  MenuPageFrame::resizeEvent(e);
  // The height follows the window and not the page: a window 800 high gives a preview of 440. It
  // is set again whenever the page is resized.
  preview_->setFixedHeight(int(window()->height() * 0.55));
}

QCoro::Task<> MenuItemPickImagePage::choose() {
  QPointer<MenuItemPickImagePage> self(this);
  // One folder serves all picks of this page. QTemporaryDir deletes it with its contents when the
  // last shared pointer to it goes.
  if (!picks_) picks_ = std::make_shared<QTemporaryDir>();
  const QString folder = picks_->path();
  OpenRoute wait = ui::showWait(this, QStringLiteral("Un momento..."));
  std::optional<QString> picked;
  try {
    // The box matches the size named in the note under the buttons, and 100 is the quality at
    // which JPEG encoding starts.
    auto task = pickImage(prefs_, 800, 667, 100, folder);
    picked = co_await task;
  } catch (const std::exception& e) {
    // Counts as a cancel: whatever was chosen before stays.
    debugPrint(QStringLiteral("Failed to pick image: ") + QString::fromUtf8(e.what()));
  }
  // Reached after a pick, a cancel or a caught error, and placed before the check on the page, so
  // the wait is closed in each of these cases.
  wait.close();
  if (!self || !picked) co_return;
  // Decoded before anything is stored: a file that cannot be shown leaves both the earlier path
  // and the earlier preview in place.
  const QImage image = readPicture(*picked);
  if (image.isNull()) {
    debugPrint(QStringLiteral("Failed to pick image: ") + *picked);
    co_return;
  }
  // Path and preview change together, so the done button sends the picture on screen.
  pickedFile_ = *picked;
  preview_->setImage(image);
}

QCoro::Task<> MenuItemPickImagePage::upload() {
  // Until a picture has been picked the preview holds the item's present photo, and pressing done
  // does nothing.
  if (pickedFile_.isEmpty()) co_return;
  QPointer<MenuItemPickImagePage> self(this);
  // One upload at a time: the done button takes no press until this one has ended.
  const SheetSaving uploading(actionButton());
  // This copy keeps the temporary folder on disk until the upload ends. Without it, closing the
  // page midway would delete a scaled picture that is still to be sent.
  const std::shared_ptr<QTemporaryDir> keep = picks_;
  // Stays 0 when the call throws, so an exception and an answer other than 1 take the same path
  // below.
  int uploaded = 0;
  try {
    auto task = provider_.uploadPhoto(item_.itemid, pickedFile_);
    uploaded = co_await task;
  } catch (const std::exception& e) {
    debugPrint(QString::fromUtf8(e.what()));
  }
  // With the page gone there is nothing to close and no place for the alert, so the result is
  // dropped.
  if (!self) co_return;
  if (uploaded != 1) {
    // Refused, offline or unanswered: said so, and the page stays with the picture chosen for
    // another try; closing as after a success would pass the old photo off as the new one.
    muestraAlerta(this, QStringLiteral("Error al subir la imagen"),
                  QStringLiteral("No se pudo guardar la imagen. Por favor intenta nuevamente."));
    co_return;
  }
  closePage();
}
