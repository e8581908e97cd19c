/*
 * Builds the panels of the app's dialogs as widgets and hands them to the Navigator, which shows
 * them as routes; the views for an empty list and for the start are built here too. The alert and
 * the confirmation begin with dialogPanel, the wait dialog with the bare titled frame, and each
 * adds its own rows to the frame's layout before calling showDialog. Where the context has no
 * navigator, no dialog is built. The start view's message label is found again by its object name,
 * which ties setLoaderMessage to loader().
 */
#include "presentation/ui/dialogs.h"

#include "core/assets.h"
#include "core/config/constants.h"
#include "presentation/framework/navigator.h"
#include "presentation/ui/progress_indicators.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// White rounded panel of a dialog route, wrapping its text at a comfortable width.
class DialogFrame : public QWidget {
 public:
  // The corners outside the rounded path stay see-through, since paintEvent fills the path and
  // nothing else.
  DialogFrame() { setAttribute(Qt::WA_TranslucentBackground); }
  QSize sizeHint() const override {
    QSize s = QWidget::sizeHint();
    s.setWidth(440);
    // The labels wrap, so the height depends on the width: it is worked out again for 440, because
    // the height of the base hint belongs to another width and could cut the text or leave a gap.
    if (hasHeightForWidth()) s.setHeight(heightForWidth(440));
    return s;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(path, theme::surface);
  }
};

// Plain text shows markup in a title or message literally, and word wrap gives the label a height
// that follows its width, which DialogFrame::sizeHint builds on.
QLabel* plainLabel(const QString& text, QWidget* parent, int pixelSize, QFont::Weight weight = QFont::Normal) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  QFont f = label->font();
  f.setPixelSize(pixelSize);
  f.setWeight(weight);
  label->setFont(f);
  return label;
}

// The frame comes back without a parent. Its layout has to stay a QVBoxLayout, because
// muestraAlerta and showConfirmDialog static_cast to that type.
QWidget* dialogFrame(const QString& title) {
  auto* frame = new DialogFrame;
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(24, 22, 24, 18);
  layout->setSpacing(14);
  auto* titleLabel = plainLabel(title, frame, 20, QFont::DemiBold);
  titleLabel->setObjectName(QStringLiteral("dialogTitle"));
  titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::text)));
  layout->addWidget(titleLabel);
  return frame;
}

// A picture scaled to fit a width limit and the height it is given, centred.
class FittedImage : public QWidget {
 public:
  FittedImage(const QString& file, int maxWidth, QWidget* parent) : QWidget(parent), pixmap_(file), maxWidth_(maxWidth) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  QSize sizeHint() const override {
    // Without a picture the hint still keeps room, half as high as the width limit (250 gives 250
    // x 125), and paintEvent leaves it blank.
    if (pixmap_.isNull()) return {maxWidth_, maxWidth_ / 2};
    // The height bound is so large that the width decides for any ordinary picture: 500 x 300 with
    // a limit of 250 gives 250 x 150.
    return pixmap_.size().scaled(maxWidth_, 10000, Qt::KeepAspectRatio);
  }
  // A minimum of zero lets a low window squeeze the picture rather than the message above it.
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (pixmap_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The tighter bound wins: a 500 x 300 picture with a limit of 250, in a widget of 400 x 75,
    // becomes 125 x 75 and starts at x = 137.
    const QSize s = pixmap_.size().scaled(std::min(maxWidth_, width()), height(), Qt::KeepAspectRatio);
    p.drawPixmap(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s), pixmap_);
  }

 private:
  QPixmap pixmap_;
  int maxWidth_;
};

// The empty-list animation: a shopping bag that bobs and tilts gently (our own drawing).
class BagAnimation : public QWidget {
 public:
  explicit BagAnimation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("emptyListAnimation"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    anim_.setStartValue(0.0);
    anim_.setEndValue(1.0);
    anim_.setDuration(1600);
    // Loops until stopped. One pass from 0 to 1 is a full period of the sine in paintEvent, so the
    // last frame meets the first without a jump.
    anim_.setLoopCount(-1);
    QObject::connect(&anim_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  }
  QSize sizeHint() const override { return {250, 250}; }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  // The animation is tied to being shown, so a hidden view causes no repaints.
  void showEvent(QShowEvent*) override { anim_.start(); }
  void hideEvent(QHideEvent*) override { anim_.stop(); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min<qreal>({250.0, qreal(width()), qreal(height())});
    if (side < 20) return;
    const qreal t = anim_.currentValue().toReal();
    // At the full side of 250 the bag moves up to 10 pixels each way, and a smaller bag
    // proportionally less.
    const qreal bob = std::sin(t * 2 * M_PI) * side * 0.04;
    // The origin moves to the middle of the widget before the rotation and back by half a side
    // after it, so the bag tilts about its own centre; in another order it would swing about a
    // corner.
    p.translate(width() / 2.0, height() / 2.0 + bob);
    p.rotate(std::sin(t * 2 * M_PI) * 4);
    p.translate(-side / 2, -side / 2);
    const QPixmap bag = appIcon(AppIcon::ShoppingBag, int(side), theme::brand);
    p.drawPixmap(QRectF(0, 0, side, side), bag, QRectF(bag.rect()));
  }

 private:
  QVariantAnimation anim_;
};

}  // namespace

