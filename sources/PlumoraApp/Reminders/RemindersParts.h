#pragma once

#include "PlumoraApp/Reminders/JobReminderSession.h"
#include "PlumoraApp/Reminders/ProactiveCheckInDelivery.h"
#include "PlumoraApp/Reminders/UnpromptedCompanionTurn.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class ChatTurnHost;
class CompanionChatSessionController;
class CompanionConversationService;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopChatTurnController;
class DesktopStageModel;
class PlumoraShortTermMemoryServicing;
class ProactivityCheckInSession;
class ScreenContextCapture;
class SettingsPageModel;
class UserStateModel;

// Reminders and check-ins: the unprompted companion turn, the job reminders delivered through
// it (whose list the settings page shows and deletes from) and the check-ins' delivery.
class RemindersParts
{
public:
    // The parts of the subsystems below this one that the reminders read and speak through.
    struct Needs
    {
        const AppModelEnvironment& env;
        const UserStateModel& userState;
        DesktopChatModel& desktopChat;
        CompanionSceneModel& companionScene;
        DesktopStageModel& desktopStage;
        DesktopChatTurnController& chatTurn;
        ChatTurnHost& chatTurnHost;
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
