#include "PlumoraApp/Settings/SettingsParts.h"

#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/LaunchAtLoginProgram.h"
#include "PlumoraApp/Settings/LaunchAtLoginRegistry.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/AppPaths.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/Diagnostics/PlumoraDiagnosticsStore.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Analytics/PostHogAnalyticsService.h"
#include "PlumoraServices/Backend/BackendClientSet.h"
#include "PlumoraServices/Backend/SupabaseFeedbackService.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Updater/BuildInfo.h"
#include <QCoreApplication>
#include <QFileInfo>

namespace plumora {

SettingsParts::Needs SettingsParts::Needs::from(const AppFoundationParts& foundation)
{
    return Needs{.env = foundation.env,
                 .backendClients = foundation.backendClients,
                 .userState = foundation.userState};
}

SettingsParts::SettingsParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    accessGate = std::make_unique<SettingsAccessGateRelay>();
    status = std::make_unique<AppStatusModel>(env.diagnostics);
    settings = std::make_unique<AppSettingsModel>(
        AppSettingsModel::Parts{.defaults = env.defaults, .featureFlags = env.configuration.featureFlags});
    // The autostart folder sits beside the program's own config folder ($XDG_CONFIG_HOME); the
    // entry starts the installed program, and a build tree registers none.
    launchAtLogin = std::make_shared<AutostartLaunchAtLogin>(
        launchAtLoginProgram(QCoreApplication::applicationFilePath()),
        QFileInfo(env.paths.config()).absolutePath() + QStringLiteral("/autostart"));
    settingsMenu = std::make_unique<SettingsMenuRelay>();
    settingsController = std::make_unique<AppSettingsController>(
        AppSettingsParts{.clock = env.clock,
                         .defaults = env.defaults,
                         .settings = *settings,
                         .status = *status,
                         .gate = *accessGate,
                         .menu = *settingsMenu,
                         .diagnostics = env.diagnostics,
                         .updater = env.updater,
                         .permissions = env.platform.permissions.get(),
                         .launchAtLogin = launchAtLogin,
                         .fileManager = env.platform.fileManager.get()});
    remoteFeatureFlags = std::make_unique<RemoteFeatureFlagOverrides>(RemoteFeatureFlagOverrides::Parts{
        .settings = *settings, .remote = env.analytics, .environment = env.processEnvironment});
    feedbackService =
        std::make_unique<SupabaseFeedbackService>(m_needs.backendClients.client(BackendAdapter::feedback));
    bugReportFacts = std::make_unique<BugReportFactsRelay>();
    bugReport = std::make_unique<BugReportController>(
        BugReportParts{.clock = env.clock,
                       .status = *status,
                       .facts = *bugReportFacts,
                       .pasteboard = *env.platform.pasteboard,
                       .feedback = feedbackService.get(),
                       .diagnostics = env.diagnostics,
                       .appVersion = QCoreApplication::applicationVersion(),
                       .appBuild = QString::fromUtf8(BuildInfo::buildNumber),
                       .keptOnThisComputer = env.backend.isLocal()});
    interactionService = std::make_unique<SupabaseInteractionService>(
        m_needs.backendClients.client(BackendAdapter::interaction), env.clock);
    companionStats = std::make_unique<CompanionStatsModel>(
        CompanionStatsModel::Parts{.clock = env.clock, .interaction = interactionService.get()});
    feedingCompanion = std::make_unique<InventoryFeedingCompanionRelay>();
    inventoryFeeding = std::make_unique<InventoryFeeding>(
        InventoryFeeding::Parts{*settings, *status, m_needs.userState, *accessGate, *feedingCompanion});
    if (env.updater)
        status->bindUpdaterService(*env.updater);
    m_needs.userState.setFeatureFlags(settings->featureFlags());
    QObject::connect(settings.get(), &AppSettingsModel::featureFlagsChanged, &m_needs.userState,
                     [this] { m_needs.userState.setFeatureFlags(settings->featureFlags()); });
}

SettingsParts::~SettingsParts() = default;

} // namespace plumora
