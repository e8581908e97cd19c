/*
 * Assembles one benefit ticket from child widgets and paints its notched body and shadow beneath
 * them. The constructor stores the benefit and the state first, because the layout builders it
 * then calls read both; the state stays fixed for the widget's life and decides the colours, the
 * badge, the veil and whether the buttons work. Painting takes the outline from the clipper,
 * fetches a blurred shadow for it, then draws shadow, fill, border and holes in that order.
 * Finished shadows sit in a short list shared by all tickets, so tickets of equal size blur only
 * once. The dashed cut line is a separate widget that computes its own dashes.
 */
#include "presentation/pages/payments/benefit_ticket.h"

#include "core/async/task_utils.h"
#include "core/config/constants.h"
#include "core/debug_print.h"
#include "presentation/ui/label.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/panels.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/launchers.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/network_image.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor& kAmber = theme::palette::amber900;

// A network picture that is darkened (black at 40 %) where it is drawn, for expired tickets.
// A picture that lies behind text (the cover) is the ticket's background: it fills its area,
// as wide as the ticket is, washed out under a veil of white so the text on it reads; a logo
// fits its box.
class TicketPicture : public NetworkImage {
 public:
  explicit TicketPicture(bool dimmed, bool behindText = false) : dimmed_(dimmed), behindText_(behindText) {
    setFit(behindText ? Fit::Cover : Fit::Contain);
    // Mouse events pass through the picture as if it were absent, so a double click on it still
    // reaches the ticket.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    NetworkImage::paintEvent(e);
    // Without a loaded picture there is nothing to tint, and a tint would show as a bare
    // rectangle.
    if ((!dimmed_ && !behindText_) || !hasImage()) return;
    QSizeF size = image().size();
    // Repeats the fit of a logo to find the area it covers: a 200 x 100 picture in an 80 x 80
    // widget scales to 80 x 40, so the target starts at (0, 20) and the empty bands stay untinted.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target = behindText_ ? QRectF(rect())
                                      : QRectF((width() - size.width()) / 2, (height() - size.height()) / 2,
                                               size.width(), size.height());
    // Opened after the base class has painted, so the tints land on top of the picture.
    QPainter p(this);
    // An expired cover gets both layers, the dark one first; the veil above it is 215 of 255,
    // about 84 % opaque, so only a little of the darkening shows through.
    if (dimmed_) p.fillRect(target, theme::shade(102));
    if (behindText_) {
      QPainterPath rounded;
      rounded.addRoundedRect(target.adjusted(-1, -1, 1, 1), 12, 12);  // the cover's corners, its antialiased rim too
      p.setRenderHint(QPainter::Antialiasing);
      p.fillPath(rounded, theme::withAlpha(theme::surface, 215));
    }
  }

 private:
  bool dimmed_;
  bool behindText_;
};

QLabel* styled(const QString& text, const ui::TextStyle& style, qreal spacing = 0) {
  QLabel* l = ui::label(text, style, Qt::AlignLeft | Qt::AlignVCenter, true);
  // Starts from the label's current font, so only the letter spacing changes. The value is in
  // pixels, and a negative one pulls the letters together.
  if (spacing != 0) {
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    l->setFont(f);
  }
  return l;
}

QLabel* icon(const QString& symbol, int size, const QColor& color) {
  auto* l = new QLabel;
  l->setPixmap(symbolIcon(symbol, size, color));
  // Locks the label to the symbol's size, so a layout can't stretch it; a caller that wants a
  // larger area must set a new fixed size.
  l->setFixedSize(size, size);
  return l;
}

QPushButton* actionButton(const QString& symbol, const QString& text, const QColor& color, bool enabled) {
  // Icon and text share this colour, so a disabled button greys as a whole: 97 of 255 is black at
  // about 38 %.
  const QColor shown = enabled ? color : theme::shade(97);
  auto* b = new QPushButton(QIcon(symbolIcon(symbol, 18, shown)), text);
  b->setIconSize(QSize(18, 18));
  b->setEnabled(enabled);
  b->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
  b->setMinimumHeight(36);
  ui::setLook(b, ui::textButton({.color = shown,
                                 .hover = theme::shade(12),
                                 .radius = theme::radius::medium,
                                 .px = theme::type::bodyLarge,
                                 .weight = 700}));
  return b;
}

