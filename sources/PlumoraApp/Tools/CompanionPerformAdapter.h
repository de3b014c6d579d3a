#pragma once

#include "PlumoraApp/Chat/MacAgentTool.h"

namespace plumora {

class CompanionReactionPerformance;
class CompanionSceneModel;
class DesktopBrainLocomotion;
class DesktopLocomotionRequestAutonomy;
class PlacementModel;

// The "perform" tool: the companion acts with its body while it keeps talking. A reaction plays
// at once; a stroll or the walk back to the user's spot is left for the roaming loop, which
// takes it on its next pass. Only on the desktop. Main thread.
class CompanionPerformAdapter
{
public:
    struct Parts
    {
        const CompanionSceneModel& scene;
        const PlacementModel& placement;
        DesktopBrainLocomotion& brainLocomotion;
        // Knows the user's spot.
        const DesktopLocomotionRequestAutonomy& autonomy;
        CompanionReactionPerformance& reactions;
    };

    explicit CompanionPerformAdapter(Parts parts);

    // Never throws; every outcome is a result, with no data and no recovery.
    MacAgentToolResult execute(const Json& parameters);

private:
    bool isOnDesktop() const;

    Parts m_parts;
};

} // namespace plumora
