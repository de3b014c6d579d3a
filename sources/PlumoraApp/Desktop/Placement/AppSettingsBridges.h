#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraApp/Settings/BugReportController.h"

namespace plumora {

class AccessModel;
class AppSettingsController;
class CompanionFigureBridge;
class CompanionSceneModel;
class CompanionSpeechController;
class DesktopStageModel;
class UserStateModel;

// What a bug report tells of the companion and the account, gathered from the four parts that own
// those facts; the account's display name is told only while signed in.
class BugReportAppFacts final : public BugReportFacts
{
public:
    // All outlive the facts.
    BugReportAppFacts(const UserStateModel& userState, const CompanionSpeechController& speech,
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

} // namespace plumora
