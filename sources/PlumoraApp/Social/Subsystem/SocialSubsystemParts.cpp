#include "PlumoraApp/Social/Subsystem/SocialSubsystemParts.h"

#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionController.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Emoji/EmojiParts.h"
#include "PlumoraApp/Social/Friends/FriendsParts.h"
#include "PlumoraApp/Social/Gifts/GiftsParts.h"

namespace plumora {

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
                                                           .overlayRoot = needs.overlayRoot,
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
    gifts = std::make_unique<GiftsParts>(GiftsParts::Needs{.env = needs.env,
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
