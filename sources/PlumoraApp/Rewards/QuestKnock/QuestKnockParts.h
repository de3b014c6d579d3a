#pragma once

#include "PlumoraApp/Desktop/Chat/DesktopChatTurnRelays.h"
#include "PlumoraApp/Desktop/Responses/WordOfDayLanguageSourceRelay.h"
#include "PlumoraApp/Rewards/QuestKnock/CompanionQuestKnock.h"
#include "PlumoraApp/Rewards/QuestKnock/WordOfDayLanguageStore.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AccessModel;
class AppSettingsModel;
class AppStatusModel;
class CompanionAnimationParts;
class CompanionSceneModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopCompanionStageState;
class DesktopLocomotionController;
class DesktopResponseController;
class DesktopStageModel;
class InventoryFeeding;
class MenuRoutingModel;
class TalkativenessModel;
class UserCalendar;
class UserStateModel;

// The quest knock and the word-of-the-day language store: the knock is told of the panel opening,
// of feeding and of a finished chat reply, shows its line to the stage, and goes back to idle when the
// companion is swapped or the user signs out; the store gives the prompt its language.
class QuestKnockParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        const AppModelEnvironment& env;
        const UserCalendar& calendar;
        UserStateModel& userState;
        const AccessModel& access;
        AppSettingsModel& settings;
        AppStatusModel& status;
        InventoryFeeding& inventoryFeeding;
        CompanionAnimationParts& animationParts;
        CompanionSceneModel& companionScene;
        DesktopChatModel& desktopChat;
        MenuRoutingModel& menu;
        DesktopStageModel& desktopStage;
        DesktopCompanionStageState& desktopStageState;
        DesktopResponseController& desktopResponses;
        TalkativenessModel& talkativeness;
        CompanionSwapChoreography& companionSwap;
        DesktopLocomotionController& desktopLocomotion;
        DesktopChatTurnController& chatTurn;
        // The turn's stand-in for the knock, which the knock joins.
        ChatTurnQuestKnockRelay& turnKnock;
        // The talkativeness's stand-in for the language store, which the store joins.
        WordOfDayLanguageSourceRelay& languageSource;
    };

    explicit QuestKnockParts(const Needs& needs);
    ~QuestKnockParts();
    QuestKnockParts(const QuestKnockParts&) = delete;
    QuestKnockParts& operator=(const QuestKnockParts&) = delete;

    std::unique_ptr<WordOfDayLanguageStore> wordOfDayLanguage;
    std::unique_ptr<CompanionQuestKnock> questKnock;
    // A finished reply tells the knock while it lives.
    std::unique_ptr<ChatTurnQuestKnockRelay::Joined> chatTurnJoined;
    // The prompts' language line reads the store while it lives.
    std::unique_ptr<WordOfDayLanguageSourceRelay::Joined> wordOfDayLanguageJoined;

private:
    void showKnockLineOnStage();

    Needs m_needs;
};

} // namespace plumora
