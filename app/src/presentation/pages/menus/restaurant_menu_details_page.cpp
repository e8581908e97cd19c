/*
 * Shows one menu item with its sections of extras, and lets the restaurant create, edit, switch
 * off, mark as required or delete them. A read fills sections_ or messageText_, showRows turns
 * that into a flat list of typed rows, and the lazy list calls buildRow for the rows it needs. Row
 * widgets carry section and item indexes into sections_, so the rows are rebuilt whenever that
 * list is replaced. Edits go through a bottom sheet whose values live in page members until the
 * save coroutine reads them. Saves and deletions go to the provider through shared helpers, and a
 * generation counter keeps an older read from overwriting a newer one.
 */
#include "presentation/pages/menus/restaurant_menu_details_page.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "core/preferences/user_preferences_repository_impl.h"
#include "presentation/ui/elided_label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/currency_input_formatter.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/bottom_sheet_check.h"
#include "presentation/widgets/edit_sheet.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/network_image.h"
#include "presentation/widgets/swipe_row.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <exception>

using namespace menus;

namespace {

// An extra item's name: it asks for the width of its text on one line, so that its row gives
// it that room before the gap ahead of the price, and it wraps only in a row too short.
class ItemName : public QLabel {
 public:
  explicit ItemName(const QString& text) : QLabel(text) { setWordWrap(true); }
  // Measures the whole text on a single line and adds the margins plus one spare pixel: a text 120
  // px wide with no margins asks for 121. The height is then the wrapped height at that width, so
  // the two numbers of the hint belong together.
  QSize sizeHint() const override {
    const QMargins m = contentsMargins();
    const int w = fontMetrics().horizontalAdvance(text()) + m.left() + m.right() + 2 * margin() + 1;
    return {w, heightForWidth(w)};
  }
};

// The photo header shrinks from kHeaderMax to kHeaderMin pixels as the list scrolls. The first
// list row is exactly kHeaderMax high, so changing that value moves both together.
constexpr int kHeaderMax = 280;
constexpr int kHeaderMin = 110;
constexpr int kRadius = 10;

// One piece of a section's white card: the header (rounded upper corners), a bar or a row;
// the last piece rounds its lower corners and casts a shadow.
class Piece : public QWidget {
 public:
  // Without the translucent background the widget's own rectangle would show behind the rounded
  // corners and in the strip kept for the shadow.
  explicit Piece(bool roundTop) : roundTop_(roundTop) { setAttribute(Qt::WA_TranslucentBackground); }
  void setLast(bool last) {
    last_ = last;
    update();
  }
  bool isLast() const { return last_; }
  // A pinned header rounds its lower corners too and draws a thin line under itself.
  void setPinned(bool pinned) {
    pinned_ = pinned;
    update();
  }
  bool isPinned() const { return pinned_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A piece that is both last and pinned still gives up only one strip of 4 px at the bottom;
    // either state alone is enough to round the lower corners.
    const bool roundBottom = last_ || pinned_;
    QRectF r = rect();
    if (roundBottom) r.adjust(0, 0, 0, -4);  // room for the shadow
    if (last_) {
      // Three rounded rectangles are laid from the widest to the narrowest. For i = 3 the bottom
      // edge lies 3 px below the card, which still fits in the 4 px kept free; the card is filled
      // afterwards and covers their middle.
      for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(theme::shade(12));
        p.drawRoundedRect(r.adjusted(-i * 0.4, i * 0.5, i * 0.4, i * 1.0), kRadius, kRadius);
      }
    }
    QPainterPath path;
    // A radius of zero turns the matching corner into a plain right angle: the curve is skipped
    // and the straight lines meet at the corner itself.
    const qreal top = roundTop_ ? kRadius : 0;
    const qreal bottom = roundBottom ? kRadius : 0;
    path.moveTo(r.left(), r.top() + top);
    if (top) path.quadTo(r.topLeft(), QPointF(r.left() + top, r.top()));
    path.lineTo(r.right() - top, r.top());
    if (top) path.quadTo(r.topRight(), QPointF(r.right(), r.top() + top));
    path.lineTo(r.right(), r.bottom() - bottom);
    if (bottom) path.quadTo(r.bottomRight(), QPointF(r.right() - bottom, r.bottom()));
    path.lineTo(r.left() + bottom, r.bottom());
    if (bottom) path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bottom));
    path.closeSubpath();
    p.fillPath(path, theme::surface);
    if (pinned_) {
      p.setPen(QPen(theme::palette::grey320, 1));
      // The half pixel upwards puts the 1 px pen inside the card's last pixel row instead of
      // across its edge, and the line stops short of the rounded corners at both ends.
      p.drawLine(QPointF(r.left() + kRadius, r.bottom() - 0.5), QPointF(r.right() - kRadius, r.bottom() - 0.5));
    }
  }

 private:
  // Fixed for the life of the piece, unlike the two flags below, which change how it is painted
  // later on.
  bool roundTop_;
  bool last_ = false;
  bool pinned_ = false;
};

