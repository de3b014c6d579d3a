#pragma once

#include "PlumoraApp/Rewards/DailyStreakSession.h"
#include "PlumoraApp/Rewards/Quests/QuestsSurfaceModel.h"
#include "PlumoraApp/Rewards/RewardsEngagementLifecycle.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AccountModel;
class AppSettingsModel;
class CompanionAnimationParts;
class CompanionIdentityStore;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopResponseController;
class MenuRoutingModel;
class ProgressionModel;
class RewardLedgerParts;
class UserStateModel;

// The rewards over the ledger's grant queue, reveal, collection and ember: the daily streak,
// their steps in the account's and the program's lifecycle, and the quests page's presentation.
class RewardsParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        UserStateModel& userState;
        // The grant queue, reveal, collection and ember, made before the progression.
        RewardLedgerParts& ledger;
        AppSettingsModel& settings;
        DesktopChatModel& desktopChat;
        CompanionAnimationParts& animationParts;
        MenuRoutingModel& menu;
        AccountModel& account;
        DesktopResponseController& desktopResponses;
        CompanionSwapChoreography& companionSwap;
        // The quests tab and the collection report mission events.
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

    std::unique_ptr<DailyStreakSession> streak;
    // The account's and the lifecycle's steps of the rewards.
    std::unique_ptr<RewardsEngagementLifecycle> engagement;
    // What the quests page shows.
    std::unique_ptr<QuestsSurfaceModel> questsSurface;

private:
    Needs m_needs;
};

} // namespace plumora
