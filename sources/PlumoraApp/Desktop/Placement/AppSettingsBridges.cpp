#include "PlumoraApp/Desktop/Placement/AppSettingsBridges.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/CompanionFigureBridge.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

QString BugReportAppFacts::activeProgressionCompanionID() const
{
    return m_userState.activeProgressionCompanionID();
}

QString BugReportAppFacts::companionName() const
{
    return m_speech.companionName();
}

QString BugReportAppFacts::placement() const
{
    return rawValue(m_scene.activePlacement());
}

std::optional<QString> BugReportAppFacts::accountDisplayName() const
{
    const PlumoraUserProfile& profile = m_access.userProfile();
    return profile.isAuthenticated ? std::optional<QString>(profile.displayName) : std::nullopt;
}

std::optional<QString> BugReportAppFacts::accountEmail() const
{
    return m_access.userProfile().email;
}

void MenuSettingsBridge::refreshLaunchAtLoginState()
{
    m_settings.refreshLaunchAtLoginState();
}

void MenuSettingsBridge::settleDesktopResponseAfterSuspendedPoll()
{
    if (m_scene.activePlacement() != CompanionPlacement::desktop)
        return;
    const std::optional<QDateTime>& expiresAt = m_stage.desktopResponseAnimationExpiresAt();
    if (!expiresAt || *expiresAt <= m_clock.now())
        return;
    if (m_scene.state().queuedReminder)
        return;
    m_figure.restoreDesktopIdlePose(false, false);
}

} // namespace plumora