QPushButton* dialogActionButton(const QString& text, const QColor& background, const QColor& foreground, int radius) {
  auto* b = new QPushButton(text);
  b->setCursor(Qt::PointingHandCursor);
  b->setMinimumHeight(40);
  QFont f = b->font();
  f.setPixelSize(14);
  f.setWeight(QFont::DemiBold);
  b->setFont(f);
  // Each arg call fills the lowest placeholders left, so the calls must follow the numbers: text
  // and fill colours take %1 and %2, the radius %3, the two shades %4 and %5. name() writes
  // #rrggbb, which drops any alpha.
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                  " padding: 8px 22px; }"
                                  "QPushButton:hover { background: %4; }"
                                  "QPushButton:pressed { background: %5; }")
                       .arg(background.name(), foreground.name())
                       .arg(radius)
                       .arg(background.lighter(115).name(), background.darker(115).name()));
  return b;
}

QWidget* dialogPanel(const QString& title, const QString& message) {
  QWidget* frame = dialogFrame(title);
  auto* messageLabel = plainLabel(message, frame, 15);
  messageLabel->setObjectName(QStringLiteral("dialogMessage"));
  messageLabel->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::textStrong)));
  frame->layout()->addWidget(messageLabel);
  return frame;
}

// Given actions are placed in their order after a stretch that pushes them to the end of the row.
// Nothing is connected to them here, so closing the dialog is up to their own click handlers.
void muestraAlerta(QWidget* context, const QString& title, const QString& message, const QList<QWidget*>& actions,
                   bool dismissible) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return;
  QWidget* frame = dialogPanel(title, message);
  auto* layout = static_cast<QVBoxLayout*>(frame->layout());
  layout->addSpacing(4);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  buttons->addStretch();
  if (actions.isEmpty()) {
    QPushButton* ok = dialogActionButton(QStringLiteral("Entiendo"), theme::palette::black, theme::surface, 20);
    ok->setParent(frame);
    ok->setObjectName(QStringLiteral("dialogOk"));
    // The frame is also the context object: the connection ends with it, so the captured pointer
    // is not used after the frame is deleted.
    QObject::connect(ok, &QPushButton::clicked, frame, [frame] { Navigator::closeRouteOf(frame); });
    buttons->addWidget(ok);
    ui::setDialogKeys(ok);
  } else {
    for (QWidget* a : actions) buttons->addWidget(a);
    // The last action is the one the dialog leads to.
    ui::setDialogKeys(qobject_cast<QAbstractButton*>(actions.last()));
  }
  layout->addLayout(buttons);
  nav->showDialog(frame, dismissible, QStringLiteral("alert"));
}

void mostrarLoading(QWidget* context, const QString& textToShow) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return;
  QWidget* frame = dialogFrame(textToShow.isEmpty() ? QStringLiteral("Espere...") : textToShow);
  frame->layout()->setContentsMargins(24, 22, 24, 26);
  auto* bar = new LinearProgressIndicator(frame, theme::brand, theme::palette::grey200);
  frame->layout()->addWidget(bar);
  nav->showDialog(frame, false, QStringLiteral("loading_dialog"));
}

namespace ui {

// Null pointers are passed on as they are: `cancel` is null by default, and muestraAlerta's cast
// yields null when the last action is not a button.
void setDialogKeys(QAbstractButton* main, QAbstractButton* cancel) {
  Navigator::pressedBy(main, Navigator::Key::Enter);
  Navigator::pressedBy(cancel, Navigator::Key::Escape);
}

OpenRoute showWait(QWidget* context, const QString& textToShow) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return {};
  mostrarLoading(context, textToShow);
  // mostrarLoading returns no route, so the handle is made from the top one straight after it; a
  // route shown between the two calls would be taken for the wait dialog.
  return OpenRoute(nav->top());
}

