#include "PlumoraApp/Access/AppAccessGateRecordUpkeep.h"

#include "PlumoraApp/Access/AccessGateSignIn.h"
#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Access/AppAccessOnboardingFlow.h"
#include "PlumoraServices/AccessGate/PlumoraAppAccessGateServicing.h"

namespace plumora {

AppAccessGateRecordUpkeep::AppAccessGateRecordUpkeep(Parts parts)
    : m_access(parts.access), m_service(parts.service), m_signIn(parts.signIn), m_flow(parts.flow)
{
}

QCoro::Task<PlumoraUserProfile>
AppAccessGateRecordUpkeep::persistPendingProviderAppAccessGateRecordIfNeeded(TaskContext context,
                                                                             PlumoraUserProfile profile)
{
    const std::optional<PlumoraAppAccessGateRecord> pending = m_access.pendingProviderAppAccessGateRecord();
    if (!pending)
        co_return profile;
    if (profile.appAccessGateRecord) {
        m_access.setPendingProviderAppAccessGateRecord(std::nullopt);
        co_return profile;
    }
    std::exception_ptr failure;
    try {
        PlumoraUserProfile saved = co_await m_signIn.updateAppAccessGateRecord(context, *pending);
        m_access.setPendingProviderAppAccessGateRecord(std::nullopt);
        co_return saved;
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // An account without its gate record must not stay signed in.
    co_await m_signIn.signOutOfBackendSession(context);
    m_access.setPendingProviderAppAccessGateRecord(std::nullopt);
    std::rethrow_exception(failure);
}

QCoro::Task<bool> AppAccessGateRecordUpkeep::beginAppAccessRepairOnboardingIfNeeded(
    TaskContext context, PlumoraUserProfile profile, std::uint64_t loadGeneration, bool primeDrafts)
{
    if (!m_access.gateEnabled() || !profile.isAuthenticated || !profile.appAccessGateRepairRequired)
        co_return false;
    if (loadGeneration != m_signIn.loadGeneration())
        co_return true;
    co_await m_signIn.lockAccountForAppAccessRepair(context, profile, primeDrafts);
    m_signIn.setSignInStatusMessage(QStringLiteral("Confirm this account's birthday to continue."));
    m_signIn.setAppStatusMessage(QStringLiteral("Birthday check required"));
    m_signIn.presentProfileMenuRoute();
    co_await m_flow.beginAppAccessOnboarding(context,
                                             AppAccessOnboardingContinuation::repairAuthenticatedAccount());
    co_return true;
}

QCoro::Task<PlumoraUserProfile>
AppAccessGateRecordUpkeep::refreshAppAccessGateRecordIfNeeded(TaskContext context, PlumoraUserProfile profile,
                                                              std::uint64_t loadGeneration)
{
    if (!m_access.gateEnabled() || !profile.appAccessGateRecord)
        co_return profile;
    const PlumoraAppAccessGateRecord stored = *profile.appAccessGateRecord;
    if (!stored.sessionID && !stored.kuid)
        co_return profile;
    std::optional<PlumoraAppAccessGateEvaluation> refreshed;
    try {
        refreshed = co_await m_service.refreshSession(stored.jurisdiction, stored.sessionID, stored.kuid);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        co_return profile;
    }
    if (loadGeneration != m_signIn.loadGeneration() || stored.matchesPersistedState(refreshed->record))
        co_return profile;
    try {
        co_return co_await m_signIn.updateAppAccessGateRecord(context, refreshed->record);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
    }
    // Unsaved: the next load tries again.
    co_return profile.withAppAccessGateRecord(refreshed->record);
}

} // namespace plumora
