#pragma once

class QQuickWindow;

namespace plumora {

// Asks for an alpha channel and clears to transparent, so only what the scene draws shows.
// Must run before the window is first shown.
void useTransparentBackground(QQuickWindow& window);

} // namespace plumora
