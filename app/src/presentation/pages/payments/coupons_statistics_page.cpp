/*
 * Builds the statistics sheet of one coupon: two rings on top and, under them, either a note that
 * there are no uses or a lazy list with a card for each use. The constructor lays out the fixed
 * parts, wraps them in a ReadView and starts the read itself. Each successful answer goes to
 * showUses(), which updates the rings in place but throws away and rebuilds whatever stands in
 * below_. Limit and expiry are the values the opener passed in; refresh() reads only the uses
 * again.
 */
#include "presentation/pages/payments/coupons_statistics_page.h"

#include "domain/providers/coupon_used_provider.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/utils/utils.h"
#include "presentation/widgets/circular_progress_ring.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/lazy_column.h"
#include "presentation/widgets/read_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

ui::TextStyle blackBold(int px) { return {px, QFont::Bold, theme::palette::black}; }

// The layout makes both widgets children of the returned column. The page goes on holding plain
// pointers to them, so that showUses() can change them later.
QWidget* ringColumn(QLabel* title, CircularProgressRing* ring) {
  auto* w = new QWidget;
  auto* col = new QVBoxLayout(w);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(theme::space::lx);
  col->addWidget(title);
  // A fixed size keeps the two rings equal although their titles differ in length.
  ring->setFixedSize(100, 100);
  col->addWidget(ring, 0, Qt::AlignHCenter);
  return w;
}

QWidget* useCard(const CouponUsedModel& use) {
  QFrame* card = ui::card(QStringLiteral("couponUse"), {.fill = theme::light(230),
                                                        .radius = theme::radius::small,
                                                        .shadowBlur = 8,
                                                        .shadowOffset = 2,
                                                        .shadowAlpha = 70});
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(theme::space::ml, theme::space::ms, theme::space::ml, theme::space::ms);
  row->setSpacing(theme::space::ml);
  auto* arrow = new QLabel;
  arrow->setPixmap(symbolIcon(QStringLiteral("arrow-right"), 20, theme::textMuted));
  row->addWidget(arrow);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(theme::space::ms);
  QLabel* title = ui::label(QStringLiteral("Usado en la Orden: #") + QString::number(use.orderId),
                            {theme::type::small, QFont::Bold, theme::accent}, Qt::AlignLeft, true);
  title->setObjectName(QStringLiteral("useTitle"));
  texts->addWidget(title);
  QLabel* when = ui::label(QStringLiteral("El dia: ") + formateaFecha(use.created),
                           {theme::type::micro, QFont::Normal, theme::textMuted}, Qt::AlignLeft, true);
  when->setObjectName(QStringLiteral("useDate"));
  texts->addWidget(when);
  row->addLayout(texts, 1);
  return card;
}

}  // namespace

CouponsStatisticsPage::CouponsStatisticsPage(QString code, qint64 id, qint64 limit, QDateTime expiry,
                                             std::shared_ptr<CouponUsedProvider> provider, QWidget* parent)
    : QWidget(parent),
      code_(std::move(code)),
      id_(id),
      limit_(limit),
      expiry_(std::move(expiry)),
      provider_(provider ? std::move(provider) : std::make_shared<CouponUsedProvider>()) {
  setObjectName(QStringLiteral("couponsStatistics"));
  // The look is tied to the object name, so the name has to be set before this line.
  ui::setLook(this, ui::looks::namedFill(objectName(), theme::surface));
  // A QWidget subclass does not paint a style sheet background by itself; this attribute makes it
  // do so.
  setAttribute(Qt::WA_StyledBackground);
  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);
  QLabel* heading = ui::label(QStringLiteral("CUPÓN: ") + code_, blackBold(theme::type::bodyLarge), Qt::AlignCenter, true);
  heading->setObjectName(QStringLiteral("statisticsHeading"));
  heading->setContentsMargins(theme::space::xxxl, theme::space::xxxl, theme::space::xxxl, theme::space::xxxl);
  col->addWidget(heading);

  auto* content = new QWidget;
  auto* contentCol = new QVBoxLayout(content);
  contentCol->setContentsMargins(0, 0, 0, 0);
  contentCol->setSpacing(0);
  auto* rings = new QHBoxLayout;
  rings->setContentsMargins(theme::space::lx, 0, theme::space::lx, theme::space::xxxl);
  usage_ = new CircularProgressRing;
  usage_->setObjectName(QStringLiteral("usageRing"));
  days_ = new CircularProgressRing;
  days_->setObjectName(QStringLiteral("daysRing"));
  usageTitle_ = ui::label(QStringLiteral("Uso del cupón"), blackBold(theme::type::body), Qt::AlignCenter, true);
  // Stays empty until showUses() fills it in, because the wording depends on whether the coupon
  // has been used.
  daysTitle_ = ui::label(QString(), blackBold(theme::type::body), Qt::AlignCenter, true);
  daysTitle_->setObjectName(QStringLiteral("daysTitle"));
  rings->addStretch();
  rings->addWidget(ringColumn(usageTitle_, usage_));
  rings->addStretch();
  rings->addWidget(ringColumn(daysTitle_, days_));
  rings->addStretch();
  contentCol->addLayout(rings);
  // A slot for the changing part: showUses() empties it on each answer and fills it again.
  below_ = new QVBoxLayout;
  below_->setContentsMargins(0, 0, 0, 0);
  contentCol->addLayout(below_, 1);

  read_ = new ReadView(QStringLiteral("Error al consultar el uso de cupones"), content);
  read_->setObjectName(QStringLiteral("statisticsRead"));
  col->addWidget(read_, 1);
  // Comes last because the answer is written into the rings, the titles and below_, all of which
  // must exist by then.
  refresh();
}

