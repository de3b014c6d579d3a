#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"

namespace plumora {

bool DesktopAutonomyController::audioPlayerPlays() const
{
    return m_parts.speechPlayback && m_parts.speechPlayback->isAudioPlaying();
}

bool DesktopAutonomyController::isListening() const
{
    return m_neighbours.holds && m_neighbours.holds->desktopIsListening();
}

bool DesktopAutonomyController::speechListeningArming() const
{
    return m_neighbours.holds && m_neighbours.holds->desktopSpeechListeningArming();
}

bool DesktopAutonomyController::conversationActive() const
{
    return m_parts.chat.desktopConversationPending() || isListening() || m_parts.speech.desktopIsSpeaking() ||
           m_parts.speech.activeSpeechSurface().has_value() || audioPlayerPlays();
}

bool DesktopAutonomyController::ambientThoughtSpeechOnly() const
{
    return m_parts.speech.activeSpeechSurface() == CompanionSpeechSurface::desktopThought &&
           !m_parts.chat.desktopConversationPending() && !isListening() && !audioPlayerPlays();
}

bool DesktopAutonomyController::desktopChatComposerIsVoiceDriven() const
{
    if (!m_parts.chat.desktopChatExpanded() || !m_parts.chat.desktopChatComposerVoiceOrigin())
        return false;
    return isListening() || m_parts.chat.desktopConversationPending() || m_parts.speech.desktopIsSpeaking() ||
           m_parts.speech.activeSpeechSurface().has_value() || audioPlayerPlays() || speechListeningArming();
}

bool DesktopAutonomyController::desktopAutonomyHardBlockedIgnoringMenu() const
{
    // A typed composer blocks; one that voice input opened and still serves does not.
    return m_parts.stage.desktopActionMenuVisible() ||
           (m_parts.chat.desktopChatExpanded() && !desktopChatComposerIsVoiceDriven()) ||
           m_parts.stage.desktopIsDragging() || m_parts.stage.desktopIsAirborne();
}

bool DesktopAutonomyController::desktopAutonomyBlockedByUserInteraction() const
{
    return conversationActive() || m_parts.menu.menuPresented() || desktopAutonomyHardBlockedIgnoringMenu();
}

bool DesktopAutonomyController::desktopAutonomyHardBlockedToleratingCompanionSwap() const
{
    const bool swapRunning = m_neighbours.holds && m_neighbours.holds->companionSwapRunning();
    if (m_parts.menu.menuPresented() && !swapRunning)
        return true;
    return desktopAutonomyHardBlockedIgnoringMenu();
}

bool DesktopAutonomyController::shouldSuspendNotchPresenceLoop() const
{
    return browserAwarenessSuppressesCompanion() || m_parts.chat.desktopConversationPending() ||
           isListening() || m_parts.speech.desktopIsSpeaking() || m_parts.speech.notchIsSpeaking() ||
           m_parts.speech.activeSpeechSurface().has_value() || audioPlayerPlays();
}

bool DesktopAutonomyController::shouldSuspendDesktopAutonomy(bool ignoringMenu) const
{
    const DesktopStageModel& stage = m_parts.stage;
    const DesktopAutonomyHolds* holds = m_neighbours.holds;
    if (browserAwarenessSuppressesCompanion())
        return true;
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
        return true;
    if (!ignoringMenu && m_parts.menu.menuPresented())
        return true;
    if (desktopAutonomyHardBlockedIgnoringMenu())
        return true;
    if (holds && holds->onboardingHoldsDesktop())
        return true;
    if (stage.desktopIsWalking() || stage.desktopIsTurning())
        return true;
    if (m_neighbours.locomotion && m_neighbours.locomotion->hasDesktopMotionSegment())
        return true;
    if (holds && holds->gagEventRunning())
        return true;
    if (m_sirenActive || m_vacuumActive)
        return true;
    if (stage.desktopActivePerchPlatformID().has_value())
        return true;
    if (holds && holds->friendGiftDeliveryInProgress())
        return true;
    return m_creatorSequenceID.has_value();
}

bool DesktopAutonomyController::canSettleDesktopRoutineEndPose(std::uint64_t sequenceID,
                                                               const TaskContext* context) const
{
    if (context && context->isCancelled())
        return false;
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
        return false;
    if (m_parts.stage.desktopMotionSequenceID() != sequenceID)
        return false;
    // An ambient thought alone never keeps the closing pose from settling.
    if (conversationActive() && !ambientThoughtSpeechOnly())
        return false;
    return !desktopAutonomyHardBlockedIgnoringMenu();
}

void DesktopAutonomyController::settleDesktopAutonomyMovementIfNeeded()
{
    DesktopStageModel& stage = m_parts.stage;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne())
        return;
    const bool segment = m_neighbours.locomotion && m_neighbours.locomotion->hasDesktopMotionSegment();
    if (!segment && !stage.desktopIsWalking() && !stage.desktopIsTurning())
        return;
    // A creator-studio activity that owns the motion and that nothing hard-blocks keeps going.
    if (m_creatorSequenceID && *m_creatorSequenceID == stage.desktopMotionSequenceID() &&
        !desktopAutonomyHardBlockedIgnoringMenu())
        return;
    stage.beginDesktopMotionSequence();
    if (m_neighbours.locomotion) {
        m_neighbours.locomotion->holdDesktopPosition();
        m_neighbours.locomotion->restoreDesktopIdlePose(false, false);
    } else {
        stage.setDesktopIsWalking(false);
        stage.setDesktopIsTurning(false);
    }
    if (auto* choice = stage.neighbours().animationChoice)
        choice->refreshConversationCompositeForBaseChangeIfActive();
}

} // namespace plumora
