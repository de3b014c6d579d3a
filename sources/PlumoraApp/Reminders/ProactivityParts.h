#pragma once

#include "PlumoraApp/Reminders/ProactivityCheckInSession.h"

#include <memory>

namespace plumora {

struct AppModelEnvironment;
class AppSettingsModel;
class AppStatusModel;
class CompanionChatSessionController;
class CompanionSceneModel;
class DesktopChatModel;
class DesktopStageModel;
class TalkativenessModel;
class UserStateModel;

// The check-ins' conditions, built before autonomy so that its roaming loop holds them from the
// start; the reminders' composition delivers the check-ins they start.
class ProactivityParts
{
public:
    struct Needs
    {
        const AppModelEnvironment& env;
        const UserStateModel& userState;
        const AppSettingsModel& settings;
        AppStatusModel& status;
        const TalkativenessModel& talkativeness;
        const DesktopChatModel& desktopChat;
        const CompanionSceneModel& companionScene;
        DesktopStageModel& desktopStage;
        const CompanionChatSessionController* chatSession;
    };

    explicit ProactivityParts(const Needs& needs);
    ~ProactivityParts();

    ProactivityParts(const ProactivityParts&) = delete;
    ProactivityParts& operator=(const ProactivityParts&) = delete;

    std::unique_ptr<ProactivityCheckInSession> proactivity;
};

} // namespace plumora
