#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleBridges.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountTaskRun.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionActivation.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionRemoval.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"

namespace plumora {

void CompanionActivationGateBridge::presentRegistrationGate(const QString& message, bool revealMenu,
                                                            bool dismissDesktopControls)
{
    m_account.presentRegistrationGate(std::optional<QString>(message), revealMenu, dismissDesktopControls);
}

QCoro::Task<> AccountCompanionLifecycleBridge::removeActiveCompanionForSignedOutSession(bool animated)
{
    co_await m_removal.removeActiveCompanionForSignedOutSession(animated);
}

void AccountCompanionLifecycleBridge::dismissCompanionSelector()
{
    m_activation.dismissCompanionSelector();
}

void AccountCompanionLifecycleBridge::loadDriveForCurrentUser(const QDateTime& now)
{
    if (loadDrive)
        loadDrive(now);
}

std::optional<QString> AccountCompanionLifecycleBridge::selectedPackID() const
{
    const CompanionPack* pack = m_scene.selectedPack();
    return pack ? std::optional<QString>(pack->id()) : std::nullopt;
}

QCoro::Task<> AccountCompanionLifecycleBridge::loadCompanionStats(std::function<bool()> isCurrent)
{
    CompanionStatsModel* stats = m_stats;
    if (!stats)
        co_return;
    // The profile load waits for the counts; the load is the stats part's task, so the part's
    // destruction ends it.
    co_await awaitOwnedTask(m_clock, stats, QStringLiteral("companion stats load"),
                            [stats, isCurrent = std::move(isCurrent)](TaskContext context) {
                                return stats->loadCompanionStats(std::move(context), isCurrent);
                            });
}

void AccountCompanionLifecycleBridge::resetCompanionStatsForGuest()
{
    if (m_stats)
        m_stats->resetCompanionStatsForGuest();
}

} // namespace plumora
