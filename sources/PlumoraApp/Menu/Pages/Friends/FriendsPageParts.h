#pragma once

#include "PlumoraApp/Menu/Pages/Friends/AskFriendForHelpPopoverModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsAddPanelModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsDevReceive.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsDirectChatModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsFooterModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsPageTicker.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsRosterListModel.h"

#include <memory>

namespace plumora {

class AccessModel;
class AccountModel;
class AppStatusModel;
class Clock;
class CommunityChatStateModel;
class CompanionSceneModel;
class DesktopChatModel;
class FriendDirectChat;
class FriendEmojiReceive;
class FriendEmojiSending;
class FriendGiftDevPreview;
class FriendGiftPreviewWardrobe;
class FriendGiftSending;
class FriendsController;
class MenuRoutingModel;
class Pasteboard;
class RandomSource;
class UserStateModel;

// The menu's friends page, registered for the friends tab.
class FriendsPageParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        MenuRoutingModel& menu;
        const CommunityChatStateModel& communityChat;
        FriendsController& friends;
        // The open chat's sends and replies.
        FriendDirectChat& directChat;
        FriendGiftSending& gifts;
        FriendEmojiSending& emoji;
        const AccessModel& access;
        AccountModel& account;
        // The rescue banner's companion.
        const UserStateModel& userState;
        // The active companion's name.
        const DesktopChatModel& desktopChat;
        // The own ID's copy.
        Pasteboard& pasteboard;
        Clock& clock;
        // The ask-a-friend popover writes whom it asked.
        AppStatusModel& status;
        // The developer rows: the delivering companion, the staged gift and the previewed emoji.
        const CompanionSceneModel& companionScene;
        FriendGiftPreviewWardrobe& giftPreviewWardrobe;
        FriendGiftDevPreview& giftPreview;
        FriendEmojiReceive& emojiReceive;
        RandomSource& random;
    };

    explicit FriendsPageParts(const Needs& needs);
    ~FriendsPageParts();

    FriendsPageParts(const FriendsPageParts&) = delete;
    FriendsPageParts& operator=(const FriendsPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Friends/FriendsPage.qml";
    // Shown by the collection cards of the inventory page, over `askFriend`.
    static constexpr auto askFriendPopoverUrl =
        "qrc:/qt/qml/Plumora/Menu/Pages/Friends/AskFriendForHelpPopover.qml";

    std::unique_ptr<FriendsPageTicker> ticker;
    std::unique_ptr<FriendsFooterModel> footer;
    std::unique_ptr<FriendsRosterListModel> roster;
    std::unique_ptr<FriendsAddPanelModel> addPanel;
    std::unique_ptr<FriendsDirectChatModel> directChat;
    std::unique_ptr<FriendsDevReceive> devReceive;
    std::unique_ptr<FriendsPageModel> page;
    std::unique_ptr<AskFriendForHelpPopoverModel> askFriend;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