// A name on one line, cut with "…" when it does not fit, that answers a tap.
class ClickLabel : public ElidedLabel {
 public:
  ClickLabel(const QString& text, std::function<void()> onClick) : ElidedLabel(text), onClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
    // With the width hint ignored, a long name takes the room the row gives it and is cut, instead
    // of pushing the badge and the check out of the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setElideAnywhere(true);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // The tap counts on release and only inside the label, so pressing and then dragging away
    // cancels it. An empty callback is ignored.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

// The collapsing header: the item's photo at 80 % over the brand yellow, the back and plus
// buttons on top.
class ExtrasHeader : public QWidget {
 public:
  // Laid over `list`, whose wheel it turns.
  ExtrasHeader(const QString& imageUrl, QAbstractScrollArea* list, QWidget* parent) : QWidget(parent), list_(list) {
    setObjectName(QStringLiteral("extrasHeader"));
    photo_ = new NetworkImage(this);
    photo_->setObjectName(QStringLiteral("extrasPhoto"));
    photo_->setFit(NetworkImage::Fit::Cover);
    photo_->setOpacity(0.8);
    // Stands in for the photo when it can't be loaded; it is built up front and stays hidden until
    // the image reports a failure.
    failed_ = new QWidget(this);
    failed_->setObjectName(QStringLiteral("extrasPhotoFailed"));
    auto* column = new QVBoxLayout(failed_);
    column->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(symbolIcon(QStringLiteral("image"), 40, theme::palette::white));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel* text =
        menuLabel(QStringLiteral("No se pudo cargar la imagen"), ui::text::strong().in(theme::palette::white));
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    column->addStretch(1);
    failed_->hide();
    // Connected before the address is set, so that a failure reported at once is not missed.
    QObject::connect(photo_, &NetworkImage::failed, failed_, [this] { failed_->show(); });
    photo_->setUrl(imageUrl);

    back = ui::backButton(roundButtonStyle(), QStringLiteral("menuBack"), [this] { Navigator::closeRouteOf(this); });
    // The buttons are in no layout: they get the header as parent here and their place in
    // resizeEvent. They are created after the photo and so lie above it.
    back->setParent(this);
    plus = roundButton(QStringLiteral("plus-lg"), QStringLiteral("sectionNew"));
    plus->setParent(this);
  }
  // Asks whether the message was hidden explicitly, not whether it is visible on screen, so the
  // answer also holds while the page itself is not shown.
  bool photoFailed() const { return !failed_->isHidden(); }
  NetworkImage* photo() const { return photo_; }
  QToolButton* back;
  QToolButton* plus;

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), theme::brand); }
  // The header lies over the list and would otherwise keep the wheel from it; the event is handed
  // to the viewport, so the list scrolls with the pointer over the photo too.
  void wheelEvent(QWheelEvent* e) override { QCoreApplication::sendEvent(list_->viewport(), e); }
  void resizeEvent(QResizeEvent*) override {
    photo_->setGeometry(rect());
    // The failure message starts 40 px down to leave the button strip free. In a header lower than
    // that its height becomes zero instead of negative.
    failed_->setGeometry(0, 40, width(), std::max(0, height() - 40));
    back->move(8, 8);
    plus->move(width() - plus->width() - 12, 8);
  }

 private:
  // Borrowed from the page, which creates the list before the header; the header only forwards
  // wheel events to it.
  QAbstractScrollArea* list_;
  NetworkImage* photo_;
  QWidget* failed_;
};

// The message in place of the sections, in the middle of the height the list has left.
class FillMessage : public QLabel {
 public:
  FillMessage(const QString& text, std::function<int(int width)> room) : QLabel(text), room_(std::move(room)) {}
  // Takes the larger of the text's own height and the room left, so a short message is centred in
  // the free space and a long one grows past it and makes the list scroll.
  int heightForWidth(int width) const override { return std::max(QLabel::heightForWidth(width), room_(width)); }
  QSize sizeHint() const override { return {QLabel::sizeHint().width(), heightForWidth(width())}; }

 private:
  std::function<int(int)> room_;
};

constexpr int kSectionGap = 12;
// The list applies this margin to its rows, so a row that wants another distance from the edge
// sets only the difference: 18 - kSidePadding gives 4 more pixels.
constexpr int kSidePadding = 14;  // the sections' margin at each side

// Rows keep their height: the list scrolls instead of squeezing them.
void keepHeight(QWidget* row) {
  // Polishing first applies the style sheet and the fonts; a size hint taken earlier could be too
  // small and the minimum height would then cut the row.
  row->ensurePolished();
  row->setMinimumHeight(row->sizeHint().height());
}

}  // namespace

