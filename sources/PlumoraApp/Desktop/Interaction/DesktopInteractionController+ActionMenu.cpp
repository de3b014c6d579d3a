#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"

#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraAppSupport/Clock.h"

#include <QPointer>

namespace plumora {

void DesktopInteractionController::toggleDesktopActionMenu()
{
    if (!requireVisibleCompanionInteraction() || m_parts.stage.desktopIsDragging() ||
        interruptReminderSleep(false))
        return;
    if (m_parts.stage.desktopActionMenuVisible()) {
        dismissDesktopActionMenu(m_parts.chat.desktopChatExpanded());
        return;
    }

    const std::optional<QDateTime> responseExpiry = m_parts.stage.desktopResponseAnimationExpiresAt();
    m_parts.tap.locomotion.pauseDesktopMovement(/*showPresence=*/false, /*preserveGroundedPose=*/true,
                                                /*refreshIdleVariant=*/false);
    m_parts.stage.setDesktopActionMenuVisible(true);
    // A response still playing may hold the figure longer than the menu does.
    const QDateTime menuHold = m_parts.clock.now().addMSecs(qint64(actionMenuHoldSeconds * 1000));
    m_parts.stage.setDesktopInteractionHoldUntil(
        responseExpiry && *responseExpiry > menuHold ? *responseExpiry : menuHold);
    if (!m_parts.chat.desktopChatExpanded())
        setStatusMessage(companionFeaturesUnlocked()
                             ? companionName() + QStringLiteral(" is right here")
                             : QStringLiteral("Create an account to unlock Fablewisp"));
    focusOverlay();
}

void DesktopInteractionController::dismissDesktopActionMenu(bool preservingChatComposer)
{
    if (!m_parts.stage.desktopActionMenuVisible() && !m_parts.chat.desktopChatExpanded())
        return;
    const bool keepComposer = preservingChatComposer && m_parts.chat.desktopChatExpanded();
    m_parts.stage.setDesktopActionMenuVisible(false);
    clearCursorAttention();
    if (keepComposer) {
        holdDesktopPosition();
        holdInteractionFor(composerKeptHoldSeconds);
        return;
    }

    if (m_ports.host)
        m_ports.host->stopCompanionSpeechPlayback(/*restoreVisualState=*/true);
    m_parts.chat.setDesktopChatExpanded(false);
    holdInteractionFor(dismissedHoldSeconds);

    const bool listening = m_ports.host && m_ports.host->desktopIsListening();
    if (!m_parts.chat.desktopConversationPending() && !listening && !m_parts.stage.desktopIsDragging() &&
        !m_parts.stage.desktopIsAirborne() && !m_parts.scene.state().queuedReminder) {
        // A grounded pose, or a one-shot idle that is playing, stays; anything else goes back to idle.
        DesktopLocomotionController& locomotion = m_parts.tap.locomotion;
        if (locomotion.preservesGroundedDesktopPoseWhilePaused() || currentBaseIsOneShotIdle())
            locomotion.holdDesktopPosition();
        else
            locomotion.restoreDesktopIdlePose(/*clearPresence=*/false, /*preferFullBody=*/false);
    }

    if (!m_ports.host)
        return;
    m_ports.host->disableContinuousSpeechListening();
    if (m_ports.host->desktopIsListening()) {
        startTask(m_parts.clock, this, QStringLiteral("stop speech capture on dismiss"),
                  [guard = QPointer(this)](TaskContext) -> QCoro::Task<> {
                      if (guard && guard->m_ports.host)
                          co_await guard->m_ports.host->stopSpeechCapture(/*requestFocusOnStop=*/true,
                                                                          /*announceCapture=*/true);
                  });
    }
}

void DesktopInteractionController::openDesktopChatComposer()
{
    if (!requireVisibleCompanionInteraction())
        return;
    if (!companionFeaturesUnlocked()) {
        presentGate(QStringLiteral("Create an account to chat with %1.").arg(companionName()));
        return;
    }
    if (interruptReminderSleep(false) || m_parts.chat.desktopChatExpanded())
        return;
    m_parts.stage.setDesktopActionMenuVisible(false);
    m_parts.chat.setDesktopChatComposerVoiceOrigin(false);
    m_parts.chat.setDesktopChatExpanded(true);
    holdInteractionFor(composerOpenHoldSeconds);
    holdDesktopPosition();
    openComposerFocused();
}

void DesktopInteractionController::toggleDesktopChatComposer()
{
    if (!requireVisibleCompanionInteraction())
        return;
    if (!companionFeaturesUnlocked()) {
        presentGate(QStringLiteral("Create an account to chat with %1.").arg(companionName()));
        return;
    }
    if (interruptReminderSleep(false))
        return;
    const bool expanded = !m_parts.chat.desktopChatExpanded();
    m_parts.chat.setDesktopChatExpanded(expanded);
    // Closing the composer brings the action menu back; opening it hides the menu.
    m_parts.stage.setDesktopActionMenuVisible(!expanded);
    holdInteractionFor(expanded ? composerOpenHoldSeconds : composerClosedHoldSeconds);
    holdDesktopPosition();
    if (expanded) {
        m_parts.chat.setDesktopChatComposerVoiceOrigin(false);
        openComposerFocused();
        return;
    }
    // One turn later, unless the composer was opened again meanwhile.
    m_parts.clock.schedule(Duration::zero(), [guard = QPointer(this)] {
        if (!guard || guard->m_parts.chat.desktopChatExpanded())
            return;
        if (guard->m_ports.host)
            guard->m_ports.host->stopCompanionSpeechPlayback(/*restoreVisualState=*/true);
        guard->focusOverlay();
    });
}

void DesktopInteractionController::openComposerFocused()
{
    setPresenceMessage(std::nullopt);
    setStatusMessage(companionName() + QStringLiteral(" is ready to chat"));
    m_parts.chat.requestDesktopChatFocus();
}

} // namespace plumora
