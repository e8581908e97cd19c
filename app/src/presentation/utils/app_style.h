// The look that every page shares, set once on the application when the logic starts: thin
// scroll bars without arrow buttons.
#pragma once

#include <QString>

QString applicationStyleSheet();
void applyApplicationStyle();