// The list is filled before the header is created and laid on top, and the read starts last, when
// both are there to show its answer. Until then the page shows the description with no sections
// and no message.
RestaurantMenuDetailsPage::RestaurantMenuDetailsPage(UserPreferencesRepositoryImpl& prefs, qint64 restaurantId,
                                                     RestaurantMenuItemModel item, MenuRepositories repositories,
                                                     QWidget* parent)
    : QWidget(parent), prefs_(prefs), restaurantId_(restaurantId), item_(std::move(item)), provider_(repositories.extras()) {
  setObjectName(QStringLiteral("menuItemExtras"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, theme::palette::grey100);
  setPalette(pal);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Only the rows on screen are built, so an item with thousands of extras opens at once.
  list_ = new LazyColumn;
  list_->setObjectName(QStringLiteral("extrasList"));
  // The page's grey under the rows.
  list_->viewport()->setAutoFillBackground(false);
  // Section headers stop below the collapsed photo header. With zero here they would slide under
  // it and be hidden.
  list_->setPinnedTop(kHeaderMin);
  list_->setPadding(QMargins(kSidePadding, 0, kSidePadding, 0));
  // The builder receives a row number, not a section; buildRow translates it through rows_.
  list_->setRowBuilder([this](int i) { return buildRow(i); });
  column->addWidget(list_);
  showRows();

  // Over the list, not in it: the rows built as it scrolls stay under it.
  auto* header = new ExtrasHeader(NetworkImage::backendImageUrl(item_.image), list_, this);
  header_ = header;
  connect(header->plus, &QToolButton::clicked, this, [this] { openNewSection(); });
  // The header follows the scroll bar's value, so dragging, the wheel and scrolling from code all
  // resize it the same way.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeHeader(); });
  connect(list_, &LazyColumn::pinnedChanged, this, [](QWidget* header, bool pinned) {
    // A section header's list row is the swipe wrapper, so the painted piece has to be taken out
    // of it. The gap rows also count as headers for the list but are plain widgets, and the casts
    // pass over them.
    if (auto* swipe = qobject_cast<SwipeRow*>(header))
      if (auto* piece = dynamic_cast<Piece*>(swipe->child())) piece->setPinned(pinned);
  });
  // The viewport can change size without the page doing so, for example when a scroll bar appears,
  // and resizeEvent alone would not notice that.
  list_->viewport()->installEventFilter(this);
  placeHeader();

  refresh();
}

int RestaurantMenuDetailsPage::headerHeight() const { return header_->height(); }

void RestaurantMenuDetailsPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  placeHeader();
}

bool RestaurantMenuDetailsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::Resize) {
    placeHeader();
    // The message fills the height left: it is measured again.
    if (message_) message_->updateGeometry();
  }
  // The event is only observed and passed on, so the viewport still handles its own resize.
  return QWidget::eventFilter(watched, event);
}

void RestaurantMenuDetailsPage::placeHeader() {
  const int scrolled = list_->verticalScrollBar()->value();
  // Scrolled by 100 px the header is 280 - 100 = 180 high; from 170 px on it stays at 110. The
  // upper limit keeps it at 280 if the value ever falls below zero.
  const int h = std::clamp(kHeaderMax - scrolled, kHeaderMin, kHeaderMax);
  const QPoint origin = list_->viewport()->mapTo(this, QPoint(0, 0));
  // Uses the viewport's width and not the page's, so the header covers the rows but not a scroll
  // bar beside them.
  header_->setGeometry(origin.x(), origin.y(), list_->viewport()->width(), h);
  header_->raise();
}

// Builds a new block each time the list asks for this row, from the item the page was opened with;
// a reload of the sections doesn't change its name or price.
QWidget* RestaurantMenuDetailsPage::buildDescription() {
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("extrasDescription"));
  auto* c = new QVBoxLayout(block);
  c->setContentsMargins(18 - kSidePadding, theme::space::ml, 18 - kSidePadding, theme::space::ml);
  c->setSpacing(theme::space::sm);
  QLabel* help = menuLabel(QStringLiteral("Aquí puedes crear los extras o items del producto seleccionado, ejemplo: "
                                          "elige el sabor de tu salsa, elige el toppping, etc.\nPara eliminar un extra "
                                          "o item desliza a la izquierda."),
                           ui::text::caption());
  help->setWordWrap(true);
  help->setAlignment(Qt::AlignJustify);
  c->addWidget(help);
  auto* name = new ElidedLabel(item_.name);
  name->setObjectName(QStringLiteral("extrasItemName"));
  // An item name of any length is cut at the row's width instead of widening the page.
  name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  name->setElideAnywhere(true);
  ui::setFont(name, {22, QFont::Bold});
  // One line of the font high, not the label's own measure, which is a pixel more.
  name->setFixedHeight(name->fontMetrics().height());
  c->addWidget(name);
  QLabel* description = menuLabel(item_.description, ui::text::body().in(theme::textStrong));
  description->setWordWrap(true);
  c->addWidget(description);
  QLabel* price =
      menuLabel(QStringLiteral("MXN $") + formatNumbertoCurrency(item_.price), {theme::type::subtitle, QFont::Bold});
  price->setObjectName(QStringLiteral("extrasItemPrice"));
  c->addWidget(price);
  return block;
}

// Can be called while a read is still running: the new number makes the older answer count for
// nothing when it arrives.
void RestaurantMenuDetailsPage::refresh() {
  const int generation = ++generation_;
  async::fireAndForget(read(generation), QStringLiteral("getRestaurantMenuExtra"));
}

