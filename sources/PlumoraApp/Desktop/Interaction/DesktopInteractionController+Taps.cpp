#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"

#include "PlumoraApp/Desktop/Interaction/DesktopPreAuthIntroTaps.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h"
#include "PlumoraApp/Desktop/Interaction/PokeSpamSession.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Placement/DesktopInteractionGuard.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/CompanionAnimationChoice.h"
#include "PlumoraApp/Desktop/Stage/CompanionSpeechControl.h"
#include "PlumoraApp/Desktop/Stage/DesktopAutonomy.h"
#include "PlumoraApp/Desktop/Stage/DesktopFlight.h"
#include "PlumoraApp/Desktop/Stage/DesktopPresentationConditions.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Gags/DoruCallSession.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Shop/AccessoryWardrobe.h"
#include "PlumoraApp/Speech/CompanionVoiceOutputControl.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraCompanionKit/Semantics/CompanionSemanticAnimationResolver.h"
#include "PlumoraPlatformKit/Accessibility/AccessibilitySettings.h"

namespace plumora {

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
    if (m_preAuthIntroTaps && m_preAuthIntroTaps->handlePreAuthIntroPrimaryTapIfNeeded())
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
        if (m_ports.autonomy)
            m_ports.autonomy->suspendNotchPresenceIfNeeded();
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

void DesktopInteractionController::finishQuestKnockFromTap()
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

} // namespace plumora
