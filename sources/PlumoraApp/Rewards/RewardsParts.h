#pragma once

#include "PlumoraApp/Rewards/CollectionSession.h"
#include "PlumoraApp/Rewards/DailyStreakSession.h"
#include "PlumoraApp/Rewards/EmberSession.h"
#include "PlumoraApp/Rewards/Quests/QuestsSurfaceModel.h"
#include "PlumoraApp/Rewards/RewardGrantQueue.h"
#include "PlumoraApp/Rewards/RewardRevealSession.h"
#include "PlumoraApp/Rewards/RewardsEngagementLifecycle.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AccountModel;
class AppSettingsModel;
class BackendClientSet;
class CompanionAnimationParts;
class CompanionIdentityStore;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopResponseController;
class MenuRoutingModel;
class ProgressionModel;
class ShopStateModel;
class UserStateModel;

// The rewards: the grant queue, the reveal queue, the ember and daily streaks, the collection,
// their steps in the account's and the program's lifecycle, and the quests page's presentation.
class RewardsParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        const BackendClientSet& backendClients;
        UserStateModel& userState;
        ShopStateModel& shop;
        AppSettingsModel& settings;
        DesktopChatModel& desktopChat;
        CompanionAnimationParts& animationParts;
        MenuRoutingModel& menu;
        AccountModel& account;
        DesktopResponseController& desktopResponses;
        CompanionSwapChoreography& companionSwap;
        // Mission claims pay into the grant queue and the ember.
        ProgressionModel& progression;
        // The companion's name on the quests page follows the user's renames.
        CompanionIdentityStore& companionIdentity;
        // Its facts say whether an onboarding shows: the warm greeting waits for its end.
        const DesktopCompanionStageState& stageState;
    };

    explicit RewardsParts(const Needs& needs);
    ~RewardsParts();

    RewardsParts(const RewardsParts&) = delete;
    RewardsParts& operator=(const RewardsParts&) = delete;

    std::unique_ptr<RewardGrantQueue> rewardGrants;
    std::unique_ptr<RewardRevealSession> rewardReveal;
    std::unique_ptr<CollectionSession> collection;
    std::unique_ptr<EmberSession> ember;
    std::unique_ptr<DailyStreakSession> streak;
    // The account's and the lifecycle's steps of the rewards.
    std::unique_ptr<RewardsEngagementLifecycle> engagement;
    // What the quests page shows.
    std::unique_ptr<QuestsSurfaceModel> questsSurface;

private:
    Needs m_needs;
};

} // namespace plumora
