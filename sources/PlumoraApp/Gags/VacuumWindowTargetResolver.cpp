#include "PlumoraApp/Gags/VacuumWindowTargetResolver.h"

#include <QRegion>

namespace plumora::VacuumWindowTargetResolver {

namespace {

bool onNormalLayer(const WindowListEntry& window)
{
    return window.isOrdinary && window.isNormalType && !window.isAbove;
}

// Wholly on the screens: a window minimised partly beyond them would come back out of reach.
bool whollyOnScreens(const QRectF& frame, std::span<const QRectF> screens)
{
    QRegion covered;
    for (const QRectF& screen : screens)
        covered += screen.toAlignedRect();
    const QRect inner = frame.toRect();
    return !inner.isEmpty() && (QRegion(inner) - covered).isEmpty();
}

bool mayBeTaken(const WindowListEntry& window, std::span<const QRectF> screens)
{
    return !window.isModal && !window.isTransient && !window.skipsTaskbar &&
           whollyOnScreens(window.frame, screens);
}

} // namespace

std::optional<Candidate> frontmostCandidate(std::span<const WindowListEntry> windows, const QRectF& screen,
                                            std::span<const QRectF> screens, std::int32_t ownProcessID)
{
    const double screenArea = screen.width() * screen.height();
    if (!(screenArea > 0))
        return std::nullopt;
    const double largestArea = largestScreenShare * screenArea;
    for (const WindowListEntry& window : windows) {
        if (!onNormalLayer(window))
            continue;
        // A full-screen window in front: the user is watching or presenting, nothing is taken.
        if (window.isFullscreen)
            return std::nullopt;
        if (window.ownerProcessID == 0 || window.ownerProcessID == ownProcessID || window.windowID == 0)
            continue;
        const QRectF& frame = window.frame;
        if (frame.width() < minimumWidth || frame.height() < minimumHeight)
            continue;
        if (!screen.contains(frame.center()))
            continue;
        if (frame.width() * frame.height() > largestArea)
            continue;
        if (!mayBeTaken(window, screens))
            continue;
        return Candidate{window.windowID, window.ownerProcessID, frame, window.canComeBackFromMinimized};
    }
    return std::nullopt;
}

} // namespace plumora::VacuumWindowTargetResolver
