#pragma once

#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <optional>

namespace plumora {

class CompanionSceneModel;
class DesktopStageModel;
class RandomSource;

// Plans a walk along the desktop stage: the pace (asked of orchestration unless given), one of
// the pack's movement variants for that pace picked by weight, and the duration from the
// distance still to cover.
class DesktopTravelPlanner
{
public:
    // All three outlive the planner.
    DesktopTravelPlanner(DesktopStageModel& stage, const CompanionSceneModel& scene, RandomSource& random);

    // `durationVariance` is the range the duration's random stretch is drawn from, both ends
    // included.
    DesktopTravelPlan desktopTravelPlan(double toProgress, std::optional<DesktopTravelPace> paceOverride,
                                        std::pair<double, double> durationVariance) const;

private:
    DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
    RandomSource& m_random;
};

} // namespace plumora
