import QtQuick
import Plumora.Account
import Plumora.Menu

// The access gate's onboarding in the panel's overlay slot: the card over the whole panel, fed
// from the surface it is shown in and the account part it was registered with.
PlumoraAppAccessOnboardingCard {
    required property PlumoraMenuSurface surface
    // The account part; its onboarding drives the card.
    required property AccountModel model

    flow: model.appAccessOnboarding
    access: surface.access
    surfaceState: surface.surfaceState
    countryOptions: surface.menu.sharedRows.appAccessCountryOptions()
    glassDepth: surface.menu.menuGlassDepth
    contentWidth: surface.scaffold.contentWidth
}
