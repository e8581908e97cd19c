#include "presentation/utils/page_parts.h"

#include "core/assets.h"
#include "core/config/constants.h"
#include "presentation/widgets/icons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

CentredColumnHolder::CentredColumnHolder(int maxWidth, int vertical, QWidget* parent)
    : QWidget(parent), maxWidth_(maxWidth), vertical_(vertical), column_(new QVBoxLayout(this)) {
  column_->setSpacing(0);
  column_->setContentsMargins(24, vertical_, 24, vertical_);
}

void CentredColumnHolder::resizeEvent(QResizeEvent* e) {
  const int side = std::max(24, (width() - maxWidth_) / 2);
  if (column_->contentsMargins().left() != side) column_->setContentsMargins(side, vertical_, side, vertical_);
  QWidget::resizeEvent(e);
}

QScrollArea* centredScrollColumn(QWidget* page, int maxWidth, QVBoxLayout** content) {
  auto* holder = new CentredColumnHolder(maxWidth);
  holder->setObjectName(QStringLiteral("columnHolder"));
  auto* outer = holder->column();
  outer->addStretch();
  auto* layout = new QVBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  outer->addLayout(layout);
  outer->addStretch();
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(holder);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, #columnHolder { background: white; }"));
  *content = layout;
  return scroll;
}

void paintWhite(QWidget* page) {
  page->setAutoFillBackground(true);
  QPalette p = page->palette();
  p.setColor(QPalette::Window, Qt::white);
  page->setPalette(p);
}

QLabel* addIconHeading(QVBoxLayout* column, AppIcon icon, const QString& title) {
  auto* iconLabel = new QLabel;
  iconLabel->setPixmap(appIcon(icon, 48, colorAmarilloZorp));
  iconLabel->setAlignment(Qt::AlignCenter);
  column->addWidget(iconLabel);
  column->addSpacing(6);
  QLabel* titleLabel = textLabel(title, 16, QFont::Bold, colorAmarilloZorp);
  column->addWidget(titleLabel);
  return titleLabel;
}

QLabel* textLabel(const QString& text, int pixelSize, QFont::Weight weight, const QColor& color, Qt::Alignment align) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(align);
  QFont f = label->font();
  f.setPixelSize(pixelSize);
  f.setWeight(weight);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
  return label;
}

QLabel* assetImage(const QString& asset, int height) {
  auto* label = new QLabel;
  label->setAlignment(Qt::AlignCenter);
  QPixmap pm(assetPath(asset));
  if (!pm.isNull()) {
    qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    dpr = std::max<qreal>(dpr, 2.0);  // drawn from a larger source: sharp when the window moves to a HiDPI screen
    QPixmap scaled = pm.scaledToHeight(int(height * dpr), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    label->setPixmap(scaled);
  }
  label->setFixedHeight(height);
  return label;
}

QPushButton* brandButton(const QString& text, int pixelSize) {
  auto* b = new QPushButton(text);
  b->setCursor(Qt::PointingHandCursor);
  b->setMinimumHeight(44);
  QFont f = b->font();
  f.setPixelSize(pixelSize);
  f.setWeight(QFont::Bold);
  b->setFont(f);
  b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                                  " padding: 10px 24px; }"
                                  "QPushButton:hover { background: %2; }"
                                  "QPushButton:pressed { background: %3; }"
                                  "QPushButton:disabled { background: #BDBDBD; }")
                       .arg(colorAmarilloZorp.name(), colorAmarilloZorp.lighter(108).name(),
                            colorAmarilloZorp.darker(112).name()));
  return b;
}
