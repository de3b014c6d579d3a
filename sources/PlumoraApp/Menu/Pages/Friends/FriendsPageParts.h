#pragma once

#include "PlumoraApp/Menu/Pages/Friends/AskFriendForHelpPopoverModel.h"
#include "PlumoraApp/Menu/Pages/Friends/FriendsFooterModel.h"

#include <memory>

namespace plumora {

class AppStatusModel;
class CommunityChatStateModel;
class FriendsController;
class MenuRoutingModel;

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
        // The ask-a-friend popover writes whom it asked.
        AppStatusModel& status;
    };

    explicit FriendsPageParts(const Needs& needs);
    ~FriendsPageParts();

    FriendsPageParts(const FriendsPageParts&) = delete;
    FriendsPageParts& operator=(const FriendsPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Friends/FriendsPage.qml";
    // Shown by the collection cards of the inventory page, over `askFriend`.
    static constexpr auto askFriendPopoverUrl =
        "qrc:/qt/qml/Plumora/Menu/Pages/Friends/AskFriendForHelpPopover.qml";

    std::unique_ptr<FriendsFooterModel> footer;
    std::unique_ptr<AskFriendForHelpPopoverModel> askFriend;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
