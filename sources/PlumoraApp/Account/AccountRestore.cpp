#include "PlumoraApp/Account/AccountRestore.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraApp/Account/AccountNotices.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountProfileApplication.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Account/AccountSignInProviders.h"
#include "PlumoraApp/Account/AccountTaskRun.h"
#include "PlumoraApp/Account/ProfileAuthController.h"
#include "PlumoraApp/Lifecycle/ApplicationLifecycle.h"
#include "PlumoraApp/UserState/StateUserKey.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"

namespace plumora {

AccountRestore::AccountRestore(Parts parts)
    : m_clock(parts.clock), m_tasks(parts.tasks), m_access(parts.access), m_profileAuth(parts.profileAuth),
      m_ports(parts.ports), m_notices(parts.notices), m_application(parts.application),
      m_signInProviders(parts.signInProviders), m_appAccessOnboarding(parts.appAccessOnboarding),
      m_profileService(parts.profileService), m_processEnvironment(std::move(parts.processEnvironment))
{
}

void AccountRestore::hydratePersistedSessionForOptimisticLaunch()
{
    if (ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_processEnvironment))
        return;
    if (m_access.userProfile().isAuthenticated || !m_profileService)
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
    m_notices.record(PlumoraDiagnosticsLogLevel::info, QStringLiteral("optimistic_local_session_start"), {},
                     QStringLiteral("lifecycle"));
}

QCoro::Task<> AccountRestore::loadCurrentProfile()
{
    m_signInProviders.load();
    if (ApplicationLifecycle::shouldSuppressPersistedProfileBootstrap(m_processEnvironment))
        co_return;
    TaskBody load = [this](TaskContext context) -> QCoro::Task<> {
        const std::uint64_t generation = m_profileAuth.incrementLoadGeneration();
        m_appAccessOnboarding.resetAppAccessOnboardingFlow(false);
        std::optional<PlumoraUserProfile> profile;
        try {
            if (!m_profileService)
                throw accountBackendNotConfigured();
            profile = m_profileService->currentProfile();
        } catch (const std::exception&) {
            if (m_profileAuth.isCurrentLoadGeneration(generation))
                m_profileAuth.setStatusMessage(m_notices.signInFailureText(std::current_exception()));
            co_return;
        }
        if (!m_profileAuth.isCurrentLoadGeneration(generation))
            co_return;
        if (profile) {
            const auto current = [this, generation] {
                return m_profileAuth.isCurrentLoadGeneration(generation);
            };
            co_await m_ports.companion.loadCompanionStats(current);
            if (!m_profileAuth.isCurrentLoadGeneration(generation))
                co_return;
            co_await m_application.applyAuthenticatedProfileState(context, *profile, generation, true, true,
                                                                  true, false);
            co_return;
        }
        co_await m_application.applyGuestState(context);
    };
    co_await awaitOwnedTask(m_clock, &m_tasks, QStringLiteral("profile load"), std::move(load));
}

} // namespace plumora
