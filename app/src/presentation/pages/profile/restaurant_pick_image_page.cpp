/*
 * Replaces a restaurant's logo or banner: the chosen picture is decoded, cropped in a dialog,
 * written to a temporary folder and uploaded. `pickImage` drives the sequence and `cropImage` does
 * its middle part, passing the path to send through `logoFile_` or `bannerFile_`. `fillPreviews`
 * prefers those two fields to the stored pictures, so a step that fails puts the earlier value
 * back. The page can be destroyed while a dialog or a request is pending, so both coroutines hold
 * a QPointer to it and test that before using members again.
 */
#include "presentation/pages/profile/restaurant_pick_image_page.h"

#include "core/async/platform_channel.h"
#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/files/owner_files.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/restaurant_user_provider.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/picture_chooser.h"
#include "presentation/widgets/crop_view.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/network_image.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace profile_ui;

namespace {

// Formats that cannot hold transparency: what was transparent becomes white, not black.
bool isOpaqueFormat(const QByteArray& format) {
  // The comparison is case-sensitive; `encodeAs` lowers the format first, so ".JPG" arrives here
  // as "jpg".
  return format == "jpg" || format == "jpeg" || format == "bmp" || format == "ppm";
}

// Qt's decoders refuse pictures past 128 MB of pixels, about 33 megapixels: less than some
// phone cameras take. Here a picture may take up to 256 MB (64 megapixels); a larger one is
// refused. The limit is process-wide, so it is raised only while this page decodes.
constexpr int kPictureLimitMb = 256;
class PictureDecodeLimit {
 public:
  // The old limit is read in the initialiser list, before the body changes it, so the destructor
  // puts back exactly what was there.
  PictureDecodeLimit() : before_(QImageReader::allocationLimit()) { QImageReader::setAllocationLimit(kPictureLimitMb); }
  ~PictureDecodeLimit() { QImageReader::setAllocationLimit(before_); }
  // A copy would restore the limit a second time, possibly while another scope still needs it
  // raised.
  PictureDecodeLimit(const PictureDecodeLimit&) = delete;
  PictureDecodeLimit& operator=(const PictureDecodeLimit&) = delete;

 private:
  int before_;
};

// The picture file as it should be seen: turned upright as its camera recorded. When it does
// not decode, `error` says why in words for the user.
QImage readPicture(const QByteArray& bytes, QString* error) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  // Asked before the pixels are read, so that the dimensions are at hand if `read` refuses them; a
  // format that does not tell its size gives an invalid one, and the error then takes the second
  // wording.
  const QSize size = reader.size();
  // Lives until the function returns, so the raised limit covers `read` and is put back on both
  // outcomes.
  const PictureDecodeLimit limitScope;
  QImage image = reader.read();
  if (image.isNull() && error) {
    // The decoder refuses pictures whose pixels would pass its memory limit.
    const qint64 limit = qint64(kPictureLimitMb) * 1024 * 1024;
    // Counts 4 bytes a pixel against 268,435,456: 8192 x 8192 comes to exactly the limit and
    // passes this test, while 10000 x 8000 needs 320,000,000 and is called too large. The cast on
    // the width makes the whole product 64-bit; in 32 bits 30000 x 30000 x 4 would overflow.
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > limit)
      *error = QStringLiteral("La imagen es demasiado grande (%1 x %2 px).").arg(size.width()).arg(size.height());
    else
      *error = QStringLiteral("El archivo no es una imagen: ") + reader.errorString();
  }
  return image;
}

// A preview at most this long on its longer side: the original may be a large photo.
QImage previewOf(const QString& file) {
  // Read from the path, with no reason reported on failure: a picture that does not decode comes
  // back null.
  QImageReader reader(file);
  reader.setAutoTransform(true);
  const PictureDecodeLimit limitScope;
  QImage image = reader.read();
  if (image.isNull()) return image;
  // Scales down and never up: 4000 x 3000 becomes 1200 x 900, and 800 x 600 is returned unchanged.
  return image.width() > 1200 || image.height() > 1200 ? image.scaled(1200, 1200, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation)
                                                       : image;
}

