#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTaps.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h"
#include "PlumoraApp/Desktop/Interaction/DesktopSpeechInput.h"
#include "PlumoraApp/Desktop/Interaction/PokeSpamSession.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rendering/View/NativeSpineCompanionView.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"
#include "PlumoraApp/Speech/CompanionReplySpeaker.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraApp/Speech/SpeechCaptureControl.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

#include <QPointer>

namespace plumora {

DesktopInteractionController::DesktopInteractionController(Parts parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
    setUpTapHandling();
    refreshRadialFacts();
}

DesktopInteractionController::~DesktopInteractionController() = default;

QString DesktopInteractionController::companionName() const
{
    return m_parts.chat.companionName();
}

void DesktopInteractionController::setStatusMessage(const QString& message)
{
    m_parts.status.setStatusMessage(message);
}

void DesktopInteractionController::setPresenceMessage(const std::optional<QString>& message)
{
    m_parts.stage.setDesktopPresenceMessage(message);
}

void DesktopInteractionController::holdInteractionFor(double seconds)
{
    m_parts.stage.setDesktopInteractionHoldUntil(m_parts.clock.now().addMSecs(qint64(seconds * 1000)));
}

void DesktopInteractionController::setUpTapHandling()
{
    m_pokeSpam = new PokeSpamSession({.owner = *this,
                                      .clock = m_parts.clock,
                                      .stage = m_parts.stage,
                                      .scene = m_parts.scene,
                                      .status = m_parts.status},
                                     this);
    m_radialMenu = new DesktopRadialMenuPresentation(m_parts.clock, this);
    // The nook button sends the companion away whether it is clicked or held.
    connect(m_radialMenu->nookPress(), &DesktopRadialHoldPress::clicked, this,
            &DesktopInteractionController::routeDesktopCompanionToNook);
    connect(m_radialMenu->nookPress(), &DesktopRadialHoldPress::held, this,
            &DesktopInteractionController::routeDesktopCompanionToNook);
    connect(&m_parts.stage, &DesktopStageModel::desktopActionMenuVisibleChanged, this,
            &DesktopInteractionController::syncRadialMenu);
}

void DesktopInteractionController::handleDesktopPrimaryTap()
{
    // Not even counted as a poke while the figure moves between places or flies.
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
        m_parts.tap.placement.placementTransition().has_value() || m_parts.stage.desktopIsAirborne())
        return;
    // A gag holds the figure: a click hangs up a call and otherwise does nothing, not even a poke.
    if (m_parts.tap.doruCall.calling()) {
        m_parts.tap.doruCall.endFromUserTap();
        return;
    }
    if (m_parts.tap.gagHold.desktopGagHoldsFigure())
        return;

    const QDateTime now = m_parts.clock.now();
    if (m_primaryTapAcceptedAt &&
        m_primaryTapAcceptedAt->msecsTo(now) < qint64(primaryTapMinimumIntervalSeconds * 1000)) {
        m_pokeSpam->registerTap();
        return;
    }
    m_primaryTapAcceptedAt = now;

    // The intro before the sign-in takes every tap it wants before anything else sees it.
    if (m_parts.preAuthIntroTaps.handlePreAuthIntroPrimaryTapIfNeeded())
        return;
    if (interruptReminderSleep(true))
        return;
    if (m_pokeSpam->registerTap() || m_pokeSpam->reactions().travelTaskActive())
        return;
    if (const auto& suppressedUntil = m_pokeSpam->menuSuppressedUntil();
        suppressedUntil && now < *suppressedUntil)
        return;
    toggleDesktopActionMenu();
}

void DesktopInteractionController::handleDesktopSecondaryTap()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return;
    const bool woke = interruptReminderSleep(true);
    dismissDesktopActionMenu(false);
    if (companionFeaturesUnlocked())
        openMenuPanel();
    else
        presentSecondaryTapGate();
    if (woke)
        holdInteractionFor(secondaryTapWakeHoldSeconds);
}

void DesktopInteractionController::handleNotchPrimaryTap()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::notch)
        return;
    if (interruptReminderSleep(true))
        return;
    m_parts.tap.placement.revealDesktopFromNotch();
}

void DesktopInteractionController::handleNotchSecondaryTap()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::notch)
        return;
    const bool woke = interruptReminderSleep(true);
    if (companionFeaturesUnlocked()) {
        m_parts.turn.autonomy().suspendNotchPresenceIfNeeded();
        openMenuPanel();
        if (woke)
            setStatusMessage(companionName() + QStringLiteral(" woke up"));
        return;
    }
    presentSecondaryTapGate();
    if (woke)
        setStatusMessage(QStringLiteral("Create an account to unlock Fablewisp"));
}

void DesktopInteractionController::openDesktopSharedMenuFromActionMenu()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return;
    dismissDesktopActionMenu(false);
    if (!companionFeaturesUnlocked()) {
        presentSecondaryTapGate();
        return;
    }
    m_parts.tap.menu.setActiveMenuTab(PlumoraMenuTab::home);
    openMenuPanel();
}

