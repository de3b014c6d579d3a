#include "PlumoraApp/Menu/MenuLaunchAtLoginRelay.h"

namespace plumora {

void MenuLaunchAtLoginRelay::refreshLaunchAtLoginState()
{
    if (target())
        target()->refreshLaunchAtLoginState();
}

} // namespace plumora
