#include "PlumoraApp/Onboarding/Runs/OnboardingCompanionPicker.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/CompanionViewTransaction.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Selection/CompanionPackSelection.h"
#include "PlumoraApp/Desktop/Placement/PlacementModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingLifecycle.h"
#include "PlumoraApp/Onboarding/Runs/OnboardingSession.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraApp/Voice/WakeWordListening.h"
#include "PlumoraAppSupport/UserDefaults.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"

#include <algorithm>

namespace plumora {

OnboardingCompanionPicker::OnboardingCompanionPicker(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts)
{
}

bool OnboardingCompanionPicker::isPreAuthIntroCompanion(const QString& companionID)
{
    return std::any_of(preAuthIntroCompanionIDs.begin(), preAuthIntroCompanionIDs.end(),
                       [&](const char* id) { return companionID == QLatin1String(id); });
}

bool OnboardingCompanionPicker::introCompanionAvailable() const
{
    // Only a proof that the picker has a companion with an intro to offer; none is selected.
    return std::any_of(preAuthIntroCompanionIDs.begin(), preAuthIntroCompanionIDs.end(), [&](const char* id) {
        const CompanionPack* pack = m_parts.session.packForOnboarding(QString::fromLatin1(id));
        return pack && m_parts.companionActivation.isCompanionPackAvailable(*pack);
    });
}

bool OnboardingCompanionPicker::maybePresentPreAuthOnboardingCompanionSelection()
{
    OnboardingSession& session = m_parts.session;
    if (ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_parts.environment))
        return false;
    const QString replay = QString::fromLatin1(OnboardingLifecycle::devReplayVariable);
    if (m_parts.environment.contains(replay) &&
        OnboardingSession::parseOnboardingBool(m_parts.environment.value(replay)) == true)
        return false;
    if (m_parts.access.isAuthenticated() || session.preAuthIntroShownThisLaunch ||
        session.preAuthCompanionSelectionActive() ||
        session.preAuthIntroStage() != PreAuthOnboardingIntroStage::inactive || session.inProgress())
        return false;
    if (!introCompanionAvailable())
        return false;
    session.preAuthIntroShownThisLaunch = true;
    activatePreAuthCompanionSelectionUI();
    return true;
}

void OnboardingCompanionPicker::openSelection()
{
    OnboardingSession& session = m_parts.session;
    session.setPreAuthCompanionSelectionActive(true);
    session.preAuthSelectedCompanionID.reset();
    session.preAuthCompletedIntroCompanionID.reset();
    session.setPersistedPreAuthCompletedIntroCompanionID(std::nullopt);
    session.setPersistedSignInFirstCompanionID(std::nullopt);
    session.setChooseConfirmPackID(std::nullopt);
    m_parts.menu.setMenuCompanionSwitcherExpanded(true);
    m_parts.menu.setActiveMenuTab(PlumoraMenuTab::home);
}

void OnboardingCompanionPicker::activatePreAuthCompanionSelectionUI()
{
    openSelection();
    m_parts.stage.overlayHost().rebuildOverlay();
    Q_EMIT menuPanelShowRequested();
    m_parts.status.setStatusMessage(QString::fromLatin1(chooseStatus));
    m_parts.account.profileAuth()->setStatusMessage(std::nullopt);
}

bool OnboardingCompanionPicker::presentPreAuthCompanionSelectionAfterSignOut()
{
    if (!introCompanionAvailable())
        return false;
    m_parts.session.preAuthIntroShownThisLaunch = true;
    openSelection();
    m_parts.status.setStatusMessage(QString::fromLatin1(chooseStatus));
    m_parts.account.profileAuth()->setStatusMessage(std::nullopt);
    return true;
}

bool OnboardingCompanionPicker::preAuthCompanionSelectionActive() const
{
    return m_parts.session.preAuthCompanionSelectionActive();
}

bool OnboardingCompanionPicker::preAuthIntroPlaying() const
{
    return m_parts.session.preAuthIntroPlaying();
}

bool OnboardingCompanionPicker::currentUserCompletedOnboarding() const
{
    return m_parts.session.currentUserCompleted();
}

