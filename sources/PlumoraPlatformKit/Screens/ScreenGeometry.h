#pragma once

#include "PlumoraCore/Stage/PlumoraDockEdge.h"
#include "PlumoraPlatformKit/Screens/ScreenProvider.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace plumora {

enum class PlumoraScreenDirection { left, right };

// The geometric questions asked about screens all the time: the preferred screen, where the
// Dock (the panel's reserved edge) sits and how thick it is, the notch band at the top, whether
// the screens form an extended desktop and which screen lies beside another. Every answer is
// computed afresh from the screens given; nothing is cached.
//
// Coordinates are Qt's global ones, as the platform reports them: y grows downward from the
// top-left of the virtual desktop. The rules were first stated for a y-up screen space and are
// mapped here by meaning: the Dock's bottom inset is frame.bottom - visible.bottom, the menu
// bar's height is visible.top - frame.top, and the notch band hangs down from frame.top.
namespace ScreenGeometry {

// Insets of this size or less are not a Dock.
inline constexpr double dockEdgeThreshold = 4;
inline constexpr double defaultNotchWidth = 224;
// The band a desktop without a top panel gives the companion under the work area's top edge:
// as tall as a usual panel.
inline constexpr double panelFreeNotchHeight = 32;
inline constexpr double minimumNotchWidth = 220;
// Frames closer than this in every measure mirror each other.
inline constexpr double mirrorTolerance = 10;
inline constexpr double minimumAdjacentOverlap = 100;

// The screen's stable identity (its connector name); none for a screen without one.
std::optional<QString> displayID(const ScreenInfo& screen);
bool isBuiltInDisplay(const ScreenInfo& screen);

// Bottom first, then left, then right: the first inset above the threshold wins.
PlumoraDockEdge dockEdge(const ScreenInfo& screen);
// The inset on the Dock's edge; 0 without a Dock.
double dockThickness(const ScreenInfo& screen);
ScreenDock dock(const ScreenInfo& screen);

// The screen has a physical notch (a safe-area inset at the top).
bool hasNotch(const ScreenInfo& screen);
// The notch area at the top centre: the physical notch between the two top areas, or a
// virtual one 224 wide, as tall as the top panel (or the safe-area inset without a panel, or
// panelFreeNotchHeight without either).
QRectF notchRect(const ScreenInfo& screen);

// The built-in display, else the main screen, else the first; none without screens.
std::optional<ScreenInfo> preferredScreen(const QList<ScreenInfo>& screens);
std::optional<ScreenInfo> screenForDisplayID(const QString& displayID, const QList<ScreenInfo>& screens);
// At least two screens whose frames differ by more than 10 points in some measure.
bool hasExtendedDisplay(const QList<ScreenInfo>& screens);
// The first other screen touching `screen` on that side (1 point of overlap to 4 points of gap)
// and sharing at least 100 points of height with it.
std::optional<ScreenInfo> adjacentScreen(const ScreenInfo& screen, PlumoraScreenDirection direction,
                                         const QList<ScreenInfo>& screens);

} // namespace ScreenGeometry

// Chooses the screen the companion prefers, from the platform's current screens.
class ScreenSelectionStore
{
public:
    explicit ScreenSelectionStore(const ScreenProvider& screens) : m_screens(&screens) {}
    std::optional<ScreenInfo> preferredScreen() const;

private:
    const ScreenProvider* m_screens;
};

} // namespace plumora
