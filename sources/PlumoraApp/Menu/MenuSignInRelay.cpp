#include "PlumoraApp/Menu/MenuSignInRelay.h"

namespace plumora {

void MenuSignInRelay::presentRegistrationGate(const std::optional<QString>& message, bool revealMenu,
                                              bool dismissDesktopControls)
{
    if (target())
        target()->presentRegistrationGate(message, revealMenu, dismissDesktopControls);
}

bool MenuSignInRelay::outsideSignInPending() const
{
    return target() && target()->outsideSignInPending();
}

} // namespace plumora
