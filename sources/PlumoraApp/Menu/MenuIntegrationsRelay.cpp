#include "PlumoraApp/Menu/MenuIntegrationsRelay.h"

namespace plumora {

bool MenuIntegrationsRelay::routePresented() const
{
    return target() && target()->routePresented();
}

void MenuIntegrationsRelay::setRoutePresented(bool presented)
{
    if (target())
        target()->setRoutePresented(presented);
}

} // namespace plumora
