#pragma once

#include "PlumoraApp/Reminders/JobReminderSession.h"
#include "PlumoraApp/Reminders/ProactiveCheckInDelivery.h"
#include "PlumoraApp/Reminders/UnpromptedCompanionTurn.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
struct AppModelEnvironment;
class ChatParts;
class ChatTurnParts;
class CompanionChatSessionController;
class CompanionConversationService;
class CompanionParts;
class CompanionSceneModel;
class CompanionSpeakingPose;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopStageModel;
class DesktopStageParts;
class PlumoraShortTermMemoryServicing;
class ProactivityCheckInSession;
class ProactivityParts;
class ScreenContextCapture;
class SettingsPageModel;
class SettingsPageParts;
class UserStateModel;

// Reminders and check-ins: the unprompted companion turn, the job reminders delivered through
// it (whose list the settings page shows and deletes from) and the check-ins' delivery.
class RemindersParts
{
public:
    // The parts of the subsystems below this one that the reminders read and speak through.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, ChatParts& chatParts, CompanionParts& companionParts,
                          DesktopStageParts& desktopStageParts, ProactivityParts& proactivityParts,
                          ChatTurnParts& chatTurnParts, SettingsPageParts& settingsPageParts);
        const AppModelEnvironment& env;
        const UserStateModel& userState;
        DesktopChatModel& desktopChat;
        CompanionSceneModel& companionScene;
        DesktopStageModel& desktopStage;
        DesktopChatTurnController& chatTurn;
        CompanionSpeakingPose& speakingPose;
        CompanionChatSessionController* chatSession;
        CompanionConversationService& conversation;
        SettingsPageModel& settingsPage;
        // The check-ins' conditions, built before autonomy; their starts are delivered here.
        ProactivityCheckInSession& proactivity;
        // None: check-ins take their subject from the chats only.
        ScreenContextCapture* screenCapture;
        const PlumoraShortTermMemoryServicing& shortTermMemory;
    };

    explicit RemindersParts(const Needs& needs);
    ~RemindersParts();

    RemindersParts(const RemindersParts&) = delete;
    RemindersParts& operator=(const RemindersParts&) = delete;

    std::unique_ptr<UnpromptedCompanionTurn> unpromptedTurn;
    std::unique_ptr<JobReminderSession> jobReminders;
    std::unique_ptr<ProactiveCheckInDelivery> checkInDelivery;

private:
    // The settings page's reminder rows, from the signed-in user's list.
    void showReminders(SettingsPageModel& page) const;
};

} // namespace plumora
