#include "PlumoraApp/Tools/ToolsParts.h"

#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

ToolsParts::ToolsParts(const Needs& needs) : m_needs(needs)
{
    const PlumoraRuntimeConfig& config = needs.env.configuration.runtimeConfig;
    ApplicationLauncher& launcher = *needs.env.platform.applicationLauncher;
    apps = std::make_unique<AppLauncherAdapter>(launcher, needs.brainLocomotion);
    browser = std::make_unique<BrowserActionAdapter>(
        launcher, needs.brainLocomotion,
        WebSearchHosts{config.webSearchHost.value_or(QStringLiteral("www.google.com")),
                       config.videoSearchHost.value_or(QStringLiteral("www.youtube.com"))});
    consent = std::make_unique<ToolConsent>(needs.env.defaults);
    music = std::make_unique<MusicControlAdapter>(MusicActionAdapter::Parts{
        needs.env.clock, *needs.env.platform.mediaPlayers, launcher, *needs.env.platform.applications,
        *needs.env.platform.syntheticKeys, needs.brainLocomotion, *consent,
        config.musicSearchHost.value_or(QStringLiteral("music.apple.com"))});
    calendar = std::make_unique<CalendarToolAdapter>(
        CalendarToolAdapter::Parts{needs.env.clock, *needs.env.platform.calendar, *consent});
    jobReminders = std::make_unique<JobReminderToolAdapter>(needs.jobReminders, needs.env.clock,
                                                            ReminderTimeFormatter::system());
    UserNotifications& desktopNotifications = *needs.env.platform.notifications;
    notificationSchedule = std::make_unique<NotificationSchedule>(NotificationSchedule::Parts{
        needs.env.clock, desktopNotifications, needs.env.paths.applicationSupport()});
    notifications = std::make_unique<NotificationToolAdapter>(NotificationToolAdapter::Parts{
        needs.env.clock, desktopNotifications, *notificationSchedule, ReminderTimeFormatter::system()});
    reminders = std::make_unique<ReminderToolAdapter>(
        ReminderToolAdapter::Parts{needs.env.clock, *needs.env.platform.tasks, *consent, launcher});
    perform = std::make_unique<CompanionPerformAdapter>(
        CompanionPerformAdapter::Parts{needs.companionScene, needs.placement, needs.brainLocomotion,
                                       needs.autonomy, needs.reactionPerformance});
    catalog = std::make_unique<ClientToolCatalog>(
        ClientToolRegistry::Tools{*apps, *browser, *music, *calendar, *jobReminders, *notifications, *reminders,
                                  *perform, needs.conversation, needs.screenCapture},
        ClientToolTextHosts{PlumoraV1MissionCatalog::productSiteHost(),
                            config.shortVideoSiteHost.value_or(QStringLiteral("www.tiktok.com"))});
    needs.conversation.setToolCatalog(catalog.get());
    notificationSchedule->start();
}

ToolsParts::~ToolsParts()
{
    m_needs.conversation.setToolCatalog(nullptr);
}

} // namespace plumora