// The veil over an expired ticket.
class Veil : public ui::RoundedPanel {
 public:
  explicit Veil(QWidget* parent) : ui::RoundedPanel(10, theme::shade(102), parent) {
    setObjectName(QStringLiteral("vencido"));
    // The veil covers the whole ticket, so without this it would swallow the double click that
    // opens the editor on an expired ticket.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The panel's fill goes first; the word is then drawn over it at full strength.
    ui::RoundedPanel::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = font();
    f.setPixelSize(50);
    p.setFont(f);
    p.setPen(theme::textMuted);
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("VENCIDO"));
  }
};

}  // namespace

BenefitTicket::State BenefitTicket::stateOf(const BenefitsModel& b) {
  // Expiry is tested first, so a benefit that meets both conditions counts as expired and gets no
  // badge.
  if (b.isExpired()) return State::Expired;
  if (b.isNearExpiration()) return State::NearEnd;
  return State::Current;
}

// Colours both the calendar icon and the date text, which keeps the two in step; Current takes the
// default branch.
QColor BenefitTicket::dateColor(State state) {
  switch (state) {
    case State::Expired: return theme::shade(97);
    case State::NearEnd: return theme::error;
    default: return kAmber;
  }
}

BenefitTicket::BenefitTicket(const BenefitsModel& benefit, State state, QWidget* parent)
    : QWidget(parent), benefit_(benefit), state_(state) {
  setObjectName(QStringLiteral("benefitTicket"));
  const bool expired = state == State::Expired;
  auto* col = new QVBoxLayout(this);
  // paintEvent ends the body 8 px above the widget's bottom for the same reason, so the two values
  // must be changed together.
  col->setContentsMargins(0, 0, 0, theme::space::s);  // the shadow's room
  col->setSpacing(0);

  // The content area: the cover behind, the logo, the texts, the note and the badge in front.
  auto* area = new QWidget;
  area->setObjectName(QStringLiteral("ticketContent"));
  auto* areaStack = new QStackedLayout(area);
  // Shows all pages at once instead of one at a time, which lets the cover lie behind the texts.
  areaStack->setStackingMode(QStackedLayout::StackAll);
  auto* front = new QWidget;
  auto* frontCol = new QVBoxLayout(front);
  frontCol->setContentsMargins(theme::space::lx, theme::space::l, theme::space::lx, theme::space::s);
  frontCol->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(theme::space::ml);
  row->addLayout(logoColumn(expired));
  // The stretch of 1 hands all spare width to the texts; the logo column keeps its own.
  row->addLayout(texts(), 1);
  frontCol->addLayout(row);
  frontCol->addLayout(bottomRow());

  if (!benefit.cover.isEmpty()) {
    auto* cover = new TicketPicture(expired, true);
    cover->setObjectName(QStringLiteral("benefitCover"));
    cover->setShape(NetworkImage::Shape::Rounded, 12);
    // Connected before setUrl, so a failure reported at once isn't missed. A missing cover is only
    // logged, as the ticket reads well without it.
    connect(cover, &NetworkImage::failed, cover, [] { debugPrint(QStringLiteral("El cover no pudo ser mostrado")); });
    cover->setUrl(NetworkImage::backendImageUrl(benefit.cover));
    // Clear of the notches along both edges.
    auto* coverHolder = new QWidget;
    auto* coverRow = new QHBoxLayout(coverHolder);
    coverRow->setContentsMargins(12, 0, 12, 0);
    coverRow->addWidget(cover);
    areaStack->addWidget(coverHolder);
  }
  areaStack->addWidget(front);
  // The first page added becomes the current one and later pages are lowered beneath it, so
  // without this call a cover would hide the texts.
  areaStack->setCurrentWidget(front);  // in front of the cover
  col->addWidget(area);
  col->addWidget(new CutLine);
  // Also sets call_ and map_, which have no value until this has run.
  col->addLayout(actions(expired));

  if (expired) {
    // The veil is in no layout, so resizeEvent has to size it. For the other states veil_ stays
    // null.
    veil_ = new Veil(this);
    veil_->raise();
  }
}

