#pragma once

#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/BugReportFactsRelay.h"
#include "PlumoraApp/Settings/CompanionStatsModel.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/InventoryFeedingCompanionRelay.h"
#include "PlumoraApp/Settings/LaunchAtLoginRegistry.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/Settings/SettingsAccessGateRelay.h"
#include "PlumoraApp/Settings/SettingsMenuRelay.h"
#include "PlumoraServices/Backend/SupabaseFeedbackService.h"
#include "PlumoraServices/Backend/SupabaseInteractionService.h"

#include <memory>

namespace plumora {

struct AppFoundationParts;
struct AppModelEnvironment;
class BackendClientSet;
class UserStateModel;

// The settings subsystem: the status line, the global settings and their operations, launch at
// login, remote feature flags, the bug report, petting counts and feeding.
class SettingsParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        static Needs from(const AppFoundationParts& foundation);
        const AppModelEnvironment& env;
        const BackendClientSet& backendClients;
        UserStateModel& userState;
    };

    explicit SettingsParts(const Needs& needs);
    ~SettingsParts();

    SettingsParts(const SettingsParts&) = delete;
    SettingsParts& operator=(const SettingsParts&) = delete;

    // Who may change the settings, feed and change the voice: the account joins it. First, so it
    // outlives the parts that hold it.
    std::unique_ptr<SettingsAccessGateRelay> accessGate;
    std::unique_ptr<AppStatusModel> status;
    std::unique_ptr<AppSettingsModel> settings;
    std::shared_ptr<AutostartLaunchAtLogin> launchAtLogin;
    // The menu's composition joins the menu the settings operations reach.
    std::unique_ptr<SettingsMenuRelay> settingsMenu;
    std::unique_ptr<AppSettingsController> settingsController;
    std::unique_ptr<RemoteFeatureFlagOverrides> remoteFeatureFlags;
    std::unique_ptr<SupabaseFeedbackService> feedbackService;
    // The placement's composition joins the facts a report tells.
    std::unique_ptr<BugReportFactsRelay> bugReportFacts;
    std::unique_ptr<BugReportController> bugReport;
    std::unique_ptr<SupabaseInteractionService> interactionService;
    std::unique_ptr<CompanionStatsModel> companionStats;
    // The speech composition joins the companion whose name feeding says.
    std::unique_ptr<InventoryFeedingCompanionRelay> feedingCompanion;
    std::unique_ptr<InventoryFeeding> inventoryFeeding;

private:
    Needs m_needs;
};

} // namespace plumora
