#include "PlumoraApp/Menu/Pages/Friends/FriendsPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"

namespace plumora {

FriendsPageParts::FriendsPageParts(const Needs& needs) : m_menu(needs.menu)
{
    footer = std::make_unique<FriendsFooterModel>(needs.communityChat, needs.friends);
    const QUrl page(QString::fromLatin1(pageUrl));
    needs.menu.pageRegistry()->setPageModel(page, footer.get());
    needs.menu.pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends), page);
    askFriend = std::make_unique<AskFriendForHelpPopoverModel>(
        AskFriendForHelpPopoverModel::Parts{.roster = *needs.friends.roster(),
                                            .help = *needs.friends.help(),
                                            .status = needs.status,
                                            .menu = needs.menu});
    needs.menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(askFriendPopoverUrl)), askFriend.get());
}

FriendsPageParts::~FriendsPageParts()
{
    // The registry outlives this composition; it must not hand out the footer after it.
    m_menu.pageRegistry()->unregisterPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends));
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(pageUrl)), nullptr);
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(askFriendPopoverUrl)), nullptr);
}

} // namespace plumora
