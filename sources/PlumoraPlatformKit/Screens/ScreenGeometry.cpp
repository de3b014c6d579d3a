#include "PlumoraPlatformKit/Screens/ScreenGeometry.h"

#include <algorithm>
#include <cmath>

namespace plumora {

namespace ScreenGeometry {

namespace {
double bottomInset(const ScreenInfo& screen)
{
    return screen.frame.bottom() - screen.visibleFrame.bottom();
}
double leftInset(const ScreenInfo& screen)
{
    return screen.visibleFrame.left() - screen.frame.left();
}
double rightInset(const ScreenInfo& screen)
{
    return screen.frame.right() - screen.visibleFrame.right();
}
} // namespace

std::optional<QString> displayID(const ScreenInfo& screen)
{
    if (screen.name.isEmpty())
        return std::nullopt;
    return screen.name;
}

bool isBuiltInDisplay(const ScreenInfo& screen)
{
    return displayID(screen).has_value() && screen.isBuiltIn;
}

PlumoraDockEdge dockEdge(const ScreenInfo& screen)
{
    if (bottomInset(screen) > dockEdgeThreshold)
        return PlumoraDockEdge::bottom;
    if (leftInset(screen) > dockEdgeThreshold)
        return PlumoraDockEdge::left;
    if (rightInset(screen) > dockEdgeThreshold)
        return PlumoraDockEdge::right;
    return PlumoraDockEdge::none;
}

double dockThickness(const ScreenInfo& screen)
{
    switch (dockEdge(screen)) {
    case PlumoraDockEdge::bottom:
        return bottomInset(screen);
    case PlumoraDockEdge::left:
        return leftInset(screen);
    case PlumoraDockEdge::right:
        return rightInset(screen);
    case PlumoraDockEdge::none:
        return 0;
    }
    return 0;
}

ScreenDock dock(const ScreenInfo& screen)
{
    return ScreenDock{dockEdge(screen), dockThickness(screen)};
}

bool hasNotch(const ScreenInfo& screen)
{
    return screen.safeAreaTopInset > 0;
}

QRectF notchRect(const ScreenInfo& screen)
{
    const QRectF& frame = screen.frame;
    double height = screen.visibleFrame.top() - frame.top();
    if (!(height > 0))
        height = screen.safeAreaTopInset;
    if (!(height > 0))
        height = panelFreeNotchHeight;
    double width = defaultNotchWidth;
    if (hasNotch(screen) && screen.auxiliaryTopLeftArea && screen.auxiliaryTopRightArea)
        width = std::max(minimumNotchWidth, frame.width() - screen.auxiliaryTopLeftArea->width() -
                                                screen.auxiliaryTopRightArea->width());
    return QRectF(frame.center().x() - width / 2, frame.top(), width, height);
}

std::optional<ScreenInfo> preferredScreen(const QList<ScreenInfo>& screens)
{
    for (const ScreenInfo& screen : screens)
        if (isBuiltInDisplay(screen))
            return screen;
    for (const ScreenInfo& screen : screens)
        if (screen.isMain)
            return screen;
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

std::optional<ScreenInfo> screenForDisplayID(const QString& id, const QList<ScreenInfo>& screens)
{
    for (const ScreenInfo& screen : screens)
        if (displayID(screen) == id)
            return screen;
    return std::nullopt;
}

bool hasExtendedDisplay(const QList<ScreenInfo>& screens)
{
    for (qsizetype i = 0; i < screens.size(); ++i) {
        for (qsizetype j = i + 1; j < screens.size(); ++j) {
            const QRectF& a = screens[i].frame;
            const QRectF& b = screens[j].frame;
            if (std::abs(a.x() - b.x()) > mirrorTolerance || std::abs(a.y() - b.y()) > mirrorTolerance ||
                std::abs(a.width() - b.width()) > mirrorTolerance ||
                std::abs(a.height() - b.height()) > mirrorTolerance)
                return true;
        }
    }
    return false;
}

std::optional<ScreenInfo> adjacentScreen(const ScreenInfo& screen, PlumoraScreenDirection direction,
                                         const QList<ScreenInfo>& screens)
{
    const QRectF& s = screen.frame;
    for (const ScreenInfo& candidate : screens) {
        if (candidate == screen)
            continue;
        const QRectF& c = candidate.frame;
        const double overlap = std::min(s.bottom(), c.bottom()) - std::max(s.top(), c.top());
        if (overlap < minimumAdjacentOverlap)
            continue;
        const double gap =
            direction == PlumoraScreenDirection::right ? c.left() - s.right() : s.left() - c.right();
        if (gap >= -1 && gap <= 4)
            return candidate;
    }
    return std::nullopt;
}

} // namespace ScreenGeometry

std::optional<ScreenInfo> ScreenSelectionStore::preferredScreen() const
{
    return ScreenGeometry::preferredScreen(m_screens->screens());
}

} // namespace plumora
