#include "PlumoraApp/Shell/MenuPanelPlacement.h"

#include <algorithm>

namespace plumora {

QPoint MenuPanelPlacement::topLeft(QRect trayIcon, QSize panel, QRect available)
{
    const int rightmost = available.x() + available.width() - panel.width() - edgeMargin;
    if (!trayIcon.isValid())
        return {std::max(rightmost, available.x() + edgeMargin), available.y() + edgeMargin};

    // The right bound is applied last: a panel wider than the screen keeps its right edge in view.
    const int centredX = trayIcon.x() + trayIcon.width() / 2 - panel.width() / 2;
    const int x = std::min(std::max(centredX, available.x() + edgeMargin), rightmost);

    const int below = trayIcon.y() + trayIcon.height() + statusGap;
    const int lowest = available.y() + available.height() - edgeMargin - panel.height();
    if (below <= lowest)
        return {x, below};
    // No room below (a tray at the bottom of the screen): open above the icon. A panel taller
    // than the screen keeps its bottom edge in view.
    const int above = trayIcon.y() - statusGap - panel.height();
    return {x, std::min(std::max(above, available.y() + edgeMargin), lowest)};
}

} // namespace plumora
