/*
 * Builds the legal reading page as a fixed column: a bar with the back arrow, the title, and a
 * scrolling body made from the blocks. The two derived pages differ in title, blocks and object
 * name. The page looks up the Route that holds it whenever it paints or closes, so the same widget
 * works as a full page and as the content of a bottom sheet.
 */
#include "presentation/pages/shell/legals_page.h"

#include "presentation/framework/navigator.h"
#include "presentation/ui/label.h"
#include "presentation/ui/layout.h"
#include "presentation/ui/looks.h"
#include "presentation/ui/theme.h"
#include "presentation/widgets/icons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Lines of a readable length on a wide window.
constexpr int kReadingWidth = 760;
}  // namespace

LegalTextPage::LegalTextPage(const QString& title, const QList<LegalBlock>& blocks, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(crearBarra());
  column->addWidget(crearTitulo(title));
  // The stretch of 1 gives the body the height that the bar and the title leave.
  column->addWidget(crearCuerpo(crearText(blocks)), 1);
}

// The app bar without a title: the round back arrow.
QWidget* LegalTextPage::crearBarra() {
  auto* bar = new QWidget(this);
  bar->setFixedHeight(56);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(theme::space::s, theme::space::s, theme::space::s, theme::space::s);
  auto* back = new QToolButton(bar);
  back->setObjectName(QStringLiteral("legalBack"));
  back->setCursor(Qt::PointingHandCursor);
  back->setIcon(QIcon(appIcon(AppIcon::ArrowBack, 24, theme::text)));
  back->setIconSize(QSize(24, 24));
  back->setFixedSize(40, 40);
  back->setToolTip(QStringLiteral("Regresar"));
  // Half of the fixed width of 40 is a radius of 20, which makes the button round; width() is read
  // here, so the size has to be set before.
  ui::setLook(back, ui::looks::roundSymbol(theme::palette::grey100, theme::palette::grey300, back->width() / 2));
  connect(back, &QToolButton::clicked, this, &LegalTextPage::closeRoute);
  barRow->addWidget(back);
  barRow->addStretch();
  return bar;
}

QWidget* LegalTextPage::crearTitulo(const QString& title) {
  QLabel* label =
      ui::label(title, ui::text::title().in(theme::palette::black), Qt::AlignCenter, true, ui::Paint::Palette);
  label->setParent(this);
  label->setObjectName(QStringLiteral("legalTitle"));
  label->setContentsMargins(theme::space::l, theme::space::xs, theme::space::l, theme::space::m);
  return label;
}

QWidget* LegalTextPage::crearText(const QList<LegalBlock>& blocks) {
  auto* column = new ui::CentredColumnHolder(kReadingWidth, 4);
  column->setObjectName(QStringLiteral("legalColumn"));
  QVBoxLayout* layout = column->column();
  for (const LegalBlock& b : blocks) {
    // value(0) yields an empty string for a bullet block without a text, where at(0) would read
    // out of range.
    QWidget* w = b.kind == LegalBlock::Kind::Bullet ? bullet(b.texts.value(0)) : richParagraphs(b.texts);
    layout->addWidget(w, 0, Qt::AlignTop);
  }
  // Takes the spare height, so a short text stays at the top instead of being spread over the
  // window.
  layout->addStretch();
  return column;
}

QScrollArea* LegalTextPage::crearCuerpo(QWidget* column) {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("legalScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  // The column follows the width of the viewport, so its labels wrap again on a resize; with the
  // horizontal bar off, wider content could not be reached.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area takes ownership of the column, which crearText creates without a parent. The
  // look set next refers to the column by its object name, so crearText has to name it first.
  scroll->setWidget(column);
  ui::setLook(scroll, ui::looks::scrollAndContent(column->objectName(), theme::surface));
  return scroll;
}

void LegalTextPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Route* r = Route::of(this); r && r->kind() == Route::Kind::BottomSheet && r->content() == this) {
    // Inside a sheet: rounded top corners over the barrier.
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The shape reaches 10 px below the widget, so its lower rounded corners are clipped away. At
    // a height of 600 it ends at 610 and the lower curves start at 600, just outside.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 10), 10, 10);
    p.fillPath(path, theme::surface);
  } else {
    p.fillRect(rect(), theme::surface);
  }
}

void LegalTextPage::closeRoute() {
  Route* route = Route::of(this);
  if (!route) return;
  Navigator* nav = route->navigator();
  // The only page left stays: closing it would leave an empty window.
  if (route->kind() == Route::Kind::Page && nav->depth() <= 1) return;
  // Removes the route that holds this page, whichever route is on top. The depth test above
  // applies to full pages; a sheet is removed at any depth.
  nav->removeRoute(route);
}

// The blocks are read before the base class builds its widgets. A resource that cannot be opened
// or is not a JSON array gives no blocks, and the page then shows its bar and title over an empty
// body.
LegalsPage::LegalsPage(QWidget* parent)
    : LegalTextPage(QStringLiteral("Términos y Condiciones de Uso"), termsOfUseBlocks(), parent) {
  setObjectName(QStringLiteral("LegalsPage"));
}

PrivacyPolicyPage::PrivacyPolicyPage(QWidget* parent)
    : LegalTextPage(QStringLiteral("Aviso de Privacidad"), privacyNoticeBlocks(), parent) {
  setObjectName(QStringLiteral("PrivacyPolicyPage"));
}
