// What a host adopts as the view's native window, and what it takes to draw a frame into a
// view the host does not show yet: one file per platform.
#pragma once

#include <QWidget>

namespace native_view {

// The DPI of a monitor as the host names it (see EngineGetDpiForMonitor).
unsigned monitorDpi(void* monitor);

// Makes `view` (width x height physical pixels) ready for a host: answers the handle that
// EngineViewGetNativeWindow gives out.
void* prepare(QWidget* view, int width, int height);

// The view is on screen as far as the window system is concerned: its frames can be drawn
// there. A view not on screen still has its frame drawn, into an image.
bool isOnScreen(QWidget* view);

// Undoes what prepare made, once the view is gone.
void release(void* handle);

}  // namespace native_view
