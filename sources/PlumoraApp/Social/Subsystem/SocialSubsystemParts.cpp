#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Progression/ProgressionParts.h"
#include "PlumoraApp/Progression/Sync/ProgressionSyncParts.h"
#include "PlumoraApp/Rewards/RewardLedgerParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Shop/ShopParts.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Social/Emoji/EmojiParts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Gifts/GiftsParts.h"

namespace plumora {

SocialSubsystemParts::Needs SocialSubsystemParts::Needs::from(
    const AppCommonParts& common, ShopParts& shopParts, SocialParts& socialParts,
    CompanionParts& companionParts, RewardLedgerParts& rewardLedgerParts, ProgressionParts& progressionParts,
    MenuParts& menuParts, AccountParts& accountParts, DesktopStageParts& desktopStageParts,
    DesktopPlacementParts& desktopPlacementParts, DesktopLocomotionParts& desktopLocomotionParts,
    DesktopAutonomyParts& desktopAutonomyParts, ProgressionSyncParts& progressionSyncParts)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .account = *accountParts.account,
                 .friendsService = *socialParts.friendsService,
                 .status = common.status,
                 .settings = common.settings,
                 .userState = common.userState,
                 .communityChat = *socialParts.communityChatController,
                 .menu = *menuParts.menu,
                 .menuLifecycle = *menuParts.menu->lifecycle(),
                 .desktopChat = *companionParts.desktopChat,
                 .companionScene = common.companionScene,
                 .animationResolution = *companionParts.animationResolution,
                 .selection = *companionParts.companionSelection,
                 .conversation = *companionParts.animationParts->conversation(),
                 .activities = *companionParts.animationParts->activities(),
                 .collection = *rewardLedgerParts.collection,
                 .rewardGrants = *rewardLedgerParts.rewardGrants,
                 .progression = *progressionParts.progression,
                 .progressionSync = *progressionSyncParts.sync,
                 .wallet = *shopParts.walletLoader,
                 .shopState = *shopParts.stateLoader,
                 .overlayRoot = *desktopStageParts.overlayRoot,
                 .placement = *desktopPlacementParts.placement,
                 .placementGiftDeliveries = *desktopPlacementParts.giftDeliveries,
                 .stage = *desktopStageParts.desktopStage,
                 .stageState = *desktopStageParts.desktopStageState,
                 .settling = *desktopStageParts.figureSettling,
                 .travel = *desktopStageParts.desktopTravel,
                 .locomotion = *desktopLocomotionParts.desktopLocomotion,
                 .snapPerch = desktopLocomotionParts.desktopSnapPerch.get(),
                 .activityPerformer = desktopAutonomyParts.autonomy->reviewedActivities(),
                 .desktopContext = *desktopAutonomyParts.desktopContext};
}

SocialSubsystemParts::SocialSubsystemParts(const Needs& needs)
{
    friends =
        std::make_unique<FriendsParts>(FriendsParts::Needs{.env = needs.env,
                                                           .access = needs.access,
                                                           .account = needs.account,
                                                           .service = needs.friendsService,
                                                           .status = needs.status,
                                                           .communityChat = needs.communityChat,
                                                           .menu = needs.menu,
                                                           .desktopChat = needs.desktopChat,
                                                           .companionScene = needs.companionScene,
                                                           .collection = needs.collection,
                                                           .rewardGrants = needs.rewardGrants,
                                                           .progression = needs.progression,
                                                           .progressionSync = needs.progressionSync,
                                                           .overlayLayers = needs.stageState.layers(),
                                                           .activities = needs.activities,
                                                           .activityPerformer = needs.activityPerformer});
    emoji = std::make_unique<EmojiParts>(EmojiParts::Needs{.env = needs.env,
                                                           .access = needs.access,
                                                           .account = needs.account,
                                                           .friends = *friends,
                                                           .status = needs.status,
                                                           .companionScene = needs.companionScene,
                                                           .selection = needs.selection,
                                                           .userState = needs.userState,
                                                           .desktopChat = needs.desktopChat,
                                                           .progression = needs.progression,
                                                           .overlayRoot = needs.overlayRoot,
                                                           .placement = needs.placement,
                                                           .stage = needs.stage,
                                                           .stageState = needs.stageState,
                                                           .movement = needs.locomotion,
                                                           .settling = needs.settling});
    gifts = std::make_unique<GiftsParts>(
        GiftsParts::Needs{.env = needs.env,
                          .access = needs.access,
                          .account = needs.account,
                          .friends = *friends,
                          .status = needs.status,
                          .companionScene = needs.companionScene,
                          .animationResolution = needs.animationResolution,
                          .selection = needs.selection,
                          .settings = needs.settings,
                          .progression = needs.progression,
                          .progressionSync = needs.progressionSync,
                          .wallet = needs.wallet,
                          .shopState = needs.shopState,
                          .placement = needs.placement,
                          .placementGiftDeliveries = needs.placementGiftDeliveries,
                          .overlayRoot = needs.overlayRoot,
                          .desktopContext = needs.desktopContext,
                          .stage = needs.stage,
                          .figure = needs.settling,
                          .conversation = needs.conversation,
                          .stageState = needs.stageState,
                          .locomotion = needs.locomotion,
                          .travel = needs.travel,
                          .snapPerch = needs.snapPerch,
                          .menuLifecycle = needs.menuLifecycle});
}

SocialSubsystemParts::~SocialSubsystemParts() = default;

} // namespace plumora