QCoro::Task<> RestaurantMenuDetailsPage::read(int generation) {
  // The page can be closed while the request is under way. The guard is tested after the wait,
  // before any member is touched.
  QPointer<RestaurantMenuDetailsPage> self(this);
  ++reading_;
  // Stays empty when the call throws, which is how the code below tells an exception from a
  // failure answer.
  std::optional<ApiResult<QList<RestaurantMenuExtraSectionModel>>> result;
  QString error;
  try {
    // The task is kept in a named variable, so it lives in the coroutine's frame for the whole
    // wait.
    auto task = provider_.getRestaurantMenuExtraSection(item_.itemid, restaurantId_);
    result.emplace(co_await task);
  } catch (const std::exception& e) {
    error = QString::fromUtf8(e.what());
  }
  if (!self) co_return;
  // Counted down before the generation test, so that a replaced read also takes itself off the
  // count; otherwise reading_ would never return to zero after two overlapping reads.
  --reading_;
  if (generation != generation_) co_return;  // a newer read replaces this one
  // Set by a failure as well as by a success: it means that the current read has ended, not that
  // there are sections.
  answered_ = true;
  if (!result)
    showMessage(error);
  else if (result->isFailure())
    showMessage(result->failure());
  else
    showSections(result->value());
}

void RestaurantMenuDetailsPage::showMessage(const QString& text) {
  // The old sections are dropped along with the message, so sections and message are never on
  // screen together and an index kept by an old row fails its range check.
  sections_.clear();
  requiredIds_.clear();
  messageText_ = text;
  showRows();
}

QString RestaurantMenuDetailsPage::message() const { return messageText_.value_or(QString()); }

void RestaurantMenuDetailsPage::showSections(const QList<RestaurantMenuExtraSectionModel>& sections) {
  sections_ = sections;
  // The ticks are rebuilt from the answer, which discards those toggleRequired set ahead of it.
  // This is how a refused change returns to its former state.
  requiredIds_.clear();
  messageText_.reset();
  for (int i = 0; i < sections_.size(); ++i) {
    if (sections_[i].required == 1)
      requiredIds_.append(sections_[i].id);
    else
      requiredIds_.removeOne(sections_[i].id);
  }
  showRows();
}

// Lays out rows_ from the current sections or message. With two sections, the first holding two
// items, the rows are 0 room, 1 description, 2 header, 3 bar, 4 and 5 items, 6 gap, and 7 the
// second header. headerRows_ then holds 2 and 7, while the pinning list begins 2, 6, 7.
void RestaurantMenuDetailsPage::showRows() {
  rows_ = {{Row::Room}, {Row::Description}};
  headerRows_.clear();
  QVector<int> pinning;
  for (int i = 0; i < sections_.size(); ++i) {
    headerRows_ << int(rows_.size());
    pinning << int(rows_.size());
    // The bar follows its header directly and the items follow the bar. itemRow relies on this
    // order to calculate row numbers.
    rows_ << Row{Row::Header, i} << Row{Row::Bar, i};
    for (int k = 0; k < sections_[i].items.size(); ++k) rows_ << Row{Row::Item, i, k};
    // The gap counts as a header of its own: a header is pushed away by its section's last
    // row, not by the gap after it.
    pinning << int(rows_.size());
    rows_ << Row{Row::Gap, i};
  }
  // With no sections the message is the third row, after the room and the description, and
  // FillMessage counts on those two when it measures what is left.
  if (messageText_) rows_ << Row{Row::Message};
  list_->setHeaderRows(pinning);
  // A reload after a change keeps the place the restaurant was looking at. The rows built
  // show other data now; then the count (each row is built once).
  list_->rebuildRows();
  list_->setCount(int(rows_.size()));
}

QWidget* RestaurantMenuDetailsPage::buildRow(int index) {
  // A number outside the current rows yields no widget instead of reading past the end of rows_.
  if (index < 0 || index >= rows_.size()) return nullptr;
  const Row& row = rows_[index];
  switch (row.kind) {
    case Row::Room: {
      // Room for the header at its full height.
      auto* room = new QWidget;
      room->setFixedHeight(kHeaderMax);
      return room;
    }
    case Row::Description: {
      QWidget* description = buildDescription();
      // Remembered so that the message row can ask for its height.
      description_ = description;
      return description;
    }
    case Row::Header:
      return buildSectionHeader(row.section);
    case Row::Bar:
      return buildSectionBar(row.section);
    case Row::Item:
      return buildItemRow(row.section, row.item);
    case Row::Gap: {
      auto* gap = new QWidget;
      gap->setFixedHeight(kSectionGap);
      return gap;
    }
    case Row::Message: {
      // The height under the header and the description.
      auto room = [this](int width) {
        const int description = description_ ? description_->heightForWidth(width) : 0;
        return list_->viewport()->height() - kHeaderMax - std::max(0, description);
      };
      QLabel* message = menuLabel(new FillMessage(messageText_.value_or(QString()), room),
                                  {theme::type::title, QFont::Normal, theme::textStrong});
      message->setObjectName(QStringLiteral("extrasMessage"));
      message->setAlignment(Qt::AlignCenter);
      message->setWordWrap(true);
      message->setContentsMargins(20 - kSidePadding, theme::space::lx, 20 - kSidePadding, theme::space::lx);
      // Kept so that a resize of the viewport can have it measured again, because its height
      // depends on the viewport and not only on its text.
      message_ = message;
      return message;
    }
  }
  return nullptr;
}

// Gives -1 for a section that doesn't exist, negative numbers included.
int RestaurantMenuDetailsPage::headerRow(int section) const { return headerRows_.value(section, -1); }

