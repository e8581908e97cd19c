#include "presentation/utils/page_parts.h"

#include "core/assets.h"
#include "core/config/constants.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QVBoxLayout>

QScrollArea* centredScrollColumn(QWidget* page, int maxWidth, QVBoxLayout** content) {
  auto* holder = new QWidget;
  holder->setObjectName(QStringLiteral("columnHolder"));
  auto* outer = new QVBoxLayout(holder);
  outer->setContentsMargins(24, 24, 24, 24);
  outer->addStretch();
  auto* column = new QWidget(holder);
  column->setObjectName(QStringLiteral("column"));
  column->setMaximumWidth(maxWidth);
  column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  outer->addWidget(column, 0, Qt::AlignHCenter);
  outer->addStretch();
  auto* scroll = new QScrollArea(page);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(holder);
  scroll->setStyleSheet(QStringLiteral("QScrollArea, #columnHolder, #column { background: white; }"));
  *content = layout;
  return scroll;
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