// The logo on its tinted square, or the business's initial (a shop without a name) instead.
QLayout* BenefitTicket::logoColumn(bool expired) {
  QFrame* logoBox =
      ui::card(QStringLiteral("logoBox"),
               {.fill = theme::withAlpha(kAmber, 38), .radius = theme::radius::card, .border = theme::accent});
  logoBox->setFixedSize(85, 85);
  // Shows one page at a time, unlike the content area's stack: either the logo or its fallback.
  auto* logoStack = new QStackedLayout(logoBox);
  logoStack->setContentsMargins(theme::space::hair, theme::space::hair, theme::space::hair, theme::space::hair);
  auto* logo = new TicketPicture(expired);
  logo->setObjectName(QStringLiteral("benefitLogo"));
  logo->setShape(NetworkImage::Shape::Rounded, 10);
  // Trimming comes before the cut, so "  café" gives "C" and a name of blanks gives an empty
  // string, which selects the shop icon.
  const QString initial = benefit_.commerce.trimmed().left(1).toUpper();
  QLabel* fallback = initial.isEmpty() ? icon(QStringLiteral("shop"), 34, kAmber) : styled(initial, {30, QFont::Bold, kAmber});
  fallback->setObjectName(QStringLiteral("logoInitial"));
  fallback->setAlignment(Qt::AlignCenter);
  // Replaces the 34 px size that icon() fixed, so the symbol is centred across the box.
  fallback->setFixedSize(83, 83);
  logoStack->addWidget(logo);
  logoStack->addWidget(fallback);
  if (benefit_.image.isEmpty()) {
    logoStack->setCurrentWidget(fallback);
  } else {
    // Connected before the request starts, so even an immediate failure swaps in the fallback.
    connect(logo, &NetworkImage::failed, fallback, [logoStack, fallback] { logoStack->setCurrentWidget(fallback); });
    logo->setUrl(NetworkImage::backendImageUrl(benefit_.image));
  }
  auto* logoColumn = new QVBoxLayout;
  logoColumn->addWidget(logoBox);
  logoColumn->addSpacing(theme::space::l);
  // Takes up the height left when the texts are taller, which keeps the logo at the top.
  logoColumn->addStretch();
  return logoColumn;
}

QLayout* BenefitTicket::texts() {
  auto* texts = new QVBoxLayout;
  texts->setSpacing(0);
  QLabel* commerce = styled(benefit_.commerce.toUpper(), {theme::type::caption, QFont::ExtraBold, kAmber}, 0.5);
  commerce->setObjectName(QStringLiteral("ticketCommerce"));
  texts->addWidget(commerce);
  texts->addSpacing(theme::space::xs);
  QLabel* offer = styled(benefit_.benefit, {theme::type::title, QFont::Black, theme::text}, -0.5);
  offer->setObjectName(QStringLiteral("ticketBenefit"));
  texts->addWidget(offer);
  texts->addSpacing(theme::space::s);
  auto* dateRow = new QHBoxLayout;
  dateRow->setSpacing(theme::space::xs);
  dateRow->addWidget(icon(QStringLiteral("calendar3"), 14, dateColor(state_)));
  QLabel* date = styled(benefit_.formattedExpireDate(), {theme::type::body, QFont::Bold, dateColor(state_)});
  date->setObjectName(QStringLiteral("ticketDate"));
  date->setWordWrap(false);
  dateRow->addWidget(date);
  dateRow->addStretch();
  texts->addLayout(dateRow);
  texts->addSpacing(theme::space::xs);
  auto* cityRow = new QHBoxLayout;
  cityRow->setSpacing(theme::space::xs);
  cityRow->addWidget(icon(QStringLiteral("buildings"), 14, theme::shade(115)));
  // The city is read from otherField; BenefitsPage::openEditor passes the city name in that same
  // position for a new benefit.
  QLabel* city = styled(benefit_.otherField, {theme::type::body, QFont::Normal, theme::shade(138)});
  city->setWordWrap(false);
  cityRow->addWidget(city);
  cityRow->addStretch();
  texts->addLayout(cityRow);
  texts->addStretch();
  return texts;
}

// "*Aplican restricciones", and "VENCE PRONTO" on a ticket about to expire.
QLayout* BenefitTicket::bottomRow() {
  auto* bottom = new QHBoxLayout;
  // The negative side margins push the row 8 px and 5 px out into the margins of the front column,
  // so note and badge sit nearer the ticket's edges than the texts.
  bottom->setContentsMargins(-8, 0, -5, 0);
  QLabel* note = styled(QStringLiteral("*Aplican restricciones"), {9, QFont::Medium, theme::shade(115), true});
  note->setWordWrap(false);
  bottom->addWidget(note, 0, Qt::AlignBottom);
  bottom->addStretch();
  if (state_ == State::NearEnd) {
    QFrame* badge = ui::card(QStringLiteral("vencePronto"),
                             {.fill = theme::palette::red50, .radius = theme::radius::small, .border = theme::danger});
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(theme::space::sm, 3, theme::space::sm, 3);
    badgeRow->setSpacing(theme::space::xs);
    badgeRow->addWidget(icon(QStringLiteral("clock"), 11, theme::danger));
    QLabel* soon = styled(QStringLiteral("VENCE PRONTO"), {9, QFont::Bold, theme::danger}, 0.5);
    soon->setWordWrap(false);
    badgeRow->addWidget(soon);
    bottom->addWidget(badge, 0, Qt::AlignBottom);
  }
  return bottom;
}

