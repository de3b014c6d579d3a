#include "PlumoraApp/Rewards/Subsystem/RewardsSubsystemParts.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/Lifecycle/CompanionLifecycleParts.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Rewards/QuestKnock/QuestKnockParts.h"
#include "PlumoraApp/Rewards/Reveal/RewardRevealParts.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/Rewards/RewardsParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"

namespace plumora {

RewardsSubsystemParts::Needs RewardsSubsystemParts::Needs::from(
    const AppCommonParts& common, SettingsParts& settingsParts, ChatParts& chatParts,
    CompanionParts& companionParts, RewardLedgerParts& rewardLedgerParts, ProgressionParts& progressionParts,
    MenuParts& menuParts, AccountParts& accountParts, DesktopStageParts& desktopStageParts,
    DesktopResponsesParts& desktopResponsesParts, DesktopLocomotionParts& desktopLocomotionParts,
    CompanionLifecycleParts& companionLifecycleParts, ChatTurnParts& chatTurnParts)
{
    return Needs{.env = common.env,
                 .calendar = common.calendar,
                 .userState = common.userState,
                 .access = common.access,
                 .ledger = rewardLedgerParts,
                 .settings = common.settings,
                 .status = common.status,
                 .inventoryFeeding = *settingsParts.inventoryFeeding,
                 .animationParts = *companionParts.animationParts,
                 .companionScene = common.companionScene,
                 .desktopChat = *companionParts.desktopChat,
                 .companionIdentity = *chatParts.companionIdentity,
                 .menu = *menuParts.menu,
                 .account = *accountParts.account,
                 .progression = *progressionParts.progression,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .desktopStageState = *desktopStageParts.desktopStageState,
                 .desktopResponses = *desktopResponsesParts.desktopResponses,
                 .talkativeness = *desktopResponsesParts.talkativeness,
                 .companionSwap = *companionLifecycleParts.companionSwap,
                 .desktopLocomotion = *desktopLocomotionParts.desktopLocomotion,
                 .chatTurn = *chatTurnParts.turn,
                 .turnKnock = *chatTurnParts.turnQuestKnock,
                 .languageSource = *desktopResponsesParts.wordOfDayLanguage};
}

RewardsSubsystemParts::RewardsSubsystemParts(const Needs& needs)
{
    questKnock =
        std::make_unique<QuestKnockParts>(QuestKnockParts::Needs{.env = needs.env,
                                                                 .calendar = needs.calendar,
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
                                                                 .chatTurn = needs.chatTurn,
                                                                 .turnKnock = needs.turnKnock,
                                                                 .languageSource = needs.languageSource});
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
    reveal = std::make_unique<RewardRevealParts>(
        RewardRevealParts::Needs{.clock = needs.env.clock,
                                 .settings = needs.settings,
                                 .reveal = *needs.ledger.rewardReveal,
                                 .overlayLayers = needs.desktopStageState.layers()});
}

RewardsSubsystemParts::~RewardsSubsystemParts() = default;

} // namespace plumora
