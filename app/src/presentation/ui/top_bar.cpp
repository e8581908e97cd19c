/*
 * Builds a page's top bar as one row: the leading widget, the title, then a nested layout of
 * actions. The back arrow first asks the nearest navigator to pop the page and then emits back(),
 * so listeners hear of the press even when no navigator is found. Leading widget and actions can
 * be swapped at run time, and the bar deletes those it replaces.
 */
#include "presentation/ui/top_bar.h"

#include "presentation/framework/navigator.h"
#include "presentation/widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

QToolButton* symbolButton(const QString& symbol, int size, const QColor& color, const QString& toolTip,
                          QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setIcon(QIcon(symbolIcon(symbol, size, color)));
  button->setIconSize(QSize(size, size));
  // Leaves 8 pixels around the icon: size 24 gives a 40 pixel button, and the radius of 20 below
  // makes its hover background a circle.
  button->setFixedSize(size + 16, size + 16);
  button->setCursor(Qt::PointingHandCursor);
  button->setAutoRaise(true);
  if (!toolTip.isEmpty()) button->setToolTip(toolTip);
  button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: %1px; background: transparent; }"
                                       "QToolButton:hover { background: %2; }")
                            .arg((size + 16) / 2)
                            .arg(theme::css(theme::palette::grey200)));
  return button;
}

TopBar::TopBar(const QString& title, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("topBar"));
  setFixedHeight(56);
  // The fill uses the palette's Window colour, which is set just below.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, theme::surface);
  setPalette(p);

  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(8, 4, 12, 4);
  row_->setSpacing(8);

  auto* backButton = symbolButton(QStringLiteral("arrow-left"), 24, theme::text, QStringLiteral("Regresar"));
  backButton->setObjectName(QStringLiteral("topBarBack"));
  connect(backButton, &QToolButton::clicked, this, [this] {
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
    emit back();
  });
  leading_ = backButton;
  row_->addWidget(leading_);

  title_ = new QLabel(title);
  title_->setObjectName(QStringLiteral("topBarTitle"));
  // Keeps a title that looks like markup from being rendered as rich text.
  title_->setTextFormat(Qt::PlainText);
  QFont f = title_->font();
  f.setPixelSize(18);
  f.setBold(true);
  title_->setFont(f);
  row_->addWidget(title_, 1);  // also holds the space when there is no title

  actions_ = new QHBoxLayout;
  actions_->setSpacing(4);
  row_->addLayout(actions_);
}

void TopBar::setLeading(QWidget* leading) {
  if (leading_) {
    row_->removeWidget(leading_);
    // Deferred, so a leading widget can be replaced from within its own click handler.
    leading_->deleteLater();
  }
  leading_ = leading;
  // Index 0 keeps it left of the title; appending would put it after the actions.
  if (leading_) row_->insertWidget(0, leading_);
}

void TopBar::setTitle(const QString& title) {
  title_->setText(title);
}

void TopBar::addAction(QWidget* action) { actions_->addWidget(action); }

void TopBar::clearActions() {
  // takeAt returns null once the layout is empty, which ends the loop.
  while (QLayoutItem* item = actions_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      // Out of the tree at once (a focus keeper looks for its replacement there).
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    // A taken item belongs to the caller, and deleting it does not delete its widget, hence the
    // separate deleteLater above.
    delete item;
  }
}
