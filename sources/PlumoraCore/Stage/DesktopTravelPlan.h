#pragma once

#include "PlumoraAppSupport/TextEnum.h"

#include <QString>

#include <optional>

namespace plumora {

enum class DesktopTravelPace { walk, trot, run };

PLUMORA_JSON_TEXT_ENUM(DesktopTravelPace, {DesktopTravelPace::walk, "walk"},
                       {DesktopTravelPace::trot, "trot"}, {DesktopTravelPace::run, "run"})

// A walk along the desktop stage: where to, at which pace, for how long, and the pack's movement
// variant clip to play instead of the pace's own, if one was picked.
struct DesktopTravelPlan
{
    // Progress along the stage, 0 to 1.
    double targetProgress = 0;
    DesktopTravelPace pace = DesktopTravelPace::walk;
    // Seconds.
    double duration = 0;
    std::optional<QString> animationName;

    bool operator==(const DesktopTravelPlan&) const = default;

    // Seconds to cross the whole stage at a pace.
    static double secondsPerStageWidth(DesktopTravelPace pace);
    // The time to cover `distance` (a share of the stage) at `pace`, sped up by a movement
    // variant's speed (none: no variant) and stretched by `varianceFactor`; never under 0.75 s.
    static double travelDuration(double distance, DesktopTravelPace pace, std::optional<double> variantSpeed,
                                 double varianceFactor);

    static constexpr double shortestDuration = 0.75;
    static constexpr double slowestVariantSpeed = 0.18;
    static constexpr double smallestVarianceFactor = 0.01;
};

} // namespace plumora
