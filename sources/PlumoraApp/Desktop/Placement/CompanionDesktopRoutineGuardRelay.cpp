#include "PlumoraApp/Desktop/Placement/CompanionDesktopRoutineGuardRelay.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

bool CompanionDesktopRoutineGuardRelay::canContinueAutonomousDesktopRoutine(
    std::uint64_t sequenceID, bool allowAirborne, bool allowDuringConversation) const
{
    if (target())
        return target()->canContinueAutonomousDesktopRoutine(sequenceID, allowAirborne,
                                                             allowDuringConversation);
    return m_parts.scene.activePlacement() == CompanionPlacement::desktop &&
           m_parts.stage.desktopMotionSequenceID() == sequenceID && !m_parts.stage.desktopIsDragging() &&
           (allowAirborne || !m_parts.stage.desktopIsAirborne());
}

} // namespace plumora
