#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"

namespace plumora {

class AppSettingsController;
class Clock;
class CompanionSceneModel;
class DesktopSettling;
class DesktopStageModel;

// The menu's launch-at-login refresh, and its settling of the desktop when it closes: a timed
// response animation still running then gives way to the idle pose.
class MenuSettingsBridge final : public MenuLaunchAtLoginPort, public MenuDesktopPort
{
public:
    // All outlive the adapter.
    struct Parts
    {
        AppSettingsController& settings;
        const DesktopStageModel& stage;
        const CompanionSceneModel& scene;
        // Restores the idle pose.
        DesktopSettling& settling;
        const Clock& clock;
    };
    explicit MenuSettingsBridge(Parts parts) : m_parts(parts) {}
    void refreshLaunchAtLoginState() override;
    void settleDesktopResponseAfterSuspendedPoll() override;
    void settleDesktopAutonomyMovementIfNeeded() override {}
    void suspendNotchPresenceIfNeeded() override {}

private:
    Parts m_parts;
};

} // namespace plumora
