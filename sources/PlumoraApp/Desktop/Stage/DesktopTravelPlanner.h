#pragma once

#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <optional>

namespace plumora {

class CompanionSceneModel;
class DesktopAutonomy;
class DesktopContextMemory;
class DesktopStageModel;
class RandomSource;

// Plans a walk along the desktop stage: the pace (drawn for the distance and what the user is
// doing unless given), one of the pack's movement variants for that pace picked by weight, and
// the duration from the distance still to cover.
class DesktopTravelPlanner
{
public:
    // All outlive the planner.
    struct Parts
    {
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        RandomSource& random;
        // The user's current context.
        const DesktopAutonomy& autonomy;
        // The user's recent context shift.
        const DesktopContextMemory& memory;
    };

    explicit DesktopTravelPlanner(const Parts& parts);

    // `durationVariance` is the range the duration's random stretch is drawn from, both ends
    // included.
    DesktopTravelPlan desktopTravelPlan(double toProgress, std::optional<DesktopTravelPace> paceOverride,
                                        std::pair<double, double> durationVariance) const;

private:
    // Mostly a walk; a trot or a run now and then, likelier over a long way or just after the
    // user switched context.
    DesktopTravelPace preferredTravelPace(double distance) const;

    DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
    RandomSource& m_random;
    const DesktopAutonomy& m_autonomy;
    const DesktopContextMemory& m_memory;
};

} // namespace plumora
