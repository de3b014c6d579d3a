#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionFactsRelays.h"

#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"

namespace plumora {

bool DesktopLocomotionAutonomyFactsRelay::stageHardBlock() const
{
    const DesktopStageModel& stage = m_parts.stage;
    return stage.desktopActionMenuVisible() || stage.desktopIsDragging() || stage.desktopIsAirborne();
}

bool DesktopLocomotionAutonomyFactsRelay::conversationActive() const
{
    return target() && target()->conversationActive();
}

bool DesktopLocomotionAutonomyFactsRelay::ambientThoughtSpeechOnly() const
{
    return target() && target()->ambientThoughtSpeechOnly();
}

bool DesktopLocomotionAutonomyFactsRelay::desktopAutonomyHardBlockedIgnoringMenu() const
{
    return target() ? target()->desktopAutonomyHardBlockedIgnoringMenu() : stageHardBlock();
}

bool DesktopLocomotionAutonomyFactsRelay::desktopAutonomyBlockedByUserInteraction() const
{
    return target() ? target()->desktopAutonomyBlockedByUserInteraction() : stageHardBlock();
}

bool DesktopLocomotionAutonomyFactsRelay::desktopAutonomyHardBlockedToleratingCompanionSwap() const
{
    return target() ? target()->desktopAutonomyHardBlockedToleratingCompanionSwap() : stageHardBlock();
}

std::optional<std::uint64_t> DesktopLocomotionAutonomyFactsRelay::creatorActivitySequenceID() const
{
    return target() ? target()->creatorActivitySequenceID() : std::nullopt;
}

int DesktopLocomotionAutonomyFactsRelay::inPlaceActivityMenuToleranceDepth() const
{
    return target() ? target()->inPlaceActivityMenuToleranceDepth() : 0;
}

int DesktopLocomotionAutonomyFactsRelay::inPlaceActivityConversationToleranceDepth() const
{
    return target() ? target()->inPlaceActivityConversationToleranceDepth() : 0;
}

bool DesktopLocomotionAutonomyFactsRelay::hasPendingBrainLocomotion() const
{
    return target() && target()->hasPendingBrainLocomotion();
}

bool DesktopLocomotionAutonomyFactsRelay::menuPresented() const
{
    return target() && target()->menuPresented();
}

bool DesktopLocomotionAutonomyFactsRelay::desktopChatExpanded() const
{
    return target() && target()->desktopChatExpanded();
}

bool DesktopLocomotionAutonomyFactsRelay::desktopConversationPending() const
{
    return target() && target()->desktopConversationPending();
}

bool DesktopLocomotionAutonomyFactsRelay::desktopIsListening() const
{
    return target() && target()->desktopIsListening();
}

bool DesktopLocomotionAutonomyFactsRelay::desktopIsSpeaking() const
{
    return target() && target()->desktopIsSpeaking();
}

bool DesktopStagePresenceFactsRelay::companionSwapRunning() const
{
    return target() && target()->companionSwapRunning();
}

} // namespace plumora
