#include "PlumoraApp/Account/AccountOnboardingStepsRelay.h"

namespace plumora {

bool AccountOnboardingStepsRelay::maybeStartPostAuthOnboardingContinuationAfterAuthentication()
{
    return target() && target()->maybeStartPostAuthOnboardingContinuationAfterAuthentication();
}

bool AccountOnboardingStepsRelay::postAuthOnboardingContinuationActiveForCurrentUser() const
{
    return target() && target()->postAuthOnboardingContinuationActiveForCurrentUser();
}

void AccountOnboardingStepsRelay::endCompanionOnboardingForSignOut()
{
    if (target())
        target()->endCompanionOnboardingForSignOut();
}

} // namespace plumora
