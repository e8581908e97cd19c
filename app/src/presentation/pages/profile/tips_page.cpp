/*
 * Builds a scrolling page of selling tips: two video tiles with a coupon hint between them, under
 * a heading that stays in place. The constructor lays out the heading, takes the scrolling part
 * from crearCuerpo and hands both to the page frame; crearCuerpo in turn gets each tile from
 * videoContainer. The links are read from the settings while the page is being built, so a later
 * change in the settings does not reach a page that already exists. Nothing happens after that
 * until the user clicks a play button or the coupon picture.
 */
#include "presentation/pages/profile/tips_page.h"

#include "core/assets.h"
#include "core/async/task_utils.h"
#include "core/config/app_config.h"
#include "presentation/framework/navigator.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/launchers.h"
#include "presentation/widgets/icons.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace profile_ui;

namespace {

// A picture at most `maxWidth` wide keeping the proportions of `base`, scaled to cover,
// with rounded corners; optionally darkened.
class CoverPicture : public QWidget {
 public:
  // The proportions come from `base`, not from the image file, so the layout is the same when the
  // image is missing. The width of `base` must not be zero, because heightForWidth divides by it.
  CoverPicture(const QString& asset, QSize base, int radius, qreal shade)
      : image_(assetPath(asset)), base_(base), radius_(radius), shade_(shade) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMaximumWidth(base.width());
  }
  // A child kept in the middle of the picture.
  void setCentred(QWidget* child) {
    // The child is in no layout: resizeEvent alone positions it, so it needs its final size
    // beforehand. Reparenting hides a widget, so call this before the picture is shown. The
    // picture then owns the child.
    centred_ = child;
    child->setParent(this);
  }
  bool hasHeightForWidth() const override { return true; }
  // Whole-number arithmetic, multiplied before dividing: with a 400 x 230 base, a width of 300
  // gives 69000 / 400 = 172, and a width of 600 is capped to 400 and gives 230.
  int heightForWidth(int w) const override { return std::min(w, base_.width()) * base_.height() / base_.width(); }
  QSize sizeHint() const override { return base_; }
  QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    // Pins the height even where a parent layout ignores height-for-width. This can cause a second
    // resize, but the height depends on the width alone, so that one computes the same value and
    // the chain ends. It comes before the centring, which reads the new height: a 70 x 70 child in
    // 400 x 230 lands at (165, 80).
    setFixedHeight(heightForWidth(e->size().width()));
    if (centred_) centred_->move((width() - centred_->width()) / 2, (height() - centred_->height()) / 2);
    QWidget::resizeEvent(e);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), radius_, radius_);
    p.setClipPath(clip);
    if (image_.isNull()) {
      p.fillRect(rect(), theme::palette::grey300);
    } else {
      // Expanding fills the whole widget and lets one dimension overflow. An 800 x 600 image in
      // 400 x 230 becomes 400 x 300 and is drawn from y = -35, losing 35 pixels at the top and at
      // the bottom.
      const QSizeF scaled = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
      p.drawPixmap(QRectF(QPointF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled), image_,
                   QRectF(image_.rect()));
    }
    // Painted last so that it darkens the image; a shade of 0.4 becomes 102 out of 255, and 0
    // skips the step.
    if (shade_ > 0) p.fillRect(rect(), theme::shade(int(255 * shade_)));
  }

 private:
  QPixmap image_;
  QSize base_;
  int radius_;
  qreal shade_;
  QWidget* centred_ = nullptr;
};

}  // namespace

QString TipsPage::packingVideoLink() { return AppConfig::instance().value(QStringLiteral("tips_packing_video_url")); }
QString TipsPage::errandVideoLink() { return AppConfig::instance().value(QStringLiteral("tips_errand_video_url")); }

