#pragma once

#include "PlumoraApp/Menu/MenuRoutingPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The onboarding session as the menu's routing holds it from its construction on. The onboarding
// is built after the menu and from it: the menu's composition makes the relay first and hands it
// to the routing, and the onboarding's composition joins its session for its lifetime (Joined).
// Until one joins, and after it leaves, no picker shows, no intro plays, the onboarding owns no
// stage and nothing awaits confirmation. Main thread.
class MenuOnboardingRelay final : public MenuOnboardingPort, public JoinedRelay<MenuOnboardingPort>
{
public:
    bool preAuthCompanionSelectionActive() const override;
    bool preAuthIntroPlaying() const override;
    bool onboardingOwnsStage() const override;
    void clearChooseConfirmPackID() override;
};

} // namespace plumora
