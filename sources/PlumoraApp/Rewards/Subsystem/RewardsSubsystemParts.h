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
class ChatParts;
class ChatTurnParts;
class ChatTurnQuestKnockRelay;
class UserCalendar;
class WordOfDayLanguageSourceRelay;
class CompanionAnimationParts;
class CompanionIdentityStore;
class CompanionLifecycleParts;
class CompanionParts;
class CompanionSceneModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopLocomotionController;
class DesktopLocomotionParts;
class DesktopResponseController;
class DesktopResponsesParts;
class DesktopStageModel;
class DesktopStageParts;
class InventoryFeeding;
class MenuParts;
class MenuRoutingModel;
class ProgressionModel;
class ProgressionParts;
class QuestKnockParts;
class RewardLedgerParts;
class RewardRevealParts;
class RewardsParts;
class SettingsParts;
class TalkativenessModel;
class UserStateModel;

// The rewards folder: the engagement loop's rewards, the once-a-day quest knock and the reward
// reveal over the desktop, each its library's composition, made here in the order they use each
// other and destroyed in reverse.
class RewardsSubsystemParts
{
public:
    // The parts of the subsystems below this one that its compositions are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts, ChatParts& chatParts,
                          CompanionParts& companionParts, RewardLedgerParts& rewardLedgerParts,
                          ProgressionParts& progressionParts, MenuParts& menuParts,
                          AccountParts& accountParts, DesktopStageParts& desktopStageParts,
                          DesktopResponsesParts& desktopResponsesParts,
                          DesktopLocomotionParts& desktopLocomotionParts,
                          CompanionLifecycleParts& companionLifecycleParts, ChatTurnParts& chatTurnParts);
        const AppModelEnvironment& env;
        const UserCalendar& calendar;
        UserStateModel& userState;
        const AccessModel& access;
        // The grant queue, reveal, collection and ember, made before the progression.
        RewardLedgerParts& ledger;
        AppSettingsModel& settings;
        AppStatusModel& status;
        InventoryFeeding& inventoryFeeding;
        CompanionAnimationParts& animationParts;
        CompanionSceneModel& companionScene;
        DesktopChatModel& desktopChat;
        CompanionIdentityStore& companionIdentity;
        MenuRoutingModel& menu;
        AccountModel& account;
        ProgressionModel& progression;
        DesktopStageModel& desktopStage;
        DesktopCompanionStageState& desktopStageState;
        DesktopResponseController& desktopResponses;
        TalkativenessModel& talkativeness;
        CompanionSwapChoreography& companionSwap;
        DesktopLocomotionController& desktopLocomotion;
        DesktopChatTurnController& chatTurn;
        ChatTurnQuestKnockRelay& turnKnock;
        WordOfDayLanguageSourceRelay& languageSource;
    };

    explicit RewardsSubsystemParts(const Needs& needs);
    ~RewardsSubsystemParts();
    RewardsSubsystemParts(const RewardsSubsystemParts&) = delete;
    RewardsSubsystemParts& operator=(const RewardsSubsystemParts&) = delete;

    std::unique_ptr<QuestKnockParts> questKnock;
    std::unique_ptr<RewardsParts> rewards;
    // Over the rewards' reveal session.
    std::unique_ptr<RewardRevealParts> reveal;
};

} // namespace plumora
