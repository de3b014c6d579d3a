#include "PlumoraApp/Account/AccountCompanionPickerRelay.h"

namespace plumora {

bool AccountCompanionPickerRelay::preAuthCompanionSelectionActive() const
{
    return target() && target()->preAuthCompanionSelectionActive();
}

bool AccountCompanionPickerRelay::preAuthIntroPlaying() const
{
    return target() && target()->preAuthIntroPlaying();
}

bool AccountCompanionPickerRelay::companionSelectionPromptActive() const
{
    return target() && target()->companionSelectionPromptActive();
}

bool AccountCompanionPickerRelay::currentUserCompletedOnboarding() const
{
    return target() && target()->currentUserCompletedOnboarding();
}

void AccountCompanionPickerRelay::dismissPreAuthCompanionSelectionForReturningUser()
{
    if (target())
        target()->dismissPreAuthCompanionSelectionForReturningUser();
}

void AccountCompanionPickerRelay::applyPendingSignInFirstSelectionIfNeeded()
{
    if (target())
        target()->applyPendingSignInFirstSelectionIfNeeded();
}

bool AccountCompanionPickerRelay::presentPreAuthCompanionSelectionAfterSignOut()
{
    return target() && target()->presentPreAuthCompanionSelectionAfterSignOut();
}

} // namespace plumora