QLayout* BenefitTicket::actions(bool expired) {
  auto* actions = new QHBoxLayout;
  actions->setContentsMargins(theme::space::m, theme::space::sm, theme::space::m, theme::space::m);
  actions->setSpacing(0);
  call_ = actionButton(QStringLiteral("telephone"), QStringLiteral("Llamar"), kAmber, !expired);
  call_->setObjectName(QStringLiteral("llamar"));
  map_ = actionButton(QStringLiteral("geo-alt"), QStringLiteral("Ubicación"), theme::text, !expired);
  map_->setObjectName(QStringLiteral("ubicacion"));
  // The click handlers capture copies of these strings, so they don't depend on the benefit they
  // came from.
  const QString contact = benefit_.contact, lat = benefit_.lat, lng = benefit_.lng;
  connect(call_, &QPushButton::clicked, this,
          [contact] { async::fireAndForget(launchPhoneCall(contact), QStringLiteral("launchPhoneCall")); });
  connect(map_, &QPushButton::clicked, this,
          [lat, lng] { async::fireAndForget(launchMap(lat, lng), QStringLiteral("launchMap")); });
  // Both buttons have a stretch of 1 and so share the width left by the 1 px separator.
  actions->addWidget(call_, 1);
  auto* separator = new QFrame;
  separator->setFixedSize(1, 30);
  ui::setLook(separator, ui::looks::fill(theme::line));
  actions->addWidget(separator, 0, Qt::AlignVCenter);
  actions->addWidget(map_, 1);
  return actions;
}

void BenefitTicket::resizeEvent(QResizeEvent*) {
  if (veil_) {
    veil_->setGeometry(rect());
    veil_->raise();
  }
}

void BenefitTicket::mouseDoubleClickEvent(QMouseEvent* e) {
  // An empty std::function throws when called, hence the test.
  if (e->button() == Qt::LeftButton && onDoubleClick_) onDoubleClick_();
}

void BenefitTicket::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const bool expired = state_ == State::Expired;
  // Every later step uses this reduced size, so shadow, fill, border and holes agree on the
  // outline.
  const QSizeF size(width(), height() - 8);  // room below for the shadow
  const QPainterPath& body = clipper_.clip(size);
  // shadowSize_ starts as an invalid size, which makes the first paint fetch a shadow; later
  // paints reuse it until the whole-pixel size or the expired flag changes.
  if (shadowSize_ != size.toSize() || shadowExpired_ != expired) {
    shadow_ = shadowFor(body, size.toSize(), expired ? 13 : 38);
    shadowSize_ = size.toSize();
    shadowExpired_ = expired;
  }
  // The image has a 10 px margin on each side, so drawing it at (-10, -7) puts its outline exactly
  // 3 px below the body.
  p.drawImage(QPointF(-kShadowBlur, 3 - kShadowBlur), shadow_);
  p.fillPath(body, expired ? theme::band : theme::light(230));
  p.setPen(QPen(theme::line, 1));
  p.drawPath(body);
  holes_.paint(p, size);
}

QImage BenefitTicket::shadowFor(const QPainterPath& outline, const QSize& size, int alpha) {
  // The tickets of a list mostly share a size (and so an outline): their shadow is made once.
  struct Made {
    QSize size;
    int alpha;
    QImage image;
  };
  // Keyed by size and alpha alone. This holds because each ticket builds its clipper with the same
  // arguments; if those ever vary, they must join the key.
  static std::vector<Made> recent;  // the newest first
  for (auto it = recent.begin(); it != recent.end(); ++it)
    if (it->size == size && it->alpha == alpha) {
      // Moves the hit to the front and shifts the ones before it back: with A, B, C and a hit on C
      // the order becomes C, A, B.
      std::rotate(recent.begin(), it, it + 1);
      return recent.front().image;
    }
  QImage image = blurredShadow(outline, size, alpha);
  recent.insert(recent.begin(), Made{size, alpha, image});
  // The last entry is the one unused for longest, so it is the one dropped.
  if (recent.size() > 4) recent.pop_back();
  return image;
}