// Item -1 stands for the section's bar. With the header in row 7, the bar is 7 + 2 - 1 = 8 and the
// first item is 9; anything outside the section gives -1.
int RestaurantMenuDetailsPage::itemRow(int section, int item) const {
  const int header = headerRow(section);
  if (header < 0 || item < -1 || item >= sections_[section].items.size()) return -1;
  return header + 2 + item;
}

QWidget* RestaurantMenuDetailsPage::sectionHeader(int section) const { return list_->rowWidget(headerRow(section)); }

QList<QWidget*> RestaurantMenuDetailsPage::sectionRows(int section) const {
  QList<QWidget*> out;
  if (section < 0 || section >= sections_.size()) return out;
  // Starts at -1 to include the bar. Rows the list has no widget for at the moment are left out,
  // so the result can be shorter than the section.
  for (int item = -1; item < sections_[section].items.size(); ++item)
    if (QWidget* w = list_->rowWidget(itemRow(section, item))) out << w;
  return out;
}

// Builds the header from the section's current data. The callbacks keep the index and not the
// reference, since sections_ is replaced by each accepted answer.
QWidget* RestaurantMenuDetailsPage::buildSectionHeader(int index) {
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  const bool active = s.active == 1;
  auto* piece = new Piece(true);
  piece->setObjectName(QStringLiteral("sectionHeader"));
  piece->setFixedHeight(60);
  auto* row = new QHBoxLayout(piece);
  row->setContentsMargins(theme::space::l, theme::space::sm, theme::space::ms, theme::space::sm);
  row->setSpacing(theme::space::s);
  auto* names = new QVBoxLayout;
  names->setSpacing(theme::space::hair);
  auto* name = new ClickLabel(s.name, [this, index] { openSection(index); });
  name->setObjectName(QStringLiteral("sectionName"));
  menuLabel(name, {theme::type::subtitle, QFont::Bold, active ? theme::text : kOff});
  // The stretches above and below keep the name centred in the fixed height, with or without the
  // line that says the section is disabled.
  names->addStretch(1);
  names->addWidget(name);
  if (!active) {
    QLabel* off = menuLabel(QStringLiteral("Sección deshabilitada"), ui::text::error().sized(theme::type::caption));
    off->setObjectName(QStringLiteral("sectionDisabled"));
    names->addWidget(off);
  }
  names->addStretch(1);
  row->addLayout(names, 1);

  // The badge shows the value last read from the backend, so after a tap on the check it changes
  // only with the reload.
  const bool required = s.required == 1;
  QLabel* badge = menuLabel(required ? QStringLiteral("REQUERIDO") : QStringLiteral("OPCIONAL"),
                            {theme::type::caption, QFont::Bold, required ? theme::palette::orange900 : kOff});
  badge->setObjectName(QStringLiteral("sectionBadge"));
  badge->setContentsMargins(theme::space::s, 3, theme::space::s, 3);
  if (required) {
    badge->setAttribute(Qt::WA_StyledBackground);
    ui::setLook(badge, ui::looks::fill(theme::withAlpha(theme::brand, 56), theme::radius::small));
  }
  row->addWidget(badge, 0, Qt::AlignVCenter);

  auto* check = new CheckMark;
  check->setObjectName(QStringLiteral("sectionRequired"));
  // Read from requiredIds_ and not from the section, so that a tick just changed survives if the
  // row is rebuilt by scrolling before the backend's answer is in.
  check->setChecked(requiredIds_.contains(s.id));
  connect(check, &CheckMark::clicked, this, [this, index](bool v) { toggleRequired(index, v); });
  row->addWidget(check, 0, Qt::AlignVCenter);

  SwipeRow* swipe = deleteSwipe(piece, [this, index] { askDeleteSection(index); });
  swipe->setObjectName(QStringLiteral("sectionSwipe"));
  // The wrapper gets the same fixed height as the piece inside it; change both together.
  swipe->setFixedHeight(60);
  return swipe;
}

QWidget* RestaurantMenuDetailsPage::buildSectionBar(int index) {
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  auto* bar = new Piece(false);
  bar->setObjectName(QStringLiteral("sectionBar"));
  auto* barRow = new QHBoxLayout(bar);
  // An empty section ends with its bar, which then needs more room below: 10 px less the 4 of the
  // shadow strip leaves 6 on the white card.
  barRow->setContentsMargins(theme::space::l, theme::space::xs, theme::space::m, s.items.isEmpty() ? 10 : 4);
  QLabel* caption =
      menuLabel(QStringLiteral("Elementos de la sección"), {theme::type::caption, QFont::Bold, theme::textMuted});
  // The capitals come from the font, so the label's text itself stays as written.
  QFont cf = caption->font();
  cf.setCapitalization(QFont::AllUppercase);
  caption->setFont(cf);
  barRow->addWidget(caption, 1);
  auto* add = new QPushButton(QIcon(symbolIcon(QStringLiteral("plus-lg"), 14, theme::palette::white)), QStringLiteral("Añadir"));
  add->setObjectName(QStringLiteral("sectionAdd"));
  add->setCursor(Qt::PointingHandCursor);
  ui::setLook(add, ui::chip({.fill = theme::success,
                             .textColor = theme::palette::white,
                             .radius = theme::radius::box,
                             .px = theme::type::small,
                             .weight = 700,
                             .padV = 5,
                             .padH = theme::space::m,
                             .hover = theme::palette::green500}));
  connect(add, &QPushButton::clicked, this, [this, index] { openNewItem(index); });
  barRow->addWidget(add);
  // Without items no row follows, so the bar has to close the card with the rounded corners and
  // the shadow.
  bar->setLast(s.items.isEmpty());
  keepHeight(bar);
  return bar;
}