// The logo's circle with its brand-yellow ring.
class RingFrame : public QWidget {
 public:
  explicit RingFrame(QWidget* child) {
    setFixedSize(164, 164);
    child->setParent(this);
    // The 2 px left on each side (164 - 2 x 2 = 160) are where the ring is drawn. A child paints
    // over its parent, so a larger child would hide it.
    child->setGeometry(2, 2, 160, 160);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::brand, 2));
    // A pen of width 2 is centred on its path; with the path 1 px inside the edge, the stroke
    // covers the outer 2 px and is not cut off by the widget's border.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
};

// An icon and a bold caption in `color` on white, outlined in `border`; disabled, it keeps
// its colour under a light outline.
QPushButton* outlinedButton(const QString& text, const QString& icon, const QColor& color, const QColor& border) {
  ui::ButtonStyle style;
  style.fill = theme::surface;
  style.textColor = color;
  style.border = border;
  style.borderWidth = 1;
  style.radius = theme::radius::small;
  style.px = theme::type::body;
  style.weight = QFont::Bold;
  style.fontInSheet = true;
  style.minHeight = 38;
  style.padV = 6;
  style.padH = 18;
  style.hoverFill = theme::palette::grey50;
  style.pressedDarker = 0;
  QPushButton* b = ui::button(text, style);
  b->setIcon(QIcon(symbolIcon(icon, 18, color)));
  b->setIconSize(QSize(18, 18));
  // Builds on the sheet the button already carries, so it has to come after `ui::button`. The
  // camera button, which is disabled, depends on this look to keep its colour.
  ui::setLook(b, ui::looks::withDisabled({b->styleSheet()}, color));
  return b;
}

// The crop dialog's body: the crop view over the picture and its zoom slider.
QWidget* cropBox(CropView* view) {
  auto* box = new ui::RoundedPanel(theme::radius::medium);
  box->setObjectName(QStringLiteral("cropBox"));
  box->setBorder(theme::line, 1);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(theme::space::hair, theme::space::hair, theme::space::hair, theme::space::s);
  column->setSpacing(theme::space::sm);
  column->addWidget(view, 1);
  auto* zoomRow = new QHBoxLayout;
  zoomRow->setContentsMargins(theme::space::l, 0, theme::space::l, 0);
  auto* out = new QLabel;
  out->setPixmap(symbolIcon(QStringLiteral("zoom-out"), 16, theme::textMuted));
  auto* in = new QLabel;
  in->setPixmap(symbolIcon(QStringLiteral("zoom-in"), 16, theme::textMuted));
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QStringLiteral("zoomSlider"));
  slider->setToolTip(QStringLiteral("Acercar o alejar (también con la rueda del ratón)"));
  // The positions are whole steps; the two connections below translate between them and the zoom
  // factor.
  slider->setRange(0, 1000);
  // The slider runs on a logarithmic scale from 1x to the largest zoom.
  const double span = std::log(CropGeometry::kMaxZoom);
  // Equal slider steps multiply the zoom by equal amounts: 0 gives 1x, 500 the square root of the
  // largest zoom and 1000 the largest zoom itself.
  QObject::connect(slider, &QSlider::valueChanged, view, [view, span](int v) {
    view->setZoom(std::exp(span * v / 1000.0));
  });
  QObject::connect(view, &CropView::zoomChanged, slider, [slider, span](double z) {
    // Without the blocker, moving the slider would call `setZoom` again with the value rounded to
    // one of its steps, and a zoom made in the view would be nudged off its exact value.
    const QSignalBlocker block(slider);
    // The inverse of the formula above: the square root of the largest zoom gives 0.5, so 500. It
    // rounds because a plain cast would cut 499.9999 down to 499.
    slider->setValue(int(std::lround(std::log(z) / span * 1000)));
  });
  zoomRow->addWidget(out);
  zoomRow->addWidget(slider, 1);
  zoomRow->addWidget(in);
  column->addLayout(zoomRow);
  return box;
}

// Gives the crop dialog a preferred size of its own, instead of one worked out from its contents;
// `cropDialog` hands the crop box the height that the title and the buttons leave.
class CropDialog : public ui::RoundedPanel {
 public:
  CropDialog() : ui::RoundedPanel(theme::radius::large) {}
  QSize sizeHint() const override { return {648, 640}; }
};

