#include "Journeys/Journey.h"

#include <QElapsedTimer>
#include <QRegion>

#include <cstdio>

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
    return heldStill(
               [&]() -> std::optional<QRect> {
                   const QRect now = revealCardBounds();
                   return now.width() > minimumWidth ? std::optional(now) : std::nullopt;
               },
               timeout)
        .value_or(QRect());
}

std::optional<QRect> Journey::heldStill(const std::function<std::optional<QRect>()>& read,
                                        std::chrono::milliseconds timeout)
{
    std::optional<QRect> last;
    QElapsedTimer unchanged;
    std::optional<QRect> settled;
    waitUntil(
        [&] {
            const std::optional<QRect> now = read();
            if (!now || now != last)
                unchanged.start();
            else if (unchanged.elapsed() >= heldStillFor.count())
                settled = now;
            last = now;
            return settled.has_value();
        },
        timeout);
    return settled;
}

bool Journey::overlayTakesEveryClick()
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    return overlay && overlayInputShape(*overlay).contains(overlay->geometry);
}

bool Journey::overlayTakesClickAt(QPoint point)
{
    const auto overlay = m_screen->largestViewable("Fablewisp Overlay");
    return overlay && overlayInputShape(*overlay).contains(point);
}

bool Journey::pressOnOverlay(QPoint point)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qsizetype heardBefore = programOutput().size();
        m_hands->moveTo(point);
        m_hands->press();
        if (waitUntil([&] { return programOutput().mid(heardBefore).contains(u"overlay press at"); },
                      std::chrono::seconds(5)))
            return true;
        m_hands->release();
        std::fprintf(stderr, "the overlay heard no press at (%d, %d)\n", point.x(), point.y());
    }
    return false;
}

QRegion Journey::overlayInputShape(const ScreenWindow& overlay)
{
    QRegion shape;
    for (const QRect& each : m_screen->inputShape(overlay))
        shape += each;
    return shape;
}

} // namespace plumora::testing
