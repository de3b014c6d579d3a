#pragma once

#include "PlumoraApp/Reminders/BreakReminders.h"
#include "PlumoraApp/Reminders/MotivationalNoteSession.h"
#include "PlumoraApp/Reminders/ProactivityCheckInSession.h"
#include "PlumoraApp/Reminders/StretchReminderSession.h"
#include "PlumoraApp/Reminders/WaterReminderSession.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class ChatParts;
class CompanionChatSessionController;
class CompanionLifecycleParts;
class CompanionParts;
class CompanionSceneModel;
class CompanionSwapChoreography;
class DesktopChatModel;
class DesktopCompanionStageState;
class DesktopResponsesParts;
class DesktopStageModel;
class DesktopStageParts;
class ProgressionModel;
class ProgressionParts;
class TalkativenessModel;
class UserStateModel;

// The check-ins' conditions and the break reminders, built before autonomy so that its roaming
// loop holds them from the start; the reminders' composition delivers the check-ins they start.
// The note of the day's card, built before the chat turn that shows it.
class ProactivityParts
{
public:
    struct Needs
    {
        static Needs from(const AppCommonParts& common, ChatParts& chatParts, CompanionParts& companionParts,
                          ProgressionParts& progressionParts, DesktopStageParts& desktopStageParts,
                          DesktopResponsesParts& desktopResponsesParts,
                          CompanionLifecycleParts& companionLifecycleParts);
        const AppModelEnvironment& env;
        UserStateModel& userState;
        const AppSettingsModel& settings;
        AppStatusModel& status;
        const TalkativenessModel& talkativeness;
        const DesktopChatModel& desktopChat;
        const CompanionSceneModel& companionScene;
        DesktopStageModel& desktopStage;
        const CompanionChatSessionController* chatSession;
        ProgressionModel& progression;
        DesktopCompanionStageState& desktopStageState;
        const CompanionSwapChoreography& companionSwap;
    };

    explicit ProactivityParts(const Needs& needs);
    ~ProactivityParts();

    ProactivityParts(const ProactivityParts&) = delete;
    ProactivityParts& operator=(const ProactivityParts&) = delete;

    std::unique_ptr<ProactivityCheckInSession> proactivity;
    std::unique_ptr<StretchReminderSession> stretchReminder;
    std::unique_ptr<WaterReminderSession> waterReminder;
    std::unique_ptr<BreakReminders> breakReminders;
    std::unique_ptr<MotivationalNoteSession> motivationalNote;
};

} // namespace plumora
