#include "PlumoraApp/Account/AccountModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountTaskRun.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/ShellHosts/OverlayHost.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

void AccountModel::hydratePersistedSessionForOptimisticLaunch()
{
    if (ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_processEnvironment))
        return;
    if (userProfile().isAuthenticated || !m_profileService)
        return;
    const std::optional<PlumoraUserProfile> persisted = m_profileService->locallyPersistedProfile();
    if (!persisted || !resolveV1StateUserKey(*persisted))
        return;
    const PlumoraAppAccessState state =
        AccessModel::resolveAppAccessState(*persisted, m_access.gateEnabled());
    const bool shown = state.kind() == PlumoraAppAccessState::Kind::allowed ||
                       state.kind() == PlumoraAppAccessState::Kind::disabled;
    if (!shown || persisted->appAccessGateRepairRequired)
        return;
    m_access.setUserProfile(*persisted);
    m_access.setAppAccessState(state);
    record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("optimistic_local_session_start"), {},
           QStringLiteral("lifecycle"));
}

QCoro::Task<> AccountModel::loadCurrentProfile()
{
    m_signInProviders->load();
    if (ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_processEnvironment))
        co_return;
    TaskBody load = [this](TaskContext context) -> QCoro::Task<> {
        const std::uint64_t generation = m_profileAuth->incrementLoadGeneration();
        m_appAccessOnboarding->resetAppAccessOnboardingFlow(false);
        std::optional<PlumoraUserProfile> profile;
        try {
            if (!m_profileService)
                throw accountBackendNotConfigured();
            profile = m_profileService->currentProfile();
        } catch (const std::exception&) {
            if (isCurrentGeneration(generation))
                m_profileAuth->setStatusMessage(signInFailureText(std::current_exception()));
            co_return;
        }
        if (!isCurrentGeneration(generation))
            co_return;
        if (profile) {
            if (m_ports->companion) {
                const auto current = [this, generation] { return isCurrentGeneration(generation); };
                co_await m_ports->companion->loadCompanionStats(current);
            }
            if (!isCurrentGeneration(generation))
                co_return;
            co_await applyAuthenticatedProfileState(context, *profile, generation, true, true, true, false);
            co_return;
        }
        co_await applyGuestState(context);
    };
    co_await awaitOwnedTask(m_clock, &m_tasks, QStringLiteral("profile load"), std::move(load));
}

QCoro::Task<> AccountModel::applyGuestState(TaskContext)
{
    Q_EMIT progressionSyncCancelRequested();
    if (m_ports->companion)
        co_await m_ports->companion->removeActiveCompanionForSignedOutSession(false);
    if (m_ports->companion)
        m_ports->companion->dismissCompanionSelector();
    m_communityChat.dismissCommunityChat(true);
    const PlumoraUserProfile guest = PlumoraUserProfile::guest();
    m_access.setUserProfile(guest);
    Q_EMIT engagementSignOutResetRequested();
    if (m_ports->companion)
        m_ports->companion->loadDriveForCurrentUser(m_clock.now());
    m_access.setAppAccessState(PlumoraAppAccessState::guest());
    if (m_ports->companion)
        m_ports->companion->resetCompanionStatsForGuest();
    m_communityChat.clearSynchronizedCommunityChatProfileSnapshot();
    m_access.setLinkedWeb3Wallet(std::nullopt);
    m_appAccessOnboarding->resetAppAccessOnboardingFlow(true);
    // The picker or the intro before the sign-in keeps the panel where it is.
    if (!m_companionPicker ||
        (!m_companionPicker->preAuthCompanionSelectionActive() && !m_companionPicker->preAuthIntroPlaying()))
        activateProfileMenuRoute();
    m_overlay.rebuildOverlay();
}

} // namespace plumora
