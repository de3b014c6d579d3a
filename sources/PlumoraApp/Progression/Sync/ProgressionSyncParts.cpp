#include "PlumoraApp/Progression/Sync/ProgressionSyncParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

ProgressionSyncParts::Needs ProgressionSyncParts::Needs::from(const AppCommonParts& common,
                                                              RewardLedgerParts& rewardLedgerParts,
                                                              ProgressionParts& progressionParts,
                                                              AccountParts& accountParts)
{
    return Needs{.env = common.env,
                 .service = common.progressionSync,
                 .userState = common.userState,
                 .settings = common.settings,
                 .rewards = rewardLedgerParts,
                 .care = *progressionParts.careDecay,
                 .account = *accountParts.account};
}

ProgressionSyncParts::ProgressionSyncParts(const Needs& needs)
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
    QObject::connect(&needs.account, &AccountModel::progressionSyncRequested, sync.get(),
                     &ProgressionSync::synchronizeV1ProgressionStateForCurrentProfile);
    QObject::connect(&needs.account, &AccountModel::progressionSyncCancelRequested, sync.get(),
                     &ProgressionSync::cancelV1ProgressionSyncTasks);
}

ProgressionSyncParts::~ProgressionSyncParts() = default;

} // namespace plumora
