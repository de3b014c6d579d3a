#pragma once

#include "PlumoraApp/Lifecycle/BootstrapPorts.h"
#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Settings/BugReportController.h"
#include "PlumoraApp/Settings/InventoryFeeding.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/Settings/SettingsPorts.h"

namespace plumora {

class AccessModel;
class AppSettingsController;
class CompanionFigureBridge;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopStageModel;
class MenuRoutingModel;
class UserStateModel;

// The settings operations' sign-in gate: the access part decides, the stage's registration gate
// shows the sheet.
class SettingsAccessGateBridge final : public SettingsAccessGate
{
public:
    // Both outlive the adapter.
    SettingsAccessGateBridge(const AccessModel& access, DesktopStageModel& stage)
        : m_access(access), m_stage(stage)
    {
    }
    bool companionFeaturesUnlocked() const override;
    void presentRegistrationGate(const QString& message) override;

private:
    const AccessModel& m_access;
    DesktopStageModel& m_stage;
};

// The menu's routing as the settings operations see it: the open panel, the settings tab and the
// spotlighted permission row.
class SettingsMenuBridge final : public SettingsMenu
{
public:
    explicit SettingsMenuBridge(MenuRoutingModel& menu) : m_menu(menu) {}
    bool menuPresented() const override;
    void showSettingsTab() override;
    std::optional<PlumoraPrivacyPermission> highlightedPermission() const override;
    void setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission) override;
    void bumpPermissionSpotlightToken() override;

private:
    MenuRoutingModel& m_menu;
};

// Start-up's remote feature flags, and what a changed flag asks of the menu. Integrations and the
// creator studio have no owner yet: their follow-ups do nothing until those parts exist.
class RemoteFeatureFlagsBridge final : public BootstrapFeatureFlags, public RemoteFeatureFlagFollowUps
{
public:
    // Both outlive the adapter.
    RemoteFeatureFlagsBridge(RemoteFeatureFlagOverrides& overrides, MenuRoutingModel& menu)
        : m_overrides(overrides), m_menu(menu)
    {
    }
    void applyPostHogFeatureFlagOverrides() override { m_overrides.applyPostHogFeatureFlagOverrides(); }
    void leaveQuestsTabIfActive() override;
    void leaveShopTabIfActive() override;
    void startIntegrationsIfEligible() override {}
    void stopObservingIntegrations() override {}
    void tearDownCreatorStudioIfUnavailable() override {}

private:
    RemoteFeatureFlagOverrides& m_overrides;
    MenuRoutingModel& m_menu;
};

// What a bug report tells of the companion and the account; feeding names the companion too.
class BugReportFactsBridge final : public BugReportFacts, public InventoryFeedingCompanion
{
public:
    // All outlive the adapter.
    BugReportFactsBridge(const UserStateModel& userState, const CompanionSpeechController& speech,
                         const CompanionSceneModel& scene, const AccessModel& access)
        : m_userState(userState), m_speech(speech), m_scene(scene), m_access(access)
    {
    }
    QString activeProgressionCompanionID() const override;
    QString companionName() const override;
    QString placement() const override;
    std::optional<QString> accountDisplayName() const override;
    std::optional<QString> accountEmail() const override;

private:
    const UserStateModel& m_userState;
    const CompanionSpeechController& m_speech;
    const CompanionSceneModel& m_scene;
    const AccessModel& m_access;
};

// The menu's launch-at-login refresh, and its settling of the desktop when it closes: a timed
// response animation still running then gives way to the idle pose.
class MenuSettingsBridge final : public MenuLaunchAtLoginPort, public MenuDesktopPort
{
public:
    // All outlive the adapter.
    MenuSettingsBridge(AppSettingsController& settings, const DesktopStageModel& stage,
                       const CompanionSceneModel& scene, CompanionFigureBridge& figure, const Clock& clock)
        : m_settings(settings), m_stage(stage), m_scene(scene), m_figure(figure), m_clock(clock)
    {
    }
    void refreshLaunchAtLoginState() override;
    void settleDesktopResponseAfterSuspendedPoll() override;
    void settleDesktopAutonomyMovementIfNeeded() override {}
    void suspendNotchPresenceIfNeeded() override {}

private:
    AppSettingsController& m_settings;
    const DesktopStageModel& m_stage;
    const CompanionSceneModel& m_scene;
    CompanionFigureBridge& m_figure;
    const Clock& m_clock;
};

// Start-up's launch-at-login steps on the settings operations.
class LaunchAtLoginBootstrapBridge final : public BootstrapLaunchAtLogin
{
public:
    explicit LaunchAtLoginBootstrapBridge(AppSettingsController& settings) : m_settings(settings) {}
    void refreshLaunchAtLoginState() override;
    void registerLaunchAtLoginIfFirstRun() override;

private:
    AppSettingsController& m_settings;
};

} // namespace plumora
