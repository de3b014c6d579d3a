#include "PlumoraApp/Account/AccountModel.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraApp/Account/AccountServices.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

QCoro::Task<PlumoraUserProfile> AccountModel::updateAppAccessGateRecord(TaskContext context,
                                                                        PlumoraAppAccessGateRecord record)
{
    if (!m_profileService)
        throw accountBackendNotConfigured();
    co_return co_await m_profileService->updateAppAccessGateRecord(context, std::move(record));
}

QCoro::Task<> AccountModel::signOutOfBackendSession(TaskContext context)
{
    if (!m_profileService)
        co_return;
    try {
        // The account must not stay signed in here, even where its stored session stays.
        co_await m_profileService->signOut(context, BackendSessionErasure::bestEffort);
    } catch (const TaskCancelled&) {
        throw;
    } catch (...) {
        record(PlumoraDiagnosticsLogLevel::warning, QStringLiteral("app_access_sign_out_failed"));
    }
}

std::uint64_t AccountModel::loadGeneration() const
{
    return m_profileAuth->loadGeneration();
}

void AccountModel::setSignInStatusMessage(const std::optional<QString>& message)
{
    m_profileAuth->setStatusMessage(message);
}

void AccountModel::setAppStatusMessage(const QString& message)
{
    setStatusMessage(message);
}

void AccountModel::presentProfileMenuRoute()
{
    activateProfileMenuRoute();
    bringMenuForward();
}

void AccountModel::loadDriveForCurrentUser()
{
    if (m_ports->companion)
        m_ports->companion->loadDriveForCurrentUser(m_clock.now());
}

QCoro::Task<> AccountModel::lockAccountForAppAccessRepair(TaskContext, PlumoraUserProfile profile,
                                                          bool primeDrafts)
{
    m_access.setUserProfile(profile);
    m_access.setAppAccessState(PlumoraAppAccessState::guest());
    m_access.setLinkedWeb3Wallet(std::nullopt);
    m_communityChat.clearSynchronizedCommunityChatProfileSnapshot();
    m_communityChat.dismissCommunityChat(true);
    Q_EMIT progressionSyncCancelRequested();
    Q_EMIT friendsStateResetRequested();
    if (primeDrafts)
        primeProfileDraftsIfNeeded();
    co_return;
}

} // namespace plumora