// A push button of the crop dialog's actions, in `fill`, shading to `hover`.
QPushButton* cropAction(const QString& text, const QColor& fill, const QColor& textColor, const QColor& hover) {
  ui::ButtonStyle style = ui::buttons::brand(theme::type::bodyLarge);
  style.fill = fill;
  style.textColor = textColor;
  style.padV = 8;
  style.padH = 22;
  style.hoverFill = hover;
  style.pressedDarker = 0;
  style.disabledFill = QColor();
  return ui::button(text, style);
}

// The crop dialog: the kind's title, the crop view over the picture, "Cancelar" and
// "Recortar". It closes with the crop encoded as the extension says, or with nothing.
QWidget* cropDialog(const RestaurantPickImagePage::Kind& kind, const QImage& picture, const QString& extension) {
  // The dialog answers through its route's result: a QByteArray is a finished crop, and a null
  // QVariant means that there is none. `cropImage` tells the two apart by type.
  auto* dialog = new CropDialog;
  dialog->setObjectName(QStringLiteral("cropDialog"));
  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(theme::space::xl, theme::space::lx, theme::space::xl, 18);
  column->setSpacing(theme::space::ml);
  QLabel* title = ui::label(kind.cropTitle, {18, QFont::Bold, theme::palette::black}, Qt::AlignLeft, true);
  title->setObjectName(QStringLiteral("cropTitle"));
  column->addWidget(title);
  auto* view = new CropView(picture, kind.aspect);
  column->addWidget(cropBox(view), 1);
  auto* actions = new QHBoxLayout;
  actions->setSpacing(theme::space::m);
  actions->addStretch(1);
  QPushButton* cancel =
      cropAction(QStringLiteral("Cancelar"), theme::palette::grey300, theme::palette::black, theme::palette::grey200);
  cancel->setObjectName(QStringLiteral("cancelarRecorte"));
  QPushButton* crop =
      cropAction(QStringLiteral("Recortar"), theme::palette::black, theme::surface, theme::palette::grey800);
  crop->setObjectName(QStringLiteral("recortar"));
  actions->addWidget(cancel);
  actions->addWidget(crop);
  ui::setDialogKeys(crop, cancel);
  column->addLayout(actions);

  // The route is looked up when a button is pressed, because the dialog has none until
  // `showDialog` has taken it; without a route nothing happens.
  auto close = [dialog](const QVariant& result) {
    if (Route* route = Route::of(dialog)) route->navigator()->removeRoute(route, result);
  };
  QObject::connect(cancel, &QPushButton::clicked, dialog, [close] { close(QVariant()); });
  QObject::connect(crop, &QPushButton::clicked, dialog, [close, view, extension] {
    const QByteArray encoded = RestaurantPickImagePage::encodeAs(view->crop(), extension);
    // Reached, for example, with a format that Qt reads but has no writer for, such as GIF. The
    // dialog then closes as if cancelled, and the chosen file goes out uncropped.
    if (encoded.isEmpty()) {
      debugPrint(QStringLiteral("Error al recortar: no se puede escribir una imagen ") + extension);
      close(QVariant());
      return;
    }
    close(QVariant(encoded));
  });
  return dialog;
}

}  // namespace

// Made at the first call and kept for the rest of the program, so the returned reference stays
// valid. An aspect of 1.0 gives a square crop, which the preview shows as a circle.
const RestaurantPickImagePage::Kind& RestaurantPickImagePage::logoKind() {
  static const Kind kind{true, QStringLiteral("CONFIGURA LA IMAGEN DEL COMERCIO"), QStringLiteral("Recortar Logo del Comercio"),
                         1.0};
  return kind;
}

// The same lifetime as `logoKind`. 16 / 11 is about 1.45, so a crop 1600 px wide is 1100 px high.
const RestaurantPickImagePage::Kind& RestaurantPickImagePage::bannerKind() {
  static const Kind kind{false, QStringLiteral("CONFIGURA EL BANNER DEL COMERCIO"),
                         QStringLiteral("Recortar Banner del Comercio"), 16.0 / 11.0};
  return kind;
}

