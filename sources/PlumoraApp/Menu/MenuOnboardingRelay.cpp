#include "PlumoraApp/Menu/MenuOnboardingRelay.h"

namespace plumora {

bool MenuOnboardingRelay::preAuthCompanionSelectionActive() const
{
    return target() && target()->preAuthCompanionSelectionActive();
}

bool MenuOnboardingRelay::preAuthIntroPlaying() const
{
    return target() && target()->preAuthIntroPlaying();
}

bool MenuOnboardingRelay::onboardingOwnsStage() const
{
    return target() && target()->onboardingOwnsStage();
}

void MenuOnboardingRelay::clearChooseConfirmPackID()
{
    if (target())
        target()->clearChooseConfirmPackID();
}

} // namespace plumora
