#include "PlumoraApp/Menu/Pages/Friends/FriendsPageParts.h"

#include "PlumoraApp/Menu/MenuPageRegistry.h"
#include "PlumoraApp/Menu/MenuRoutingModel.h"
#include "PlumoraApp/Menu/MenuSurfaceLifecycle.h"
#include "PlumoraApp/Social/Friends/FriendChatSelection.h"
#include "PlumoraApp/Social/Friends/FriendRoster.h"
#include "PlumoraApp/Social/Friends/FriendTranscripts.h"
#include "PlumoraApp/Social/Friends/FriendsController.h"

namespace plumora {

FriendsPageParts::FriendsPageParts(const Needs& needs) : m_menu(needs.menu)
{
    FriendsController& friends = needs.friends;
    ticker = std::make_unique<FriendsPageTicker>(needs.clock);
    footer = std::make_unique<FriendsFooterModel>(
        FriendsFooterModel::Parts{.communityChat = needs.communityChat, .friends = friends});
    roster = std::make_unique<FriendsRosterListModel>(FriendsRosterListModel::Parts{
        .roster = *friends.roster(), .transcripts = *friends.transcripts(), .menu = needs.menu});
    addPanel =
        std::make_unique<FriendsAddPanelModel>(FriendsAddPanelModel::Parts{.requests = *friends.requests(),
                                                                           .responses = *friends.responses(),
                                                                           .roster = *friends.roster(),
                                                                           .access = needs.access,
                                                                           .status = needs.status,
                                                                           .pasteboard = needs.pasteboard});
    directChat = std::make_unique<FriendsDirectChatModel>(
        FriendsDirectChatModel::Parts{.access = needs.access,
                                      .account = needs.account,
                                      .roster = *friends.roster(),
                                      .transcripts = *friends.transcripts(),
                                      .selection = *friends.selection(),
                                      .directChat = needs.directChat,
                                      .emoji = needs.emoji,
                                      .desktopChat = needs.desktopChat,
                                      .ticker = *ticker});
    devReceive =
        std::make_unique<FriendsDevReceive>(FriendsDevReceive::Parts{.clock = needs.clock,
                                                                     .menu = needs.menu,
                                                                     .roster = *friends.roster(),
                                                                     .companionScene = needs.companionScene,
                                                                     .wardrobe = needs.giftPreviewWardrobe,
                                                                     .giftPreview = needs.giftPreview,
                                                                     .emojiReceive = needs.emojiReceive,
                                                                     .status = needs.status,
                                                                     .random = needs.random});
    page = std::make_unique<FriendsPageModel>(FriendsPageModel::Parts{.footer = *footer,
                                                                      .roster = *roster,
                                                                      .addPanel = *addPanel,
                                                                      .directChat = *directChat,
                                                                      .devReceive = *devReceive,
                                                                      .ticker = *ticker,
                                                                      .friends = *friends.roster(),
                                                                      .requests = *friends.requests(),
                                                                      .responses = *friends.responses(),
                                                                      .chat = needs.directChat,
                                                                      .dev = *friends.dev(),
                                                                      .gifts = needs.gifts,
                                                                      .userState = needs.userState,
                                                                      .desktopChat = needs.desktopChat,
                                                                      .menu = needs.menu});

    // The second hand runs only while the friends tab can be seen.
    MenuRoutingModel& menu = needs.menu;
    const auto follow = [this, &menu] {
        ticker->setRunning(menu.menuPresented() &&
                           menu.activeMenuRoute() == PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends));
    };
    QObject::connect(&menu, &MenuRoutingModel::menuPresentedChanged, ticker.get(), follow);
    QObject::connect(&menu, &MenuRoutingModel::activeMenuRouteChanged, ticker.get(), follow);
    follow();

    // What changes the card's height lays the panel out again; opening a chat also focuses its
    // composer.
    MenuSurfaceLifecycle& lifecycle = *menu.lifecycle();
    QObject::connect(roster.get(), &FriendsRosterListModel::countChanged, &lifecycle,
                     [&lifecycle] { lifecycle.handleFriendsRouteContentChange(false); });
    QObject::connect(friends.selection(), &FriendChatSelection::selectedFriendChatIDChanged, &lifecycle,
                     [&lifecycle] { lifecycle.handleFriendsRouteContentChange(true); });
    QObject::connect(friends.selection(), &FriendChatSelection::focusFriendChatRequested, &lifecycle,
                     [&lifecycle] { lifecycle.focusFriendChatComposer(); });

    const QUrl pageURL(QString::fromLatin1(pageUrl));
    menu.pageRegistry()->setPageModel(pageURL, page.get());
    menu.pageRegistry()->registerPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends), pageURL);
    askFriend = std::make_unique<AskFriendForHelpPopoverModel>(AskFriendForHelpPopoverModel::Parts{
        .roster = *friends.roster(), .help = *friends.help(), .status = needs.status, .menu = needs.menu});
    menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(askFriendPopoverUrl)), askFriend.get());
}

FriendsPageParts::~FriendsPageParts()
{
    // The registry outlives this composition; it must not hand out the page after it.
    m_menu.pageRegistry()->unregisterPage(PlumoraMenuRoute::ofTab(PlumoraMenuTab::friends));
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(pageUrl)), nullptr);
    m_menu.pageRegistry()->setPageModel(QUrl(QString::fromLatin1(askFriendPopoverUrl)), nullptr);
}

} // namespace plumora
