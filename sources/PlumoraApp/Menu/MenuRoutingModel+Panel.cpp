#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Published.h"

namespace plumora {

void MenuRoutingModel::setMenuPresented(bool presented)
{
    if (presented == m_menuPresented)
        return;
    if (!presented) {
        setMenuCompanionSwitcherExpanded(false);
        if (m_ports.onboarding)
            m_ports.onboarding->clearChooseConfirmPackID();
        m_nook.tearDownNookHover();
        // A room being edited stays open: the panel also closes when the person reaches for the
        // room its "Edit nook" opened, and the room's own "Done" ends editing.
        if (!m_nook.nookEditingEnabled() && m_nook.nookExpansionProgress() > 0)
            m_nook.setNookExpanded(false);
        if (m_ports.desktop)
            m_ports.desktop->settleDesktopResponseAfterSuspendedPoll();
        if (m_ports.accessoryCommentary)
            m_ports.accessoryCommentary->fireAccessoryFinalizeCommentaryIfNeeded();
    }

    m_menuPresented = presented;
    Q_EMIT menuPresentedChanged();

    if (presented) {
        if (m_ports.accessoryCommentary)
            m_ports.accessoryCommentary->menuSessionStarted();
        if (m_ports.questKnock)
            m_ports.questKnock->noteInteraction();
        if (m_ports.desktop && m_ports.companion && m_ports.companion->companionOnDesktop())
            m_ports.desktop->settleDesktopAutonomyMovementIfNeeded();
    }
    m_overlay.syncOverlayVisibility();
}

bool MenuRoutingModel::preAuthIntroPlaying() const
{
    return m_ports.onboarding && m_ports.onboarding->preAuthIntroPlaying();
}

bool MenuRoutingModel::onboardingOwnsStage() const
{
    return m_ports.onboarding && m_ports.onboarding->onboardingOwnsStage();
}

bool MenuRoutingModel::preAuthCompanionSelectionActive() const
{
    return m_ports.onboarding && m_ports.onboarding->preAuthCompanionSelectionActive();
}

bool MenuRoutingModel::companionFeaturesUnlocked() const
{
    return m_access.companionFeaturesUnlocked();
}

bool MenuRoutingModel::outsideSignInPending() const
{
    return m_ports.signIn && m_ports.signIn->outsideSignInPending();
}

bool MenuRoutingModel::shouldSuppressPersistedProfileBootstrap() const
{
    return ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_processEnvironment);
}

bool MenuRoutingModel::isAuthenticated() const
{
    return m_access.isAuthenticated();
}

bool MenuRoutingModel::hasQueuedReminder() const
{
    return m_ports.companion && m_ports.companion->hasQueuedReminder();
}

QSize MenuRoutingModel::fallbackMenuSize() const
{
    return m_lifecycle->fallbackSize().toSize();
}

void MenuRoutingModel::presentRegistrationGate()
{
    if (m_ports.signIn)
        m_ports.signIn->presentRegistrationGate(std::nullopt, false, false);
}

void MenuRoutingModel::suspendNotchPresenceIfNeeded()
{
    if (m_ports.desktop)
        m_ports.desktop->suspendNotchPresenceIfNeeded();
}

} // namespace plumora
