#pragma once

#include "PlumoraApp/Account/AccountPorts.h"
#include "PlumoraAppSupport/JoinedRelay.h"

namespace plumora {

// The onboarding's companion picker as the account holds it from its construction on. The
// picker is built after the account and from it: the account's composition makes the relay
// first and hands it to the account, and the onboarding's composition joins the picker for its
// lifetime (Joined). Until one joins, and after it leaves, no picker shows, no intro plays, no
// companion waits from before the sign-in and none is offered after a sign-out. Main thread.
class AccountCompanionPickerRelay final : public AccountCompanionPickerSteps,
                                          public JoinedRelay<AccountCompanionPickerSteps>
{
public:
    bool preAuthCompanionSelectionActive() const override;
    bool preAuthIntroPlaying() const override;
    bool companionSelectionPromptActive() const override;
    bool currentUserCompletedOnboarding() const override;
    void dismissPreAuthCompanionSelectionForReturningUser() override;
    void applyPendingSignInFirstSelectionIfNeeded() override;
    bool presentPreAuthCompanionSelectionAfterSignOut() override;
};

} // namespace plumora
