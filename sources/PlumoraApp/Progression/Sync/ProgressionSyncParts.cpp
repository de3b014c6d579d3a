#include "PlumoraApp/Progression/Sync/ProgressionSyncParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"

namespace plumora {

ProgressionSyncParts::ProgressionSyncParts(const Needs& needs)
    : m_userState(needs.userState), m_account(needs.account)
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
    needs.userState.setProgressionSyncRequests(*sync);
    needs.account.setProgressionSyncSteps(*sync);
}

ProgressionSyncParts::~ProgressionSyncParts()
{
    m_userState.releaseProgressionSyncRequests();
    m_account.releaseProgressionSyncSteps();
}

} // namespace plumora
