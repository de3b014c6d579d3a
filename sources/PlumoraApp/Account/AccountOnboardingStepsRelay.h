#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The onboarding's steps as the account holds them from its construction on. The onboarding is
// built after the account and from it: the account's composition makes the relay first and hands
// it to the account, and the onboarding's composition joins its lifecycle for its lifetime
// (Joined). Until it joins, and after it leaves, no continuation starts or plays after a sign-in
// and a sign-out has no onboarding to end. Main thread.
class AccountOnboardingStepsRelay final : public AccountOnboardingSteps,
                                          public JoinedRelay<AccountOnboardingSteps>
{
public:
    bool maybeStartPostAuthOnboardingContinuationAfterAuthentication() override;
    bool postAuthOnboardingContinuationActiveForCurrentUser() const override;
    void endCompanionOnboardingForSignOut() override;
};

} // namespace plumora
