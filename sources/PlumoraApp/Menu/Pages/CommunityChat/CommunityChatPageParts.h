#pragma once

#include "PlumoraApp/Menu/Pages/CommunityChat/CommunityChatPageModel.h"

#include <memory>

namespace plumora {

// The menu's community chat page, registered for the community chat route.
class CommunityChatPageParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        MenuRoutingModel& menu;
        CommunityChatStateModel& communityChat;
        CommunityChatController& communityChatController;
        const AccessModel& access;
        const Clock& clock;
        // The backend's public picture storage, when a backend is configured.
        std::optional<QUrl> publicPictures = std::nullopt;
    };

    explicit CommunityChatPageParts(const Needs& needs);
    ~CommunityChatPageParts();

    CommunityChatPageParts(const CommunityChatPageParts&) = delete;
    CommunityChatPageParts& operator=(const CommunityChatPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/CommunityChat/CommunityChatPage.qml";

    std::unique_ptr<CommunityChatPageModel> page;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
