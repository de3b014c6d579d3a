#pragma once

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AccessModel;
class AccountModel;
class AppSettingsModel;
class AppStatusModel;
class CollectionSession;
class CommunityChatController;
class CompanionAnimationResolution;
class CompanionConversationBeats;
class CompanionDesktopActivityQueries;
class CompanionPackSelection;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopContextMonitor;
class DesktopFigureSettling;
class DesktopLocomotionActivityPerformer;
class DesktopLocomotionController;
class DesktopSnapPerchController;
class DesktopStageModel;
class DesktopTravelPlanner;
class EmojiParts;
class FriendsParts;
class GiftsParts;
class MenuRoutingModel;
class MenuSurfaceLifecycle;
class OverlayRootState;
class PlacementModel;
class PlumoraFriendsServicing;
class ProgressionModel;
class ProgressionSync;
class RewardGrantQueue;
class ShopStateLoader;
class ShopWalletLoader;
class UserStateModel;

// The friends and what they send: the roster, chats and requests, the emoji and the gifts, each
// its library's composition, made here in the order they use each other and destroyed in reverse.
class SocialSubsystemParts
{
public:
    // The parts of the subsystems below this one that its compositions are built from.
    struct Needs
    {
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
