#pragma once

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class AccountParts;
struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CollectionSession;
class CommunityChatController;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class CompanionPackSelection;
class CompanionParts;
class CompanionSceneModel;
class DesktopAutonomyParts;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopFigureSettling;
class DesktopLocomotionActivityPerformer;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopPlacementParts;
class DesktopSnapPerchController;
class DesktopStageModel;
class DesktopStageParts;
class DesktopTravelPlanner;
class EmojiParts;
class FriendsParts;
class GiftsParts;
class MenuParts;
class MenuRoutingModel;
class MenuSurfaceLifecycle;
class OverlayRootState;
class PlacementGiftDeliveriesRelay;
class PlacementModel;
class PlumoraFriendsServicing;
class ProgressionModel;
class ProgressionParts;
class ProgressionSync;
class ProgressionSyncParts;
class RewardGrantQueue;
class RewardLedgerParts;
class ShopParts;
class ShopStateLoader;
class ShopWalletLoader;
class SocialParts;
class UserStateModel;

// The friends and what they send: the roster, chats and requests, the emoji and the gifts, each
// its library's composition, made here in the order they use each other and destroyed in reverse.
class SocialSubsystemParts
{
public:
    // The parts of the subsystems below this one that its compositions are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, ShopParts& shopParts, SocialParts& socialParts,
                          CompanionParts& companionParts, RewardLedgerParts& rewardLedgerParts,
                          ProgressionParts& progressionParts, MenuParts& menuParts,
                          AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                          DesktopPlacementParts& desktopPlacementParts,
                          DesktopLocomotionParts& desktopLocomotionParts,
                          DesktopAutonomyParts& desktopAutonomyParts,
                          ProgressionSyncParts& progressionSyncParts);
        const AppModelEnvironment& env;
        AccessModel& access;
        AccountModel& account;
        // The hosted friends backend of the community chat's parts.
        PlumoraFriendsServicing& friendsService;
        AppStatusModel& status;
        const AppSettingsModel& settings;
        const UserStateModel& userState;
        CommunityChatController& communityChat;
        MenuRoutingModel& menu;
        MenuSurfaceLifecycle& menuLifecycle;
        const DesktopChatModel& desktopChat;
        const CompanionSceneModel& companionScene;
        const CompanionAnimationResolution& animationResolution;
        const CompanionPackSelection& selection;
        CompanionConversationBeats& conversation;
        const CompanionDesktopActivityQueries& activities;
        const CollectionSession& collection;
        RewardGrantQueue& rewardGrants;
        ProgressionModel& progression;
        ProgressionSync& progressionSync;
        ShopWalletLoader& wallet;
        ShopStateLoader& shopState;
        OverlayRootState& overlayRoot;
        PlacementModel& placement;
        PlacementGiftDeliveriesRelay& placementGiftDeliveries;
        DesktopStageModel& stage;
        DesktopCompanionStageState& stageState;
        DesktopFigureSettling& settling;
        const DesktopTravelPlanner& travel;
        DesktopLocomotionController& locomotion;
        DesktopSnapPerchController* snapPerch;
        DesktopLocomotionActivityPerformer& activityPerformer;
        const DesktopContextMonitor& desktopContext;
    };

    explicit SocialSubsystemParts(const Needs& needs);
    ~SocialSubsystemParts();
    SocialSubsystemParts(const SocialSubsystemParts&) = delete;
    SocialSubsystemParts& operator=(const SocialSubsystemParts&) = delete;

    std::unique_ptr<FriendsParts> friends;
    // Over the friends; before the gifts, so the emoji's retry at the end of a wind-down runs
    // before the gift's.
    std::unique_ptr<EmojiParts> emoji;
    std::unique_ptr<GiftsParts> gifts;
};

} // namespace plumora