// A null provider is replaced by a new one, so `provider_` can be used without a check. `prefs` is
// kept by reference and has to outlive the page.
RestaurantPickImagePage::RestaurantPickImagePage(UserPreferencesRepositoryImpl& prefs,
                                                 std::shared_ptr<RestaurantUserProvider> provider, QWidget* parent)
    : QWidget(parent), prefs_(prefs), provider_(provider ? std::move(provider) : std::make_shared<RestaurantUserProvider>()) {
  setObjectName(QStringLiteral("RestaurantPickImagePage"));
  ui::framePage(this,
                {.leading = ui::backButton(backStyle(BackShape::Round)), .centreTitle = true, .body = menuItemImage()});
  // Has to follow `framePage`: `menuItemImage`, called for its body, creates the two preview
  // widgets that are filled here.
  fillPreviews();
}

QWidget* RestaurantPickImagePage::menuItemImage() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(theme::space::lx, theme::space::lx, theme::space::lx, theme::space::lx);
  column->setSpacing(0);

  logoPreview_ = new NetworkImage;
  logoPreview_->setObjectName(QStringLiteral("logoPreview"));
  logoPreview_->setShape(NetworkImage::Shape::Circle);
  logoPreview_->setBackground(theme::palette::grey500);
  // A stored picture that cannot be loaded is only logged; the user gets no alert for it.
  connect(logoPreview_, &NetworkImage::failed, this,
          [] { debugPrint(QStringLiteral("La imagen de perfil no pudo ser mostrada")); });
  column->addWidget(card(logoKind(), new RingFrame(logoPreview_)));
  column->addSpacing(theme::space::ms);

  bannerPreview_ = new NetworkImage;
  bannerPreview_->setObjectName(QStringLiteral("bannerPreview"));
  // One less than the radius of 12 of the frame around it, whose border is 1 px, so that the two
  // curves run parallel.
  bannerPreview_->setShape(NetworkImage::Shape::Rounded, 11);
  bannerPreview_->setFit(NetworkImage::Fit::Cover);
  bannerPreview_->setBackground(theme::palette::grey200);
  auto* bannerFrame = new ui::RoundedPanel(12);
  bannerFrame->setBorder(theme::brand, 1);
  bannerFrame->setFixedHeight(200);
  auto* bannerLayout = new QVBoxLayout(bannerFrame);
  bannerLayout->setContentsMargins(theme::space::hair, theme::space::hair, theme::space::hair, theme::space::hair);
  bannerLayout->addWidget(bannerPreview_);
  column->addWidget(card(bannerKind(), bannerFrame));
  column->addStretch(1);

  return whiteScroll(content, QStringLiteral("pickImage"));
}

