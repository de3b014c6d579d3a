#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

namespace plumora {

IntegrationsPageParts::IntegrationsPageParts(const Needs& needs) : m_menu(needs.menu)
{
    page = std::make_unique<IntegrationsPageModel>(
        IntegrationsPageModel::Parts{.session = needs.session,
                                     .settings = needs.settings,
                                     .brand = PlumoraBrandAssets(needs.resources, {})});
    MenuPageRegistry& pages = *needs.menu.pageRegistry();
    const QUrl pane(QString::fromLatin1(pageUrl));
    const QUrl section(QString::fromLatin1(sectionUrl));
    pages.setPageModel(pane, page.get());
    pages.setPageModel(section, page.get());
    pages.registerPage(PlumoraMenuRoute::integrations(), pane);
    pages.registerContent(QString::fromLatin1(sectionContentName), section);
    menuJoined = std::make_unique<MenuIntegrationsRelay::Joined>(needs.menu.relays().integrations, *page);
    QObject::connect(page.get(), &IntegrationsPageModel::routePresentedChanged, &needs.menu,
                     &MenuRoutingModel::integrationsRouteChanged);
}

IntegrationsPageParts::~IntegrationsPageParts()
{
    // The registry and the menu outlive this composition; neither may reach the page after it,
    // nor while its pages are unregistered.
    menuJoined.reset();
    MenuPageRegistry& pages = *m_menu.pageRegistry();
    pages.unregisterPage(PlumoraMenuRoute::integrations());
    pages.unregisterContent(QString::fromLatin1(sectionContentName));
    pages.setPageModel(QUrl(QString::fromLatin1(pageUrl)), nullptr);
    pages.setPageModel(QUrl(QString::fromLatin1(sectionUrl)), nullptr);
}

} // namespace plumora
