#include "PlumoraApp/Tools/ToolsParts.h"

#include "PlumoraApp/Account/AccountModel.h"
#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Browser/BrowserParts.h"
#include "PlumoraApp/Chat/ChatParts.h"
#include "PlumoraApp/Chat/CompanionConversationService.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopAutonomyParts.h"
#include "PlumoraApp/Desktop/Autonomy/DesktopContextMonitor.h"
#include "PlumoraApp/Desktop/Chat/ChatTurnParts.h"
#include "PlumoraApp/Desktop/Chat/DesktopChatTurnController.h"
#include "PlumoraApp/Desktop/Locomotion/DesktopLocomotionParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Responses/DesktopResponsesParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopCompanionStageState.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Presentation/ReminderTimeFormatter.h"
#include "PlumoraApp/Reminders/RemindersParts.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraApp/Tools/BrowserActivityDotLayerRow.h"
#include "PlumoraApp/Tools/IntegrationOfferLayerRow.h"
#include "PlumoraApp/Tools/ToolConsentLayerRow.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraCore/Models/PlumoraV1MissionCatalog.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"

namespace plumora {

ToolsParts::Needs
ToolsParts::Needs::from(const AppCommonParts& common, SettingsParts& settingsParts, ChatParts& chatParts,
                        CompanionParts& companionParts, SpeechParts& speechParts, AccountParts& accountParts,
                        DesktopStageParts& desktopStageParts, DesktopResponsesParts& desktopResponsesParts,
                        DesktopPlacementParts& desktopPlacementParts,
                        DesktopLocomotionParts& desktopLocomotionParts,
                        DesktopAutonomyParts& desktopAutonomyParts, ChatTurnParts& chatTurnParts,
                        RemindersParts& remindersParts, BrowserParts& browserParts)
{
    return Needs{.env = common.env,
                 .conversation = chatParts.chatServices->conversation(),
                 .conversationTools = chatParts.chatServices->toolCatalog(),
                 .screenCapture = chatTurnParts.screenContext.get(),
                 .brainLocomotion = *desktopLocomotionParts.brainLocomotion,
                 .jobReminders = *remindersParts.jobReminders,
                 .companionScene = common.companionScene,
                 .placement = *desktopPlacementParts.placement,
                 .autonomy = *desktopAutonomyParts.autonomy,
                 .reactionPerformance = companionParts.animationParts->performance(),
                 .backendClients = common.backendClients,
                 .settings = common.settings,
                 .access = common.access,
                 .account = *accountParts.account,
                 .remoteFeatureFlags = *settingsParts.remoteFeatureFlags,
                 .chatTurn = *chatTurnParts.turn,
                 .chatTurnIntegrations = *chatTurnParts.turnIntegrations,
                 .promptIntegrations = *speechParts.promptIntegrations,
                 .desktopContext = *desktopAutonomyParts.desktopContext,
                 .desktopStage = *desktopStageParts.desktopStage,
                 .stageState = *desktopStageParts.desktopStageState,
                 .desktopChat = *companionParts.desktopChat,
                 .conversationBeats = *companionParts.animationParts->conversation(),
                 .browserAgent = *browserParts.session,
                 .desktopResponses = *desktopResponsesParts.desktopResponses};
}

ToolsParts::ToolsParts(const Needs& needs) : m_needs(needs)
{
    const PlumoraRuntimeConfig& config = needs.env.configuration.runtimeConfig;
    ApplicationLauncher& launcher = *needs.env.platform.applicationLauncher;
    apps = std::make_unique<AppLauncherAdapter>(
        AppLauncherAdapter::Parts{.launcher = launcher, .locomotion = needs.brainLocomotion});
    browser = std::make_unique<BrowserActionAdapter>(BrowserActionAdapter::Parts{
        .launcher = launcher,
        .locomotion = needs.brainLocomotion,
        .hosts = WebSearchHosts{config.webSearchHost.value_or(QStringLiteral("www.google.com")),
                                config.videoSearchHost.value_or(QStringLiteral("www.youtube.com"))}});
    consent = std::make_unique<ToolConsent>(needs.env.defaults);
    ToolConsentLayerRow::add(needs.stageState.layers(), *consent);
    music = std::make_unique<MusicControlAdapter>(MusicToolParts{
        needs.env.clock, *needs.env.platform.mediaPlayers, launcher, *needs.env.platform.applications,
        *needs.env.platform.syntheticKeys, needs.brainLocomotion, *consent,
        config.musicSearchHost.value_or(QStringLiteral("music.apple.com"))});
    calendar = std::make_unique<CalendarToolAdapter>(
        CalendarToolAdapter::Parts{needs.env.clock, *needs.env.platform.calendar, *consent});
    jobReminders = std::make_unique<JobReminderToolAdapter>(
        JobReminderToolAdapter::Parts{.session = needs.jobReminders,
                                      .clock = needs.env.clock,
                                      .formatter = ReminderTimeFormatter::system()});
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
    integrations = std::make_unique<IntegrationsSession>(IntegrationsSession::Parts{
        .clock = needs.env.clock,
        .defaults = needs.env.defaults,
        .settings = needs.settings,
        .access = needs.access,
        .launcher = launcher,
        .scene = needs.companionScene,
        .stage = needs.desktopStage,
        .chat = needs.desktopChat,
        .voice = needs.chatTurn,
        .beats = needs.conversationBeats,
        .hosts = {config.mailWebAppHost.value_or(QStringLiteral("mail.google.com")),
                  config.calendarWebAppHost.value_or(QStringLiteral("calendar.google.com"))},
        .service = SupabaseComposioService(needs.backendClients.client(BackendAdapter::integrations)),
        .diagnostics = needs.env.diagnostics});
    composio = std::make_unique<ComposioToolAdapter>(ComposioToolAdapter::Parts{
        .settings = needs.settings, .session = *integrations, .diagnostics = needs.env.diagnostics});
    integrationOffer = std::make_unique<IntegrationOfferBubbleModel>(*integrations);
    browseWeb = std::make_unique<BrowseWebToolAdapter>(needs.browserAgent);
    browserAgentPresence = std::make_unique<BrowserAgentDesktopPresence>(
        BrowserAgentDesktopPresence::Parts{.session = needs.browserAgent,
                                           .chatTurn = needs.chatTurn,
                                           .stage = needs.desktopStage,
                                           .responses = needs.desktopResponses});
    BrowserActivityDotLayerRow::add(needs.stageState.layers(), needs.browserAgent);
    catalog = std::make_unique<ClientToolCatalog>(
        ClientToolRegistry::Tools{*apps, *browser, *music, *calendar, *jobReminders, *notifications,
                                  *reminders, *perform, *composio, needs.conversation, needs.screenCapture,
                                  *browseWeb},
        ClientToolTextHosts{PlumoraV1MissionCatalog::productSiteHost(),
                            config.shortVideoSiteHost.value_or(QStringLiteral("www.tiktok.com"))});
    conversationToolsJoined =
        std::make_unique<MacAgentToolCatalogRelay::Joined>(needs.conversationTools, *catalog);
    notificationSchedule->start();

    IntegrationsSession& session = *integrations;
    QObject::connect(&needs.account, &AccountModel::integrationsStartRequested, &session,
                     &IntegrationsSession::startIntegrationsIfEligible);
    QObject::connect(&needs.account, &AccountModel::integrationsStopRequested, &session,
                     &IntegrationsSession::stopIntegrations);
    QObject::connect(&needs.remoteFeatureFlags, &RemoteFeatureFlagOverrides::integrationsAvailabilityChanged,
                     &session, &IntegrationsSession::followIntegrationsAvailability);
    chatTurnIntegrationsJoined =
        std::make_unique<ChatTurnIntegrationsRelay::Joined>(needs.chatTurnIntegrations, session);
    promptIntegrationsJoined =
        std::make_unique<CompanionPromptIntegrationsRelay::Joined>(needs.promptIntegrations, session);
    QObject::connect(
        &needs.desktopContext, &DesktopContextMonitor::browserAwarenessHostApplied, &session,
        [&session](const QString& host) { session.handleIntegrationCandidate(session.toolkitSlug(host)); });
    // The companion starting to speak ends an offer that stands beside it.
    const DesktopStageModel& stage = needs.desktopStage;
    QObject::connect(&stage, &DesktopStageModel::desktopPresenceMessageChanged, &session, [&session, &stage] {
        if (stage.desktopPresenceMessage() &&
            session.offerPhase().kind == IntegrationsSession::OfferPhase::Kind::offering)
            session.dismissCurrentOffer();
    });
    IntegrationOfferLayerRow::add(needs.stageState.layers(), *integrationOffer);
    // A session already signed in when the tools are built (a restored session) arms now.
    session.startIntegrationsIfEligible();
}

ToolsParts::~ToolsParts() = default;

} // namespace plumora
