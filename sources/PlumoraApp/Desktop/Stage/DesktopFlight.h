#pragma once

#include "PlumoraCore/Stage/DesktopThrowLaunch.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace plumora {

// A flight from its launch until the figure is on a surface again.
struct DesktopFlight
{
    DesktopThrowLaunch launch;
    bool thrown = false;
    std::optional<QString> glideAnimationName;
    // The motion sequence the flight belongs to; a newer one takes the figure from it.
    std::uint64_t sequenceID = 0;
};

struct DesktopFlightOutcome
{
    // The figure came down on a surface (a cut-short flight has not).
    bool landed = false;
    // It fell from too high or hit too fast.
    bool hardLanding = false;
};

} // namespace plumora
