#include "PlumoraApp/Menu/Pages/Creator/CreatorPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

namespace plumora {

CreatorPageParts::CreatorPageParts(const Needs& needs)
    : tab(std::make_unique<CreatorTabModel>(needs.tab)), m_menu(needs.menu)
{
    const QUrl page(QString::fromLatin1(pageUrl));
    m_menu.pageRegistry()->setPageModel(page, tab.get());
    m_menu.pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::creator), page);
    // The typed line outlives the page's views while the panel is closed, not a turn to
    // another tab.
    QObject::connect(&m_menu, &MenuRoutingModel::activeMenuTabChanged, tab.get(), [this] {
        if (m_menu.activeMenuTab() != PlumoraMenuTab::creator)
            tab->message()->setDraft(QString());
    });
}

CreatorPageParts::~CreatorPageParts()
{
    // The registry outlives this composition; it must not hand out the page model after it.
    m_menu.pageRegistry()->unregisterPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::creator));
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(pageUrl)), nullptr);
}

} // namespace plumora