CouponsStatisticsPage::~CouponsStatisticsPage() = default;

// Asks for 65 % of the window's height for the list plus fixed room for the rest. In a window 800
// high that is 120 + 160 + 520 + 30 = 830, more than the window itself, so the hint is a wish that
// the sheet has to hold within the window. Before the page has a parent, window() is the page
// itself.
QSize CouponsStatisticsPage::sizeHint() const {
  const int screen = window() ? window()->height() : 720;
  return {560, 120 + 160 + int(screen * 0.65) + 30};
}

// Counts the days still to come, not those gone by: 47 hours left give 1, 23 hours left give 0.
qint64 CouponsStatisticsPage::timeElapsed(const QDateTime& expiry, const QDateTime& now) {
  if (!expiry.isValid()) return 0;
  const qint64 days = now.msecsTo(expiry) / 86400000;  // truncated towards zero
  // Truncation already turns an expiry missed by a few hours into 0. This catches the older ones:
  // 30 hours ago gives -1, which becomes 0.
  return days < 0 ? 0 : days;
}

// The result is not capped at 1: 3 uses of 10 give 0.3, while 12 of 10 give 1.2. The limit is
// tested first to avoid a division by zero.
double CouponsStatisticsPage::usageFraction(qint64 uses, qint64 limit) {
  if (limit <= 0) return uses > 0 ? 1.0 : 0.0;
  return double(uses) / double(limit);
}

void CouponsStatisticsPage::refresh() {
  // The sheet can be closed before the answer arrives; the callback then finds a null pointer and
  // does nothing.
  QPointer<CouponsStatisticsPage> self(this);
  auto provider = provider_;
  read_->read<QList<CouponUsedModel>>(provider->getCouponUsed(id_), [self](const QList<CouponUsedModel>& uses) {
    if (self) self->showUses(uses);
  });
}

void CouponsStatisticsPage::showUses(const QList<CouponUsedModel>& uses) {
  uses_ = uses;
  const qint64 n = uses.size();
  const qint64 d = timeElapsed(expiry_);
  const bool used = n > 0;
  usage_->setCenterText(QString::number(n) + QStringLiteral("/") + QString::number(limit_));
  usage_->setFraction(usageFraction(n, limit_));
  daysTitle_->setText(used ? QStringLiteral("Dias para terminar") : QStringLiteral("Días para terminar"));
  days_->setCenterText(QString::number(d) + (used ? QStringLiteral(" dias") : QStringLiteral(" días")));
  // The days ring has no scale, since the coupon's full duration is not known here: it is full
  // while at least one whole day is left and empty otherwise, so also during the last 24 hours.
  days_->setFraction(d != 0 ? 1.0 : 0.0);

  // The old list goes with the layout's contents, so list_ is reset right away. It stays null in
  // the unused case, which returns below.
  ui::clearLayout(below_);
  list_ = nullptr;
  if (!used) {
    below_->addWidget(muestraWidgetSinDatos(QStringLiteral("Tu cupón no ha \n\n sido usado aún.")), 1);
    return;
  }
  below_->addWidget(ui::divider(theme::textHint));
  // Only the cards on screen are built: a coupon used ten thousand times opens as fast.
  list_ = new LazyColumn;
  list_->setObjectName(QStringLiteral("usesList"));
  list_->setPadding(QMargins(14, 10, 14, 30));
  list_->setSpacing(theme::space::s);
  // The row builder runs later, while scrolling, and needs data that lives as long as the list
  // does. It captures only this shared copy and nothing of the page.
  auto kept = std::make_shared<const QList<CouponUsedModel>>(uses);
  list_->setRowBuilder([kept](int i) -> QWidget* { return i < kept->size() ? useCard(kept->at(i)) : nullptr; });
  list_->setCount(int(kept->size()));
  // At most 65 % of the window, and no more than the sheet has left under the rings (the
  // sheet itself stays inside the window): the last uses scroll into view.
  const int screen = window() ? window()->height() : 720;
  list_->setMinimumHeight(0);
  // In a window 800 high the cap is 520. The floor of 120 only matters in a window lower than 185.
  list_->setMaximumHeight(std::max(120, int(screen * 0.65)));
  // Ignored makes the layout disregard the list's own height hint. With the stretch below, the
  // list gets what is left over, from nothing up to the maximum.
  list_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
  below_->addWidget(list_, 1);
}
