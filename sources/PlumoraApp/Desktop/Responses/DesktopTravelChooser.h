#pragma once

#include "PlumoraCore/Stage/DesktopTravelPlan.h"

#include <optional>
#include <utility>

namespace plumora {

class CompanionSceneModel;
class DesktopStageModel;
class DesktopTravelFacts;
class DesktopTravelPlanner;
class RandomSource;

// The companion's next walk on its own: a target away from the middle of the stage and of the
// user's front window, and a pace that suits the distance and what the user is doing; the
// planner turns them into a plan. Main thread.
class DesktopTravelChooser
{
public:
    // All outlive the chooser.
    struct Parts
    {
        DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        const DesktopTravelPlanner& planner;
        RandomSource& random;
        // The walk part's turn, direction commit and stage metrics; it is built after the
        // chooser (a relay it joins).
        const DesktopTravelFacts& facts;
    };

    explicit DesktopTravelChooser(Parts parts);

    // `durationVariance` is a closed range of duration factors.
    DesktopTravelPlan nextDesktopTravelPlan(std::optional<DesktopTravelPace> paceOverride,
                                            double minimumDistance,
                                            std::pair<double, double> durationVariance);

private:
    // Uniform in the closed range: the top draw gives exactly `high`.
    double uniformClosed(double low, double high);

    DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
    const DesktopTravelPlanner& m_planner;
    RandomSource& m_random;
    const DesktopTravelFacts& m_facts;
};

} // namespace plumora
