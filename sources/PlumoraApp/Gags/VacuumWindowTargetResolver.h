#pragma once

#include "PlumoraPlatformKit/WindowCatalog/WindowListSource.h"

#include <QRectF>

#include <cstdint>
#include <optional>
#include <span>

namespace plumora {

// The window the vacuum takes: the frontmost ordinary window of another program on the
// companion's screen, neither tiny nor nearly the whole screen, and one the desktop gives back
// once minimised. Windows that would be stranded or misbehave when minimised alone (full screen,
// modal, transient dialogs, taskbar-less, partly off the screens) are never taken. Pure.
namespace VacuumWindowTargetResolver {

struct Candidate
{
    std::uint32_t windowID = 0;
    std::int32_t ownerProcessID = 0;
    // Qt's global coordinates, decorations included.
    QRectF frame;
    // The window manager gives it back from the taskbar or window list once minimised.
    bool mayMinimize = false;

    bool operator==(const Candidate&) const = default;
};

inline constexpr double minimumWidth = 240;
inline constexpr double minimumHeight = 160;
inline constexpr double largestScreenShare = 0.75;

// `windows` front to back; `screen` is the companion's screen and `screens` all of them.
std::optional<Candidate> frontmostCandidate(std::span<const WindowListEntry> windows, const QRectF& screen,
                                            std::span<const QRectF> screens, std::int32_t ownProcessID);

} // namespace VacuumWindowTargetResolver

} // namespace plumora