bool OnboardingCompanionPicker::companionSelectionPromptActive() const
{
    const OnboardingSession& session = m_parts.session;
    if (session.preAuthCompanionSelectionActive())
        return true;
    return m_parts.access.companionFeaturesUnlocked() && m_parts.userState.stateUserKey() &&
           !session.currentUserCompleted() && !session.inProgress() && !session.task &&
           !m_parts.scene.selectedPack();
}

void OnboardingCompanionPicker::chooseCompanionInPreAuthSelection(const CompanionPack& pack)
{
    if (isPreAuthIntroCompanion(pack.id()))
        m_parts.session.setChooseConfirmPackID(pack.id());
    else
        beginSignInFirstSelection(pack);
}

void OnboardingCompanionPicker::askToConfirmCompanion(const QString& companionID)
{
    m_parts.session.setChooseConfirmPackID(companionID);
}

void OnboardingCompanionPicker::beginSignInFirstSelection(const CompanionPack& pack)
{
    OnboardingSession& session = m_parts.session;
    session.setPreAuthCompanionSelectionActive(false);
    session.preAuthSelectedCompanionID.reset();
    session.preAuthCompletedIntroCompanionID.reset();
    session.setPersistedPreAuthCompletedIntroCompanionID(std::nullopt);
    session.setPersistedSignInFirstCompanionID(pack.id());
    session.setChooseConfirmPackID(std::nullopt);
    m_parts.menu.setMenuCompanionSwitcherExpanded(false);
    // The panel first: showing it to a guest puts up the registration gate, whose mode and line
    // these then replace.
    Q_EMIT menuPanelShowRequested();
    m_parts.access.presentProfileEditor(PlumoraProfileAuthMode::signIn);
    m_parts.account.profileAuth()->setStatusMessage(QStringLiteral("Sign in or create an account to meet ") +
                                                    pack.displayName() + QStringLiteral("."));
    m_parts.status.setStatusMessage(QStringLiteral("Sign in to meet ") + pack.displayName());
}

void OnboardingCompanionPicker::dismissPreAuthCompanionSelectionForReturningUser()
{
    OnboardingSession& session = m_parts.session;
    session.setPreAuthCompanionSelectionActive(false);
    session.preAuthSelectedCompanionID.reset();
    session.preAuthCompletedIntroCompanionID.reset();
    session.setChooseConfirmPackID(std::nullopt);
    m_parts.menu.setMenuCompanionSwitcherExpanded(false);
}

void OnboardingCompanionPicker::applyPendingSignInFirstSelectionIfNeeded()
{
    OnboardingSession& session = m_parts.session;
    if (!m_parts.access.isAuthenticated() || !m_parts.access.companionFeaturesUnlocked())
        return;
    const std::optional<QString> chosen = session.persistedSignInFirstCompanionID();
    if (!chosen)
        return;
    // Used up whether or not it can still be applied.
    session.setPersistedSignInFirstCompanionID(std::nullopt);
    const CompanionPack* found = session.packForOnboarding(*chosen);
    if (!found || !m_parts.companionActivation.isCompanionPackAvailable(*found))
        return;
    const CompanionPack pack = *found;

    if (m_parts.scene.activePlacement() == CompanionPlacement::notch) {
        m_parts.scene.updateState(
            [](CompanionRuntimeState& state) { state.activePlacement = CompanionPlacement::desktop; });
        m_parts.wakeWord.scheduleWakeWordSync();
        m_parts.defaults.setString(QString::fromLatin1(PlacementModel::activePlacementKey),
                                   rawValue(CompanionPlacement::desktop));
    }
    const CompanionPack* selected = m_parts.scene.selectedPack();
    if (!selected || selected->id() != pack.id())
        m_parts.packSelection.setSelectedPack(pack, std::nullopt, true);
    session.markCompanionOnboardingComplete(pack.id());
    // It comes in from the left.
    m_parts.viewTransaction.withoutAnimation(
        [&stage = m_parts.stage] { stage.setDesktopCompanionProgress(signInFirstEntryProgress); });
    m_parts.stage.setDesktopCompanionFacing(DesktopCompanionFacing::right);
    m_parts.stage.overlayHost().rebuildOverlay();
    m_parts.status.setStatusMessage(pack.displayName() + QStringLiteral(" is on the way"));
}

} // namespace plumora
