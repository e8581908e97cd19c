/*
 * The widget itself is the handle here, so prepare only sizes it and release leaves it alone.
 */
#include "native_view.h"

#include <QGuiApplication>
#include <QScreen>

namespace native_view {

unsigned monitorDpi(void* monitor) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return 96;
  // A monitor that matches no screen, null included, keeps the primary screen.
  QScreen* screen = app->primaryScreen();
  for (QScreen* s : app->screens())
    if (static_cast<void*>(s) == monitor) screen = s;
  if (!screen) return 96;
  // A logical DPI of 96 at pixel ratio 2 gives 192.
  return static_cast<unsigned>(qRound(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
}

// A Qt host takes the widget itself as its child.
void* prepare(QWidget* view, int width, int height) {
  view->resize(width, height);
  return view;
}

bool isOnScreen(QWidget* view) { return view->isVisible(); }

void release(void*) {}

}  // namespace native_view
