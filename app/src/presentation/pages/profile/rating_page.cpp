/*
 * Shows a restaurant's average rating beside or above a list of its reviews. The constructor
 * builds both parts once, and applyLayout rearranges them when the body's width crosses 600
 * pixels. refresh asks the provider for the reviews through the ReadView, whose callback passes
 * them to showReviews to fill the lazy list. This happens at construction and again after a resize
 * of the visible page has settled.
 */
#include "presentation/pages/profile/rating_page.h"

#include "core/preferences/user_preferences_repository_impl.h"
#include "domain/providers/rating_provider.h"
#include "presentation/pages/profile/profile_parts.h"
#include "presentation/ui/buttons.h"
#include "presentation/ui/dialogs.h"
#include "presentation/ui/label.h"
#include "presentation/ui/page_frame.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"
#include "presentation/widgets/navigation_bar_page.h"
#include "presentation/widgets/read_view.h"
#include "presentation/widgets/star_rating_bar.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace profile_ui;

namespace {

// Serves as the row builder of the lazy list, so it runs when a card is needed rather than once
// for the whole answer. The card is returned without a parent, for the list to place.
QWidget* crearItemRating(const RatingModel& review) {
  auto* card = new RoundedPanel(10, theme::light(230));
  card->setObjectName(QStringLiteral("ratingCard"));
  card->setBorder(theme::palette::grey200, 1);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(theme::space::ml, theme::space::ms, theme::space::ml, theme::space::ms);
  column->setSpacing(theme::space::sm);
  auto* stars = new StarRatingBar(double(review.star), 5, 16, theme::accent);
  column->addWidget(stars);
  // An empty comment is replaced by a fixed text, so the card keeps its line between stars and
  // date.
  QLabel* comment = ui::label(review.comment.isEmpty() ? QStringLiteral("...Sin comentarios") : review.comment,
                              {14, QFont::Normal, theme::palette::black}, Qt::AlignLeft, true);
  comment->setObjectName(QStringLiteral("ratingComment"));
  column->addWidget(comment);
  column->addLayout(cardDateLine(review.created, QStringLiteral("ratingDate")));
  return card;
}

}  // namespace

// prefs is kept by reference and must outlive the page. A null provider is replaced by a default
// RatingProvider, so provider_ is never null in refresh. The average comes from the caller as text
// and isn't recomputed from the reviews, so it stays the same after a refresh.
RatingPage::RatingPage(UserPreferencesRepositoryImpl& prefs, QString averageRating, std::shared_ptr<RatingProvider> provider,
                       QWidget* parent)
    : QWidget(parent),
      prefs_(prefs),
      average_(std::move(averageRating)),
      provider_(provider ? std::move(provider) : std::make_shared<RatingProvider>()) {
  setObjectName(QStringLiteral("RatingPage"));
  body_ = new QWidget;
  bodyLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, body_);
  bodyLayout_->setContentsMargins(theme::space::m, theme::space::s, theme::space::m, theme::space::s);
  bodyLayout_->setSpacing(theme::space::m);

  side_ = new QWidget;
  auto* sideColumn = new QVBoxLayout(side_);
  sideColumn->setContentsMargins(0, 0, 0, 0);
  sideColumn->setSpacing(theme::space::sm);
  sideColumn->addStretch(1);
  auto* averageBlock = new QWidget;
  averageBlock->setObjectName(QStringLiteral("averageBlock"));
  averageBlock->setProperty("transitionTag", QStringLiteral("calif"));
  auto* averageRow = new QHBoxLayout(averageBlock);
  averageRow->setContentsMargins(0, 0, 0, 0);
  averageRow->setSpacing(theme::space::sm);
  averageRow->addStretch(1);
  // Reads the member because the averageRating parameter has already been moved from.
  QLabel* average = ui::label(average_, {50, QFont::Bold, theme::accent}, Qt::AlignCenter, true);
  average->setObjectName(QStringLiteral("averageRating"));
  average->setWordWrap(false);
  averageRow->addWidget(average);
  auto* star = new QLabel;
  star->setPixmap(symbolIcon(QStringLiteral("star-fill"), 40, theme::palette::black));
  averageRow->addWidget(star);
  averageRow->addStretch(1);
  sideColumn->addWidget(averageBlock);
  sideColumn->addWidget(
      ui::label(QStringLiteral("TUS EVALUACIONES"), {18, QFont::Bold, theme::palette::black}, Qt::AlignCenter, true));
  sideColumn->addWidget(ui::label(QStringLiteral("(tus ultimas 15 calificaciones)"),
                                  {12, QFont::Normal, theme::textMuted}, Qt::AlignCenter, true));
  sideColumn->addStretch(1);

  list_ = lazyCardList(QStringLiteral("ratingList"), QStringLiteral("Aún no tienes calificaciones \n\n en tu historial."),
                   QMargins(5, 5, 5, 5), 10);
  // The ReadView is given the list's two views, so list_ must be built before this line.
  read_ = new ReadView(QStringLiteral("Error al consultar las calificaciones"), list_.views);

  bodyLayout_->addWidget(side_);
  // The stretch of 1 gives the list the space that the side block leaves, in both directions.
  bodyLayout_->addWidget(read_, 1);
  ui::framePage(this, {.leading = ui::backButton(backStyle(BackShape::Round)),
                       .centreTitle = true,
                       .body = body_,
                       .bottomBar = new NavigationBarPage(prefs_)});
  applyLayout();
  // A window resize also reads the reviews again, once the size has held for the default 250 ms.
  onSettledResize(this, [this] { refresh(); });
  refresh();
}

void RatingPage::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Rearranges only when the side of the limit changes: going from 590 to 600 does nothing, from
  // 600 to 601 switches to landscape.
  if ((body_->width() > 600) != landscape_) applyLayout();
}

void RatingPage::applyLayout() {
  landscape_ = body_->width() > 600;
  bodyLayout_->setDirection(landscape_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  if (landscape_) {
    side_->setFixedWidth(300);
    // Expanding lets the block fill the height, where its two stretches centre the average and
    // captions vertically.
    side_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  } else {
    // setFixedWidth(300) set both the minimum and the maximum, so both must be undone or the block
    // would stay 300 wide in portrait.
    side_->setMinimumWidth(0);
    side_->setMaximumWidth(QWIDGETSIZE_MAX);
    // Maximum keeps the block no taller than its size hint, leaving the remaining height to the
    // list.
    side_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  }
}

void RatingPage::refresh() {
  auto provider = provider_;
  // The restaurant id is read from the preferences at each refresh, not kept from construction.
  read_->read<QList<RatingModel>>(provider->getRating(prefs_.getRestaurantId()),
                                  [this](const QList<RatingModel>& reviews) { showReviews(reviews); });
}

void RatingPage::showReviews(const QList<RatingModel>& reviews) {
  list_.show(reviews, crearItemRating);
  // An empty answer switches to the empty view but leaves calificaciones_ with the last non-empty
  // list.
  if (!reviews.isEmpty()) calificaciones_ = reviews;
}
