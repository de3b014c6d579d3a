#include "PlumoraApp/AppModel/MenuParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Account/PlumoraSignInRoute.h"
#include "PlumoraApp/AppModel/AppSettingsBridges.h"
#include "PlumoraApp/AppModel/AppStateParts.h"
#include "PlumoraApp/AppModel/SettingsParts.h"
#include "PlumoraApp/AppModel/SocialParts.h"
#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/UserState/UserStateModel.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Updater/BuildInfo.h"
#include <QCoreApplication>

namespace plumora {

MenuParts::MenuParts(const AppModelEnvironment& env, AppStateParts& state, SettingsParts& settingsParts,
                     SocialParts& socialParts)
    : m_state(state), m_settingsParts(settingsParts), m_socialParts(socialParts)
{

    menu = std::make_unique<MenuRoutingModel>(MenuRoutingParts{
        .clock = env.clock,
        .defaults = env.defaults,
        .access = *m_state.access,
        .settings = *m_settingsParts.settings,
        .shop = *m_state.shop,
        .nook = *m_state.nook,
        .communityChat = *m_socialParts.communityChat,
        .permissions = env.platform.permissions.get(),
        .processEnvironment = env.processEnvironment,
        .devTabEnabled = DevelopmentSwitch::resolveDevTabEnabled(env.processEnvironment, env.arguments),
        .screens = env.platform.screens.get(),
        .status = m_settingsParts.status.get()});
    menuScaffold = std::make_unique<MenuScaffoldModel>(
        MenuScaffoldParts{.clock = env.clock,
                          .menu = *menu,
                          .access = *m_state.access,
                          .accessibility = env.platform.accessibility.get(),
                          .screens = env.platform.screens.get()});
    menuReleaseNotes = std::make_unique<MenuReleaseNotesModel>(MenuReleaseNotesSources{
        .clock = env.clock,
        .menu = *menu,
        .resources = []() -> const ResourceBundle& { return PlumoraAppResourceBundle::bundle(); },
        .appVersion = QCoreApplication::applicationVersion(),
        .updateFeedURL = *BuildInfo::updateFeedUrl
                             ? std::optional<QString>(QString::fromUtf8(BuildInfo::updateFeedUrl))
                             : std::nullopt});
    menuHeader = std::make_unique<MenuHeaderModel>(env.clock, *menu);
    settingsMenu = std::make_unique<SettingsMenuBridge>(*menu);
    remoteFeatureFlagsBridge =
        std::make_unique<RemoteFeatureFlagsBridge>(*m_settingsParts.remoteFeatureFlags, *menu);
    m_state.access->setMenuRouting(menu.get());
    menu->lifecycle()->setPorts({.userState = m_state.userState.get()});
    m_settingsParts.remoteFeatureFlags->setFollowUps(remoteFeatureFlagsBridge.get());
}

MenuParts::~MenuParts() = default;

} // namespace plumora
