#pragma once

#include <functional>

namespace plumora {

// The tray's menu panel as the model's parts drive it. The shell implements it.
class MenuPanelHost
{
public:
    virtual ~MenuPanelHost();

    // Shows the panel with its fade-in (or hands over to the desktop during the intro).
    virtual void showMenuPanel() = 0;
    // Closes the panel with its fade-out; `completion` runs once the panel is hidden, at once when
    // it already is.
    virtual void closeMenuPanel(std::function<void()> completion = {}) = 0;
    // Brings the panel forward with the keyboard focus, showing it when hidden.
    virtual void focusMenuPanelInteraction() = 0;
    // Forgets the user's position and moves (or shows) the panel at its default place.
    virtual void resetMenuPanelToDefault() = 0;
    // Whether the guest sign-in menu must stay open.
    virtual bool shouldPersistGuestLoginMenu() const = 0;
};

} // namespace plumora