// Both indexes must be valid; rows_ is built from the same sections_, which ensures it. A disabled
// item stays listed, greyed and with a prefix, and can still be edited or deleted.
QWidget* RestaurantMenuDetailsPage::buildItemRow(int index, int i) {
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  const RestaurantMenuExtraItemModel& e = s.items[i];
  const bool active = e.active == 1;
  auto* piece = new Piece(false);
  piece->setObjectName(QStringLiteral("extraItemRow"));
  // Set before the margins are chosen, because they depend on it: the last row has 14 px below, of
  // which the shadow strip takes 4.
  piece->setLast(i == s.items.size() - 1);
  auto* r = new QHBoxLayout(piece);
  r->setContentsMargins(theme::space::l, theme::space::s, theme::space::l, piece->isLast() ? 14 : 8);
  r->setSpacing(theme::space::s);
  auto* dot = new QLabel;
  dot->setPixmap(symbolIcon(QStringLiteral("circle-fill"), 9, active ? theme::brand : kOff));
  r->addWidget(dot);
  QLabel* name = active ? menuLabel(new ItemName(e.name), ui::text::body())
                        : menuLabel(new ItemName(QStringLiteral("Deshabilitado - ") + e.name),
                                    {theme::type::bodyLarge, QFont::Normal, kOff, true});
  name->setObjectName(QStringLiteral("extraItemName"));
  r->addWidget(name);
  auto* edit = new QToolButton;
  edit->setObjectName(QStringLiteral("extraItemEdit"));
  edit->setIcon(QIcon(symbolIcon(QStringLiteral("pencil-square"), 15, active ? theme::palette::blueGrey500 : kOff)));
  edit->setAutoRaise(true);
  edit->setCursor(Qt::PointingHandCursor);
  ui::setLook(edit, ui::looks::bareToolButton(theme::space::xxs));
  connect(edit, &QToolButton::clicked, this, [this, index, i] { openItem(index, i); });
  r->addWidget(edit);
  // The stretch comes after the pencil, so the pencil stays next to the name while the price moves
  // to the right edge.
  r->addStretch(1);
  QLabel* price = menuLabel(QStringLiteral("MXN $") + formatNumbertoCurrency(e.price),
                            {theme::type::bodyLarge, QFont::Bold, active ? theme::text : kOff, !active});
  price->setObjectName(QStringLiteral("extraItemPrice"));
  r->addWidget(price);
  SwipeRow* swipe = deleteSwipe(piece, [this, index, i] { askDeleteItem(index, i); });
  swipe->setObjectName(QStringLiteral("extraItemSwipe"));
  // Measured on the finished wrapper, once name, pencil and price are in place; an earlier call
  // would fix too small a height.
  keepHeight(swipe);
  return swipe;
}

// Changes the local tick at once and then sends it, without waiting for the answer. The id is
// added only if absent, since removeOne takes out a single copy and a duplicate would leave the
// section ticked.
void RestaurantMenuDetailsPage::toggleRequired(int index, bool required) {
  if (index < 0 || index >= sections_.size()) return;
  // The id is what travels with the request; the index could point to another section once a
  // reload has replaced the list.
  const qint64 id = sections_[index].id;
  if (required) {
    if (!requiredIds_.contains(id)) requiredIds_.append(id);
  } else {
    requiredIds_.removeOne(id);
  }
  async::fireAndForget(sendRequired(id, required), QStringLiteral("setMenuExtraSectionRequired"));
}

QCoro::Task<> RestaurantMenuDetailsPage::sendRequired(qint64 sectionId, bool required) {
  // A refused change is told, and the reload puts the check back as the backend holds it.
  auto task = changeAndRefresh(this, provider_.setExtraSectionRequired(sectionId, required ? 1 : 0));
  co_await task;
}

// Section id 0 tells saveSection to create instead of update. A new section starts active,
// optional and without a name.
RouteResult RestaurantMenuDetailsPage::openNewSection() {
  return openSectionSheet(QStringLiteral("Ingresa los datos para crear tu nuevo agrupador de extras, si no esta marcada la "
                                         "casilla de requerido, los extras serán opcionales para el usuario."),
                          0, QString(), false, 1);
}

RouteResult RestaurantMenuDetailsPage::openSection(int index) {
  // A row that outlived its data gets a route that is already completed, so the caller can treat
  // it like a sheet that was opened and closed.
  if (index < 0 || index >= sections_.size()) return RouteResult::completed();
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  return openSectionSheet(QStringLiteral("Actualiza aquí los datos de tu agrupador de extras."), s.id, s.name,
                          s.required == 1, s.active);
}

