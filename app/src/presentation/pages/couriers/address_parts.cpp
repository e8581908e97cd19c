#include "presentation/pages/couriers/address_parts.h"

#include "data/preferences/user_preferences_repository_impl.h"
#include "presentation/framework/navigator.h"
#include "presentation/utils/page_parts.h"
#include "presentation/ui/progress_indicators.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/tap_frame.h"

#include <QEvent>

#include <algorithm>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// One line of bold text cut with an ellipsis when it does not fit.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(const QString& text, QWidget* parent = nullptr) : QLabel(parent), full_(text) {
    setTextFormat(Qt::PlainText);
    setMinimumWidth(40);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QLabel::setText(text);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    QLabel::resizeEvent(e);
  }

 private:
  QString full_;
};

QLabel* plain(const QString& text, int px, bool bold, const QString& color) { return plainText(text, px, bold, color); }

void softShadow(QWidget* w, int blur = 10, int alpha = 45) {
  auto* shadow = new QGraphicsDropShadowEffect(w);
  shadow->setBlurRadius(blur);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, alpha));
  w->setGraphicsEffect(shadow);
}

class TapRow : public TapFrame {
 public:
  explicit TapRow(std::function<void()> onTap) : TapFrame(std::move(onTap)) {
    setAttribute(Qt::WA_Hover);
    setObjectName(QStringLiteral("tapRow"));
    setStyleSheet(QStringLiteral("QFrame#tapRow { background: transparent; border-radius: 8px; }"
                                 "QFrame#tapRow:hover { background: #F7F7F7; }"));
  }
};


}  // namespace

QLabel* iconLabel(const QString& symbol, int size, const QColor& color) {
  auto* label = new QLabel;
  label->setPixmap(symbolIcon(symbol, size, color));
  label->setFixedSize(size, size);
  return label;
}

QLabel* plainText(const QString& text, int px, bool bold, const QString& color, Qt::Alignment align, bool wrap) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(align);
  label->setWordWrap(wrap);
  QFont f = label->font();
  f.setPixelSize(px);
  f.setBold(bold);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(color));
  return label;
}

QVBoxLayout* whitePageColumn(QWidget* page) {
  paintWhite(page);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  return column;
}

QScrollArea* scrolling(QWidget* content, bool transparent) {
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(content);
  if (transparent) {
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
  } else {
    // Under the application's style sheet the page's palette does not reach the viewport
    // and the content, which would keep the toolkit's grey: a rule of their own does.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, #qt_scrollarea_viewport, #qt_scrollarea_viewport > QWidget"
                                         " { background: white; }"));
  }
  return scroll;
}

void clearLayout(QLayout* layout, int keep) {
  while (layout->count() > keep) {
    QLayoutItem* item = layout->takeAt(0);
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
}

QToolButton* orangeSquareButton(const QString& symbol, const QString& toolTip) {
  auto* button = new QToolButton;
  button->setIcon(QIcon(symbolIcon(symbol, 20, Qt::white)));
  button->setIconSize(QSize(20, 20));
  button->setFixedSize(36, 36);
  button->setCursor(Qt::PointingHandCursor);
  button->setToolTip(toolTip);
  button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 6px; }"
                                       "QToolButton:hover { background: #FB8C00; }")
                            .arg(kOrange.name()));
  return button;
}

QString emptyAddressBookText() {
  if (prefs().getRestaurantId() < 1)
    return QStringLiteral("El listado de direcciones frecuentes solo se puede \n\n mostrar si ya iniciaste sesión.");
  return QStringLiteral("Aún no tienes direcciones para mostrar \n\n en tu listado de ubicaciones frecuentes.");
}

void RoundedSheet::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal r = 20;
  QPainterPath path;
  const QRectF box = rect();
  path.addRoundedRect(QRectF(box.left(), box.top(), box.width(), box.height() + r), r, r);
  p.fillPath(path, Qt::white);
}


