#include "PlumoraApp/Desktop/Placement/MenuSettingsBridge.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/CompanionFigureBridge.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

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
