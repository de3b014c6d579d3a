#pragma once

#include "PlumoraApp/Companion/CompanionFigureNeighbourPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

class CompanionSceneModel;
class DesktopStageModel;

// The rule for whether an autonomous routine may take its next step, as the desktop figure holds
// it from its construction on. The locomotion that applies the autonomy's rule is built over the
// figure: the placement's composition makes the relay first and hands it to the figure, and the
// locomotion's composition joins its controller for its lifetime (Joined). Until it joins, and
// after it leaves, a routine continues while the figure is on the desktop, its sequence is
// current, nobody drags it and, unless allowed, it is not in the air. Main thread.
class CompanionDesktopRoutineGuardRelay final : public CompanionDesktopRoutineGuard,
                                                public JoinedRelay<const CompanionDesktopRoutineGuard>
{
public:
    // What the rule without the locomotion reads; both outlive the relay.
    struct Parts
    {
        const CompanionSceneModel& scene;
        const DesktopStageModel& stage;
    };
    explicit CompanionDesktopRoutineGuardRelay(Parts parts) : m_parts(parts) {}

    bool canContinueAutonomousDesktopRoutine(std::uint64_t sequenceID, bool allowAirborne,
                                             bool allowDuringConversation) const override;

private:
    Parts m_parts;
};

} // namespace plumora
