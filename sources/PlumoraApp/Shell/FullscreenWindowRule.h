#pragma once

#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

#include <QRectF>

#include <vector>

namespace plumora {

// Whether the window the person is using on a screen is shown full screen, so the overlay
// there steps out of its way. That window is the front-most ordinary window on the screen:
// the window manager raises the active window, and a full-screen one above everything else.
// `frontToBack` is the window list's order; `screenFrame` is in the same coordinates.
bool fullscreenWindowInFront(const std::vector<WindowListEntry>& frontToBack, const QRectF& screenFrame);

} // namespace plumora