// Shared by creating and editing. The members are filled first, so saving without touching a field
// sends the starting values; from then on each control writes its change into its member.
RouteResult RestaurantMenuDetailsPage::openSectionSheet(const QString& instruction, qint64 sectionId, const QString& name,
                                                        bool required, qint64 active) {
  sectionSheetOpen_ = true;
  sectionName_ = name;
  sectionRequired_ = required;
  sectionActive_ = active;

  auto* sheet = new EditSheet(instruction);
  // Any stored value other than 1 shows the switch as off, but sectionActive_ keeps that value
  // until the switch is moved.
  sheet->fields()->addWidget(activeSwitchRow(active == 1, [this](bool v) { sectionActive_ = v ? 1 : 0; }));
  SheetTextField* field = addSheetField(
      sheet, QStringLiteral("Sección: "),
      QStringLiteral("Ejemplo: Elige el sabor de tu salsa, elige el toppping, elige el tamaño, etc."),
      QStringLiteral("El nombre de la sección es requerida"), QStringLiteral("sheetName"), name, this,
      [this](const QString& t) { sectionName_ = t; });
  auto* check = new BottomSheetCheck(required, [this](bool v) { sectionRequired_ = v; });
  check->setObjectName(QStringLiteral("sheetRequired"));
  sheet->fields()->addWidget(labelledRow(QStringLiteral("Requerido:"), check));

  // The save handler holds a guarded pointer, because the sheet can be destroyed before or during
  // the save.
  QPointer<EditSheet> guard(sheet);
  connect(sheet, &EditSheet::saveClicked, this, [this, guard, sectionId] {
    async::fireAndForget(saveSection(guard, sectionId), QStringLiteral("saveMenuExtraSection"));
  });
  sheet_ = sheet;
  nameField_ = field;
  RouteResult closed = EditSheet::show(this, sheet);
  closed.then(this, [this, guard](const QVariant&) {
    // Closing is reported later, and another sheet may have been opened by then. Its values are
    // left alone; the cleanup runs when sheet_ is null or is still this sheet.
    if (sheet_ && sheet_ != guard) return;
    sectionSheetOpen_ = false;
    sectionName_.reset();
    sectionRequired_.reset();
  });
  return closed;
}

QCoro::Task<> RestaurantMenuDetailsPage::saveSection(QPointer<EditSheet> sheet, qint64 sectionId) {
  // Nothing is sent when the sheet is gone or the name is not accepted; in the second case the
  // sheet stays open for correction.
  if (!sheet || !nameField_ || !nameField_->validate()) co_return;
  // Lives until the coroutine ends, so it spans the whole request and not just its start.
  const SheetSaving saving(sheet.data());
  // The values are copied out of the members before the wait, because closing the sheet resets
  // them.
  const int active = int(sectionActive_);
  const QString name = sectionName_.value_or(QString());
  const int required = sectionRequired_.value_or(false) ? 1 : 0;
  auto task =
      sectionId == 0
          ? saveAndClose(this, provider_.createMenuExtraSection(active, name, required, prefs_.getRestaurantId(), item_.itemid),
                         sheet.data())
          : saveAndClose(this, provider_.updateMenuExtraSection(active, sectionId, name, required), sheet.data());
  co_await task;
}

RouteResult RestaurantMenuDetailsPage::openNewItem(int index) {
  if (index < 0 || index >= sections_.size()) return RouteResult::completed();
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  // Only the instruction and the section are filled in; the other values keep the defaults of
  // ItemOpening.
  ItemOpening o;
  o.instruction = QStringLiteral("Crea aquí un nuevo elemento de \"") + s.name + QStringLiteral("\".");
  o.sectionId = s.id;
  return openItemSheet(o);
}

RouteResult RestaurantMenuDetailsPage::openItem(int index, int itemIndex) {
  if (index < 0 || index >= sections_.size()) return RouteResult::completed();
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  if (itemIndex < 0 || itemIndex >= s.items.size()) return RouteResult::completed();
  const RestaurantMenuExtraItemModel& e = s.items[itemIndex];
  ItemOpening o;
  o.instruction = QStringLiteral("Aquí puedes cambiar las características de tus elementos de \"") + s.name +
                  QStringLiteral("\".");
  o.sectionId = s.id;
  o.itemId = e.id;
  o.name = e.name;
  // Rounded, not truncated: 19.99 * 100 gives 1998.9999999999998 in a double, which a plain
  // conversion would turn into 1998 cents instead of 1999.
  o.priceCents = std::llround(e.price * 100.0);
  o.active = e.active;
  return openItemSheet(o);
}

