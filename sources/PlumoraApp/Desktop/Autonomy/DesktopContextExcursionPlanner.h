#pragma once

#include "PlumoraCore/Models/CompanionContextCategory.h"
#include "PlumoraCore/Models/ContextSnapshot.h"
#include "PlumoraCore/Stage/DesktopStageValues.h"

#include <optional>

namespace plumora {

class DesktopChatModel;
class DesktopContextMemory;
class DesktopTravelFacts;
class RandomSource;
class TalkativenessModel;

// The perch or watch on the front window that suits a context: which side of the window top,
// its style, how long it holds and the line it says, drawn from the category's pool with the
// context's cue. Main thread.
class DesktopContextExcursionPlanner
{
public:
    // All outlive the planner.
    struct Parts
    {
        RandomSource& random;
        // How long a perch holds.
        const TalkativenessModel& talkativeness;
        // The companion's name the status begins with.
        const DesktopChatModel& chat;
        // The stage the window top is placed on (locomotion's); without metrics no plan is made.
        const DesktopTravelFacts& stage;
        // The cue a line names (the context monitor's).
        const DesktopContextMemory& memory;
    };
    explicit DesktopContextExcursionPlanner(const Parts& parts) : m_parts(parts) {}

    // A perch on the front window that suits the category, or none (meeting, unknown, no
    // window that offers a perch, no stage metrics).
    std::optional<DesktopContextExcursionPlan> contextExcursionPlan(const ContextSnapshot& snapshot,
                                                                    CompanionContextCategory category) const;

private:
    Parts m_parts;
};

} // namespace plumora
