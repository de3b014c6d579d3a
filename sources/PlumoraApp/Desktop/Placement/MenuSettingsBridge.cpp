#include "PlumoraApp/Desktop/Placement/MenuSettingsBridge.h"

#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Stage/DesktopSettling.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

void MenuSettingsBridge::refreshLaunchAtLoginState()
{
    m_parts.settings.refreshLaunchAtLoginState();
}

void MenuSettingsBridge::settleDesktopResponseAfterSuspendedPoll()
{
    if (m_parts.scene.activePlacement() != CompanionPlacement::desktop)
        return;
    const std::optional<QDateTime>& expiresAt = m_parts.stage.desktopResponseAnimationExpiresAt();
    if (!expiresAt || *expiresAt <= m_parts.clock.now())
        return;
    if (m_parts.scene.state().queuedReminder)
        return;
    m_parts.settling.restoreDesktopIdlePose(false, false);
}

} // namespace plumora
