#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopInteractionController.h"
#include "PlumoraApp/Desktop/Interaction/DesktopRadialMenuPresentation.h"
#include "PlumoraApp/Desktop/Interaction/PokeSpamSession.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/MenuPanelHost.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

DesktopTapStage::~DesktopTapStage() = default;
PokeSpamStage::~PokeSpamStage() = default;
DesktopRadialActions::~DesktopRadialActions() = default;

void DesktopInteractionController::setUpTapHandling()
{
    m_pokeSpam =
        new PokeSpamSession(*this, m_parts.clock, m_parts.stage, m_parts.scene, m_parts.status, this);
    m_radialMenu = new DesktopRadialMenuPresentation(m_parts.clock, this);
    // The nook button sends the companion away whether it is clicked or held.
    m_radialMenu->nookPress()->setActions([this] { routeDesktopCompanionToNook(); },
                                          [this] { routeDesktopCompanionToNook(); });
    connect(&m_parts.stage, &DesktopStageModel::desktopActionMenuVisibleChanged, this,
            &DesktopInteractionController::syncRadialMenu);
}

void DesktopInteractionController::setTapPorts(DesktopTapPorts ports)
{
    m_tapPorts = ports;
    refreshRadialFacts();
}

void DesktopInteractionController::handleDesktopPrimaryTap()
{
    // Not even counted as a poke while the figure moves between places or flies.
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop ||
        (m_tapPorts.stage && m_tapPorts.stage->placementTransitionActive()) ||
        m_parts.stage.desktopIsAirborne())
        return;

    const QDateTime now = m_parts.clock.now();
    if (m_primaryTapAcceptedAt &&
        m_primaryTapAcceptedAt->msecsTo(now) < qint64(primaryTapMinimumIntervalSeconds * 1000)) {
        m_pokeSpam->registerTap();
        return;
    }
    m_primaryTapAcceptedAt = now;

    if (interruptReminderSleep(true))
        return;
    if (m_pokeSpam->registerTap() || m_pokeSpam->travelTaskActive())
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
    if (m_tapPorts.stage)
        m_tapPorts.stage->revealDesktopFromNotch();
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
    if (m_tapPorts.stage)
        m_tapPorts.stage->showHomeMenuTab();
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
    if (m_tapPorts.stage)
        m_tapPorts.stage->togglePlacement();
}

void DesktopInteractionController::openDesktopCameraCapture()
{
    if (m_tapPorts.radial)
        m_tapPorts.radial->openDesktopCameraCapture();
}

QCoro::Task<> DesktopInteractionController::stopDesktopCameraRecording(const QString&, bool)
{
    co_return;
}

QCoro::Task<>
DesktopInteractionController::handleDesktopCameraHardInterruption(const DesktopCameraInterruptionTexts&)
{
    co_return;
}

void DesktopInteractionController::toggleDesktopAudioMuted()
{
    if (m_tapPorts.radial)
        m_tapPorts.radial->toggleDesktopAudioMuted();
    refreshRadialFacts();
}

void DesktopInteractionController::openProfileEditorFromDesktop()
{
    if (m_tapPorts.radial)
        m_tapPorts.radial->openProfileEditorFromDesktop();
}

bool DesktopInteractionController::desktopAudioMuted() const
{
    return m_audioMuted;
}

void DesktopInteractionController::refreshRadialFacts()
{
    const bool muted = m_tapPorts.radial && m_tapPorts.radial->desktopAudioMuted();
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
                                             m_tapPorts.poke && m_tapPorts.poke->reduceMotion());
}

// Shared steps of the clicks.

bool DesktopInteractionController::companionFeaturesUnlocked() const
{
    return m_ports.context ? m_ports.context->companionFeaturesUnlocked()
                           : m_parts.stage.companionFeaturesUnlocked();
}

bool DesktopInteractionController::requireVisibleCompanionInteraction()
{
    return !m_ports.context || m_ports.context->requireVisibleCompanionInteraction();
}

bool DesktopInteractionController::interruptReminderSleep(bool wakeIfReady)
{
    return m_ports.context && m_ports.context->interruptReminderSleepIfNeeded(wakeIfReady);
}

void DesktopInteractionController::presentGate(const QString& message)
{
    if (m_ports.context)
        m_ports.context->presentRegistrationGate(message, /*revealMenu=*/true,
                                                 /*dismissDesktopControls=*/false);
}

void DesktopInteractionController::presentSecondaryTapGate()
{
    const std::optional<QString> blocked =
        m_tapPorts.stage ? m_tapPorts.stage->appAccessBlockedMessage() : std::nullopt;
    presentGate(
        blocked.value_or(QStringLiteral("Create an account or sign in to unlock chat, inventory, friends, "
                                        "quests, and companion controls.")));
}

void DesktopInteractionController::openMenuPanel()
{
    if (m_tapPorts.menuPanel)
        m_tapPorts.menuPanel->showMenuPanel();
}

void DesktopInteractionController::focusOverlay()
{
    if (OverlayHost* overlay = m_parts.stage.overlayHost())
        overlay->focusOverlayForDesktopInteraction();
}

bool DesktopInteractionController::equipAccessory(const QString&, const QString&, const QString&)
{
    return false;
}

void DesktopInteractionController::syncOverlayInteractionMode()
{
    if (OverlayHost* overlay = m_parts.stage.overlayHost())
        overlay->syncOverlayInteractionMode();
}

void DesktopInteractionController::ensurePresentedFriendGiftDeliveryIsDesktopAccessibleIfNeeded() {}

void DesktopInteractionController::holdDesktopPosition()
{
    if (m_tapPorts.stage)
        m_tapPorts.stage->holdDesktopPosition();
}

void DesktopInteractionController::clearCursorAttention()
{
    m_parts.stage.clearCursorAttention();
}

} // namespace plumora
