#include "PlumoraApp/Menu/MenuRoutingPorts.h"

namespace plumora {

MenuCompanionPort::~MenuCompanionPort() = default;
MenuOnboardingPort::~MenuOnboardingPort() = default;
MenuSignInPort::~MenuSignInPort() = default;
MenuIntegrationsRoute::~MenuIntegrationsRoute() = default;

} // namespace plumora
