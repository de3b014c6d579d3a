#include "PlumoraApp/Companion/Lifecycle/CompanionPickerOnboardingRelay.h"

namespace plumora {

bool CompanionPickerOnboardingRelay::preAuthCompanionSelectionActive() const
{
    return target() && target()->preAuthCompanionSelectionActive();
}

bool CompanionPickerOnboardingRelay::companionSelectionPromptActive() const
{
    return target() && target()->companionSelectionPromptActive();
}

void CompanionPickerOnboardingRelay::chooseCompanionInPreAuthSelection(const CompanionPack& pack)
{
    if (target())
        target()->chooseCompanionInPreAuthSelection(pack);
}

void CompanionPickerOnboardingRelay::askToConfirmCompanion(const QString& companionID)
{
    if (target())
        target()->askToConfirmCompanion(companionID);
}

} // namespace plumora
