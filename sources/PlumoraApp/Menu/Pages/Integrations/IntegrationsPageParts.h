#pragma once

#include "PlumoraApp/Menu/MenuIntegrationsRelay.h"
#include "PlumoraApp/Menu/Pages/Integrations/IntegrationsPageModel.h"

#include <memory>

namespace plumora {

class MenuRoutingModel;

// The menu's integrations page, registered for the integrations route, and the settings page's
// integrations section, registered as the content that section shows. The page is the route's
// owner: the menu asks it whether it is presented and closes it with the pages over the tabs.
class IntegrationsPageParts
{
public:
    // The parts of the subsystems below this one that its parts are built from.
    struct Needs
    {
        MenuRoutingModel& menu;
        IntegrationsSession& session;
        const AppSettingsModel& settings;
        // The program's resources, where bundled integration icons are found.
        ResourceBundle resources;
    };

    explicit IntegrationsPageParts(const Needs& needs);
    ~IntegrationsPageParts();

    IntegrationsPageParts(const IntegrationsPageParts&) = delete;
    IntegrationsPageParts& operator=(const IntegrationsPageParts&) = delete;

    static constexpr auto pageUrl = "qrc:/qt/qml/Plumora/Menu/Pages/Integrations/IntegrationsRoutePane.qml";
    static constexpr auto sectionUrl =
        "qrc:/qt/qml/Plumora/Menu/Pages/Integrations/SettingsIntegrationsSection.qml";
    // The name the settings page asks the registry for its integrations section by.
    static constexpr auto sectionContentName = "settingsIntegrationsSection";

    std::unique_ptr<IntegrationsPageModel> page;
    // The menu asks the page whether it is presented while it lives.
    std::unique_ptr<MenuIntegrationsRelay::Joined> menuJoined;

private:
    MenuRoutingModel& m_menu;
};

} // namespace plumora
