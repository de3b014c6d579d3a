#include "PlumoraApp/Menu/Pages/CommunityChat/CommunityChatPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"

namespace plumora {

CommunityChatPageParts::CommunityChatPageParts(const Needs& needs) : m_menu(needs.menu)
{
    page = std::make_unique<CommunityChatPageModel>(
        CommunityChatPageModel::Parts{.state = needs.communityChat,
                                      .controller = needs.communityChatController,
                                      .menu = needs.menu,
                                      .access = needs.access,
                                      .clock = needs.clock,
                                      .publicPictures = needs.publicPictures});
    const QUrl component(QString::fromLatin1(pageUrl));
    needs.menu.pageRegistry()->setPageModel(component, page.get());
    needs.menu.pageRegistry()->registerPage(PlumoraMenuRoute::communityChat(), component);
}

CommunityChatPageParts::~CommunityChatPageParts()
{
    // The registry outlives this composition; it must not hand out the page's part after it.
    m_menu.pageRegistry()->unregisterPage(PlumoraMenuRoute::communityChat());
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(pageUrl)), nullptr);
}

} // namespace plumora