// Works like the section sheet, with the price held in whole cents while it is edited so that
// typing builds up no rounding errors.
RouteResult RestaurantMenuDetailsPage::openItemSheet(const ItemOpening& o) {
  itemSheetOpen_ = true;
  itemName_ = o.name;
  itemPriceCents_ = o.priceCents;
  itemActive_ = o.active;

  auto* sheet = new EditSheet(o.instruction);
  sheet->fields()->addWidget(activeSwitchRow(o.active == 1, [this](bool v) { itemActive_ = v ? 1 : 0; }));
  SheetTextField* field = addSheetField(sheet, QStringLiteral("Nombre: "), QStringLiteral("Ejemplo: Papas"),
                                        QStringLiteral("El nombre es requerido"), QStringLiteral("sheetName"), o.name,
                                        this, [this](const QString& t) { itemName_ = t; });
  auto* money = new MoneyLineEdit;
  money->setObjectName(QStringLiteral("sheetPrice"));
  sheet->fields()->addWidget(new SheetTextField(QStringLiteral("Precio: "), QStringLiteral("0.00"), QString(), money,
                                                QStringLiteral("$ ")));
  // The amount is set before the signal is connected, so filling the field doesn't count as an
  // edit; itemPriceCents_ already holds the same value.
  money->setCents(o.priceCents);
  connect(money, &MoneyLineEdit::amountChanged, this, [this](qint64 cents) { itemPriceCents_ = cents; });
  sheet->fields()->addSpacing(30);

  // Copied out of o, which is a reference and may be gone by the time the save button is pressed.
  const qint64 sectionId = o.sectionId;
  const qint64 itemId = o.itemId;
  QPointer<EditSheet> guard(sheet);
  connect(sheet, &EditSheet::saveClicked, this, [this, guard, sectionId, itemId] {
    async::fireAndForget(saveItem(guard, sectionId, itemId), QStringLiteral("saveMenuExtraItem"));
  });
  sheet_ = sheet;
  nameField_ = field;
  RouteResult closed = EditSheet::show(this, sheet);
  closed.then(this, [this, guard](const QVariant&) {
    // Same rule as for sections: a sheet that has been replaced must not clear the values of the
    // one that replaced it.
    if (sheet_ && sheet_ != guard) return;
    itemSheetOpen_ = false;
    itemName_.reset();
    itemPriceCents_.reset();
  });
  return closed;
}

QCoro::Task<> RestaurantMenuDetailsPage::saveItem(QPointer<EditSheet> sheet, qint64 sectionId, qint64 itemId) {
  // The name field belongs to the sheet opened last, and its check has to pass before any value is
  // read.
  if (!sheet || !nameField_ || !nameField_->validate()) co_return;
  const SheetSaving saving(sheet.data());
  const int active = int(itemActive_);
  const QString name = itemName_.value_or(QString());
  // Back from cents to the amount the provider takes: 1999 becomes 19.99, and a price never set is
  // sent as 0.
  const double price = double(itemPriceCents_.value_or(0)) / 100.0;
  // A new item is placed in its section by sectionId; an update needs only the item's own id and
  // does not move it to another section.
  auto task = itemId == 0 ? saveAndClose(this, provider_.createMenuExtraItem(active, name, sectionId, price), sheet.data())
                          : saveAndClose(this, provider_.updateMenuExtraItem(active, itemId, name, price), sheet.data());
  co_await task;
}

// Only asks; nothing is deleted until the dialog calls back. The callback keeps the id and not the
// index, because a reload behind the open dialog can change the order of the sections.
void RestaurantMenuDetailsPage::askDeleteSection(int index) {
  if (index < 0 || index >= sections_.size()) return;
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  const qint64 id = s.id;
  // The dialog's answer can arrive after the page is gone, in which case nothing is sent.
  QPointer<RestaurantMenuDetailsPage> self(this);
  showDeleteDialog(this, QStringLiteral("Eliminar agrupador"),
                   QStringLiteral("Se eliminará el agrupador de extras \"") + s.name +
                       QStringLiteral("\". Ten en cuenta que puede contener elementos.\n\n¿Estás seguro de que deseas "
                                      "continuar?"),
                   [self, id](QPointer<QWidget> dialog) {
                     if (self) async::fireAndForget(self->deleteSection(id, dialog), QStringLiteral("setMenuExtraSectionDeleted"));
                   });
}

void RestaurantMenuDetailsPage::askDeleteItem(int index, int itemIndex) {
  if (index < 0 || index >= sections_.size()) return;
  const RestaurantMenuExtraSectionModel& s = sections_[index];
  // Checked against the section's current items, after the section index itself, since s can only
  // be taken from a valid index.
  if (itemIndex < 0 || itemIndex >= s.items.size()) return;
  const RestaurantMenuExtraItemModel& e = s.items[itemIndex];
  const qint64 id = e.id;
  QPointer<RestaurantMenuDetailsPage> self(this);
  showDeleteDialog(this, QStringLiteral("Eliminar elemento"),
                   QStringLiteral("Se eliminará el elemento \"") + e.name + QStringLiteral("\" del agrupador \"") +
                       s.name + QStringLiteral("\".\n\n¿Estás seguro de que deseas continuar?"),
                   [self, id](QPointer<QWidget> dialog) {
                     if (self) async::fireAndForget(self->deleteItem(id, dialog), QStringLiteral("setMenuExtraItemDeleted"));
                   });
}

// Runs once the dialog has confirmed. The dialog is passed along as a guarded pointer, as it may
// be closed while the request is running.
QCoro::Task<> RestaurantMenuDetailsPage::deleteSection(qint64 id, QPointer<QWidget> dialog) {
  auto task = deleteConfirmed(this, provider_.deleteMenuExtraSection(id), dialog);
  co_await task;
}

QCoro::Task<> RestaurantMenuDetailsPage::deleteItem(qint64 id, QPointer<QWidget> dialog) {
  // Takes the same path as deleting a section; only the provider call differs.
  auto task = deleteConfirmed(this, provider_.deleteMenuExtraItem(id), dialog);
  co_await task;
}
