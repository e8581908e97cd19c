/*
 * Builds two modal dialogs as plain white widgets and hands them to the navigator found from the
 * calling widget, which shows each as a named route. Both begin with the same titled frame, and
 * the caller adds its own parts to that frame's layout. Nothing is shown when no navigator is
 * found.
 */
#include "presentation/utils/dialogs.h"

#include "presentation/framework/navigator.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QWidget* dialogFrame(const QString& title) {
  auto* frame = new QWidget;
  frame->setAutoFillBackground(true);
  QPalette p = frame->palette();
  p.setColor(QPalette::Window, Qt::white);
  frame->setPalette(p);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(24, 20, 24, 16);
  auto* titleLabel = new QLabel(title, frame);
  titleLabel->setObjectName(QStringLiteral("dialogTitle"));
  titleLabel->setTextFormat(Qt::PlainText);
  titleLabel->setWordWrap(true);
  QFont f = titleLabel->font();
  f.setPixelSize(20);
  f.setWeight(QFont::DemiBold);
  titleLabel->setFont(f);
  layout->addWidget(titleLabel);
  return frame;
}
}  // namespace

void muestraAlerta(QWidget* context, const QString& title, const QString& message, const QList<QWidget*>& actions,
                   bool dismissible) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return;
  QWidget* frame = dialogFrame(title);
  // The cast holds because dialogFrame installs a QVBoxLayout; another layout type there would
  // break this line.
  auto* layout = static_cast<QVBoxLayout*>(frame->layout());
  auto* messageLabel = new QLabel(message, frame);
  messageLabel->setObjectName(QStringLiteral("dialogMessage"));
  messageLabel->setTextFormat(Qt::PlainText);
  messageLabel->setWordWrap(true);
  layout->addWidget(messageLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  if (actions.isEmpty()) {
    auto* ok = new QPushButton(QStringLiteral("Entiendo"), frame);
    // The route is looked up at the click, since the frame has none until showDialog runs.
    // Removing that very route, instead of popping the top one, leaves a dialog opened above it
    // alone.
    QObject::connect(ok, &QPushButton::clicked, frame, [frame] {
      if (Route* r = Route::of(frame)) r->navigator()->removeRoute(r);
    });
    buttons->addWidget(ok);
  } else {
    // Given actions are only placed here; closing the alert is left to their own handlers.
    for (QWidget* a : actions) buttons->addWidget(a);
  }
  layout->addLayout(buttons);
  nav->showDialog(frame, dismissible, QStringLiteral("alert"));
}

void mostrarLoading(QWidget* context, const QString& textToShow) {
  Navigator* nav = Navigator::of(context);
  if (!nav) return;
  QWidget* frame = dialogFrame(textToShow.isEmpty() ? QStringLiteral("Espere...") : textToShow);
  auto* bar = new QProgressBar(frame);
  // A range of 0 to 0 puts the bar in its busy state, without a percentage.
  bar->setRange(0, 0);
  bar->setTextVisible(false);
  frame->layout()->addWidget(bar);
  nav->showDialog(frame, false, QStringLiteral("loading_dialog"));
}
