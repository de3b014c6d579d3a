#pragma once

namespace plumora {

// Whether the menu panel is open, for the parts that hold back while it is. The menu's routing
// implements it; the answer follows the user's intent, not the panel's fade.
class MenuPanelPresence
{
public:
    virtual ~MenuPanelPresence() = default;
    virtual bool menuPresented() const = 0;
};

} // namespace plumora
