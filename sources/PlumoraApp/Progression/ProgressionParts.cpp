#include "PlumoraApp/Progression/ProgressionParts.h"

#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Progression/CareWarningDelivery.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"

namespace plumora {

ProgressionParts::Needs ProgressionParts::Needs::from(const AppCommonParts& common,
                                                      SettingsParts& settingsParts, SocialParts& socialParts,
                                                      ChatParts& chatParts, CompanionParts& companionParts,
                                                      MissionGrantSink& rewardGrants,
                                                      MissionEmberStreak& ember)
{
    return Needs{.env = common.env,
                 .calendar = common.calendar,
                 .userState = common.userState,
                 .settings = common.settings,
                 .status = common.status,
                 .companionScene = common.companionScene,
                 .dance = *companionParts.animationParts->dance(),
                 .inventoryFeeding = *settingsParts.inventoryFeeding,
                 .conversation = chatParts.chatServices->conversation(),
                 .communityChat = *socialParts.communityChatController,
                 .settingsController = *settingsParts.settingsController,
                 .bugReport = *settingsParts.bugReport,
                 .rewardGrants = rewardGrants,
                 .ember = ember};
}

ProgressionParts::ProgressionParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = m_needs.env;
    PostHogAnalyticsService* analytics = env.analytics;
    xp = std::make_unique<XPAwards>(XPAwards::Parts{.clock = env.clock,
                                                    .random = env.random,
                                                    .userState = m_needs.userState,
                                                    .settings = m_needs.settings,
                                                    .ember = m_needs.ember,
                                                    .diagnostics = env.diagnostics});
    progression = std::make_unique<ProgressionModel>(ProgressionContext{.clock = env.clock,
                                                                        .userState = m_needs.userState,
                                                                        .settings = m_needs.settings,
                                                                        .xp = *xp,
                                                                        .grants = m_needs.rewardGrants,
                                                                        .ember = m_needs.ember,
                                                                        .calendar = m_needs.calendar});
    if (analytics)
        QObject::connect(progression.get(), &ProgressionModel::questClaimed, analytics,
                         &PostHogAnalyticsService::captureQuestClaimed);
    careAlerts = std::make_unique<CareAlerts>(CareAlerts::Parts{.clock = env.clock,
                                                                .userState = m_needs.userState,
                                                                .status = m_needs.status,
                                                                .scene = m_needs.companionScene,
                                                                .diagnostics = env.diagnostics});
    careDecay = std::make_unique<CareDecayLoop>(CareDecayLoop::Parts{.clock = env.clock,
                                                                     .userState = m_needs.userState,
                                                                     .diagnostics = env.diagnostics,
                                                                     .calendar = m_needs.calendar});
    chatQuestContent = std::make_unique<ChatQuestContentDetection>(
        ChatQuestContentDetection::Parts{.progression = *progression,
                                         .userState = m_needs.userState,
                                         .settings = m_needs.settings,
                                         .dance = m_needs.dance});
    missionLedgerSettlingJoined = std::make_unique<MissionLedgerSettlingRelay::Joined>(
        m_needs.userState.missionLedgerSettling(), *progression);
    QObject::connect(&m_needs.inventoryFeeding, &InventoryFeeding::foodFed, progression.get(),
                     [progression = progression.get()](PlumoraInventoryFood food) {
                         progression->applyCareActionToActiveCompanion(InventoryFeeding::careAction(food), 1);
                         progression->recordFoodFed(food);
                     });
    QObject::connect(&m_needs.conversation, &CompanionConversationService::toolSucceeded, progression.get(),
                     &ProgressionModel::recordToolSucceeded);
    QObject::connect(&m_needs.communityChat, &CommunityChatController::globalChatMessageStored,
                     progression.get(), &ProgressionModel::recordGlobalChatMessage);
    QObject::connect(&m_needs.settingsController, &AppSettingsController::launchAtLoginSwitchedOn,
                     progression.get(), &ProgressionModel::recordLaunchAtLoginEnabled);
    QObject::connect(&m_needs.bugReport, &BugReportController::bugReportSubmitted, progression.get(),
                     &ProgressionModel::recordBugReportSubmitted);
    if (UserNotifications* notifications = env.platform.notifications.get()) {
        Clock& clock = env.clock;
        QObject::connect(
            careAlerts.get(), &CareAlerts::careWarningDue, notifications,
            [&clock, notifications](const QString& key, const QString& title, const QString& body) {
                deliverCareWarning(clock, *notifications,
                                   UserNotification{.key = key, .title = title, .body = body});
            });
    }
}

ProgressionParts::~ProgressionParts() = default;

} // namespace plumora
