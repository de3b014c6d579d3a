#include "Journeys/Journey.h"

#include <QRegion>

namespace plumora::testing {

QRect Journey::revealCardBounds()
{
    const QRect overlay = overlayBounds();
    const QRect area(overlay.center() - QPoint(180, 150), QSize(360, 300));
    const QImage now = m_screen->grab(area);
    QRect bounds;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x) {
            const QColor colour = now.pixelColor(x, y);
            if (colour.red() > 225 && colour.green() > 225 && colour.blue() > 225)
                bounds |= QRect(area.x() + x, area.y() + y, 1, 1);
        }
    return bounds;
}

QRect Journey::settledRevealBox(int minimumWidth, std::chrono::milliseconds timeout)
{
    QRect last;
    QRect settled;
    waitUntil(
        [&] {
            const QRect now = revealCardBounds();
            if (now.width() > minimumWidth && now == last)
                settled = now;
            last = now;
            return !settled.isEmpty();
        },
        timeout);
    return settled;
}

bool Journey::overlayTakesEveryClick()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    if (!overlay)
        return false;
    QRegion shape;
    for (const QRect& each : m_screen->inputShape(*overlay))
        shape += each;
    return shape.contains(overlay->geometry);
}

} // namespace plumora::testing