TipsPage::TipsPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TipsPage"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QWidget;
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(theme::space::xl, theme::space::xs, theme::space::xl, theme::space::s);
  headerColumn->setSpacing(theme::space::sm);
  headerColumn->addWidget(
      ui::label(QStringLiteral("TIPS"), {22, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  headerColumn->addWidget(
      ui::label(QStringLiteral("Aquí encontrarás ideas y sugerencias para mejorar e incrementar las "
                               "ventas de tu Comercio."),
                {14, QFont::Normal, theme::textMuted}, Qt::AlignJustify, true));
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  ui::setLook(line, ui::looks::frameLine(theme::palette::black, true));
  headerColumn->addSpacing(theme::space::xs);
  headerColumn->addWidget(line);
  column->addWidget(header);
  // The stretch gives the scrolling part all the height that the heading leaves.
  column->addWidget(crearCuerpo(), 1);
  ui::framePage(this, {.leading = ui::backButton(backStyle(BackShape::Round)), .centreTitle = true, .body = body});
}

QWidget* TipsPage::crearCuerpo() {
  auto* holder = new ui::CentredColumnHolder(600, 20);
  QVBoxLayout* column = holder->column();
  column->setSpacing(0);
  column->addWidget(videoContainer(QStringLiteral("Como empaquetar los productos correctamente"), packingVideoLink(),
                                   QStringLiteral("lib/src/assets/empaquetar_productos.jpg"), QStringLiteral("videoPacking")));
  column->addSpacing(30);

  column->addWidget(ui::label(QStringLiteral("Atrae más clientes creando Cupones de Descuento"),
                              {17, QFont::DemiBold, theme::text}, Qt::AlignCenter, true));
  column->addSpacing(theme::space::xs);
  column->addWidget(ui::label(QStringLiteral("Recuerda que puedes crear Cupones PUBLICOS y PRIVADOS"),
                              {13, QFont::Normal, theme::textMuted}, Qt::AlignCenter, true));
  column->addSpacing(theme::space::ms);
  auto* couponTap = new ui::TapArea;
  couponTap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);  // follows the picture's height
  couponTap->setObjectName(QStringLiteral("couponPicture"));
  couponTap->setToolTip(QStringLiteral("Ir a Cupones"));
  couponTap->setMaximumWidth(400);
  auto* couponLayout = new QVBoxLayout(couponTap);
  couponLayout->setContentsMargins(0, 0, 0, 0);
  auto* coupon = new CoverPicture(QStringLiteral("lib/src/assets/cupon.png"), QSize(400, 200), 0, 0);
  // Lets clicks fall through the picture to the tap area around it, which is what emits clicked.
  coupon->setAttribute(Qt::WA_TransparentForMouseEvents);
  couponLayout->addWidget(coupon);
  connect(couponTap, &ui::TapArea::clicked, this, [this] {
    // The navigator is looked up at the click, when the page is already in its place in the widget
    // tree; if none is found, the click does nothing.
    if (Navigator* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("coupons"));
  });
  column->addWidget(couponTap, 0, Qt::AlignHCenter);
  column->addSpacing(30);

  column->addWidget(videoContainer(QStringLiteral("Como solicitar un Mandado"), errandVideoLink(),
                                   QStringLiteral("lib/src/assets/solicitar_mandados.jpg"), QStringLiteral("videoErrand")));
  column->addSpacing(30);
  // Takes up spare height in a tall window, so the tiles stay together at the top instead of
  // spreading out.
  column->addStretch(1);

  QScrollArea* scroll = whiteScroll(holder, QStringLiteral("tips"));
  return scroll;
}

QWidget* TipsPage::videoContainer(const QString& title, const QString& link, const QString& asset, const QString& name) {
  auto* tile = new QWidget;
  // Only the tile's own name differs between the two videos; the thumbnail and the play button
  // inside have the same names in both, so a lookup by name has to start from the tile.
  tile->setObjectName(name);
  auto* column = new QVBoxLayout(tile);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(theme::space::s);
  column->addWidget(ui::label(title, {16, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  auto* picture = new CoverPicture(asset, QSize(400, 230), 14, 0.4);
  picture->setObjectName(QStringLiteral("videoThumbnail"));
  auto* play = new QToolButton;
  play->setObjectName(QStringLiteral("playButton"));
  play->setFixedSize(70, 70);
  play->setIcon(QIcon(symbolIcon(QStringLiteral("play-fill"), 38, theme::surface)));
  play->setIconSize(QSize(38, 38));
  play->setCursor(Qt::PointingHandCursor);
  play->setToolTip(QStringLiteral("Ver video"));
  // The radius is half the button's width, 70 / 2 = 35, which makes it a circle. The fixed size
  // must therefore be set before this line.
  ui::setLook(play, ui::looks::roundSymbol(theme::shade(102), theme::shade(150), play->width() / 2));
  picture->setCentred(play);
  // Only the play button opens the video; a failure to open it is only printed.
  connect(play, &QToolButton::clicked, play, [link] { async::fireAndForget(launchURL(link), QStringLiteral("launchURL")); });
  column->addWidget(picture, 0, Qt::AlignHCenter);
  return tile;
}