// Builds the same card for both kinds; `kind` decides the texts, the object names, how the preview
// is laid out and which flag the search button passes on.
QWidget* RestaurantPickImagePage::card(const Kind& kind, QWidget* preview) {
  auto* card = new ui::RoundedPanel(10);
  card->setObjectName(kind.isLogo ? QStringLiteral("logoCard") : QStringLiteral("bannerCard"));
  card->setBorder(theme::line, 1);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(theme::space::hair, theme::space::hair, theme::space::hair, theme::space::l);
  column->setSpacing(theme::space::ml);
  auto* header = new ui::RoundedPanel(9, theme::brand);
  auto* headerLayout = new QVBoxLayout(header);
  headerLayout->setContentsMargins(theme::space::l, theme::space::ms, theme::space::l, theme::space::ms);
  headerLayout->addWidget(ui::label(kind.title, {14, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  column->addWidget(header);
  auto* previewRow = new QHBoxLayout;
  previewRow->setContentsMargins(theme::space::l, 0, theme::space::l, 0);
  // The logo's ring has a fixed size, so it is centred without stretch; the banner has no
  // alignment and takes the full width of the row.
  previewRow->addWidget(preview, kind.isLogo ? 0 : 1, kind.isLogo ? Qt::AlignHCenter : Qt::Alignment());
  column->addLayout(previewRow);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(theme::space::l);
  buttons->addStretch(1);
  QPushButton* search = outlinedButton(QStringLiteral("BUSCAR"), QStringLiteral("folder2-open"), theme::palette::black, theme::palette::grey500);
  search->setObjectName(kind.isLogo ? QStringLiteral("buscarLogo") : QStringLiteral("buscarBanner"));
  // Copied so that the click handler holds a plain bool and not the `kind` reference, which
  // belongs to this call.
  const bool isLogo = kind.isLogo;
  connect(search, &QPushButton::clicked, this, [this, isLogo] {
    // Exactly one of the two flags is true here. A click handler cannot await, so the task is
    // started and left to run by itself.
    async::fireAndForget(pickImage(isLogo, !isLogo), QStringLiteral("pickImage"));
  });
  buttons->addWidget(search);
  // The camera is not offered on the desktop: shown, never active.
  QPushButton* camera = outlinedButton(QStringLiteral("CAMARA"), QStringLiteral("camera"), theme::palette::grey500, theme::line);
  camera->setObjectName(kind.isLogo ? QStringLiteral("camaraLogo") : QStringLiteral("camaraBanner"));
  camera->setEnabled(false);
  buttons->addWidget(camera);
  buttons->addStretch(1);
  column->addLayout(buttons);
  return card;
}

void RestaurantPickImagePage::fillPreviews() {
  auto& p = prefs_;
  // A file picked in this session goes before the stored picture, and with neither the address is
  // empty. Picked files are decoded again at each call, before it returns.
  auto show = [](NetworkImage* view, const QString& file, const QString& stored) {
    if (!file.isEmpty()) {
      view->setImage(previewOf(file));
      return;
    }
    view->setUrl(stored.isEmpty() ? QString() : NetworkImage::backendImageUrl(stored));
  };
  show(logoPreview_, logoFile_, p.getRestaurantProfileImg());
  show(bannerPreview_, bannerFile_, p.getRestaurantCoverImg());
}

QString RestaurantPickImagePage::cropFolder() {
  for (const char* name : {"TEMP", "TMP"}) {
    const QString value = qEnvironmentVariable(name);
    // A variable that is set but empty counts as unset, and the next name is tried.
    if (!value.isEmpty()) return value;
  }
#ifdef Q_OS_WIN
  // Nothing here creates this folder. QTemporaryDir makes just its own last level, so if the
  // folder is absent, `saveCrop` tells the user that the crop could not be saved.
  return QStringLiteral("C:\\Temp");
#else
  return QDir::tempPath();
#endif
}

QString RestaurantPickImagePage::cropExtension(const QString& chosenPath) {
  // The file's own suffix: a "." in a folder's name is no extension of the file.
  const int slash = std::max(chosenPath.lastIndexOf(QLatin1Char('/')), chosenPath.lastIndexOf(QLatin1Char('\\')));
  const int dot = chosenPath.lastIndexOf(QLatin1Char('.'));
  // In "C:\a.b\logo" the last dot is at 4 and the last separator at 6, so the name has no suffix
  // and ".jpg" is used. For a bare "logo" both are -1, which `<=` covers too. "logo." gives just
  // ".", which `encodeAs` refuses as an empty format.
  return dot <= slash ? QStringLiteral(".jpg") : chosenPath.mid(dot);
}

QString RestaurantPickImagePage::cropFileName(const QString& chosenPath, qint64 millis) {
  // The milliseconds set successive crops apart, and `saveCrop` refuses a name that exists
  // already. For "logo.PNG" at 1700000000000 it gives "crop_1700000000000.PNG".
  return QStringLiteral("crop_") + QString::number(millis) + cropExtension(chosenPath);
}

QByteArray RestaurantPickImagePage::encodeAs(const QImage& image, const QString& extension) {
  // ".PNG" and "png" both become "png", the lower-case form in which Qt lists its formats and
  // which the comparisons below expect.
  const QByteArray format = extension.mid(extension.startsWith(QLatin1Char('.')) ? 1 : 0).toLower().toLatin1();
  if (image.isNull() || format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) return {};
  QImage picture = image;
  if (isOpaqueFormat(format) && picture.hasAlphaChannel()) {
    // RGB32 has no alpha channel, so the picture is painted over a filled background. Converting
    // it without that step would expose whatever colour lies under the transparent pixels.
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(theme::surface);
    // The painter is a temporary that ends with this statement, so `flat` is no longer being
    // painted on when it is copied below.
    QPainter(&flat).drawImage(0, 0, picture);
    picture = flat;
  }
  QByteArray bytes;
  // The buffer writes straight into `bytes`, which is declared first so that it outlives the
  // buffer.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (format == "jpg" || format == "jpeg") writer.setQuality(90);
  // A failed write may have left part of a picture in `bytes`, so an empty array is returned
  // instead; callers take empty to mean that there is no crop.
  if (!writer.write(picture)) return {};
  return bytes;
}

QCoro::Task<> RestaurantPickImagePage::pickImage(bool isLogo, bool isBanner) {
  // Turns null if the page is destroyed during a wait. `this` cannot be tested for that, so `self`
  // is checked before members are touched again.
  QPointer<RestaurantPickImagePage> self(this);
  const QVariantMap args = picture_chooser::openArguments(prefs_, QStringLiteral("Selecciona una imagen"));
  const QString channel = QString::fromLatin1(channels::kFileSelector);
  QVariant chosen;
  try {
    chosen = co_await async::invokeChannel(channel, QStringLiteral("openFile"), args);
  } catch (const async::PlatformError& e) {
    debugPrint(QStringLiteral("Failed to pick image: ") + e.code() + QStringLiteral(": ") + e.message());
    // Nothing has been changed at this point, so there is nothing to put back.
    co_return;
  }
  const QString file = chosen.toString();
  // `self` comes first, since the next steps use members. A null or empty answer means that no
  // file was chosen.
  if (!self || chosen.isNull() || file.isEmpty()) co_return;
  picture_chooser::remember(prefs_, file);

  if (!isLogo && !isBanner) co_return;
  // Used before the next wait and not after it: the page may be gone by then, so the field is
  // chosen anew once `self` has been checked.
  QString& kindFile = isLogo ? logoFile_ : bannerFile_;
  const QString before = kindFile;
  // Set before cropping, so that the chosen file is what goes out when `cropImage` returns true
  // without a crop; a finished crop overwrites it with its own path.
  kindFile = file;
  const bool send = co_await cropImage(file, isBanner, isLogo);
  if (!self) co_return;
  if (!send) {
    // Nothing goes out, and the preview keeps what it showed.
    (isLogo ? logoFile_ : bannerFile_) = before;
    co_return;
  }
  // A shared copy keeps the provider alive for the request even if the page is destroyed
  // meanwhile.
  auto provider = provider_;
  const std::shared_ptr<QTemporaryDir> cropDir = cropDir_;  // the file stays while it is read
  // Remembered so that a failure can later tell whether the field still belongs to this upload.
  const QString upload = isLogo ? logoFile_ : bannerFile_;
  // On success the provider has stored the new paths.
  int uploaded = 0;
  // An exception is logged and leaves `uploaded` at 0, so it ends in the same branch as a refusal
  // by the backend.
  try {
    auto task = provider->uploadPhoto(upload, prefs_.getRestaurantId(), isLogo);
    uploaded = co_await task;
  } catch (const std::exception& e) {
    debugPrint(QStringLiteral("uploadPhoto: ") + QString::fromUtf8(e.what()));
  }
  if (!self) co_return;
  if (uploaded != 1) {
    // Refused, offline or unanswered: the picture the restaurant still has stays in view, and
    // the user is told, rather than shown a picture nobody else will see.
    QString& failedFile = isLogo ? logoFile_ : bannerFile_;
    // Put back only if the field still holds this upload: if the user has picked another file in
    // the meantime, the later choice stays.
    if (failedFile == upload) failedFile = before;
    fillPreviews();
    muestraAlerta(this, QStringLiteral("Error al subir la imagen"),
                  QStringLiteral("No se pudo guardar la imagen. Por favor intenta nuevamente."));
    co_return;
  }
  // The field now holds the file that was sent, so the preview shows that local picture rather
  // than loading the stored one.
  fillPreviews();
}

// Logs the reason and tells the user the same words. It does not stop anything itself: callers
// return an empty value after it.
void RestaurantPickImagePage::refuse(const QString& reason) {
  debugPrint(QStringLiteral("Error al recortar: ") + reason);
  muestraAlerta(this, QStringLiteral("Error al recortar"), reason);
}

QImage RestaurantPickImagePage::readCropSource(const QString& file) {
  QFile source(file);
  if (!source.open(QIODevice::ReadOnly)) {
    refuse(QStringLiteral("No se pudo leer el archivo: ") + source.errorString());
    return {};
  }
  const QByteArray bytes = source.readAll();
  // Closed before decoding, so the user's file is not held open while the picture is worked on.
  source.close();
  QString readError;
  const QImage picture = readPicture(bytes, &readError);
  // `readPicture` has already put the reason in words for the user.
  if (picture.isNull()) refuse(readError);
  return picture;
}

QString RestaurantPickImagePage::saveCrop(const QString& file, const QByteArray& cropped) {
  // A folder nobody else can write in: the file's name is predictable, and in the shared
  // temporary folder anyone could take it first. It keeps the crops shown until the page goes.
  if (!cropDir_) {
    // QTemporaryDir replaces the X's with random characters, so the folder's name cannot be known
    // beforehand, and deletes the folder when its last owner lets go.
    auto dir = std::make_shared<QTemporaryDir>(QDir(cropFolder()).filePath(QStringLiteral("crop-XXXXXX")));
    if (!dir->isValid()) {
      refuse(QStringLiteral("No se pudo guardar la imagen recortada: ") + dir->errorString());
      return {};
    }
    // Stored only once it is known to be valid, so after a failure the next crop tries again.
    cropDir_ = std::move(dir);
  }
  const QString path = cropDir_->filePath(cropFileName(file, QDateTime::currentMSecsSinceEpoch()));
  // A new file only, its owner's alone: whatever already has that name is neither followed
  // nor replaced.
  QFile out(path);
  if (!files::createNew(out)) {
    refuse(QStringLiteral("No se pudo guardar la imagen recortada: ") + out.errorString());
    return {};
  }
  // The flush is part of the test: a full disk may show up only when the buffered bytes are really
  // written out.
  if (out.write(cropped) != cropped.size() || !out.flush()) {
    // Copied before `remove`, which can replace the error text with its own.
    const QString error = out.errorString();
    out.remove();
    refuse(QStringLiteral("No se pudo guardar la imagen recortada: ") + error);
    return {};
  }
  out.close();
  return path;
}

// `file` is taken by value because the coroutine uses it after the dialog has closed, when a
// reference to the caller's string might no longer hold.
QCoro::Task<bool> RestaurantPickImagePage::cropImage(QString file, bool isBanner, bool isLogo) {
  QPointer<RestaurantPickImagePage> self(this);
  // Only a file that is a picture is ever sent, cropped or not.
  const QImage picture = readCropSource(file);
  if (picture.isNull()) co_return false;
  Navigator* nav = Navigator::of(this);
  // Without a navigator no dialog can be shown, and the picture, which has decoded by now, goes
  // out uncropped.
  if (!self || !nav) co_return true;

  // `isBanner` picks the aspect and the title, while the flags at the end pick the field to write;
  // `pickImage` passes exactly one as true from the cards.
  const Kind& kind = isBanner ? bannerKind() : logoKind();
  QWidget* dialog = cropDialog(kind, picture, cropExtension(file));
  const RouteResult shown = nav->showDialog(dialog, false, QStringLiteral("cropDialog"));
  const QVariant result = co_await shown;
  if (!self) co_return false;
  // Cancelled, or not encodable: true is returned without touching the path, so the chosen file
  // itself is uploaded.
  if (result.typeId() != QMetaType::QByteArray) co_return true;

  const QString path = saveCrop(file, result.toByteArray());
  // The user has been told by `saveCrop`; false makes `pickImage` restore the earlier path.
  if (path.isEmpty()) co_return false;
  if (isLogo) logoFile_ = path;
  if (isBanner) bannerFile_ = path;
  co_return true;
}