QWidget* divider() {
  auto* line = new QFrame;
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
  return line;
}

QWidget* placeRow(const LocationResultsModel& place, int pinSize, int arrowSize, std::function<void()> onTap) {
  auto* both = new QWidget;
  auto* pair = new QVBoxLayout(both);
  pair->setContentsMargins(0, 0, 0, 0);
  pair->setSpacing(0);
  pair->addWidget(listRow(iconLabel(QStringLiteral("geo-alt-fill"), pinSize, kOrange), place.mainText.value_or(QString()),
                          place.secondaryText.value_or(QString()),
                          symbolIcon(QStringLiteral("chevron-right"), arrowSize, QColor(0x9E, 0x9E, 0x9E)),
                          std::move(onTap), QStringLiteral("resultRow"), 14));
  pair->addWidget(divider());
  return both;
}

QWidget* centredRow(QWidget* content, int maxWidth, const QMargins& margins) {
  auto* row = new QWidget;
  auto* centred = new QHBoxLayout(row);
  centred->setContentsMargins(0, 0, 0, 0);
  centred->setSpacing(0);
  auto* holder = new QWidget;
  holder->setMaximumWidth(maxWidth);
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(margins);
  column->setSpacing(0);
  column->addWidget(content);
  centred->addWidget(holder);
  return row;
}

QWidget* listRow(QWidget* leading, const QString& title, const QString& subtitle, const QPixmap& trailing,
                 std::function<void()> onTap, const QString& objectName, int titlePx, bool boldTitle) {
  auto* row = new TapRow(std::move(onTap));
  if (!objectName.isEmpty()) row->setObjectName(objectName);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(14);
  if (leading) {
    // A box of one width for every leading picture keeps the texts of the rows aligned.
    auto* box = new QWidget;
    box->setFixedWidth(std::max(32, leading->sizeHint().width()));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(leading, 0, Qt::AlignCenter);
    layout->addWidget(box, 0, Qt::AlignVCenter);
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = plain(title, titlePx, boldTitle, QStringLiteral("#212121"));
  titleLabel->setObjectName(QStringLiteral("rowTitle"));
  titleLabel->setWordWrap(true);
  texts->addWidget(titleLabel);
  if (!subtitle.isEmpty()) {
    auto* sub = plain(subtitle, 13, false, QStringLiteral("#757575"));
    sub->setObjectName(QStringLiteral("rowSubtitle"));
    sub->setWordWrap(true);
    texts->addWidget(sub);
  }
  layout->addLayout(texts, 1);
  if (!trailing.isNull()) {
    auto* icon = new QLabel;
    icon->setPixmap(trailing);
    layout->addWidget(icon, 0, Qt::AlignVCenter);
  }
  return row;
}

QWidget* orangeBackButton(QWidget* page, std::function<void()> onBack) {
  QToolButton* button = orangeSquareButton(QStringLiteral("arrow-left"), QStringLiteral("Regresar"));
  button->setObjectName(QStringLiteral("back"));
  QPointer<QWidget> target(page);
  QObject::connect(button, &QToolButton::clicked, button, [target, onBack] {
    if (onBack) {
      onBack();
      return;
    }
    if (target)
      if (Navigator* nav = Navigator::of(target)) nav->maybePop();
  });
  return button;
}

QWidget* pageBar(QWidget* page, const QString& title, QWidget* trailing) {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("pageBar"));
  bar->setFixedHeight(56);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 8, 12, 8);
  QWidget* back = orangeBackButton(page);
  row->addWidget(back);
  auto* titleLabel = plain(title, 18, true, QStringLiteral("#212121"));
  titleLabel->setObjectName(QStringLiteral("pageTitle"));
  titleLabel->setAlignment(Qt::AlignCenter);
  row->addWidget(titleLabel, 1);
  // The same width at the right keeps the title in the middle.
  QWidget* right = trailing ? trailing : new QWidget;
  if (!trailing) right->setFixedSize(back->sizeHint());
  row->addWidget(right);
  return bar;
}

