#pragma once

#include "PlumoraApp/Menu/Pages/Friends/FriendsFooterModel.h"

#include <memory>

namespace plumora {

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
    };

    explicit FriendsPageParts(const Needs& needs);
    ~FriendsPageParts();

    FriendsPageParts(const FriendsPageParts&) = delete;
    FriendsPageParts& operator=(const FriendsPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Friends/FriendsPage.qml";

    std::unique_ptr<FriendsFooterModel> footer;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
