#include "PlumoraApp/Menu/Pages/Settings/SettingsPageParts.h"

#include "PlumoraApp/Account/AccountParts.h"
#include "PlumoraApp/Desktop/Placement/DesktopPlacementParts.h"
#include "PlumoraApp/Desktop/Stage/DesktopStageParts.h"
#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuParts.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Settings/SettingsParts.h"
#include "PlumoraApp/ShellHosts/AppCommonParts.h"
#include "PlumoraApp/ShellHosts/AppModelEnvironment.h"
#include "PlumoraApp/Speech/SpeechParts.h"

namespace plumora {

SettingsPageParts::Needs SettingsPageParts::Needs::from(const AppCommonParts& common,
                                                        SettingsParts& settingsParts,
                                                        SpeechParts& speechParts, MenuParts& menuParts,
                                                        AccountParts& accountParts,
                                                        DesktopStageParts& desktopStageParts,
                                                        DesktopPlacementParts& desktopPlacementParts)
{
    return Needs{SettingsPageSources{.access = common.access,
                                     .account = *accountParts.account,
                                     .menu = *menuParts.menu,
                                     .status = common.status,
                                     .settings = common.settings,
                                     .settingsController = *settingsParts.settingsController,
                                     .placement = *desktopPlacementParts.placement,
                                     .desktopStage = *desktopStageParts.desktopStage,
                                     .companionScene = common.companionScene,
                                     .bugReport = *settingsParts.bugReport,
                                     .voiceOutput = *speechParts.voiceOutput,
                                     .speech = *speechParts.companionSpeech,
                                     .speechController = *speechParts.speechController,
                                     .speechRecognizer = speechParts.speechRecognizer.get(),
                                     .defaults = common.env.defaults,
                                     .viewClock = common.viewClock}};
}

SettingsPageParts::SettingsPageParts(const SettingsPageSources& needs)
    : page(std::make_unique<SettingsPageModel>(needs))
{
    const QUrl settingsPage(QStringLiteral("qrc:/qt/qml/Plumora/Menu/Pages/Settings/SettingsPage.qml"));
    MenuPageRegistry& pages = *needs.menu.pageRegistry();
    pages.setPageModel(settingsPage, page.get());
    pages.registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::settings), settingsPage);
}

// The registry holds the page model weakly, so the page may go first.
SettingsPageParts::~SettingsPageParts() = default;

} // namespace plumora