RouteResult showConfirmDialog(QWidget* context, const ConfirmDialog& d,
                              std::function<void(QPointer<QWidget> dialog)> onConfirm) {
  Navigator* nav = Navigator::of(context);
  // The caller still gets a result here, one already completed, and `onConfirm` is not called.
  if (!nav) return RouteResult::completed();
  QWidget* panel = dialogPanel(d.title, d.message);
  panel->setObjectName(d.name);
  auto* layout = static_cast<QVBoxLayout*>(panel->layout());
  if (d.spacingAbove > 0) layout->addSpacing(d.spacingAbove);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(12);
  QPushButton* cancel = dialogActionButton(d.cancelText, d.cancelFill, d.cancelTextColor, d.radius);
  cancel->setObjectName(d.cancelName);
  QPushButton* confirm = dialogActionButton(d.confirmText, d.confirmFill, d.confirmTextColor, d.radius);
  confirm->setObjectName(d.confirmName);
  // The Ignored policy makes the layout disregard the width the texts ask for, and the equal
  // stretch below then halves whatever row there is.
  if (d.buttonsShrink)
    for (QPushButton* b : {cancel, confirm}) {
      b->setMinimumWidth(0);
      b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
  buttons->addWidget(cancel, 1);
  buttons->addWidget(confirm, 1);
  setDialogKeys(confirm, cancel);
  layout->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, panel, [panel] { Navigator::closeRouteOf(panel); });
  // The dialog goes out as a QPointer, which turns null once the panel is deleted, so a callback
  // that finishes later can test it first. The callable lives in the connection, which keeps it
  // for a second press.
  QObject::connect(confirm, &QPushButton::clicked, panel, [panel, onConfirm = std::move(onConfirm)] {
    if (onConfirm) onConfirm(QPointer<QWidget>(panel));
  });
  return nav->showDialog(panel, d.dismissible, d.routeName.isEmpty() ? d.name : d.routeName);
}

}  // namespace ui

// `lottieAsset` is tested for being empty and is not loaded: any name selects the drawn bag.
QWidget* muestraWidgetSinDatos(const QString& message, const QString& lottieAsset) {
  auto* view = new QWidget;
  view->setObjectName(QStringLiteral("sinDatos"));
  auto* column = new QVBoxLayout(view);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* text = plainLabel(message, view, 20);
  text->setObjectName(QStringLiteral("sinDatosMessage"));
  text->setAlignment(Qt::AlignCenter);
  // The padding goes on a layout: a label's own margins are reset by any style change.
  auto* padded = new QVBoxLayout;
  padded->setContentsMargins(20, 40, 20, 0);
  padded->addWidget(text);
  column->addLayout(padded);
  if (lottieAsset.isEmpty())
    column->addWidget(new FittedImage(assetPath(QStringLiteral("lib/src/assets/logo_gris.png")), 250, view), 1);
  else
    column->addWidget(new BagAnimation(view), 1);
  column->addSpacing(50);
  return view;
}

QWidget* loader() {
  auto* view = new QWidget;
  view->setObjectName(QStringLiteral("loader"));
  auto* column = new QVBoxLayout(view);
  // This stretch and the one at the end share the spare height, which keeps the group in the
  // middle.
  column->addStretch();
  auto* logo = new QLabel(view);
  const QPixmap pm(assetPath(QStringLiteral("lib/src/assets/logo.png")));
  if (!pm.isNull()) {
    // The logo is 150 logical pixels wide at any ratio: 1.5 scales the file to 225 pixels, while a
    // ratio of 1 or less counts as 2 and gives 300. Without setDevicePixelRatio those pixels would
    // be taken as logical ones.
    const qreal dpr = view->devicePixelRatioF() > 1 ? view->devicePixelRatioF() : 2.0;
    QPixmap scaled = pm.scaledToWidth(int(150 * dpr), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    logo->setPixmap(scaled);
  }
  logo->setAlignment(Qt::AlignCenter);
  column->addWidget(logo, 0, Qt::AlignHCenter);
  column->addSpacing(50);
  column->addWidget(new CircularProgressIndicator(view, 2), 0, Qt::AlignHCenter);
  column->addSpacing(50);
  auto* text = plainLabel(QStringLiteral("Iniciando..."), view, 20);
  // plainLabel turns wrapping on, and a centred label gets no more than its hinted width, so this
  // short line could otherwise break in two.
  text->setWordWrap(false);
  text->setAlignment(Qt::AlignCenter);
  text->setContentsMargins(20, 20, 20, 20);
  text->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::textStrong)));
  column->addWidget(text, 0, Qt::AlignHCenter);
  // Why the start is still waiting, while it reads again by itself; full width, so that a long
  // text wraps at the view's width.
  auto* message = plainLabel(QString(), view, 15);
  message->setObjectName(QStringLiteral("loaderMessage"));
  message->setAlignment(Qt::AlignCenter);
  message->setContentsMargins(20, 0, 20, 0);
  message->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::textMuted)));
  // While hidden, the label takes no room in the column.
  message->hide();
  column->addWidget(message);
  column->addStretch();
  return view;
}

// A null view, or one without the label that loader() names, is left alone.
void setLoaderMessage(QWidget* loaderView, const QString& message) {
  auto* label = loaderView ? loaderView->findChild<QLabel*>(QStringLiteral("loaderMessage")) : nullptr;
  if (!label) return;
  label->setText(message);
  label->setVisible(!message.isEmpty());
}