QWidget* restaurantPicture(QWidget* parent) {
  auto* ring = new QWidget(parent);
  ring->setObjectName(QStringLiteral("restaurantPicture"));
  ring->setFixedSize(32, 32);
  ring->setStyleSheet(QStringLiteral("background: %1; border-radius: 16px;").arg(kOrange.name()));
  auto* image = new NetworkImage(ring);
  image->setGeometry(2, 2, 28, 28);
  image->setShape(NetworkImage::Shape::Circle);
  image->setBackground(Qt::white);
  image->setFit(NetworkImage::Fit::Cover);
  const QString logo = prefs().getRestaurantProfileImg();
  if (!logo.isEmpty()) image->setUrl(NetworkImage::backendImageUrl(logo));
  return ring;
}

QWidget* chipButton(const QString& text, const QColor& fill, const QColor& border, const QColor& textColor,
                    std::function<void()> onTap, const QString& objectName) {
  auto* chip = new QPushButton(text);
  if (!objectName.isEmpty()) chip->setObjectName(objectName);
  chip->setCursor(Qt::PointingHandCursor);
  QFont f = chip->font();
  f.setPixelSize(12);
  f.setBold(true);
  chip->setFont(f);
  chip->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %3; border: 1px solid %2; border-radius: 13px;"
                                     " padding: 4px 14px; min-height: 18px; }"
                                     "QPushButton:hover { border-width: 2px; }")
                          .arg(fill.name(), border.name(), textColor.name()));
  chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  QObject::connect(chip, &QPushButton::clicked, chip, [onTap] {
    if (onTap) onTap();
  });
  return chip;
}

QWidget* addressCard(const AddressModel& address, QWidget* trailing) {
  auto* holder = new QWidget;
  auto* outer = new QVBoxLayout(holder);
  outer->setContentsMargins(16, 6, 16, 6);
  auto* card = new QFrame;
  card->setObjectName(QStringLiteral("addressCard"));
  card->setStyleSheet(QStringLiteral("QFrame#addressCard { background: white; border-radius: 10px; }"));
  softShadow(card);
  outer->addWidget(card);

  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(6);
  auto* marker = new QLabel;
  marker->setPixmap(symbolIcon(QStringLiteral("geo-alt-fill"), 16, QColor(0x9E, 0x9E, 0x9E)));
  titleRow->addWidget(marker);
  auto* title = new ElidedLabel(address.instructions + QStringLiteral(" ( ") + address.contactPhone + QStringLiteral(" )"));
  title->setObjectName(QStringLiteral("addressTitle"));
  QFont f = title->font();
  f.setPixelSize(14);
  f.setBold(true);
  title->setFont(f);
  title->setStyleSheet(QStringLiteral("color: #212121;"));
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  auto* street = plain(address.street, 13, false, QStringLiteral("#757575"));
  street->setObjectName(QStringLiteral("addressStreet"));
  street->setWordWrap(true);
  street->setContentsMargins(22, 0, 0, 0);
  // 220 wide for the text; its wrapped height is reserved, so that the card grows with it.
  street->setFixedWidth(220 + 22);
  street->setMinimumHeight(street->heightForWidth(220 + 22));
  column->addWidget(street);
  if (trailing) {
    auto* chipRow = new QHBoxLayout;
    chipRow->setContentsMargins(22, 2, 0, 0);
    chipRow->addWidget(trailing);
    chipRow->addStretch();
    column->addLayout(chipRow);
  }
  return holder;
}

// ---------------------------------------------------------------------------------------------

