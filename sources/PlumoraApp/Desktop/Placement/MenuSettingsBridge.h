#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"

namespace plumora {

class AppSettingsController;
class Clock;
class CompanionFigureBridge;
class CompanionSceneModel;
class DesktopStageModel;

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

} // namespace plumora
