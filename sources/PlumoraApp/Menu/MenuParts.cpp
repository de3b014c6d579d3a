#include "PlumoraApp/Menu/MenuParts.h"

#include "PlumoraApp/Access/AccessModel.h"
#include "PlumoraApp/Chat/DesktopChatModel.h"
#include "PlumoraApp/Companion/CompanionParts.h"
#include "PlumoraApp/Companion/CompanionSceneModel.h"
#include "PlumoraApp/Developer/DevelopmentSwitch.h"
#include "PlumoraApp/Menu/MenuHeaderModel.h"
#include "PlumoraApp/Menu/MenuReleaseNotesModel.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuScaffoldModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Menu/ReleaseNotesAnnouncement.h"
#include "PlumoraApp/Nook/NookPresentationModel.h"
#include "PlumoraApp/Settings/AppSettingsController.h"
#include "PlumoraApp/Settings/AppSettingsModel.h"
#include "PlumoraApp/Settings/AppStatusModel.h"
#include "PlumoraApp/Settings/RemoteFeatureFlagOverrides.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Shop/ShopStateModel.h"
#include "PlumoraApp/Social/Community/CommunityChatController.h"
#include "PlumoraApp/Social/Community/CommunityChatStateModel.h"
#include "PlumoraApp/Social/Community/SocialParts.h"
#include "PlumoraApp/Speech/CompanionSpeechStateModel.h"
#include "PlumoraApp/Speech/SpeechParts.h"
#include "PlumoraAppSupport/Clock.h"
#include "PlumoraAppSupport/ResourceBundle.h"
#include "PlumoraCompanionKit/Models/CompanionPack.h"
#include "PlumoraPlatformKit/PlatformServices.h"
#include "PlumoraServices/Configuration/PlumoraAppConfiguration.h"
#include "PlumoraServices/Updater/BuildInfo.h"
#include <QCoreApplication>

namespace plumora {

MenuParts::Needs MenuParts::Needs::from(const AppCommonParts& common, SettingsParts& settingsParts,
                                        SocialParts& socialParts, CompanionParts& companionParts,
                                        SpeechParts& speechParts)
{
    return Needs{.env = common.env,
                 .access = common.access,
                 .nook = common.nook,
                 .shop = common.shop,
                 .settings = common.settings,
                 .settingsMenu = *settingsParts.settingsMenu,
                 .settingsController = *settingsParts.settingsController,
                 .remoteFeatureFlags = *settingsParts.remoteFeatureFlags,
                 .status = common.status,
                 .communityChat = *socialParts.communityChat,
                 .communityChatController = *socialParts.communityChatController,
                 .companionScene = common.companionScene,
                 .desktopChat = *companionParts.desktopChat,
                 .companionSpeech = *speechParts.companionSpeech,
                 .speechController = *speechParts.speechController};
}

MenuParts::MenuParts(const Needs& needs) : m_needs(needs)
{
    const AppModelEnvironment& env = needs.env;

    relays = std::make_unique<MenuRoutingRelays>();
    menu = std::make_unique<MenuRoutingModel>(MenuRoutingParts{
        .clock = env.clock,
        .defaults = env.defaults,
        .access = m_needs.access,
        .settings = m_needs.settings,
        .shop = m_needs.shop,
        .nook = m_needs.nook,
        .communityChat = m_needs.communityChat,
        .overlay = env.overlay,
        .relays = *relays,
        .permissions = env.platform.permissions.get(),
        .processEnvironment = env.processEnvironment,
        .devTabEnabled = DevelopmentSwitch::resolveDevTabEnabled(env.processEnvironment, env.arguments),
        .screens = env.platform.screens.get(),
        .status = &m_needs.status,
        .speech = &m_needs.companionSpeech,
        .voice = &m_needs.speechController});
    menuScaffold = std::make_unique<MenuScaffoldModel>(
        MenuScaffoldParts{.clock = env.clock,
                          .menu = *menu,
                          .access = m_needs.access,
                          .accessibility = env.platform.accessibility.get(),
                          .screens = env.platform.screens.get()});
    menuReleaseNotes = std::make_unique<MenuReleaseNotesModel>(MenuReleaseNotesSources{
        .clock = env.clock,
        .menu = *menu,
        .resources = PlumoraAppResourceBundle::bundle(),
        .appVersion = QCoreApplication::applicationVersion(),
        .updateFeedURL = *BuildInfo::updateFeedUrl
                             ? std::optional<QString>(QString::fromUtf8(BuildInfo::updateFeedUrl))
                             : std::nullopt});
    releaseNotesAnnouncement = std::make_unique<ReleaseNotesAnnouncement>(ReleaseNotesAnnouncement::Parts{
        .defaults = env.defaults, .menu = *menu, .appVersion = QCoreApplication::applicationVersion()});
    panelDragPointer = std::make_unique<QtCursorPanelDragPointer>();
    menuHeader =
        std::make_unique<MenuHeaderModel>(MenuHeaderModel::Parts{.clock = env.clock,
                                                                 .routing = *menu,
                                                                 .pointer = *env.platform.pointer,
                                                                 .globalPointer = *panelDragPointer});
    QObject::connect(&m_needs.access, &AccessModel::settingsTabRequested, menu.get(),
                     &MenuRoutingModel::showSettingsTab);
    QObject::connect(&m_needs.access, &AccessModel::activeMenuTabMayBeHidden, menu.get(),
                     &MenuRoutingModel::showHomeIfActiveMenuTabHidden);
    settingsMenuJoined = std::make_unique<SettingsMenuRelay::Joined>(m_needs.settingsMenu, *menu);
    QObject::connect(menu.get(), &MenuRoutingModel::launchAtLoginRefreshRequested,
                     &m_needs.settingsController, &AppSettingsController::refreshLaunchAtLoginState);
    QObject::connect(&m_needs.remoteFeatureFlags, &RemoteFeatureFlagOverrides::questsSwitchedOff, menu.get(),
                     &MenuRoutingModel::leaveQuestsTabIfActive);
    QObject::connect(&m_needs.remoteFeatureFlags, &RemoteFeatureFlagOverrides::tokenShopSwitchedOff,
                     menu.get(), &MenuRoutingModel::leaveShopTabIfActive);
    communityChatPageJoined = std::make_unique<CommunityChatPageRelay::Joined>(
        m_needs.communityChatController.relays().page, *menu);
    // Another companion may speak with a voice of its own, or with none.
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::selectedPackChanged, menu->sharedRows(),
                     &MenuSharedRowsModel::voiceOutputChanged);
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::selectedPackChanged, menu->lifecycle(),
                     [this] {
                         menu->lifecycle()->setSelectedPackID(
                             m_needs.companionScene.selectedPack()
                                 ? std::optional<QString>(m_needs.companionScene.selectedPack()->id())
                                 : std::nullopt);
                     });
    QObject::connect(&m_needs.companionScene, &CompanionSceneModel::companionRosterChanged, menu->lifecycle(),
                     [this] {
                         QStringList ids;
                         for (const CompanionPack& pack : m_needs.companionScene.companionRoster())
                             ids.append(pack.id());
                         menu->lifecycle()->setCompanionRosterIDs(ids);
                     });
    QObject::connect(&m_needs.desktopChat, &DesktopChatModel::desktopChatFocusTokenChanged, menu->lifecycle(),
                     &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
    QObject::connect(&m_needs.desktopChat, &DesktopChatModel::menuChatFocusTokenChanged, menu->lifecycle(),
                     &MenuSurfaceLifecycle::requestComposerFocusIfNeeded);
}

MenuParts::~MenuParts() = default;

} // namespace plumora
