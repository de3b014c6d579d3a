#include "PlumoraApp/Desktop/Placement/AppSettingsBridges.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Desktop/Placement/CompanionFigureBridge.h"
#include "PlumoraApp/Desktop/Stage/DesktopNeighbourPorts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Speech/CompanionSpeechController.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"

namespace plumora {

bool SettingsAccessGateBridge::companionFeaturesUnlocked() const
{
    return m_access.companionFeaturesUnlocked();
}

void SettingsAccessGateBridge::presentRegistrationGate(const QString& message)
{
    if (RegistrationGate* gate = m_stage.neighbours().registrationGate)
        gate->presentRegistrationGate(message, true, false);
}

bool SettingsMenuBridge::menuPresented() const
{
    return m_menu.menuPresented();
}

void SettingsMenuBridge::showSettingsTab()
{
    m_menu.setActiveMenuTab(PlumoraMenuTab::settings);
}

std::optional<PlumoraPrivacyPermission> SettingsMenuBridge::highlightedPermission() const
{
    return m_menu.highlightedPermission();
}

void SettingsMenuBridge::setHighlightedPermission(const std::optional<PlumoraPrivacyPermission>& permission)
{
    m_menu.setHighlightedPermission(permission);
}

void SettingsMenuBridge::bumpPermissionSpotlightToken()
{
    m_menu.setPermissionSpotlightToken(m_menu.permissionSpotlightToken() + 1);
}

void RemoteFeatureFlagsBridge::leaveQuestsTabIfActive()
{
    if (m_menu.activeMenuTab() == PlumoraMenuTab::quests)
        m_menu.setActiveMenuTab(PlumoraMenuTab::home);
}

void RemoteFeatureFlagsBridge::leaveShopTabIfActive()
{
    if (m_menu.activeMenuTab() == PlumoraMenuTab::shop)
        m_menu.setActiveMenuTab(PlumoraMenuTab::home);
}

QString BugReportFactsBridge::activeProgressionCompanionID() const
{
    return m_userState.activeProgressionCompanionID();
}

QString BugReportFactsBridge::companionName() const
{
    return m_speech.companionName();
}

QString BugReportFactsBridge::placement() const
{
    return rawValue(m_scene.activePlacement());
}

std::optional<QString> BugReportFactsBridge::accountDisplayName() const
{
    const PlumoraUserProfile& profile = m_access.userProfile();
    return profile.isAuthenticated ? std::optional<QString>(profile.displayName) : std::nullopt;
}

std::optional<QString> BugReportFactsBridge::accountEmail() const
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

void LaunchAtLoginBootstrapBridge::refreshLaunchAtLoginState()
{
    m_settings.refreshLaunchAtLoginState();
}

void LaunchAtLoginBootstrapBridge::registerLaunchAtLoginIfFirstRun()
{
    m_settings.registerLaunchAtLoginIfFirstRun();
}

} // namespace plumora
