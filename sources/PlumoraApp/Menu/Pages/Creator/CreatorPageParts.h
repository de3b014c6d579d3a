#pragma once

#include "PlumoraApp/Menu/Pages/Creator/CreatorTabModel.h"

#include <memory>

namespace plumora {

class MenuRoutingModel;

// The menu's creator tab: its page model, registered for the creator tab, which the settings
// page's "Creator" entry opens while the studio is available.
class CreatorPageParts
{
public:
    struct Needs
    {
        CreatorTabModel::Parts tab;
        MenuRoutingModel& menu;
    };

    explicit CreatorPageParts(const Needs& needs);
    ~CreatorPageParts();

    CreatorPageParts(const CreatorPageParts&) = delete;
    CreatorPageParts& operator=(const CreatorPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Creator/CreatorPage.qml";

    std::unique_ptr<CreatorTabModel> tab;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
