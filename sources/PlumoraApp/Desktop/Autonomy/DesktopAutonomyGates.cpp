#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyGates.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionAnimationPorts.h"
#include "PlumoraApp/Companion/CompanionConversationComposite.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionSwapChoreography.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyPorts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopBrainLocomotion.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/ShellHosts/MenuPanelPresence.h"
#include "PlumoraApp/Speech/CompanionSpeechControl.h"
#include "PlumoraApp/Speech/CompanionSpeechPlaybackController.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraAppSupport/Task.h"

#include <algorithm>

namespace plumora {

bool DesktopAutonomyGates::audioPlayerPlays() const
{
    return m_parts.speechPlayback && m_parts.speechPlayback->isAudioPlaying();
}

bool DesktopAutonomyGates::isListening() const
{
    // The gates have never read speech input: the capture session owns that fact and is not
    // handed to them, so they answer as they always have.
    return false;
}

bool DesktopAutonomyGates::hasPendingBrainLocomotion() const
{
    return m_parts.collaborators.brainLocomotion.pendingBrainLocomotion().has_value();
}

bool DesktopAutonomyGates::menuPresented() const
{
    return m_parts.menu.menuPresented();
}

bool DesktopAutonomyGates::desktopChatExpanded() const
{
    return m_parts.chat.desktopChatExpanded();
}

bool DesktopAutonomyGates::desktopConversationPending() const
{
    return m_parts.chat.desktopConversationPending();
}

bool DesktopAutonomyGates::desktopIsSpeaking() const
{
    return m_parts.speech.desktopIsSpeaking();
}

bool DesktopAutonomyGates::companionSwapRunning() const
{
    return m_parts.swap.companionSwapRunning();
}

bool DesktopAutonomyGates::conversationActive() const
{
    return m_parts.chat.desktopConversationPending() || isListening() || m_parts.speech.desktopIsSpeaking() ||
           m_parts.speech.activeSpeechSurface().has_value() || audioPlayerPlays();
}

bool DesktopAutonomyGates::ambientThoughtSpeechOnly() const
{
    return m_parts.speech.activeSpeechSurface() == CompanionSpeechSurface::desktopThought &&
           !m_parts.chat.desktopConversationPending() && !isListening() && !audioPlayerPlays();
}

bool DesktopAutonomyGates::desktopChatComposerIsVoiceDriven() const
{
    if (!m_parts.chat.desktopChatExpanded() || !m_parts.chat.desktopChatComposerVoiceOrigin())
        return false;
    return isListening() || m_parts.chat.desktopConversationPending() || m_parts.speech.desktopIsSpeaking() ||
           m_parts.speech.activeSpeechSurface().has_value() || audioPlayerPlays();
}

bool DesktopAutonomyGates::desktopAutonomyHardBlockedIgnoringMenu() const
{
    // A typed composer blocks; one that voice input opened and still serves does not.
    return m_parts.stage.desktopActionMenuVisible() ||
           (m_parts.chat.desktopChatExpanded() && !desktopChatComposerIsVoiceDriven()) ||
           m_parts.stage.desktopIsDragging() || m_parts.stage.desktopIsAirborne();
}

bool DesktopAutonomyGates::desktopAutonomyBlockedByUserInteraction() const
{
    return conversationActive() || m_parts.menu.menuPresented() || desktopAutonomyHardBlockedIgnoringMenu();
}

bool DesktopAutonomyGates::desktopAutonomyHardBlockedToleratingCompanionSwap() const
{
    if (m_parts.menu.menuPresented() && !companionSwapRunning())
        return true;
    return desktopAutonomyHardBlockedIgnoringMenu();
}

bool DesktopAutonomyGates::shouldSuspendNotchPresenceLoop() const
{
    return browserAwarenessSuppressesCompanion() || m_parts.chat.desktopConversationPending() ||
           isListening() || m_parts.speech.desktopIsSpeaking() || m_parts.speech.notchIsSpeaking() ||
           m_parts.speech.activeSpeechSurface().has_value() || audioPlayerPlays();
}

const char* DesktopAutonomyGates::desktopAutonomySuspension(bool ignoringMenu) const
{
    const DesktopStageModel& stage = m_parts.stage;
    if (browserAwarenessSuppressesCompanion())
        return "the browser awareness hides the companion";
    if (m_parts.scene.state().activePlacement != CompanionPlacement::desktop)
        return "the companion is not on the desktop";
    if (!ignoringMenu && m_parts.menu.menuPresented())
        return "the menu is open";
    if (desktopAutonomyHardBlockedIgnoringMenu())
        return "the action menu, the typed chat or a drag holds the figure";
    // The onboarding's beats place the figure; parked for the voice hotkey, it lets autonomy run.
    if (m_parts.collaborators.context.onboardingOwnsStage())
        return "the onboarding owns the stage";
    if (stage.desktopIsWalking() || stage.desktopIsTurning())
        return "the figure walks or turns";
    if (m_parts.collaborators.locomotion.hasDesktopMotionSegment())
        return "a motion segment runs";
    if (m_sirenActive || m_vacuumActive)
        return "the siren or the vacuum runs";
    if (m_parts.collaborators.gagHold.desktopGagHoldsFigure())
        return "a gag holds the figure";
    if (stage.desktopActivePerchPlatformID().has_value())
        return "the figure perches";
    if (m_creatorSequenceID.has_value())
        return "a creator run owns the figure";
    return nullptr;
}

bool DesktopAutonomyGates::creatorRunOwnsMotion() const
{
    return m_creatorSequenceID && *m_creatorSequenceID == m_parts.stage.desktopMotionSequenceID();
}

bool DesktopAutonomyGates::browserAwarenessSuppressesCompanion() const
{
    return m_parts.collaborators.context.browserAwarenessSuppressesOverlay();
}

void DesktopAutonomyGates::adjustInPlaceActivityMenuToleranceDepth(int delta)
{
    m_menuToleranceDepth = std::max(0, m_menuToleranceDepth + delta);
}

void DesktopAutonomyGates::adjustInPlaceActivityConversationToleranceDepth(int delta)
{
    m_conversationToleranceDepth = std::max(0, m_conversationToleranceDepth + delta);
}

void DesktopAutonomyGates::extendDesktopInteractionHold(const QDateTime& until)
{
    const auto& current = m_parts.stage.desktopInteractionHoldUntil();
    if (!current || until > *current)
        m_parts.stage.setDesktopInteractionHoldUntil(until);
}

bool DesktopAutonomyGates::canSettleDesktopRoutineEndPose(std::uint64_t sequenceID,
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

void DesktopAutonomyGates::settleDesktopAutonomyMovementIfNeeded()
{
    DesktopStageModel& stage = m_parts.stage;
    if (stage.desktopIsDragging() || stage.desktopIsAirborne())
        return;
    const bool segment = m_parts.collaborators.locomotion.hasDesktopMotionSegment();
    if (!segment && !stage.desktopIsWalking() && !stage.desktopIsTurning())
        return;
    // A creator-studio activity that owns the motion and that nothing hard-blocks keeps going.
    if (creatorRunOwnsMotion() && !desktopAutonomyHardBlockedIgnoringMenu())
        return;
    stage.beginDesktopMotionSequence();
    m_parts.collaborators.locomotion.holdDesktopPosition();
    m_parts.collaborators.locomotion.restoreDesktopIdlePose(false, false);
    m_parts.conversationComposite.refreshConversationCompositeForBaseChangeIfActive();
}

} // namespace plumora
