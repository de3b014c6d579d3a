#include "PlumoraApp/Rewards/Subsystem/RewardsSubsystemParts.h"

#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealParts.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/Rewards/RewardsParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

RewardsSubsystemParts::RewardsSubsystemParts(const Needs& needs)
{
    questKnock =
        std::make_unique<QuestKnockParts>(QuestKnockParts::Needs{.env = needs.env,
                                                                 .userState = needs.userState,
                                                                 .access = needs.access,
                                                                 .settings = needs.settings,
                                                                 .status = needs.status,
                                                                 .inventoryFeeding = needs.inventoryFeeding,
                                                                 .animationParts = needs.animationParts,
                                                                 .companionScene = needs.companionScene,
                                                                 .desktopChat = needs.desktopChat,
                                                                 .menu = needs.menu,
                                                                 .desktopStage = needs.desktopStage,
                                                                 .desktopStageState = needs.desktopStageState,
                                                                 .desktopResponses = needs.desktopResponses,
                                                                 .talkativeness = needs.talkativeness,
                                                                 .companionSwap = needs.companionSwap,
                                                                 .desktopLocomotion = needs.desktopLocomotion,
                                                                 .chatTurn = needs.chatTurn});
    rewards = std::make_unique<RewardsParts>(RewardsParts::Needs{.env = needs.env,
                                                                 .userState = needs.userState,
                                                                 .ledger = needs.ledger,
                                                                 .settings = needs.settings,
                                                                 .desktopChat = needs.desktopChat,
                                                                 .animationParts = needs.animationParts,
                                                                 .menu = needs.menu,
                                                                 .account = needs.account,
                                                                 .desktopResponses = needs.desktopResponses,
                                                                 .companionSwap = needs.companionSwap,
                                                                 .progression = needs.progression,
                                                                 .companionIdentity = needs.companionIdentity,
                                                                 .stageState = needs.desktopStageState});
    reveal =
        std::make_unique<RewardRevealParts>(RewardRevealParts::Needs{.clock = needs.env.clock,
                                                                     .settings = needs.settings,
                                                                     .reveal = *needs.ledger.rewardReveal,
                                                                     .overlayRoot = needs.overlayRoot});
}

RewardsSubsystemParts::~RewardsSubsystemParts() = default;

} // namespace plumora