void DesktopInteractionController::routeDesktopCompanionToNook()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return;
    if (!companionFeaturesUnlocked()) {
        presentGate(QStringLiteral("Create an account to send %1 to the nook.").arg(companionName()));
        return;
    }
    dismissDesktopActionMenu(false);
    m_parts.tap.placement.togglePlacement();
}

void DesktopInteractionController::toggleDesktopAudioMuted()
{
    m_parts.tap.voiceOutput.toggleDesktopAudioMuted();
    refreshRadialFacts();
}

void DesktopInteractionController::openProfileEditorFromDesktop()
{
    m_parts.tap.account.openProfileEditorFromDesktop();
}

bool DesktopInteractionController::desktopAudioMuted() const
{
    return m_audioMuted;
}

QString DesktopInteractionController::desktopAudioToggleTitle() const
{
    return m_audioMuted ? QStringLiteral("Unmute Audio") : QStringLiteral("Mute Audio");
}

void DesktopInteractionController::refreshRadialFacts()
{
    const AppSettingsModel& settings = m_parts.tap.settings;
    const bool muted = !settings.voiceResponsesEnabled() || settings.voiceOutputVolume() <= 0.005;
    if (muted != m_audioMuted) {
        m_audioMuted = muted;
        Q_EMIT desktopAudioMutedChanged();
    }
    const bool guest = !companionFeaturesUnlocked();
    if (guest != m_radialGuest) {
        m_radialGuest = guest;
        Q_EMIT radialMenuForGuestChanged();
    }
}

void DesktopInteractionController::syncRadialMenu()
{
    refreshRadialFacts();
    m_radialMenu->syncRadialMenuPresentation(m_parts.stage.desktopActionMenuVisible(), m_radialGuest,
                                             desktopReducesMotion());
}

bool DesktopInteractionController::desktopReducesMotion() const
{
    return m_parts.tap.accessibility && m_parts.tap.accessibility->reduceMotion();
}

// Shared steps of the clicks.

bool DesktopInteractionController::companionFeaturesUnlocked() const
{
    return m_parts.tap.access.companionFeaturesUnlocked();
}

bool DesktopInteractionController::requireVisibleCompanionInteraction()
{
    return m_parts.guard.requireVisibleCompanionInteraction();
}

bool DesktopInteractionController::interruptReminderSleep(bool wakeIfReady)
{
    return m_parts.tap.placement.interruptReminderSleepIfNeeded(wakeIfReady);
}

void DesktopInteractionController::presentGate(const QString& message)
{
    m_parts.tap.account.presentRegistrationGate(message, /*revealMenu=*/true,
                                                /*dismissDesktopControls=*/false);
}

void DesktopInteractionController::presentSecondaryTapGate()
{
    const AccessModel& access = m_parts.tap.access;
    const std::optional<QString> blocked =
        access.appAccessState().kind() == PlumoraAppAccessState::Kind::blocked
            ? std::optional<QString>(access.appAccessBlockedMessage())
            : std::nullopt;
    presentGate(
        blocked.value_or(QStringLiteral("Create an account or sign in to unlock chat, inventory, friends, "
                                        "quests, and companion controls.")));
}

void DesktopInteractionController::tappableHeadLineTapped()
{
    if (m_parts.questKnock.phase() != QuestKnockPhase::presented)
        return;
    m_parts.questKnock.finishForToday(QStringLiteral("tap"));
    m_parts.tap.menu.forceActiveMenuTab(PlumoraMenuTab::quests);
    openMenuPanel();
}

void DesktopInteractionController::openMenuPanel()
{
    Q_EMIT menuPanelShowRequested();
}

void DesktopInteractionController::focusOverlay()
{
    m_parts.stage.overlayHost().focusOverlayForDesktopInteraction();
}

bool DesktopInteractionController::equipAccessory(const QString& accessoryID, const QString& packID,
                                                  const QString& variationID)
{
    return m_parts.wardrobe.equipAccessory(accessoryID, packID,
                                           variationID.isEmpty() ? std::nullopt : std::optional(variationID));
}

void DesktopInteractionController::syncOverlayInteractionMode()
{
    m_parts.stage.overlayHost().syncOverlayInteractionMode();
}

void DesktopInteractionController::holdDesktopPosition()
{
    m_parts.tap.locomotion.holdDesktopPosition();
}

// The base clip is one of the pack's idle variants that plays once.
bool DesktopInteractionController::currentBaseIsOneShotIdle() const
{
    const CompanionIdleVariantManifest* variant = CompanionSemanticResolution::idleVariant(
        m_parts.tap.locomotion.currentDesktopBaseAnimationName(), m_parts.scene.selectedPack());
    return variant && variant->loops == std::optional<bool>(false);
}

