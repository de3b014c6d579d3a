#include "PlumoraApp/Shell/FullscreenWindowRule.h"

namespace plumora {

bool fullscreenWindowInFront(const std::vector<WindowListEntry>& frontToBack, const QRectF& screenFrame)
{
    for (const WindowListEntry& window : frontToBack) {
        if (!window.isOrdinary)
            continue;
        // A window on another screen says nothing about this one; the centre decides which
        // screen a window spanning two is on, as the window manager decides it.
        if (!screenFrame.contains(window.frame.center()))
            continue;
        return window.isFullscreen;
    }
    return false;
}

} // namespace plumora
