#pragma once

#include "PlumoraApp/Progression/CareAlerts.h"
#include "PlumoraApp/Progression/CareDecayLoop.h"
#include "PlumoraApp/Progression/ChatQuestContentDetection.h"
#include "PlumoraApp/Progression/ProgressionModel.h"
#include "PlumoraApp/Progression/XPAwards.h"
#include "PlumoraApp/UserState/MissionLedgerSettlingRelay.h"

#include <memory>

namespace plumora {

struct AppCommonParts;
struct AppModelEnvironment;
class AppSettingsController;
class AppSettingsModel;
class AppStatusModel;
class BugReportController;
class ChatParts;
class CommunityChatController;
class CompanionConversationService;
class CompanionDanceOnRequest;
class CompanionParts;
class CompanionSceneModel;
class InventoryFeeding;
class MissionEmberStreak;
class MissionGrantSink;
class SettingsParts;
class SocialParts;
class UserCalendar;
class UserStateModel;

// The progression: XP, care and its decay and alerts, mission events and claims.
class ProgressionParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppCommonParts& common, SettingsParts& settingsParts,
                          SocialParts& socialParts, ChatParts& chatParts, CompanionParts& companionParts,
                          MissionGrantSink& rewardGrants, MissionEmberStreak& ember);
        const AppModelEnvironment& env;
        const UserCalendar& calendar;
        UserStateModel& userState;
        AppSettingsModel& settings;
        AppStatusModel& status;
        // The loaded packs name the companions in care alerts.
        CompanionSceneModel& companionScene;
        // A chat message asking for a dance plays one.
        CompanionDanceOnRequest& dance;
        // What the libraries below report for the day's missions: meals, chat tools, community
        // messages, launch at login and bug reports.
        InventoryFeeding& inventoryFeeding;
        CompanionConversationService& conversation;
        CommunityChatController& communityChat;
        AppSettingsController& settingsController;
        BugReportController& bugReport;
        // The reward sessions mission claims pay into, and the ember streak the XP multiplies by.
        MissionGrantSink& rewardGrants;
        MissionEmberStreak& ember;
    };

    explicit ProgressionParts(const Needs& needs);
    ~ProgressionParts();

    ProgressionParts(const ProgressionParts&) = delete;
    ProgressionParts& operator=(const ProgressionParts&) = delete;

    std::unique_ptr<XPAwards> xp;
    std::unique_ptr<ProgressionModel> progression;
    // The care warnings and the friends' rescue that follow every care change.
    std::unique_ptr<CareAlerts> careAlerts;
    // The care decay the lifecycle starts and ticks.
    std::unique_ptr<CareDecayLoop> careDecay;
    std::unique_ptr<ChatQuestContentDetection> chatQuestContent;
    // The progression settles the user state's ledger while it lives (declared last: it leaves
    // first).
    std::unique_ptr<MissionLedgerSettlingRelay::Joined> missionLedgerSettlingJoined;

private:
    Needs m_needs;
};

} // namespace plumora
