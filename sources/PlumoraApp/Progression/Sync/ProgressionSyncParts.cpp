#include "PlumoraApp/Progression/Sync/ProgressionSyncParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

ProgressionSyncParts::ProgressionSyncParts(const Needs& needs) : m_account(needs.account)
{
    sync = std::make_unique<ProgressionSync>(ProgressionSync::Parts{.clock = needs.env.clock,
                                                                    .service = needs.service,
                                                                    .userState = needs.userState,
                                                                    .settings = needs.settings,
                                                                    .ember = *needs.rewards.ember,
                                                                    .collection = *needs.rewards.collection,
                                                                    .grants = *needs.rewards.rewardGrants,
                                                                    .care = needs.care,
                                                                    .diagnostics = needs.env.diagnostics});
    // Each stored change of the per-user state asks for its push; the connections end with the
    // sync, which goes before the per-user state.
    QObject::connect(&needs.userState, &UserStateModel::companionStatePushWanted, sync.get(),
                     &ProgressionSync::scheduleCompanionV1StateSyncIfNeeded);
    QObject::connect(&needs.userState, &UserStateModel::accountStatePushWanted, sync.get(),
                     &ProgressionSync::scheduleAccountV1StateSyncIfNeeded);
    needs.account.setProgressionSyncSteps(*sync);
}

ProgressionSyncParts::~ProgressionSyncParts()
{
    m_account.releaseProgressionSyncSteps();
}

} // namespace plumora