void DesktopInteractionController::clearCursorAttention()
{
    m_parts.stage.clearCursorAttention();
}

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

    m_parts.turn.speaker().stopCompanionSpeechPlayback(/*restoreVisualState=*/true);
    m_parts.chat.setDesktopChatExpanded(false);
    holdInteractionFor(dismissedHoldSeconds);

    SpeechCaptureControl& capture = m_parts.turn.capture();
    const bool listening = capture.desktopIsListening();
    if (!m_parts.chat.desktopConversationPending() && !listening && !m_parts.stage.desktopIsDragging() &&
        !m_parts.stage.desktopIsAirborne() && !m_parts.scene.state().queuedReminder) {
        // A grounded pose, or a one-shot idle that is playing, stays; anything else goes back to idle.
        DesktopLocomotionController& locomotion = m_parts.tap.locomotion;
        if (locomotion.preservesGroundedDesktopPoseWhilePaused() || currentBaseIsOneShotIdle())
            locomotion.holdDesktopPosition();
        else
            locomotion.restoreDesktopIdlePose(/*clearPresence=*/false, /*preferFullBody=*/false);
    }

    capture.disableContinuousSpeechListening();
    if (capture.desktopIsListening()) {
        startTask(m_parts.clock, this, QStringLiteral("stop speech capture on dismiss"),
                  [guard = QPointer(this)](TaskContext) -> QCoro::Task<> {
                      if (guard)
                          co_await guard->m_parts.turn.capture().stopSpeechCapture(
                              /*requestFocusOnStop=*/true,
                              /*announceCapture=*/true);
                  });
    }
}

bool DesktopInteractionController::desktopChatExpanded() const
{
    return m_parts.chat.desktopChatExpanded();
}

quint64 DesktopInteractionController::desktopChatFocusToken() const
{
    return m_parts.chat.desktopChatFocusToken();
}

void DesktopInteractionController::setDesktopChatFocusToken(quint64 token)
{
    if (token != m_parts.chat.desktopChatFocusToken())
        m_parts.chat.requestDesktopChatFocus();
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
        guard->m_parts.turn.speaker().stopCompanionSpeechPlayback(/*restoreVisualState=*/true);
        guard->focusOverlay();
    });
}

void DesktopInteractionController::openComposerFocused()
{
    setPresenceMessage(std::nullopt);
    setStatusMessage(companionName() + QStringLiteral(" is ready to chat"));
    m_parts.chat.requestDesktopChatFocus();
}

void DesktopInteractionController::handleDesktopCompanionTap()
{
    if (m_parts.stage.desktopIsDragging())
        return;
    Q_EMIT desktopCompanionPrimaryTapped();
    handleDesktopPrimaryTap();
}

void DesktopInteractionController::handleDesktopCompanionSecondaryTap()
{
    if (m_parts.stage.desktopIsDragging())
        return;
    Q_EMIT desktopCompanionSecondaryTapped();
    handleDesktopSecondaryTap();
}

void DesktopInteractionController::beginDesktopDrag(const DesktopCompanionDragState& state,
                                                    const QSizeF& stageSize, const QSizeF& avatarSize)
{
    m_desktopDrag.beginDesktopDrag(state, stageSize, avatarSize);
}

void DesktopInteractionController::updateDesktopDrag(const DesktopCompanionDragState& state,
                                                     const QSizeF& stageSize, const QSizeF& avatarSize)
{
    m_desktopDrag.updateDesktopDrag(state, stageSize, avatarSize);
}

void DesktopInteractionController::endDesktopDrag(const DesktopCompanionDragState& state,
                                                  const QSizeF& stageSize, const QSizeF& avatarSize)
{
    m_desktopDrag.endDesktopDrag(state, stageSize, avatarSize);
}

void DesktopInteractionController::cancelDesktopDrag(bool restoringIdlePose)
{
    m_desktopDrag.cancelDesktopDrag(restoringIdlePose);
}

std::optional<QRectF> DesktopInteractionController::desktopFigureNormalizedBounds() const
{
    const NativeSpineCompanionView* view = m_parts.scene.desktopCompanionMaskRenderView();
    if (!view || !view->liveHitMask())
        return std::nullopt;
    return topLeftUnitBounds(view->liveHitMask()->normalizedOccupiedBounds());
}

QCoro::Task<> DesktopInteractionController::toggleSpeechInput(SpeechCaptureFocusSurface focusSurface,
                                                              SpeechCapturePresentation presentation)
{
    co_await m_parts.speechInput.toggleSpeechInput(focusSurface, presentation);
}

QCoro::Task<> DesktopInteractionController::startSpeechListening(SpeechCaptureFocusSurface focusSurface)
{
    co_await m_parts.speechInput.startSpeechListening(focusSurface);
}

QCoro::Task<> DesktopInteractionController::suspendSpeechCaptureForInactiveAppIfNeeded()
{
    co_await m_parts.speechInput.suspendSpeechCaptureForInactiveAppIfNeeded();
}

QCoro::Task<> DesktopInteractionController::resumeSpeechCaptureAfterAppBecomesActiveIfNeeded()
{
    co_await m_parts.speechInput.resumeSpeechCaptureAfterAppBecomesActiveIfNeeded();
}

bool DesktopInteractionController::desktopSpeechCapturePaused() const
{
    return m_parts.speechInput.desktopSpeechCapturePaused();
}

} // namespace plumora