PagedList::PagedList(QWidget* parent) : QWidget(parent) {
  stack_ = new QStackedLayout(this);
  emptyHolder_ = new QWidget;
  auto* emptyLayout = new QVBoxLayout(emptyHolder_);
  emptyLayout->setContentsMargins(0, 0, 0, 0);
  stack_->addWidget(emptyHolder_);

  column_ = new LazyColumn;
  column_->setObjectName(QStringLiteral("pagedListScroll"));
  column_->setPadding(QMargins(0, 6, 0, 12));
  stack_->addWidget(column_);
  column_->viewport()->installEventFilter(this);

  connect(column_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    const QScrollBar* bar = column_->verticalScrollBar();
    if (bar->maximum() > 0 && value == bar->maximum()) emit endReached();
  });

  spinner_ = new CircularProgressIndicator(this);
  spinner_->setObjectName(QStringLiteral("listSpinner"));
  spinner_->setFixedSize(36, 36);
  spinner_->hide();
  refreshIndicator_ = new CircularProgressIndicator(this, 2.5);
  refreshIndicator_->setObjectName(QStringLiteral("refreshIndicator"));
  refreshIndicator_->setFixedSize(30, 30);
  refreshIndicator_->hide();
  updateView();
}

void PagedList::setRowBuilder(std::function<QWidget*(int)> builder) {
  column_->setRowBuilder([this, builder = std::move(builder)](int index) -> QWidget* {
    QWidget* row = builder ? builder(index) : nullptr;
    if (!row) return nullptr;
    // A drag that starts on a row pulls the list too.
    std::function<void(QObject*)> watch = [&](QObject* o) {
      o->installEventFilter(this);
      for (QObject* c : o->children())
        if (c->isWidgetType()) watch(c);
    };
    watch(row);
    return row;
  });
}

void PagedList::setCount(int count) {
  column_->setCount(count);
  updateView();
}

int PagedList::rowCount() const { return column_->count(); }

QWidget* PagedList::rowWidget(int index) const { return column_->rowWidget(index); }

void PagedList::setEmptyView(QWidget* view) {
  if (empty_) empty_->deleteLater();
  empty_ = view;
  if (view) emptyHolder_->layout()->addWidget(view);
  updateView();
}

void PagedList::setLoading(bool loading) {
  loading_ = loading;
  updateView();
}

void PagedList::setRefreshing(bool refreshing) {
  refreshing_ = refreshing;
  updateView();
}

void PagedList::updateView() {
  const bool hasRows = rowCount() > 0;
  stack_->setCurrentWidget(hasRows ? static_cast<QWidget*>(column_) : emptyHolder_);
  spinner_->setVisible(hasRows && loading_);
  refreshIndicator_->setVisible(hasRows && refreshing_);
  placeOverlays();
  spinner_->raise();
  refreshIndicator_->raise();
}

void PagedList::placeOverlays() {
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
  refreshIndicator_->move((width() - refreshIndicator_->width()) / 2, 10);
}

void PagedList::resizeEvent(QResizeEvent*) {
  // Rows stay readable in a wide window: at most kMaxRowWidth, in the middle.
  const int side = std::max(0, (width() - kMaxRowWidth) / 2);
  if (side != side_) {
    side_ = side;
    column_->setPadding(QMargins(side, 6, side, 12));
  }
  placeOverlays();
}

bool PagedList::eventFilter(QObject* watched, QEvent* event) {
  const QScrollBar* bar = column_->verticalScrollBar();
  const bool atTop = bar->value() == 0;
  switch (event->type()) {
    case QEvent::Wheel: {
      if (watched != column_->viewport()) break;
      const int dy = static_cast<QWheelEvent*>(event)->angleDelta().y();
      if (dy > 0 && atTop) {
        wheelPull_ += dy;
        if (wheelPull_ >= 240) {  // two notches past the top
          wheelPull_ = 0;
          emit refreshRequested();
        }
      } else {
        wheelPull_ = 0;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      dragging_ = e->button() == Qt::LeftButton && atTop;
      dragStartY_ = int(e->globalPosition().y());
      break;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (dragging_ && atTop && int(e->globalPosition().y()) - dragStartY_ > kPullThreshold) {
        dragging_ = false;
        emit refreshRequested();
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      dragging_ = false;
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