QImage BenefitTicket::blurredShadow(const QPainterPath& outline, const QSize& size, int alpha) {
  // The outline in black, blurred by three box passes (about a blur of 8).
  const int m = kShadowBlur;
  // One byte of opacity per pixel, with the margin added on both sides: a 300 x 150 body needs a
  // 320 x 170 image.
  QImage image(size + QSize(2 * m, 2 * m), QImage::Format_Alpha8);
  // A new QImage holds undefined bytes, which the blur would smear into the shadow.
  image.fill(0);
  {
    // The enclosing block ends this painter before the pixels are changed directly through bits().
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(m, m);
    p.fillPath(outline, theme::shade(alpha));
  }
  const int w = image.width(), h = image.height(), r = 3, n = 2 * r + 1;
  // Rows are padded to a multiple of 4 bytes, so a width of 321 has a stride of 324; rows must be
  // reached through the stride, not the width.
  const qsizetype stride = image.bytesPerLine();
  uchar* bits = image.bits();
  std::vector<int> line(w);
  std::vector<int> sums(w);
  std::vector<uchar> before(size_t(stride) * size_t(h));
  // Rows outside the image resolve to the nearest edge row, so the window needs no special case at
  // top or bottom.
  auto rowOf = [&](int y) { return before.data() + qsizetype(std::clamp(y, 0, h - 1)) * stride; };
  // Each pass spreads the edge by 3 px, 9 px after three, which stays within the 10 px margin.
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      uchar* row = bits + qsizetype(y) * stride;
      int sum = 0;
      // The window for x = 0 spans -3 to 3, so the clamp counts the first pixel four times.
      for (int x = -r; x <= r; ++x) sum += row[std::clamp(x, 0, w - 1)];
      for (int x = 0; x < w; ++x) {
        line[x] = sum / n;
        // Slides the window by one pixel, so the cost doesn't grow with the radius. At x = 0 it
        // adds pixel 4 and drops pixel 0. A lone pixel of 70 ends as seven pixels of 10.
        sum += row[std::min(x + r + 1, w - 1)] - row[std::max(x - r, 0)];
      }
      // Written back only after the whole row is summed, because the sliding sum still needs the
      // old values it drops.
      for (int x = 0; x < w; ++x) row[x] = uchar(line[x]);
    }
    // The columns all at once, row by row, from the picture the rows left.
    std::copy(bits, bits + before.size(), before.begin());
    // The sums are left over from the previous pass and must start again from zero.
    std::fill(sums.begin(), sums.end(), 0);
    for (int y = -r; y <= r; ++y) {
      const uchar* from = rowOf(y);
      for (int x = 0; x < w; ++x) sums[x] += from[x];
    }
    for (int y = 0; y < h; ++y) {
      uchar* out = bits + qsizetype(y) * stride;
      const uchar* add = rowOf(y + r + 1);
      const uchar* drop = rowOf(y - r);
      // Reads come from the copy and writes go to the image, so rows already blurred don't feed
      // back into the sums. Seven bytes add up to at most 1785, so the average always fits a byte.
      for (int x = 0; x < w; ++x) {
        out[x] = uchar(sums[x] / n);
        sums[x] += add[x] - drop[x];
      }
    }
  }
  QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
  shadow.fill(Qt::transparent);
  QPainter p(&shadow);
  p.setPen(Qt::NoPen);
  // Alpha8 drawn as a mask: black where it is opaque.
  p.drawImage(0, 0, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  return shadow;
}

CutLine::CutLine(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cutLine"));
  setFixedHeight(16);
}

int CutLine::segmentCount(qreal width) {
  // A width of 368 gives 61 - 1 = 60 segments; a width of 10 gives 1 - 1 = 0.
  const int n = int(std::floor(width / 6));
  return std::max(0, n - 1);
}

void CutLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const qreal w = width() - 32;
  if (w <= 0) return;
  const int segments = segmentCount(w);
  // The scissors and the segments fill the row; even segments are gaps.
  const qreal iconSize = 12;
  const qreal left = 16;
  p.drawPixmap(QPointF(left, (height() - iconSize) / 2), symbolIcon(QStringLiteral("scissors"), 12, theme::textHint));
  // Too narrow for dashes: the scissors stand alone, and the division below never sees a zero.
  if (segments == 0) return;
  // Stretches the segments to end exactly at the right margin: a 400 px widget has w = 368 and 60
  // segments of 356 / 60, about 5.93 px, from x = 28 to 384.
  const qreal segment = (w - iconSize) / segments;
  const qreal y = height() / 2.0;
  // Starts at 1, so a gap separates the scissors from the first dash; 60 segments give 30 dashes.
  for (int i = 1; i < segments; i += 2)
    p.fillRect(QRectF(left + iconSize + i * segment, y, segment, 1), theme::line);
}
