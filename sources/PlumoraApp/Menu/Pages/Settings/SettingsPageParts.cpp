#include "PlumoraApp/Menu/Pages/Settings/SettingsPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

namespace plumora {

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
