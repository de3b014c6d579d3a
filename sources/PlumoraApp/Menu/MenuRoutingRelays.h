#pragma once

#include "PlumoraApp/Menu/MenuCompanionRelay.h"
#include "PlumoraApp/Menu/MenuIntegrationsRelay.h"
#include "PlumoraApp/Menu/MenuOnboardingRelay.h"
#include "PlumoraApp/Menu/MenuSignInRelay.h"
#include "PlumoraApp/Menu/MenuSurfaceFriendsRelay.h"
#include "PlumoraApp/Menu/MenuSurfaceSignInRelay.h"

namespace plumora {

// What parts built after the menu answer for it, as relays the menu's composition makes before
// the routing and their owners' compositions join: the companion's lifecycle, the onboarding, the
// account (both sign-in relays), the integrations page and the friends. Main thread.
struct MenuRoutingRelays
{
    MenuCompanionRelay companion;
    MenuOnboardingRelay onboarding;
    MenuSignInRelay signIn;
    MenuIntegrationsRelay integrations;
    MenuSurfaceSignInRelay surfaceSignIn;
    MenuSurfaceFriendsRelay friends;
};

} // namespace plumora
