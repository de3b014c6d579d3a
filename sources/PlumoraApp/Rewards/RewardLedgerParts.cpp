#include "PlumoraApp/Rewards/RewardLedgerParts.h"

#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraServices/Backend/BackendClientSet.h"

namespace plumora {

RewardLedgerParts::Needs RewardLedgerParts::Needs::from(const AppCommonParts& common)
{
    return Needs{.env = common.env,
                 .calendar = common.calendar,
                 .backendClients = common.backendClients,
                 .userState = common.userState,
                 .shop = common.shop,
                 .settings = common.settings};
}

RewardLedgerParts::RewardLedgerParts(const Needs& needs)
    : context{.clock = needs.env.clock,
              .defaults = needs.env.defaults,
              .userState = needs.userState,
              .settings = needs.settings,
              .diagnostics = needs.env.diagnostics,
              .calendar = needs.calendar}
{
    rewardGrants = std::make_unique<RewardGrantQueue>(
        context, needs.backendClients.client(BackendAdapter::progressionGrants), needs.shop);
    rewardReveal = std::make_unique<RewardRevealSession>(*rewardGrants);
    collection = std::make_unique<CollectionSession>(
        CollectionSession::Parts{.context = context, .grants = *rewardGrants, .reveal = *rewardReveal});
    rewardGrants->attach(*collection, *rewardReveal);
    ember = std::make_unique<EmberSession>(EmberSession::Parts{.context = context, .grants = *rewardGrants});
}

RewardLedgerParts::~RewardLedgerParts() = default;

} // namespace plumora
